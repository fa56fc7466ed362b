#pragma once
// A frame animator: named states, each a sequence of sprites played at a
// rate, shown on the SpriteRenderer (or else the Image) of its own node.
// A trigger switches to the state it names ("attack"), which plays from its
// first frame; a state that does not loop goes on to its "next" state (or
// the default state) after its last frame.
//
// Template fields ("Animator"):
//   "states"        {"idle": {"frames": ["Images/..", ..], "fps": 8, "loop": true},
//                    "attack": {"frames": [..], "fps": 12, "loop": false, "next": "idle"}}
//   "defaultState"  state played first, default: the first state listed
//   "triggers"      {"attack": "attack"}: trigger name to state name; a trigger
//                   not listed switches to the state of its own name, if any
//   "speed"         playback speed factor, default 1
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"

namespace eng {

class Animator : public Component {
 public:
  // No state plays until start picks one: nothing to update.
  Animator() { setUpdatesPaused(true); }
  struct State {
    std::string name;
    std::vector<std::string> frames;
    float fps = 8;
    bool loop = true;
    std::string next;
  };

  // False (and nothing changes) when no state answers the trigger.
  bool setTrigger(std::string_view trigger);
  bool play(std::string_view state);
  const std::string& currentState() const {
    return current_ < states_.size() ? states_[current_].name : empty_;
  }
  int currentFrame() const { return frame_; }
  void setSpeed(float s) { speed_ = s; }
  void addState(State s);

  void configure(const PropertyBag& fields) override;
  bool getProperty(std::string_view key, PropertyValue& out) const override;

 protected:
  void start() override;
  void update(float dt) override;

 private:
  void show();
  size_t indexOf(std::string_view name) const;

  // The current state's frame count and rate, so that a frame that shows
  // no new picture reads nothing but these, right after the component's own
  // fields (a state without frames: the count alone).
  size_t currentFrames_ = 0;
  float currentFps_ = 0;
  float time_ = 0, speed_ = 1;
  int frame_ = 0;
  size_t current_ = SIZE_MAX;
  std::vector<State, ArenaAllocator<State>> states_;  // read by every trigger: beside the component
  std::vector<std::pair<std::string, std::string>> triggers_;
  std::string defaultState_;
  std::string empty_;
  void noteCurrent();
};

}  // namespace eng
