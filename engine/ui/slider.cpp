/*
 * Keeps one number within a range and shows it by moving the anchors of a fill and a handle.
 * Presses and drags become a position along the slider's axis and end in setValue, as the "value"
 * property does, so listeners hear of both. awake looks the two nodes up by path, so configure has
 * to run before it for template paths to count.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/lookup_misses.hpp"

namespace eng {

// NaN is replaced first because std::clamp would pass it through. Ordering the bounds keeps the
// clamp defined when min_ is above max_.
float Slider::clampValue(float v) const {
  if (std::isnan(v)) v = min_;
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return whole_ ? std::round(v) : v;
}

// The value is stored and shown before listeners run, so one that reads the slider sees the new
// state.
void Slider::setValue(float v) {
  float nv = clampValue(v);
  if (nv == value_) return;
  value_ = nv;
  refreshVisuals();
  onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  refreshVisuals();
}

void Slider::setRange(float min, float max) {
  min_ = min;
  max_ = max;
  setValue(value_);
}

float Slider::normalizedValue() const { return max_ == min_ ? 0 : (value_ - min_) / (max_ - min_); }

void Slider::configure(const PropertyBag& f) {
  min_ = f.getFloat("minValue", min_);
  max_ = f.getFloat("maxValue", max_);
  whole_ = f.getBool("wholeNumbers", whole_);
  // Read after the range and wholeNumbers, which clampValue uses.
  value_ = clampValue(f.getFloat("value", min_));
  std::string d = f.getString("direction", "LeftToRight");
  direction_ = d == "RightToLeft" ? 1 : d == "BottomToTop" ? 2 : d == "TopToBottom" ? 3 : 0;
  fillPath_ = f.getString("fillRect", fillPath_);
  handlePath_ = f.getString("handleRect", handlePath_);
  interactable_ = f.getBool("interactable", interactable_);
}

void Slider::awake() {
  // Both parts are optional: a bare slider still holds its value.
  LookupMisses::Suppress quiet;
  fill_ = sceneObject()->probe(fillPath_);
  handle_ = sceneObject()->probe(handlePath_);
  refreshVisuals();
}

void Slider::refreshVisuals() {
  float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
  const int axis = direction_ >= 2 ? 1 : 0;
  const bool reversed = direction_ == 1 || direction_ == 3;
  // Replaces only the coordinate on the slider's axis; the anchors across it stay as they were.
  auto along = [&](Vec2 v, float value) {
    (axis == 0 ? v.x : v.y) = value;
    return v;
  };
  if (SceneObject* f = fill_.get()) {
    if (RectTransform* rt = f->rectTransform()) {
      Vec2 mn = rt->anchorMin(), mx = rt->anchorMax();
      // A reversed fill grows from the far end: at t = 0.25 it spans 0.75 to 1.
      if (reversed) {
        rt->setAnchors(along(mn, 1 - t), along(mx, 1));
      } else {
        rt->setAnchors(along(mn, 0), along(mx, t));
      }
    }
  }
  if (SceneObject* h = handle_.get()) {
    if (RectTransform* rt = h->rectTransform()) {
      float p = reversed ? 1 - t : t;
      rt->setAnchors(along(rt->anchorMin(), p), along(rt->anchorMax(), p));
    }
  }
}

void Slider::setFromPointer(Vec2 screen) {
  RectTransform* rt = sceneObject()->rectTransform();
  if (!rt || !interactable_) return;
  Rect r = rt->worldRect();
  const int axis = direction_ >= 2 ? 1 : 0;
  float len = axis == 0 ? r.width : r.height;
  if (len <= 0) return;
  float t = axis == 0 ? (screen.x - r.x) / len : (screen.y - r.y) / len;
  t = std::clamp(t, 0.0f, 1.0f);
  // Over a range of 0 to 10 and a length of 200, a pointer 50 past the rectangle's start gives
  // 2.5, or 7.5 when reversed.
  if (direction_ == 1 || direction_ == 3) t = 1 - t;
  setValue(min_ + (max_ - min_) * t);
}

void Slider::onPointerDown(const PointerEventData& e) { setFromPointer(e.position); }
void Slider::onDrag(const PointerEventData& e) { setFromPointer(e.position); }

bool Slider::getProperty(std::string_view key, PropertyValue& out) const {
  if (key == "value") return out = PropertyValue(value_), true;
  if (key == "interactable") return out = PropertyValue(interactable_), true;
  return false;
}

bool Slider::setProperty(std::string_view key, const PropertyValue& v) {
  if (key == "value") return setValue(v.asFloat(value_)), true;
  if (key == "interactable") return interactable_ = v.asBool(interactable_), true;
  return false;
}

}  // namespace eng
