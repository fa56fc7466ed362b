// The sound and network libraries are opened at run time: the title does not
// wait for the sound device, the launch music still starts, and a machine
// without either library plays silent or offline, saying so once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/audio.hpp"
#include "entry_test_support.hpp"
#include "support/scoped_env.hpp"

using namespace entry_test;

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

}  // namespace
