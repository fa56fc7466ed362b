#pragma once
// Where configuration texts come from: the one place that reads them, so that
// the loader can move onto the engine's resource loading unchanged.
#include <functional>
#include <optional>
#include <string>

// path is a resource path without extension, such as "Config/MstMapConfig";
// nullopt when there is no such text.
using ConfigTextSource = std::function<std::optional<std::string>(const std::string& path)>;

// Reads "<root>/<path>.json" from the folder setConfigAssetsRoot named; without
// one, through the engine's resources once their assets folder is set, else
// from the project's source assets folder.
std::optional<std::string> loadConfigText(const std::string& path);
void setConfigAssetsRoot(std::string root);
const std::string& configAssetsRoot();
