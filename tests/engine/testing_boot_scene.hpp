#pragma once
// The boot scene the driver suites build their small games on: a UI root
// whose "Opener" component opens the suite's panel into "Layer", and an
// event system.
#include <filesystem>
#include <fstream>
#include <string>

namespace boot_scene {

inline constexpr const char* kScene = R"({"name": "Boot", "roots": [
  {"name": "UIRoot", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": [{"type": "Opener"}],
   "children": [{"name": "Layer", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})";

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace boot_scene
