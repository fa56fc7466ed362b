/*
 * Tests the audio front end at two levels: on a null backend that records each request as an
 * AudioEvent, so whole sequences can be compared, and on the SDL mixer backend run without sound
 * hardware. Audio is a process-wide singleton, so the fixture sets the backend, assets folder,
 * music switch and volume before each test. It empties the event list last, so that set-up calls
 * leave nothing in it. Tests that need another backend or driver switch over themselves and
 * restore the environment at their end.
 */
#include "engine/audio/audio.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/log/log.hpp"
#include "platform_test_util.hpp"

using namespace eng;
using Kind = AudioEvent::Kind;

namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::get().useNullBackend();
    Audio::get().setAssetsDir(std::string(GLIMMER_SOURCE_DIR) + "/assets");
    Audio::get().setMusicEnabled(true);
    Audio::get().setMusicVolume(1.0f);
    Audio::get().nullBackend()->clear();
  }
  // Also covers a mixer test that leaves early at a failed ASSERT, before its own switch back to
  // the null backend.
  void TearDown() override { Audio::get().useNullBackend(); }
  const std::vector<AudioEvent>& events() { return Audio::get().nullBackend()->events(); }
};

}  // namespace

TEST_F(AudioTest, SourcesPlayClipsAndDriveTheMusicStream) {
  AudioSource click;
  click.setClip("Audio/click");
  click.setVolume(0.3f);
  click.play();
  AudioSource silent;
  silent.play();  // no clip: nothing

  AudioSource music(AudioSource::Kind::Music);
  music.setClip("Audio/bgm");
  music.setLoop(true);
  music.setVolume(0.8f);
  music.play();
  music.setVolume(0);  // switching the music off through its source
  music.stop();

  // The source without a clip leaves no entry, and the click's volume shows only as the 0.3 of its
  // clip event. For music the volume event comes before the play event, so the stream starts at
  // 0.8 and not at the fixture's 1.0.
  std::vector<AudioEvent> expected = {
      {Kind::Clip, "Audio/click", 0.3f, false},   {Kind::MusicVolume, "", 0.8f, false},
      {Kind::MusicPlay, "Audio/bgm", 0.8f, true}, {Kind::MusicVolume, "", 0.0f, false},
      {Kind::MusicStop, "", 0.0f, false},
  };
  EXPECT_EQ(events(), expected);
  EXPECT_EQ(Audio::get().nullBackend()->clipsPlayed(), (std::vector<std::string>{"Audio/click"}));
}

TEST_F(AudioTest, MusicSwitchKeepsTheVolumeAndVolumesAreClamped) {
  Audio& a = Audio::get();
  a.setMusicVolume(0.6f);
  a.playMusic("Audio/bgm");
  a.setMusicEnabled(false);
  a.setMusicVolume(0.4f);  // changed while off: still silent
  a.setMusicEnabled(true);
  // Switching off sends 0, the change to 0.4 sends 0 again because the switch is still off, and
  // switching on sends the remembered 0.4.
  std::vector<AudioEvent> expected = {
      {Kind::MusicVolume, "", 0.6f, false}, {Kind::MusicPlay, "Audio/bgm", 0.6f, true},
      {Kind::MusicVolume, "", 0.0f, false}, {Kind::MusicVolume, "", 0.0f, false},
      {Kind::MusicVolume, "", 0.4f, false},
  };
  EXPECT_EQ(events(), expected);
  EXPECT_EQ(a.musicPath(), "Audio/bgm");

  struct Case {
    float in, out;
  } cases[] = {{-1, 0}, {0.25f, 0.25f}, {3, 1}, {std::nanf(""), 0}};
  // NaN has a row of its own because every ordered comparison with it is false, so a clamp built
  // from plain comparisons can let it through.
  for (const auto& c : cases) {
    a.nullBackend()->clear();
    a.playClip("Audio/click", c.in);
    EXPECT_EQ(events().at(0).volume, c.out) << c.in;
  }
}

TEST_F(AudioTest, ClipsAreFoundByPathWithoutExtensionOggFirst) {
  std::string dir = platform_test::makeTempDir();
  std::filesystem::create_directories(dir + "/Audio");
  // One letter is enough as content: locate has to pick by name and extension, without decoding
  // the file.
  for (const char* f : {"Audio/both.ogg", "Audio/both.wav", "Audio/wavonly.wav"})
    std::ofstream(dir + "/" + f) << "x";
  Audio::get().setAssetsDir(dir);
  struct Case {
    const char* path;
    std::string file;  // "" = not found
  } cases[] = {
      {"Audio/both", dir + "/Audio/both.ogg"},
      {"Audio/wavonly", dir + "/Audio/wavonly.wav"},
      {"Audio/none", ""},
      {"Audio", ""},  // a folder is no clip
      {"../etc/passwd", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto found = Audio::get().locate(c.path);
    EXPECT_EQ(found ? found->string() : "", c.file) << c.path;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, TheShippedClickIsAShortAudibleClip) {
  auto file = Audio::get().locate("Audio/click");
  ASSERT_TRUE(file.has_value());
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  ASSERT_NE(SDL_LoadWAV(file->c_str(), &spec, &buf, &len), nullptr) << SDL_GetError();
  ASSERT_EQ(spec.format, AUDIO_S16LSB);
  const auto* s = reinterpret_cast<const int16_t*>(buf);
  // The length is in bytes and a sample takes two, so n counts samples per channel. For example,
  // 17640 stereo bytes give 4410, which is 0.1 s at 44100 Hz.
  size_t n = len / 2 / spec.channels;
  int peak = 0;
  // Runs over the samples of all channels, hence len / 2 and not n, and must finish before the
  // buffer is freed.
  for (size_t i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  SDL_FreeWAV(buf);
  double seconds = static_cast<double>(n) / spec.freq;
  EXPECT_GT(seconds, 0.02);
  EXPECT_LT(seconds, 0.25);
  EXPECT_GT(peak, 3000);  // not silent
}

TEST_F(AudioTest, MixerBackendPlaysThroughADeviceWithoutSound) {
  // SDL's dummy driver: a real mixer with no speaker, as on CI.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The driver variable has to be set before the first sound, since SDL reads it when its audio
  // subsystem starts.
  Audio::get().useSdlMixer();
  auto* mixer = dynamic_cast<SdlMixerBackend*>(&Audio::get().backend());
  ASSERT_NE(mixer, nullptr);
  EXPECT_FALSE(mixer->isOpen());  // opened lazily
  LogCapture log;
  Audio::get().playClip("Audio/click", 0.3f);
  ASSERT_TRUE(mixer->isOpen());
  Audio::get().playClip("Audio/click", 0.3f);
  EXPECT_EQ(mixer->cachedClips(), 1u);
  EXPECT_TRUE(log.lines().empty());

  Audio::get().playMusic("Audio/click", true);
  EXPECT_TRUE(mixer->musicPlaying());
  Audio::get().stopMusic();
  EXPECT_FALSE(mixer->musicPlaying());

  Audio::get().playClip("Audio/nothing-here");
  Audio::get().playClip("Audio/nothing-here");
  EXPECT_EQ(log.lines().size(), 1u);  // a missing clip is reported once
  EXPECT_TRUE(log.contains("audio: clip Audio/nothing-here not found"));
  Audio::get().useNullBackend();
  unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioTest, NoDeviceSkipsSoundsWithOneLineAndNoAlsaNoise) {
  // An ALSA set-up that defines no device at all, as on a machine without a
  // sound card: the game says once that sounds are skipped, and the ALSA
  // library's own error lines stay off the terminal.
  std::string dir = platform_test::makeTempDir();
  ASSERT_FALSE(dir.empty());
  std::string conf = dir + "/asound.conf";
  std::ofstream(conf) << "# no devices\n";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
  {
    LogCapture log;
    // This locator finds no clip at all, so the single log line expected below must come from the
    // failed open, with no "not found" line added by the two play calls.
    SdlMixerBackend mixer([](std::string_view) { return std::nullopt; });
    ::testing::internal::CaptureStderr();
    bool opened = mixer.open();
    mixer.playClip("Audio/click", 1.0f);
    mixer.playMusic("Audio/click", true, 1.0f);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opened);
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("sounds are skipped"), std::string::npos) << log.lines()[0].text;
  }
  unsetenv("ALSA_CONFIG_PATH");
  unsetenv("SDL_AUDIODRIVER");
  std::filesystem::remove_all(dir);
}
