// The sound and network libraries are opened at run time: the title does not
// wait for the sound device, the launch music still starts, and a machine
// without either library plays silent or offline, saying so once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "entry_test_support.hpp"
#include "support/cut_library.hpp"
#include "support/game_process.hpp"
#include "support/scoped_env.hpp"

using namespace entry_test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kMissingFile = "/nonexistent/glimmer-missing-library.so";

int linesWith(eng::TestHost& host, const std::string& part) {
  int n = 0;
  for (const auto& l : host.logs().lines()) n += l.text.find(part) != std::string::npos;
  return n;
}

// A window on SDL's offscreen video driver, with a sound device that plays
// nothing.
eng::TestHostOptions windowOptions() {
  eng::TestHostOptions options;
  options.headless = false;
  return options;
}

TEST(StartLibraries, TheLaunchMusicStartsOnceTheFirstFrameIsShown) {
  REQUIRE_GAME_DATA();
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  eng::TestHostOptions options = windowOptions();
  options.boot = false;
  eng::TestHost host(options);
  installGameHooks();
  ASSERT_TRUE(host.boot());
  // Nothing waits for the sound library or the device before the first frame.
  EXPECT_NE(eng::Audio::get().nullBackend(), nullptr);
  host.runFrames(1);
  auto* mixer = dynamic_cast<eng::SdlMixerBackend*>(&eng::Audio::get().backend());
  ASSERT_NE(mixer, nullptr);
  EXPECT_TRUE(mixer->isOpen());
  EXPECT_EQ(eng::Audio::get().musicPath(), "Audio/bgm");
  EXPECT_TRUE(mixer->musicPlaying());
  ASSERT_TRUE(host.runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 200));
  EXPECT_TRUE(mixer->musicPlaying());
  EXPECT_EQ(linesWith(host, "audio:"), 0);
  eng::Audio::get().useNullBackend();
}

TEST(StartLibraries, WithoutTheSoundLibraryTheGamePlaysSilentWithOneLine) {
  REQUIRE_GAME_DATA();
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  ScopedEnv missing("GLIMMER_MIXER_LIBRARY", kMissingFile);
  auto host = bootToTitle([](eng::TestHost&) {}, windowOptions());
  ASSERT_TRUE(host->press("@UIStart/ContentRoot/StartGameBtn"));
  EXPECT_TRUE(host->runUntil([] { return UIManager::Instance().getUIView("UILobby") != nullptr; }, 300));
  EXPECT_EQ(linesWith(*host, "cannot be loaded"), 1);
  EXPECT_EQ(linesWith(*host, "sounds are skipped"), 1);
  EXPECT_FALSE(eng::Audio::get().backend().musicPlaying());
  eng::Audio::get().useNullBackend();
}

TEST(StartLibraries, WithoutTheHttpLibraryTheGamePlaysOfflineWithOneLine) {
  REQUIRE_GAME_DATA();
  ScopedEnv missing("GLIMMER_CURL_LIBRARY", kMissingFile);
  eng::TestHostOptions options;
  options.scriptedHttp = false;
  eng::HttpClient::get().setTransport(std::make_unique<eng::CurlTransport>());
  auto host = bootToTitle([](eng::TestHost&) {}, options);
  ASSERT_TRUE(host->press("@UIStart/ContentRoot/StartGameBtn"));
  // Past the first server-time request and rank report of the lobby.
  host->runSeconds(65);
  EXPECT_NE(UIManager::Instance().getUIView("UILobby"), nullptr);
  EXPECT_EQ(linesWith(*host, "cannot be loaded"), 1);
  EXPECT_EQ(linesWith(*host, "the game plays offline"), 1);
  EXPECT_GE(linesWith(*host, "onGetServerTimeFail "), 1);
  eng::HttpClient::get().useScripted();
}

// An image library cut off short of what its program headers map (an
// interrupted copy) is refused by name with one line, before the loader maps
// it: the title comes up with placeholders for pictures, and no signal.
TEST(StartLibraries, ACutImageLibraryIsRefusedByNameAndPicturesDrawAsPlaceholders) {
  REQUIRE_GAME_DATA();
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  const fs::path cut =
      fs::temp_directory_path() / ("glimmer-cut-image-" + std::to_string(::getpid()) + ".so");
  if (!test_support::writeCutLibrary("libSDL2_image-2.0.so.0", cut)) GTEST_SKIP() << "no SDL2_image here";
  ScopedEnv image("GLIMMER_IMAGE_LIBRARY", cut.c_str());
  auto host = bootToTitle([](eng::TestHost&) {}, windowOptions());
  host->runFrames(3);
  EXPECT_NE(UIManager::Instance().getUIView("UIStart"), nullptr);
  EXPECT_EQ(linesWith(*host, cut.string() + " is shorter than its program headers say"), 1);
  EXPECT_EQ(linesWith(*host, "pictures draw as placeholders"), 1);
  eng::Audio::get().useNullBackend();
  fs::remove(cut);
}

// The libraries a run of the game binary loads, as the program loader names
// them (its LD_DEBUG=files report): the file names opened, each once.
std::set<std::string> librariesLoadedBy(const std::vector<std::string>& args, const fs::path& dir) {
  const fs::path report = dir / "ld";
  EXPECT_EQ(
      test_game::runGame({.args = args, .env = {{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", report.string()}}})
          .status,
      0)
      << ::testing::PrintToString(args);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("ld.", 0) != 0) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      const size_t at = line.find("file=");
      if (at == std::string::npos) continue;
      std::string name = line.substr(at + 5, line.find_first_of(" ;", at) - at - 5);
      names.insert(fs::path(name).filename().string());
    }
  }
  return names;
}

// A run loads the drawing, sound and network libraries only when it uses
// them: --help none of them, a headless start only the HTTP one (the title
// waits for the version check), nor a headless game with toasts standing over
// the lobby and a popup, a headless run that writes a picture the drawing ones.
TEST(StartLibraries, ARunLoadsOnlyTheLibrariesItUses) {
  REQUIRE_GAME_DATA();
  const fs::path dir = fs::temp_directory_path() / ("glimmer-libraries-" + std::to_string(::getpid()));
  const std::string data = (dir / "data").string();
  const std::string picture = (dir / "title.png").string();
  const std::string toasts =
      "frames 10\n"
      "press @UIStart/ContentRoot/StartGameBtn\n"
      "seconds 3\n"
      "open UISign\n"
      "frames 3\n"
      "press @UISign/ContentRoot/SignList/SignListView/SignListContent/SignCell1/RewardBtn\n"
      "seconds 1\n"
      "close UISign\n"
      "seconds 1\n";
  const struct {
    std::vector<std::string> args;
    std::set<std::string> loaded;
    std::string script = {};
  } cases[] = {
      {{"--help"}, {}},
      {{"--headless", "--frames", "2", "--data-dir", data}, {"libcurl.so.4"}},
      {{"--headless", "--script", (dir / "toasts.txt").string(), "--data-dir", data},
       {"libcurl.so.4"},
       toasts},
      {{"--headless", "--frames", "2", "--data-dir", data, "--screenshot", picture},
       {"libcurl.so.4", "libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0", "libfontconfig.so.1",
        "libSDL2_image-2.0.so.0"}},
  };
  const std::set<std::string> watched = {"libcurl.so.4",           "libSDL2-2.0.so.0",
                                         "libSDL2_ttf-2.0.so.0",   "libfontconfig.so.1",
                                         "libSDL2_image-2.0.so.0", "libSDL2_mixer-2.0.so.0"};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!c.script.empty()) std::ofstream(dir / "toasts.txt") << c.script;
    const std::set<std::string> all = librariesLoadedBy(c.args, dir);
    ASSERT_TRUE(all.count("libc.so.6")) << "no loader report";
    std::set<std::string> seen;
    for (const std::string& name : all)
      if (watched.count(name)) seen.insert(name);
    EXPECT_EQ(seen, c.loaded);
  }
  fs::remove_all(dir);
}

}  // namespace
