#pragma once
// A private fontconfig that finds DejaVu Sans alone: a machine with no font
// for Chinese. Returns the file to name in FONTCONFIG_FILE.
#include <filesystem>
#include <fstream>

namespace test_support {

inline const std::filesystem::path kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline std::filesystem::path writeDejaVuOnlyFontconfig(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  fs::create_directories(dir / "fonts");
  fs::create_symlink(kDejaVuSans, dir / "fonts" / "DejaVuSans.ttf");
  std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                       "<fontconfig>\n  <dir>"
                                    << (dir / "fonts").string() << "</dir>\n  <cachedir>"
                                    << (dir / "cache").string() << "</cachedir>\n</fontconfig>\n";
  return dir / "fonts.conf";
}

}  // namespace test_support
