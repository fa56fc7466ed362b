#include "game/masterdata/config_source.hpp"

#include <fstream>
#include <sstream>

#include "engine/resources/resources.hpp"
#include "glimmer_settings.hpp"

namespace {
std::optional<std::string>& overrideRoot() {
  static std::optional<std::string> root;
  return root;
}

std::optional<std::string> readFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}
}  // namespace

void setConfigAssetsRoot(std::string root) { overrideRoot() = std::move(root); }

const std::string& configAssetsRoot() {
  static const std::string sourceAssets = glimmer_settings::kSourceAssetsDir;
  return overrideRoot() ? *overrideRoot() : sourceAssets;
}

std::optional<std::string> loadConfigText(const std::string& path) {
  if (!overrideRoot() && !eng::Resources::get().root().empty()) return eng::Resources::get().loadText(path);
  return readFile(configAssetsRoot() + "/" + path + ".json");
}
