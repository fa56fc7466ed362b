#pragma once
// The pointer event system. Runs in the engine's input slot: takes the
// pointer events and typed text that the window backend (or a test) posted
// to eng::Input, hit-tests them against the UI in drawing order and delivers
// down, up, click (press and release on the same element), drag begin, move
// and end (after the pointer has moved dragThreshold pixels), wheel scrolls,
// and typing for the focused input field.
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/pointer.hpp"

namespace eng {

class InputField;

class EventSystem {
 public:
  static EventSystem& get();

  // Drains eng::Input and the queued wheel and key events; called by the engine.
  void process();
  // Events Input has no slot for.
  void postWheel(Vec2 screenPoint, float wheelY);
  void postBackspace();
  void postEnter();

  // The top-most node whose graphic catches hits at a screen point, or none.
  SceneObject* raycast(Vec2 screenPoint) const;
  // The component on the node (or its nearest ancestor) that takes an event kind.
  static Component* handlerFor(SceneObject* node, uint32_t kind);

  InputField* focusedField() const;
  void setFocusedField(InputField* field);
  bool isPressed() const { return pressed_; }
  bool isDragging() const { return dragging_; }

  // Forgets the press, the drag, the focus and queued events (a fresh engine).
  void reset();

  float dragThreshold = 10;

 private:
  void down(Vec2 p);
  void move(Vec2 p);
  void up(Vec2 p);
  PointerEventData makeData(Vec2 p) const;

  struct Queued {
    enum class Kind { Wheel, Backspace, Enter } kind;
    Vec2 position;
    float wheel;
  };
  std::vector<Queued> queued_;
  bool pressed_ = false, dragging_ = false, eligibleForClick_ = false;
  Vec2 pressPos_, lastPos_;
  ComponentHandleBase pressTarget_, dragTarget_;
  ComponentHandleBase focused_;
};

}  // namespace eng
