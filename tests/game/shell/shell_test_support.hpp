#pragma once
// Shared set-up of the shell's end-to-end tests: the real game booted
// headless, run until the title screen stands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/testing/test_host.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "support/game_data.hpp"

namespace shell_test {

// The game boots only with its configuration files in place.
inline bool gameDataPresent() { return test_support::gameDataPresent(); }

#define REQUIRE_GAME_DATA() \
  if (!shell_test::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config"

inline std::unique_ptr<eng::TestHost> bootToTitle(eng::TestHostOptions options = {}) {
  auto host = bootGameHeadless(std::move(options));
  bool title = host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 200);
  EXPECT_TRUE(title) << "the title screen never opened";
  host->runFrames(1);  // the title's start hook runs
  return host;
}

// The captured lines' texts, in order.
inline std::vector<std::string> texts(const std::vector<eng::LogCapture::Line>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

// Index of the first line equal to text at or after from; -1 when none.
inline int indexOf(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
  for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
    if (lines[i] == text) return static_cast<int>(i);
  return -1;
}

}  // namespace shell_test
