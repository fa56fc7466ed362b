#include "engine/resources/assets_dir.hpp"

#include <cstdlib>
#include <filesystem>

#include "glimmer_settings.hpp"

namespace eng {

std::vector<std::string> assetsDirCandidates() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("GLIMMER_ASSETS"); env && *env) return {env};
  std::vector<std::string> out;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path bin = exe.parent_path();
    fs::path dir = bin;
    for (int up = 0; up < 3 && !dir.empty(); ++up) {
      std::string candidate = (dir / "assets").string();
      if (out.empty() || out.back() != candidate) out.push_back(std::move(candidate));
      dir = dir.parent_path();
    }
    // The games layout first; installs made before it put the data one
    // level higher.
    out.push_back((bin.parent_path() / "share" / "games" / "glimmerfall").string());
    out.push_back((bin.parent_path() / "share" / "glimmerfall").string());
    // A build folder outside the checkout still finds the checkout's assets;
    // an installed copy never reads the build machine's paths.
    if (*glimmer_settings::kBuildDir && fs::equivalent(bin, glimmer_settings::kBuildDir, ec))
      out.emplace_back(glimmer_settings::kSourceAssetsDir);
  }
  return out;
}

std::string findAssetsDir() {
  std::error_code ec;
  for (const std::string& dir : assetsDirCandidates())
    if (std::filesystem::is_directory(std::filesystem::path(dir) / "Scenes", ec)) return dir;
  return {};
}

}  // namespace eng
