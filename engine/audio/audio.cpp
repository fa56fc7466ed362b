/*
 * Plays music and sound clips through an exchangeable backend: one only records what was asked
 * for, the other drives SDL2_mixer. Audio remembers the current track and the music volume and
 * passes each request on; an AudioSource turns its own clip, kind and volume into calls on Audio.
 * A window run starts on the recording backend, and openPendingMixer() later swaps the mixer in
 * and starts the remembered track on it. The mixer backend opens its device at the first sound
 * played, and a failure there or in loading a file is logged and leaves the sound out.
 */
#include "engine/audio/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "engine/platform/sdl_libraries.hpp"
#include "glimmer_settings.hpp"

namespace eng {
namespace {

float clamp01(float v) {
  if (!(v > 0)) return 0;  // also NaN
  return v > 1 ? 1 : v;
}

// Scales 0..1 to the mixer's 0..128, rounding to nearest: 0.5 gives 64, 0.3 is 38.4 and gives 38,
// and 2 is held to 128.
int mixVolume(float v) { return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME)); }

}  // namespace

// ---- NullAudioBackend ----

void NullAudioBackend::playMusic(const std::string& path, bool loop, float volume) {
  // The path is recorded without looking for the file, so a sound that does not exist is listed
  // here as well, where the mixer backend would log it and play nothing.
  events_.push_back({AudioEvent::Kind::MusicPlay, path, volume, loop});
  playing_ = true;
}
void NullAudioBackend::stopMusic() {
  events_.push_back({AudioEvent::Kind::MusicStop, "", 0, false});
  playing_ = false;
}
void NullAudioBackend::setMusicVolume(float volume) {
  events_.push_back({AudioEvent::Kind::MusicVolume, "", volume, false});
}
void NullAudioBackend::playClip(const std::string& path, float volume) {
  events_.push_back({AudioEvent::Kind::Clip, path, volume, false});
}
// In the order played, with repeats kept.
std::vector<std::string> NullAudioBackend::clipsPlayed() const {
  std::vector<std::string> out;
  for (const auto& e : events_)
    if (e.kind == AudioEvent::Kind::Clip) out.push_back(e.path);
  return out;
}

// ---- SdlMixerBackend ----

struct SdlMixerBackend::Chunk {
  // Owned by this object, so the backend's destructor can free all clips by emptying chunks_.
  Mix_Chunk* chunk = nullptr;
  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

SdlMixerBackend::SdlMixerBackend(Locator locate) : locate_(std::move(locate)) {}

SdlMixerBackend::~SdlMixerBackend() {
  // Playback halts first, so that nothing still plays from the music and clips freed next. Those
  // in turn have to go before the mixer is closed.
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
  chunks_.clear();
  if (open_) {
    Mix_CloseAudio();
    Mix_Quit();
  }
  // Kept apart from open_, since open() can fail after the audio subsystem was started.
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::preloadLibrary() { preloadSdlLibrary(SdlLibrary::Mixer); }

bool SdlMixerBackend::open() {
  // One attempt per backend: after a failure each later call returns false at once, without
  // another log line.
  if (tried_) return open_;
  tried_ = true;
  // SDL2_mixer (with its codecs) is opened here, at run time: a machine
  // without it plays silent.
  if (!openSdlLibrary(SdlLibrary::Mixer)) {
    Log::error("audio: " + sdlLibraryError(SdlLibrary::Mixer) + "; sounds are skipped");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::error(std::string("audio: no audio device (") + SDL_GetError() + "); sounds are skipped");
    return false;
  }
  // Set before the device checks below, so that the destructor undoes the start even when one of
  // them fails.
  subsystemStarted_ = true;
  // Opening a device that is not there makes the ALSA library print its own
  // error lines to the terminal. A driver that lists no output device has
  // nothing to open; one that cannot list devices (-1) is still tried.
  if (SDL_GetNumAudioDevices(0) == 0) {
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::error(std::string("audio: no audio device (the ") + (driver ? driver : "audio") +
               " driver lists no output); sounds are skipped");
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  // 44.1 kHz stereo with a buffer of 1024 sample frames, about 23 ms of sound.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::error(std::string("audio: cannot open the audio device (") + Mix_GetError() +
               "); sounds are skipped");
    return false;
  }
  // Up to 16 clips sound at once. With all channels busy, Mix_PlayChannel returns -1 and
  // playClip() drops the clip.
  Mix_AllocateChannels(16);
  open_ = true;
  return true;
}

// Loads a clip at its first use and keeps it until the backend is destroyed. The returned pointer
// stays valid as chunks_ grows, because the map holds the Chunk through a unique_ptr. Failures are
// remembered too, so a file added later is not picked up by this backend.
SdlMixerBackend::Chunk* SdlMixerBackend::chunk(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second.get();
  if (missing_.count(path)) return nullptr;
  auto file = locate_ ? locate_(path) : std::nullopt;
  Mix_Chunk* c = file ? Mix_LoadWAV(file->string().c_str()) : nullptr;
  if (!c) {
    // Once per path: a missing sound must not fill the log on every click.
    missing_[path] = true;
    Log::error("audio: clip " + path + (file ? " cannot be decoded" : " not found"));
    return nullptr;
  }
  auto owned = std::make_unique<Chunk>();
  owned->chunk = c;
  Chunk* raw = owned.get();
  chunks_[path] = std::move(owned);
  return raw;
}

void SdlMixerBackend::playMusic(const std::string& path, bool loop, float volume) {
  if (!open()) return;
  // The old track is stopped and freed before the new one is looked up, so a missing or unreadable
  // file leaves silence, not the previous music.
  Mix_HaltMusic();
  if (music_) {
    Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = nullptr;
  }
  auto file = locate_ ? locate_(path) : std::nullopt;
  Mix_Music* m = file ? Mix_LoadMUS(file->string().c_str()) : nullptr;
  if (!m) {
    Log::error("audio: music " + path + (file ? " cannot be decoded" : " not found"));
    return;
  }
  music_ = m;
  // Set before the start, so that the track does not begin at the previous volume. For the mixer
  // -1 loops without end and 1 plays once.
  Mix_VolumeMusic(mixVolume(volume));
  Mix_PlayMusic(m, loop ? -1 : 1);
}

void SdlMixerBackend::stopMusic() {
  // The track stays loaded until the next playMusic() or the destructor. Stopping does not open
  // the device.
  if (open_) Mix_HaltMusic();
}

void SdlMixerBackend::setMusicVolume(float volume) {
  // A volume set before the device is open can be dropped, as playMusic() brings its own.
  if (open_) Mix_VolumeMusic(mixVolume(volume));
}

void SdlMixerBackend::playClip(const std::string& path, float volume) {
  if (!open()) return;
  Chunk* c = chunk(path);
  if (!c) return;
  int channel = Mix_PlayChannel(-1, c->chunk, 0);
  // The volume can only follow the start, since -1 leaves the choice of channel to the mixer. It
  // is set for each clip because a channel keeps the volume of the clip before.
  if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

bool SdlMixerBackend::musicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }

// ---- Audio ----

Audio::Audio()
    : assetsDir_(glimmer_settings::kSourceAssetsDir), backend_(std::make_unique<NullAudioBackend>()) {}

Audio& Audio::get() {
  static Audio audio;
  return audio;
}

void Audio::setAssetsDir(std::filesystem::path dir) { assetsDir_ = std::move(dir); }

// Paths come without an extension: "ui/click" is tried as ui/click.ogg, then as ui/click.wav,
// below the assets folder. An empty path, one that starts with '/' and one with ".." anywhere in
// it count as not found.
std::optional<std::filesystem::path> Audio::locate(std::string_view path) const {
  if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/') return std::nullopt;
  for (const char* ext : {".ogg", ".wav"}) {
    std::filesystem::path file = assetsDir_ / (std::string(path) + ext);
    // With an error code passed in, a file system error counts as "not found" instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

void Audio::useNullBackend() {
  pendingMixer_ = false;
  setBackend(std::make_unique<NullAudioBackend>());
}

void Audio::useSdlMixer() {
  pendingMixer_ = false;
  // The locator calls back into this object at each lookup, so a later setAssetsDir() applies to
  // files not loaded yet.
  setBackend(std::make_unique<SdlMixerBackend>([this](std::string_view p) { return locate(p); }));
}

void Audio::useSdlMixerAfterFirstFrame() {
  // Has to come before the flag is set, because useNullBackend() clears it.
  useNullBackend();
  pendingMixer_ = true;
  SdlMixerBackend::preloadLibrary();
}

void Audio::openPendingMixer() {
  if (!pendingMixer_) return;
  // Copied first, because useSdlMixer() goes through setBackend(), which clears musicPath_. Music
  // stopped in the meantime has an empty path and is not started again; clips played before the
  // swap are not repeated.
  const std::string music = musicPath_;
  const bool loop = musicLoop_;
  useSdlMixer();
  if (!music.empty()) playMusic(music, loop);
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
  // A null argument becomes the recording backend, so backend_ can be used everywhere without a
  // check.
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  musicPath_.clear();
}

AudioBackend& Audio::backend() { return *backend_; }

// nullptr while another kind of backend is in use.
NullAudioBackend* Audio::nullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

void Audio::playMusic(const std::string& path, bool loop) {
  musicPath_ = path;
  musicLoop_ = loop;
  backend_->playMusic(path, loop, effectiveMusicVolume());
}

void Audio::stopMusic() {
  musicPath_.clear();
  backend_->stopMusic();
}

void Audio::setMusicVolume(float volume) {
  musicVolume_ = clamp01(volume);
  backend_->setMusicVolume(effectiveMusicVolume());
}

// Only the volume sent to the backend is renewed; the track is neither stopped nor restarted.
void Audio::setMusicEnabled(bool on) {
  musicOn_ = on;
  backend_->setMusicVolume(effectiveMusicVolume());
}

void Audio::playClip(const std::string& path, float volume) { backend_->playClip(path, clamp01(volume)); }

// ---- AudioSource ----

void AudioSource::setVolume(float volume) {
  volume_ = clamp01(volume);
  // The music volume is shared by the whole of Audio, so a source touches it only while its own
  // music is marked as playing. A clip's new volume counts from its next play().
  if (kind_ == Kind::Music && playing_) Audio::get().setMusicVolume(volume_);
}

void AudioSource::play() {
  if (clip_.empty()) return;
  if (kind_ == Kind::Music) {
    // Comes before playMusic(), which hands the volume then in force to the backend.
    Audio::get().setMusicVolume(volume_);
    Audio::get().playMusic(clip_, loop_);
    playing_ = true;
  } else {
    Audio::get().playClip(clip_, volume_);
  }
}

void AudioSource::stop() {
  // Clips are not tracked in playing_, so one that has started plays to its end.
  if (kind_ == Kind::Music && playing_) {
    Audio::get().stopMusic();
    playing_ = false;
  }
}

}  // namespace eng
