#pragma once
// A pressable button. Presses and releases reach it whether or not it is
// interactable (subclasses override onPointerDown/onPointerUp and call the
// base); the click listeners run only when it is interactable.
//
// Template fields ("Button"):
//   "interactable"   bool, default true
//   "transition"     "ColorTint" (default) or "None": the image on the button's
//                    own node is multiplied by "pressedColor" while pressed
//                    and by "disabledColor" while not interactable
//   "pressedColor"   colour, default "#C8C8C8FF"
//   "disabledColor"  colour, default "#C8C8C880"
//   "disabledSprite" resource path, default none: drawn on the own image in
//                    place of the template's sprite while not interactable or
//                    dimmed, untinted (the pressed tint still shows while
//                    pressed). A sprite code set on the image is never drawn
//                    over: not interactable it shows as it is, dimmed it takes
//                    "disabledColor".
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/listeners.hpp"
#include "engine/ui/pointer.hpp"

namespace eng {

class Graphic;

class Button : public Component, public PointerHandler {
 public:
  ClickEvent onClick;

  bool interactable() const { return interactable_; }
  void setInteractable(bool v);
  bool isPressed() const { return pressed_; }
  // The disabled look on a button that still takes presses: for a press that
  // can only be refused now, whose handler still says why.
  bool dimmed() const { return dimmed_; }
  void setDimmed(bool v);
  // Not interactable or dimmed: what the disabled look shows.
  bool looksDisabled() const { return !interactable_ || dimmed_; }

  // Runs the click listeners as a click would (only when interactable and
  // active): for code and tools that press a button without a pointer.
  bool click();

  uint32_t pointerKinds() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void onPointerDown(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;
  void onPointerClick(const PointerEventData& e) override;

  void configure(const PropertyBag& fields) override;
  bool getProperty(std::string_view key, PropertyValue& out) const override;
  bool setProperty(std::string_view key, const PropertyValue& value) override;

 protected:
  void awake() override;
  void onDisable() override;
  void refreshTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool dimmed_ = false;
  bool tint_ = true;
  Color pressedColor_ = colorFromBytes(200, 200, 200, 255);
  Color disabledColor_ = colorFromBytes(200, 200, 200, 128);
  std::string disabledSprite_;
};

}  // namespace eng
