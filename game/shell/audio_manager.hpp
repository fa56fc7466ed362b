#pragma once
// The click sound of every button and the background music's on/off.
#include "game/shell/audio_source_component.hpp"
#include "game/shell/scene_singleton.hpp"

class AudioManager : public SceneSingleton<AudioManager> {
 public:
  // The click source on the manager's own object, and the music source on the
  // launch object's object (none when it has no source).
  AudioSourceComponent* audioSource = nullptr;
  AudioSourceComponent* bgmAudioSource = nullptr;

  void Init() override;
  void PlayClick();
  void CloseBGM();
  // Back to the volume the music source was authored with.
  void OpenBGM();

 private:
  float bgmVolume_ = 1.0f;
};
