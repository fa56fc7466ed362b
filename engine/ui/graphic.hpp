#pragma once
// Base of the UI components that draw inside their rectangle (Image, Text).
//
// Template fields shared by every graphic:
//   "color"          colour with alpha: "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1 (default white)
//   "raycastTarget"  bool, default true: whether the graphic catches pointer hits
#include "engine/core/scene_object.hpp"
#include "engine/render/geometry.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/component_kinds.hpp"

namespace eng {

// Whether `a` grown by `margin` on every side meets `b` (the margin covers
// what rounding to output pixels may add to a drawing).
inline bool meetsWithMargin(const RectF& a, const RectF& b, float margin = 2) {
  return a.x - margin < b.x + b.w && a.x + a.w + margin > b.x && a.y - margin < b.y + b.h &&
         a.y + a.h + margin > b.y;
}

class Graphic : public Component {
 public:
  Graphic() { addKinds(kinds::kGraphic); }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool v) { raycastTarget_ = v; }
  // A multiplier set by a button for its pressed and disabled looks.
  void setStateTint(Color c) { stateTint_ = c; }
  Color drawColor() const { return mulColor(color_, stateTint_); }

  // The node's rectangle in renderer coordinates (origin top-left, y down).
  RectF canvasRect() const;
  virtual void draw(Renderer& renderer) = 0;
  // Whether all it would draw lies wholly outside the clip (renderer
  // coordinates): then it is not drawn, and no pixel changes for it (a list's
  // rows scrolled out of its view). Its rectangle, by default.
  virtual bool whollyOutside(Renderer& renderer, const RectF& clip);

  void configure(const PropertyBag& fields) override;
  bool getProperty(std::string_view key, PropertyValue& out) const override;
  bool setProperty(std::string_view key, const PropertyValue& value) override;

 protected:
  Color color_{1, 1, 1, 1};
  Color stateTint_{1, 1, 1, 1};
  bool raycastTarget_ = true;
};

// Clips the drawing and the pointer hits of its node's subtree to the node's
// rectangle (a scroll view's viewport carries one). No fields.
class RectMask : public Component {
 public:
  RectMask() { addKinds(kinds::kMask); }
};

}  // namespace eng
