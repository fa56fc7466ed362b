#include "game/masterdata/config_source.hpp"

#include <fstream>
#include <sstream>

#include "glimmer_settings.hpp"

namespace {
std::string& rootSlot() {
  static std::string root = glimmer_settings::kSourceAssetsDir;
  return root;
}
}  // namespace

void setConfigAssetsRoot(std::string root) { rootSlot() = std::move(root); }

const std::string& configAssetsRoot() { return rootSlot(); }

std::optional<std::string> loadConfigText(const std::string& path) {
  std::ifstream in(rootSlot() + "/" + path + ".json", std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}
