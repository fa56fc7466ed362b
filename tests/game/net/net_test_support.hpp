#pragma once
// Shared set-up of the network tests: the game booted headless against the
// scripted transport or against the local test server over real HTTP.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/testing/test_host.hpp"
#include "fake_server/fake_server.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/shell/game_boot.hpp"
#include "game/ui/ui_manager.hpp"
#include "support/game_data.hpp"

namespace net_test {

inline bool gameDataPresent() { return test_support::gameDataPresent(); }

#define REQUIRE_GAME_DATA() \
  if (!net_test::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config"

// Decoded pairs of a query ("a=1&b=2&") or a form body, in order.
inline std::vector<std::pair<std::string, std::string>> pairsOf(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t amp = text.find('&', at);
    if (amp == std::string::npos) amp = text.size();
    std::string item = text.substr(at, amp - at);
    if (!item.empty()) {
      size_t eq = item.find('=');
      out.emplace_back(eng::urlDecode(item.substr(0, eq)),
                       eq == std::string::npos ? std::string() : eng::urlDecode(item.substr(eq + 1)));
    }
    at = amp + 1;
  }
  return out;
}

inline bool titleOpen() { return UIManager::Instance().getUIView("UIStart") != nullptr; }

// Boots the game with libcurl against the given server; start-up's requests
// go out during the boot.
inline std::unique_ptr<eng::TestHost> bootAgainst(const fake_server::FakeServer& server) {
  eng::HttpClient::get().setTransport(std::make_unique<eng::CurlTransport>());
  eng::TestHostOptions o;
  o.scriptedHttp = false;
  o.server = server.baseUrl();
  return bootGameHeadless(std::move(o));
}

// Boots with a scripted transport prepared before start-up sends anything.
inline std::unique_ptr<eng::TestHost> bootScripted(
    const std::function<void(eng::ScriptedTransport&)>& script) {
  eng::TestHostOptions o;
  o.scriptedHttp = false;
  o.boot = false;
  auto host = bootGameHeadless(std::move(o));
  script(eng::HttpClient::get().useScripted());
  bootGameHeadless(*host);
  return host;
}

// Runs frames until pred holds; real replies take wall time, so frames are
// spaced out a little. The wall bound only keeps a broken build from hanging.
inline bool pumpUntil(eng::TestHost& host, const std::function<bool()>& pred, int wallSeconds = 15) {
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(wallSeconds);
  while (std::chrono::steady_clock::now() < giveUp) {
    host.runFrames(1);
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

inline std::vector<std::string> errorLines(eng::TestHost& host) {
  std::vector<std::string> out;
  for (const auto& l : host.logs().lines())
    if (l.level == eng::LogLevel::Error) out.push_back(l.text);
  return out;
}

}  // namespace net_test
