/*
 * Finds configuration texts by resource path, choosing at each read between a folder set by the
 * caller, the engine's resource root and the source assets folder.
 */
#include "game/masterdata/config_source.hpp"

#include "engine/platform/file_io.hpp"
#include "engine/resources/resources.hpp"
#include "glimmer_settings.hpp"

namespace {
std::optional<std::string>& overrideRoot() {
  static std::optional<std::string> root;
  return root;
}
}  // namespace

// No lock guards the root, so it has to be set before several threads start reading.
void setConfigAssetsRoot(std::string root) { overrideRoot() = std::move(root); }

const std::string& configAssetsRoot() {
  static const std::string sourceAssets = glimmer_settings::kSourceAssetsDir;
  return overrideRoot() ? *overrideRoot() : sourceAssets;
}

bool readConfigText(const std::string& path, std::string& text) {
  // The engine loader takes the bare path, while a direct read needs the folder and extension put
  // round it.
  std::optional<std::string> found = !overrideRoot() && !eng::Resources::get().root().empty()
                                         ? eng::Resources::get().loadText(path)
                                         : eng::file_io::readAll(configAssetsRoot() + "/" + path + ".json");
  if (!found) return false;
  text = std::move(*found);
  return true;
}

std::optional<std::string> loadConfigText(const std::string& path) {
  std::string text;
  if (!readConfigText(path, text)) return std::nullopt;
  return text;
}
