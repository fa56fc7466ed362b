/*
 * Places a drawable UI component in renderer coordinates, reads and writes its colour and pointer
 * flag by name, and supplies the default clip test, which works from the rectangle alone.
 */
#include "engine/ui/graphic.hpp"

namespace eng {

RectF Graphic::canvasRect() const {
  const RectTransform* rt = sceneObject() ? sceneObject()->rectTransform() : nullptr;
  if (!rt) return {};
  Rect r = rt->worldRect();
  // World y runs up from the rectangle's bottom edge, so its top is measured from the canvas
  // height: on a canvas 1080 high, y 100 with height 50 gives 930.
  return {r.x, RectTransform::canvasSize().y - (r.y + r.height), r.width, r.height};
}

void Graphic::configure(const PropertyBag& f) {
  color_ = f.getColor("color", color_);
  raycastTarget_ = f.getBool("raycastTarget", raycastTarget_);
}

bool Graphic::getProperty(std::string_view key, PropertyValue& out) const {
  if (key == "color") return out = PropertyValue(color_), true;
  if (key == "raycastTarget") return out = PropertyValue(raycastTarget_), true;
  return false;
}

bool Graphic::setProperty(std::string_view key, const PropertyValue& v) {
  if (key == "color") return color_ = v.asColor(color_), true;
  if (key == "raycastTarget") return raycastTarget_ = v.asBool(raycastTarget_), true;
  return false;
}

bool Graphic::whollyOutside(Renderer&, const RectF& clip) { return !meetsWithMargin(canvasRect(), clip); }

}  // namespace eng
