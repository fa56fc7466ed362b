/*
 * Plays the click sound and mutes or restores the background music. Init() sets up both sources,
 * and the other methods do nothing for a source that is null.
 */
#include "game/shell/audio_manager.hpp"

#include "engine/log/log.hpp"
#include "game/shell/game_launch.hpp"

void AudioManager::Init() {
  eng::Log::info("AudioManager init");
  audioSource = sceneObject()->getComponent<AudioSourceComponent>();
  // An existing source on this object is reused, so running Init() again does not add a second
  // one.
  if (!audioSource) audioSource = sceneObject()->addComponent<AudioSourceComponent>();
  audioSource->source().setClip("Audio/click");
  audioSource->source().setLoop(false);
  audioSource->source().setVolume(0.3f);
  bgmAudioSource = nullptr;
  if (GameLaunch* launch = GameLaunch::InstanceOrNull())
    bgmAudioSource = launch->sceneObject()->getComponent<AudioSourceComponent>();
  // CloseBGM() overwrites the source's volume with 0, so the original has to be remembered here
  // for OpenBGM().
  if (bgmAudioSource) bgmVolume_ = bgmAudioSource->source().volume();
}

void AudioManager::PlayClick() {
  if (audioSource) audioSource->source().play();
}

// Mutes by volume and does not stop the source, so OpenBGM() needs no new play() call.
void AudioManager::CloseBGM() {
  if (bgmAudioSource) bgmAudioSource->source().setVolume(0.0f);
}

void AudioManager::OpenBGM() {
  if (bgmAudioSource) bgmAudioSource->source().setVolume(bgmVolume_);
}
