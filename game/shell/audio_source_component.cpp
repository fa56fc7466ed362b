/*
 * Turns template fields into a sound source, which start() plays if the template asked for it.
 */
#include "game/shell/audio_source_component.hpp"

void AudioSourceComponent::configure(const eng::PropertyBag& f) {
  // Has to come first: it replaces the whole source, and a clip, loop flag or volume set earlier
  // would be lost.
  if (const auto* v = f.get("music"); v && v->asBool())
    source_ = eng::AudioSource(eng::AudioSource::Kind::Music);
  if (const auto* v = f.get("clip")) source_.setClip(v->asString());
  if (const auto* v = f.get("loop")) source_.setLoop(v->asBool());
  if (const auto* v = f.get("volume")) source_.setVolume(v->asFloat(1.0f));
  if (const auto* v = f.get("playOnAwake")) playOnAwake_ = v->asBool();
}

// Answers for "volume" and "clip". For another key it returns false and leaves out untouched.
bool AudioSourceComponent::getProperty(std::string_view key, eng::PropertyValue& out) const {
  if (key == "volume") {
    out = eng::PropertyValue(source_.volume());
    return true;
  }
  if (key == "clip") {
    out = eng::PropertyValue(source_.clip());
    return true;
  }
  return false;
}

void AudioSourceComponent::start() {
  if (playOnAwake_) source_.play();
}
