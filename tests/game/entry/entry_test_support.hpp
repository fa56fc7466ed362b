#pragma once
// Shared set-up of the entry screens' end-to-end tests: the real game booted
// headless to its title screen, with helpers for the scripted server, the
// toasts and the store pages.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/platform/platform.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"
#include "support/screen_support.hpp"

namespace entry_test {

inline bool gameDataPresent() { return test_support::gameDataPresent(); }

#define REQUIRE_GAME_DATA() \
  if (!entry_test::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config"

using Reply = eng::ScriptedTransport::Reply;
inline Reply json(std::string body) { return eng::ScriptedTransport::text(std::move(body)); }

// Boots to the title screen with its start hook run. `script` runs before the
// first frame so that the title's requests find their answers.
template <class Script>
std::unique_ptr<eng::TestHost> bootToTitle(Script script, eng::TestHostOptions options = {}) {
  options.boot = false;
  auto host = std::make_unique<eng::TestHost>(options);
  installGameHooks();
  host->boot();
  script(*host);
  const bool realNetwork = !host->options().scriptedHttp;
  bool title = host->runUntil(
      [&] {
        // The real network answers in wall time.
        if (realNetwork) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return UIManager::Instance().getUIView("UIStart") != nullptr;
      },
      realNetwork ? 2500 : 200);
  EXPECT_TRUE(title) << "the title screen never opened";
  host->runFrames(1);
  return host;
}

inline std::unique_ptr<eng::TestHost> bootToTitle() {
  return bootToTitle([](eng::TestHost&) {});
}

using screen_support::clearToasts;
using screen_support::player;
using screen_support::toasts;

// Opens a screen and runs one frame (toasts it shows are kept).
inline bool open(eng::TestHost& host, const std::string& name) {
  return screen_support::open(host, name, 1, false);
}

inline std::vector<std::string> requestPaths(eng::TestHost& host) {
  std::vector<std::string> out;
  for (const auto& r : host.http().requests()) out.push_back(r.path);
  return out;
}

inline int countPath(eng::TestHost& host, const std::string& suffix) {
  int n = 0;
  for (const auto& p : requestPaths(host))
    if (p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0) ++n;
  return n;
}

inline int countLines(eng::TestHost& host, const std::string& text) {
  int n = 0;
  for (const auto& l : host.logs().lines())
    if (l.text == text) ++n;
  return n;
}

// Records store pages instead of opening a browser.
struct UrlRecorder {
  explicit UrlRecorder(bool opens = true) {
    eng::Platform::setUrlOpener([this, opens](const std::string& url) {
      urls.push_back(url);
      return opens;
    });
  }
  ~UrlRecorder() { eng::Platform::setUrlOpener({}); }
  std::vector<std::string> urls;
};

}  // namespace entry_test
