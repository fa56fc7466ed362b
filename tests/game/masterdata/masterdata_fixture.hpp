#pragma once
// Loads the registry from the small fixture tables, optionally with some files
// replaced or removed.
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "game/masterdata/master_manager.hpp"

namespace masterdata_test {

inline std::string fixtureRoot() { return std::string(GLIMMER_FIXTURES_DIR) + "/masterdata/basic"; }

inline std::optional<std::string> readFixture(const std::string& path) {
  std::ifstream in(fixtureRoot() + "/" + path + ".json", std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// path → replacement text; nullopt removes the file.
using Overrides = std::map<std::string, std::optional<std::string>>;

inline ConfigTextSource fixtureSource(Overrides overrides = {}) {
  return [overrides](const std::string& path, std::string& text) {
    auto it = overrides.find(path);
    std::optional<std::string> found = it != overrides.end() ? it->second : readFixture(path);
    if (!found) return false;
    text = std::move(*found);
    return true;
  };
}

// The registry, freshly loaded from the fixtures.
inline MasterManager& loadedRegistry() {
  MasterManager::Release();
  MasterManager& mm = MasterManager::Instance();
  std::string error;
  if (!mm.load(fixtureSource(), &error)) throw std::runtime_error("fixture load failed: " + error);
  return mm;
}

}  // namespace masterdata_test
