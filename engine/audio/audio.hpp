#pragma once
// Sound: one music stream (loop, volume, on/off) and one-shot clips. Clips
// are named by path without extension under the assets folder; ".ogg" is
// tried before ".wav". The null backend (the default, used headless) records
// what would play; the SDL2_mixer backend loads SDL2_mixer and opens the audio
// device on first use.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AudioEvent {
  enum class Kind { MusicPlay, MusicStop, MusicVolume, Clip };
  Kind kind;
  std::string path;   // clip or music path; "" for MusicStop / MusicVolume
  float volume = 0;   // 0..1, as sent to the device
  bool loop = false;  // MusicPlay only
  bool operator==(const AudioEvent&) const = default;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void playMusic(const std::string& path, bool loop, float volume) = 0;
  virtual void stopMusic() = 0;
  virtual void setMusicVolume(float volume) = 0;
  virtual void playClip(const std::string& path, float volume) = 0;
  virtual bool musicPlaying() const = 0;
};

class NullAudioBackend : public AudioBackend {
 public:
  void playMusic(const std::string& path, bool loop, float volume) override;
  void stopMusic() override;
  void setMusicVolume(float volume) override;
  void playClip(const std::string& path, float volume) override;
  bool musicPlaying() const override { return playing_; }

  const std::vector<AudioEvent>& events() const { return events_; }
  // Paths of the clips played, in order.
  std::vector<std::string> clipsPlayed() const;
  void clear() { events_.clear(); }

 private:
  std::vector<AudioEvent> events_;
  bool playing_ = false;
};

class SdlMixerBackend : public AudioBackend {
 public:
  using Locator = std::function<std::optional<std::filesystem::path>(std::string_view path)>;
  explicit SdlMixerBackend(Locator locate);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  void playMusic(const std::string& path, bool loop, float volume) override;
  void stopMusic() override;
  void setMusicVolume(float volume) override;
  void playClip(const std::string& path, float volume) override;
  bool musicPlaying() const override;

  // Opens the device if not yet tried; false when there is none or SDL2_mixer
  // cannot be loaded (then every call is a no-op; logged once).
  bool open();
  // Starts loading SDL2_mixer in the background, so that a later open()
  // does not wait for it.
  static void preloadLibrary();
  bool isOpen() const { return open_; }
  // Loaded clips kept in the cache.
  size_t cachedClips() const { return chunks_.size(); }

 private:
  struct Chunk;
  Chunk* chunk(const std::string& path);

  Locator locate_;
  bool tried_ = false;
  bool open_ = false;
  bool subsystemStarted_ = false;
  std::map<std::string, std::unique_ptr<Chunk>> chunks_;
  std::map<std::string, bool> missing_;
  void* music_ = nullptr;  // Mix_Music*
};

class Audio {
 public:
  static Audio& get();

  // The folder clips are looked up in (default: the source tree's assets).
  void setAssetsDir(std::filesystem::path dir);
  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  // The file for a clip path: ".ogg", then ".wav"; nothing when neither exists.
  std::optional<std::filesystem::path> locate(std::string_view path) const;

  void useNullBackend();
  void useSdlMixer();
  // The mixer, but only from openPendingMixer() on: the first frame does not
  // wait for SDL2_mixer and the device. Until then nothing sounds; music
  // asked for meanwhile starts when the mixer opens.
  void useSdlMixerAfterFirstFrame();
  void openPendingMixer();
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend();
  // The null backend when it is the one in use, else nullptr.
  NullAudioBackend* nullBackend();

  // Music. Volume is kept while the music is switched off.
  void playMusic(const std::string& path, bool loop = true);
  void stopMusic();
  void setMusicVolume(float volume);
  float musicVolume() const { return musicVolume_; }
  void setMusicEnabled(bool on);
  bool musicEnabled() const { return musicOn_; }
  const std::string& musicPath() const { return musicPath_; }

  void playClip(const std::string& path, float volume = 1.0f);

 private:
  Audio();
  float effectiveMusicVolume() const { return musicOn_ ? musicVolume_ : 0.0f; }

  std::filesystem::path assetsDir_;
  std::unique_ptr<AudioBackend> backend_;
  float musicVolume_ = 1.0f;
  bool musicOn_ = true;
  std::string musicPath_;
  bool musicLoop_ = false;
  bool pendingMixer_ = false;
};

// A sound source as a scene component holds one: a clip, a loop flag and a
// volume. A music source drives the music stream; an effect source plays its
// clip as a one-shot.
class AudioSource {
 public:
  enum class Kind { Effect, Music };
  explicit AudioSource(Kind kind = Kind::Effect) : kind_(kind) {}

  void setClip(std::string path) { clip_ = std::move(path); }
  const std::string& clip() const { return clip_; }
  void setLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  // Clamped to 0..1; a playing music source changes the stream's volume at once.
  void setVolume(float volume);
  float volume() const { return volume_; }
  Kind kind() const { return kind_; }

  // Nothing happens without a clip.
  void play();
  void stop();

 private:
  Kind kind_;
  std::string clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool playing_ = false;
};

}  // namespace eng
