/*
 * Plays named frame sequences by advancing a clock and pushing sprite paths to a renderer on the
 * same node. Configuration fills the state list and trigger table, start picks a state unless one
 * is already playing, and triggers resolve to a play call. Playing a state rewinds it, refreshes
 * the cached frame count and rate, and shows its first picture. Those cached values decide whether
 * updates run, so changes to the state list or the current index must refresh them.
 */
#include "engine/ui/animator.hpp"

#include "engine/resources/resources.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace eng {

size_t Animator::indexOf(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return i;
  return SIZE_MAX;
}

// A state with a known name is replaced in its slot, so current_ still points at the same name.
// The frame and clock are not rewound; the cache is refreshed because the replaced state may be
// the one playing.
void Animator::addState(State s) {
  size_t i = indexOf(s.name);
  if (i != SIZE_MAX) {
    states_[i] = std::move(s);
  } else {
    states_.push_back(std::move(s));
  }
  noteCurrent();
}

void Animator::noteCurrent() {
  const bool has = current_ < states_.size();
  currentFps_ = has ? states_[current_].fps : 0;
  currentFrames_ = has ? states_[current_].frames.size() : 0;
  // Nothing to play (update returns at once): out of the update pass until a state with frames plays.
  setUpdatesPaused(currentFrames_ == 0 || currentFps_ <= 0);
}

void Animator::configure(const PropertyBag& f) {
  for (const auto& [name, v] : f.get("states") ? f.get("states")->asObject() : PropertyValue::Object{}) {
    State s;
    s.name = name;
    PropertyBag b(v.asObject());
    for (const PropertyValue& fr : b.getList("frames")) s.frames.push_back(fr.asString());
    s.fps = b.getFloat("fps", s.fps);
    s.loop = b.getBool("loop", s.loop);
    s.next = b.getString("next");
    addState(std::move(s));
  }
  if (const PropertyValue* t = f.get("triggers"))
    for (const auto& [trigger, state] : t->asObject()) triggers_.emplace_back(trigger, state.asString());
  defaultState_ = f.getString("defaultState", defaultState_);
  speed_ = f.getFloat("speed", speed_);
}

void Animator::start() {
  // Every frame is looked up once, so missing art is reported once and not
  // on every frame change.
  for (const State& s : states_)
    for (const std::string& f : s.frames) Resources::get().loadSprite(f);
  // A state played before start is kept.
  if (current_ != SIZE_MAX) return;
  if (!play(defaultState_) && !states_.empty()) play(states_.front().name);
}

bool Animator::play(std::string_view name) {
  size_t i = indexOf(name);
  if (i == SIZE_MAX) return false;
  current_ = i;
  frame_ = 0;
  time_ = 0;
  noteCurrent();
  show();
  return true;
}

bool Animator::setTrigger(std::string_view trigger) {
  // The first matching entry decides: if its state does not exist the result is false, with no
  // fallback to a state named like the trigger.
  for (const auto& [t, state] : triggers_)
    if (t == trigger) return play(state);
  return play(trigger);
}

void Animator::show() {
  if (current_ >= states_.size()) return;
  const State& s = states_[current_];
  if (s.frames.empty()) return;
  // The clamp matters when addState has replaced the current state with one of fewer frames.
  const std::string& path = s.frames[std::min<size_t>(frame_, s.frames.size() - 1)];
  if (auto* sr = sceneObject()->getComponent<SpriteRenderer>()) {
    if (sr->spritePath() != path) sr->setSpritePath(path, false);
  } else if (auto* img = sceneObject()->getComponent<Image>()) {
    if (img->spritePath() != path) img->setSpritePath(path);
  }
}

void Animator::update(float dt) {
  // No current state has no frames either (noteCurrent).
  if (currentFrames_ == 0 || currentFps_ <= 0) return;
  time_ += dt * speed_;
  // At 8 fps a step is 0.125 s, so with dt 0.03125 and speed 1 the frame changes on every fourth
  // update.
  const float step = 1 / currentFps_;
  if (!(time_ >= step)) return;  // still on the same frame
  const State& s = states_[current_];
  bool changed = false;
  while (time_ >= step) {
    time_ -= step;
    if (frame_ + 1 < int(s.frames.size())) {
      ++frame_;
    } else if (s.loop) {
      frame_ = 0;
    } else {
      std::string next = !s.next.empty()          ? s.next
                         : !defaultState_.empty() ? defaultState_
                                                  : states_.front().name;
      // A state that would follow itself is not restarted, which keeps a non-looping default state
      // from repeating.
      if (next == s.name || !play(next)) {
        time_ = 0;  // stays on its last frame
        return;
      }
      return;
    }
    changed = true;
  }
  if (changed) show();
}

bool Animator::getProperty(std::string_view key, PropertyValue& out) const {
  if (key == "state") return out = PropertyValue(currentState()), true;
  if (key == "frame") return out = PropertyValue(frame_), true;
  return false;
}

}  // namespace eng
