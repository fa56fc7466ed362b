#pragma once
// Whether the game's configuration tables load, for the suites that boot the
// real game. The tables are committed: in a source tree that holds them
// (every checkout, CI's too) tables the game's own loader cannot read through
// its data path are a fatal failure of the test that asked, never a skip.
// Only a tree without any tables skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/resources/resources.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/masterdata/master_manager.hpp"

namespace test_support {

inline bool gameDataPresent() {
  // One load per data path and process: a boot reads every table anyway.
  static std::map<std::string, std::string> errorByPath;
  const std::string dataPath = configAssetsRoot() + "|" + eng::Resources::get().root().string();
  auto found = errorByPath.find(dataPath);
  if (found == errorByPath.end()) {
    MasterManager probe;
    std::string error;
    if (probe.load(readConfigText, &error))
      error.clear();
    else if (error.empty())
      error = "the tables do not load";
    found = errorByPath.emplace(dataPath, error).first;
  }
  if (found->second.empty()) return true;
  const std::filesystem::path committed = std::filesystem::path(GLIMMER_SOURCE_DIR) / "assets" / "Config";
  std::error_code ec;
  if (std::filesystem::exists(committed, ec) && !std::filesystem::is_empty(committed, ec))
    [&] { FAIL() << "the committed tables do not load: " << found->second; }();
  return false;
}

}  // namespace test_support
