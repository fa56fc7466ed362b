#include "engine/audio/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/shared_library.hpp"
#include "engine/log/log.hpp"
#include "glimmer_settings.hpp"

namespace eng {
namespace {

float clamp01(float v) {
  if (!(v > 0)) return 0;  // also NaN
  return v > 1 ? 1 : v;
}

int mixVolume(float v) { return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME)); }

}  // namespace

// ---- NullAudioBackend ----

void NullAudioBackend::playMusic(const std::string& path, bool loop, float volume) {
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
std::vector<std::string> NullAudioBackend::clipsPlayed() const {
  std::vector<std::string> out;
  for (const auto& e : events_)
    if (e.kind == AudioEvent::Kind::Clip) out.push_back(e.path);
  return out;
}

// ---- SdlMixerBackend ----

// SDL2_mixer's functions, bound when the device is first opened. The library
// (with its codecs) is opened at run time: a machine without it plays silent.
struct SdlMixerBackend::Api {
  decltype(::Mix_Init)* init = nullptr;
  decltype(::Mix_Quit)* quit = nullptr;
  decltype(::Mix_OpenAudio)* openAudio = nullptr;
  decltype(::Mix_CloseAudio)* closeAudio = nullptr;
  decltype(::Mix_AllocateChannels)* allocateChannels = nullptr;
  decltype(::Mix_LoadWAV)* loadWav = nullptr;
  decltype(::Mix_FreeChunk)* freeChunk = nullptr;
  decltype(::Mix_PlayChannel)* playChannel = nullptr;
  decltype(::Mix_HaltChannel)* haltChannel = nullptr;
  decltype(::Mix_Volume)* volume = nullptr;
  decltype(::Mix_LoadMUS)* loadMusic = nullptr;
  decltype(::Mix_FreeMusic)* freeMusic = nullptr;
  decltype(::Mix_PlayMusic)* playMusic = nullptr;
  decltype(::Mix_HaltMusic)* haltMusic = nullptr;
  decltype(::Mix_VolumeMusic)* volumeMusic = nullptr;
  decltype(::Mix_PlayingMusic)* playingMusic = nullptr;

  SharedLibrary library = mixerLibrary();

  static SharedLibrary mixerLibrary() {
    return SharedLibrary("libSDL2_mixer-2.0.so.0", "GLIMMER_MIXER_LIBRARY");
  }

  bool bind() {
    if (!library.open()) return false;
    init = library.function<decltype(::Mix_Init)>("Mix_Init");
    quit = library.function<decltype(::Mix_Quit)>("Mix_Quit");
    openAudio = library.function<decltype(::Mix_OpenAudio)>("Mix_OpenAudio");
    closeAudio = library.function<decltype(::Mix_CloseAudio)>("Mix_CloseAudio");
    allocateChannels = library.function<decltype(::Mix_AllocateChannels)>("Mix_AllocateChannels");
    loadWav = library.function<decltype(::Mix_LoadWAV)>("Mix_LoadWAV");
    freeChunk = library.function<decltype(::Mix_FreeChunk)>("Mix_FreeChunk");
    playChannel = library.function<decltype(::Mix_PlayChannel)>("Mix_PlayChannel");
    haltChannel = library.function<decltype(::Mix_HaltChannel)>("Mix_HaltChannel");
    volume = library.function<decltype(::Mix_Volume)>("Mix_Volume");
    loadMusic = library.function<decltype(::Mix_LoadMUS)>("Mix_LoadMUS");
    freeMusic = library.function<decltype(::Mix_FreeMusic)>("Mix_FreeMusic");
    playMusic = library.function<decltype(::Mix_PlayMusic)>("Mix_PlayMusic");
    haltMusic = library.function<decltype(::Mix_HaltMusic)>("Mix_HaltMusic");
    volumeMusic = library.function<decltype(::Mix_VolumeMusic)>("Mix_VolumeMusic");
    playingMusic = library.function<decltype(::Mix_PlayingMusic)>("Mix_PlayingMusic");
    return library.isOpen();
  }
};

struct SdlMixerBackend::Chunk {
  Mix_Chunk* chunk = nullptr;
  decltype(::Mix_FreeChunk)* free = nullptr;
  ~Chunk() {
    if (chunk) free(chunk);
  }
};

SdlMixerBackend::SdlMixerBackend(Locator locate)
    : locate_(std::move(locate)), api_(std::make_unique<Api>()) {}

SdlMixerBackend::~SdlMixerBackend() {
  if (open_) {
    api_->haltChannel(-1);
    api_->haltMusic();
  }
  if (music_) api_->freeMusic(static_cast<Mix_Music*>(music_));
  chunks_.clear();
  if (open_) {
    api_->closeAudio();
    api_->quit();
  }
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::preloadLibrary() { Api::mixerLibrary().preload(); }

bool SdlMixerBackend::open() {
  if (tried_) return open_;
  tried_ = true;
  if (!api_->bind()) {
    Log::error("audio: " + api_->library.fileName() + " cannot be loaded (" + api_->library.error() +
               "); sounds are skipped");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::error(std::string("audio: no audio device (") + SDL_GetError() + "); sounds are skipped");
    return false;
  }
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
  api_->init(MIX_INIT_OGG);
  if (api_->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::error(std::string("audio: cannot open the audio device (") + Mix_GetError() +
               "); sounds are skipped");
    return false;
  }
  api_->allocateChannels(16);
  open_ = true;
  return true;
}

SdlMixerBackend::Chunk* SdlMixerBackend::chunk(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second.get();
  if (missing_.count(path)) return nullptr;
  auto file = locate_ ? locate_(path) : std::nullopt;
  Mix_Chunk* c = file ? api_->loadWav(file->string().c_str()) : nullptr;
  if (!c) {
    // Once per path: a missing sound must not fill the log on every click.
    missing_[path] = true;
    Log::error("audio: clip " + path + (file ? " cannot be decoded" : " not found"));
    return nullptr;
  }
  auto owned = std::make_unique<Chunk>();
  owned->chunk = c;
  owned->free = api_->freeChunk;
  Chunk* raw = owned.get();
  chunks_[path] = std::move(owned);
  return raw;
}

void SdlMixerBackend::playMusic(const std::string& path, bool loop, float volume) {
  if (!open()) return;
  api_->haltMusic();
  if (music_) {
    api_->freeMusic(static_cast<Mix_Music*>(music_));
    music_ = nullptr;
  }
  auto file = locate_ ? locate_(path) : std::nullopt;
  Mix_Music* m = file ? api_->loadMusic(file->string().c_str()) : nullptr;
  if (!m) {
    Log::error("audio: music " + path + (file ? " cannot be decoded" : " not found"));
    return;
  }
  music_ = m;
  api_->volumeMusic(mixVolume(volume));
  api_->playMusic(m, loop ? -1 : 1);
}

void SdlMixerBackend::stopMusic() {
  if (open_) api_->haltMusic();
}

void SdlMixerBackend::setMusicVolume(float volume) {
  if (open_) api_->volumeMusic(mixVolume(volume));
}

void SdlMixerBackend::playClip(const std::string& path, float volume) {
  if (!open()) return;
  Chunk* c = chunk(path);
  if (!c) return;
  int channel = api_->playChannel(-1, c->chunk, 0);
  if (channel >= 0) api_->volume(channel, mixVolume(volume));
}

bool SdlMixerBackend::musicPlaying() const { return open_ && api_->playingMusic() != 0; }

// ---- Audio ----

Audio::Audio()
    : assetsDir_(glimmer_settings::kSourceAssetsDir), backend_(std::make_unique<NullAudioBackend>()) {}

Audio& Audio::get() {
  static Audio audio;
  return audio;
}

void Audio::setAssetsDir(std::filesystem::path dir) { assetsDir_ = std::move(dir); }

std::optional<std::filesystem::path> Audio::locate(std::string_view path) const {
  if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/') return std::nullopt;
  for (const char* ext : {".ogg", ".wav"}) {
    std::filesystem::path file = assetsDir_ / (std::string(path) + ext);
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
  setBackend(std::make_unique<SdlMixerBackend>([this](std::string_view p) { return locate(p); }));
}

void Audio::useSdlMixerAfterFirstFrame() {
  useNullBackend();
  pendingMixer_ = true;
  SdlMixerBackend::preloadLibrary();
}

void Audio::openPendingMixer() {
  if (!pendingMixer_) return;
  const std::string music = musicPath_;
  const bool loop = musicLoop_;
  useSdlMixer();
  if (!music.empty()) playMusic(music, loop);
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  musicPath_.clear();
}

AudioBackend& Audio::backend() { return *backend_; }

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

void Audio::setMusicEnabled(bool on) {
  musicOn_ = on;
  backend_->setMusicVolume(effectiveMusicVolume());
}

void Audio::playClip(const std::string& path, float volume) { backend_->playClip(path, clamp01(volume)); }

// ---- AudioSource ----

void AudioSource::setVolume(float volume) {
  volume_ = clamp01(volume);
  if (kind_ == Kind::Music && playing_) Audio::get().setMusicVolume(volume_);
}

void AudioSource::play() {
  if (clip_.empty()) return;
  if (kind_ == Kind::Music) {
    Audio::get().setMusicVolume(volume_);
    Audio::get().playMusic(clip_, loop_);
    playing_ = true;
  } else {
    Audio::get().playClip(clip_, volume_);
  }
}

void AudioSource::stop() {
  if (kind_ == Kind::Music && playing_) {
    Audio::get().stopMusic();
    playing_ = false;
  }
}

}  // namespace eng
