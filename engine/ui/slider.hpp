#pragma once
// A slider: a value in [minValue, maxValue] (always clamped) shown by a fill
// and a handle; pressing or dragging on it sets the value.
//
// Template fields ("Slider"):
//   "minValue", "maxValue"  default 0 and 1
//   "value"                 default minValue
//   "wholeNumbers"          bool, default false: values are rounded to whole numbers
//   "direction"             "LeftToRight" (default), "RightToLeft", "BottomToTop", "TopToBottom"
//   "fillRect"              path of the fill node under the slider, default "Fill Area/Fill"
//   "handleRect"            path of the handle node, default "Handle Slide Area/Handle"
//   "interactable"          bool, default true
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/ui/listeners.hpp"
#include "engine/ui/pointer.hpp"

namespace eng {

class Slider : public Component, public PointerHandler {
 public:
  Listeners<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v);  // clamps; listeners run when it changes
  void setValueWithoutNotify(float v);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setRange(float min, float max);
  float normalizedValue() const;
  bool interactable() const { return interactable_; }
  void setInteractable(bool v) { interactable_ = v; }

  uint32_t pointerKinds() const override { return kPointerDown | kPointerDrag; }
  void onPointerDown(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;

  void configure(const PropertyBag& fields) override;
  bool getProperty(std::string_view key, PropertyValue& out) const override;
  bool setProperty(std::string_view key, const PropertyValue& value) override;

 protected:
  void awake() override;

 private:
  float clampValue(float v) const;
  void refreshVisuals();
  void setFromPointer(Vec2 screen);

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false, interactable_ = true;
  int direction_ = 0;  // 0 LeftToRight, 1 RightToLeft, 2 BottomToTop, 3 TopToBottom
  std::string fillPath_ = "Fill Area/Fill", handlePath_ = "Handle Slide Area/Handle";
  ObjHandle fill_, handle_;
};

}  // namespace eng
