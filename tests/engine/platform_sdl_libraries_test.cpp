// SDL2, SDL2_ttf, fontconfig, SDL2_image, SDL2_mixer and libcurl bound whole:
// every function of each library's table is in the installed library, and a
// library that lacks one is absent as a whole, its fallback said in one line
// that names the gap.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/sdl_libraries.hpp"
#include "support/game_process.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

constexpr SdlLibrary kLibraries[] = {SdlLibrary::Sdl,   SdlLibrary::Ttf,   SdlLibrary::Fontconfig,
                                     SdlLibrary::Image, SdlLibrary::Mixer, SdlLibrary::Curl};

TEST(SdlLibraries, EveryFunctionOfEachTableIsInTheInstalledLibrary) {
  for (SdlLibrary library : kLibraries) {
    const SdlLibraryTable& table = sdlLibraryTable(library);
    SCOPED_TRACE(table.soname);
    // Opened for good first: closing the test's own handle then unloads
    // nothing (SDL2_mixer's codecs leak what they set up when unloaded).
    EXPECT_TRUE(openSdlLibrary(library)) << sdlLibraryError(library);
    EXPECT_EQ(sdlLibraryError(library), "");
    void* handle = dlopen(table.soname, RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_FALSE(table.functions.empty());
    for (const char* name : table.functions) EXPECT_NE(dlsym(handle, name), nullptr) << name;
    dlclose(handle);
  }
}

struct GameRun {
  int status = -1;
  std::vector<std::string> lines;
};

// The game binary (a fresh process: each library is bound once per process)
// runs a script headless, with the environment given.
GameRun runGame(const std::vector<std::pair<std::string, std::optional<std::string>>>& env,
                const fs::path& dir, const std::string& script) {
  const fs::path file = dir / "script.txt";
  std::ofstream(file) << script;
  const test_game::GameRun ran =
      test_game::runGame({.args = {"--headless", "--seed", "3", "--data-dir", (dir / "data").string(),
                                   "--script", file.string()},
                          .env = env,
                          .output = test_game::Output::Stdout});
  return {ran.status, ran.lines()};
}

std::vector<std::string> linesWith(const GameRun& run, const std::string& part) {
  std::vector<std::string> out;
  for (const std::string& l : run.lines)
    if (l.find(part) != std::string::npos) out.push_back(l);
  return out;
}

TEST(SdlLibraries, AnSdlTtfLackingOneFunctionDrawsBoxesAndSaysWhichInOneLine) {
  constexpr const char* kMissing = "TTF_RenderGlyph32_Blended";
  {
    // The stand-in lacks that one function and has every other of the table.
    void* handle = dlopen(GLIMMER_TTF_STAND_IN, RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const char* name : sdlLibraryTable(SdlLibrary::Ttf).functions)
      EXPECT_EQ(dlsym(handle, name) != nullptr, std::string(name) != kMissing)
          << name << " (keep tests/support/ttf_stand_in.cpp in step with the table)";
    dlclose(handle);
  }
  const fs::path dir = fs::path(testing::TempDir()) / "glimmer_ttf_stand_in";
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto script = [&](const char* png) { return "frames 30\nscreenshot " + (dir / png).string() + "\nlog\n"; };
  const GameRun real = runGame({}, dir, script("real.png"));
  const GameRun stand = runGame({{"GLIMMER_TTF_LIBRARY", GLIMMER_TTF_STAND_IN}}, dir, script("stand_in.png"));
  ASSERT_EQ(stand.status, 0);
  ASSERT_EQ(real.status, 0);
  const std::vector<std::string> named = linesWith(stand, kMissing);
  ASSERT_EQ(named.size(), 1u) << ::testing::PrintToString(stand.lines);
  EXPECT_EQ(named[0].rfind("log error ", 0), 0u) << named[0];
  EXPECT_NE(named[0].find("drawing boxes instead"), std::string::npos) << named[0];
  EXPECT_NE(named[0].find(GLIMMER_TTF_STAND_IN), std::string::npos) << named[0];
  // That line is the only word of the fallback; with the real library there is none.
  EXPECT_EQ(linesWith(stand, "drawing boxes").size(), 1u);
  EXPECT_EQ(linesWith(stand, GLIMMER_TTF_STAND_IN).size(), 1u) << ::testing::PrintToString(stand.lines);
  EXPECT_EQ(linesWith(real, "drawing boxes").size(), 0u) << ::testing::PrintToString(real.lines);
  // The title still draws, its texts as boxes.
  ASSERT_TRUE(fs::exists(dir / "stand_in.png"));
  ASSERT_TRUE(fs::exists(dir / "real.png"));
  auto bytes = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_NE(bytes(dir / "stand_in.png"), bytes(dir / "real.png"));
}

}  // namespace
