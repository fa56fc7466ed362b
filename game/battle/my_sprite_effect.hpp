#pragma once
// A frame animator on a sprite renderer: a main sequence (forward or back,
// looping or not) and a death sequence that ends on its last frame.
//
// Template fields ("MySpriteEffect"):
//   "FPS", "DeathFPS"                     frames per second, default 5
//   "SpriteFrames", "DeathSpriteFrames"  lists of sprite paths
//   "Loop"                                bool, default false
//   "Foward"                              bool, default true
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {
class SpriteRenderer;
}

class MySpriteEffect : public eng::Component {
 public:
  eng::CompHandle<eng::SpriteRenderer> renderer;
  int mCurFrame = 0;
  float mDelta = 0.0f;
  float FPS = 5.0f;
  std::vector<std::string> SpriteFrames;
  bool IsPlaying = false;
  bool Foward = true;
  bool Loop = false;
  float DeathFPS = 5.0f;
  std::vector<std::string> DeathSpriteFrames;
  bool IsDeathPlaying = false;
  int mDeathCurFrame = 0;
  float mDeathDelta = 0.0f;

  void Init(bool isLoop) { Loop = isLoop; }
  int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }
  int DeathFrameCount() const { return static_cast<int>(DeathSpriteFrames.size()); }
  void Play();
  void PlayReverse();
  void Pause() { IsPlaying = false; }
  void Resume() { IsPlaying = true; }
  void Stop();
  void Rewind();
  void PlayDeath();

  // The sprite path last shown (empty before the first).
  const std::string& shownFrame() const { return shown_; }
  // One animator step with the given frame time (the engine calls it every frame).
  void step(float dt);

  void configure(const eng::PropertyBag& fields) override;
  bool getProperty(std::string_view key, eng::PropertyValue& out) const override;

 protected:
  void awake() override;
  void update(float dt) override { step(dt); }

 private:
  void show(const std::string& path);
  std::string shown_;
};
