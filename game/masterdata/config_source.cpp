#include "game/masterdata/config_source.hpp"

#include <fstream>

#include "engine/resources/resources.hpp"
#include "glimmer_settings.hpp"

namespace {
std::optional<std::string>& overrideRoot() {
  static std::optional<std::string> root;
  return root;
}

bool readFile(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  text.resize(static_cast<size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(text.data(), size)) return false;
  return true;
}
}  // namespace

void setConfigAssetsRoot(std::string root) { overrideRoot() = std::move(root); }

const std::string& configAssetsRoot() {
  static const std::string sourceAssets = glimmer_settings::kSourceAssetsDir;
  return overrideRoot() ? *overrideRoot() : sourceAssets;
}

bool readConfigText(const std::string& path, std::string& text) {
  if (!overrideRoot() && !eng::Resources::get().root().empty()) {
    std::optional<std::string> found = eng::Resources::get().loadText(path);
    if (!found) return false;
    text = std::move(*found);
    return true;
  }
  return readFile(configAssetsRoot() + "/" + path + ".json", text);
}

std::optional<std::string> loadConfigText(const std::string& path) {
  std::string text;
  if (!readConfigText(path, text)) return std::nullopt;
  return text;
}
