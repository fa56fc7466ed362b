#pragma once
// Where configuration texts come from: the one place that reads them, so that
// the loader can move onto the engine's resource loading unchanged.
#include <functional>
#include <optional>
#include <string>

// Puts the text at `path` into `text` and answers true; false when there is no
// such text. path is a resource path without extension, such as
// "Config/MstMapConfig". Calls for different paths may come from several
// threads at once.
using ConfigTextSource = std::function<bool(const std::string& path, std::string& text)>;

// Reads "<root>/<path>.json" from the folder setConfigAssetsRoot named; without
// one, through the engine's resources once their assets folder is set, else
// from the project's source assets folder.
bool readConfigText(const std::string& path, std::string& text);
// The same, into a new string; nullopt when there is no such text.
std::optional<std::string> loadConfigText(const std::string& path);
void setConfigAssetsRoot(std::string root);
const std::string& configAssetsRoot();
