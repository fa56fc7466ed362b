#pragma once
// A sound source on a scene object.
//
// Template fields ("AudioSource"): "clip" (resource path), "loop" (bool),
// "volume" (0..1, default 1), "music" (bool: drives the music stream),
// "playOnAwake" (bool, default false).
#include "engine/audio/audio.hpp"
#include "engine/core/scene_object.hpp"

class AudioSourceComponent : public eng::Component {
 public:
  eng::AudioSource& source() { return source_; }
  const eng::AudioSource& source() const { return source_; }

  void configure(const eng::PropertyBag& fields) override;
  bool getProperty(std::string_view key, eng::PropertyValue& out) const override;

 protected:
  void start() override;

 private:
  eng::AudioSource source_;
  bool playOnAwake_ = false;
};
