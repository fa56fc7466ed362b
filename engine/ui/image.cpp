#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/lookup_misses.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/draw_list.hpp"

namespace eng {

namespace {
bool parseFillMethod(const std::string& s, FillMethod& out) {
  if (s == "Horizontal") return out = FillMethod::Horizontal, true;
  if (s == "Vertical") return out = FillMethod::Vertical, true;
  if (s == "Radial360") return out = FillMethod::Radial360, true;
  if (s == "None") return out = FillMethod::None, true;
  return false;
}
}  // namespace

void Image::setSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  spritePath_ = sprite_ ? sprite_->path : std::string();
}

void Image::setSpritePath(const std::string& path) {
  spritePath_ = path;
  sprite_ = path.empty() ? nullptr : Resources::get().loadSprite(path);
}

// A cool-down of length 0 arrives here as 0/0: show it as empty, not as garbage.
void Image::setFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void Image::setNativeSize() {
  RectTransform* rt = sceneObject() ? sceneObject()->rectTransform() : nullptr;
  if (rt && sprite_) rt->setSize({float(sprite_->width), float(sprite_->height)});
}

void Image::draw(Renderer& r) {
  RectF dst = canvasRect();
  if (dst.empty()) return;
  Color c = drawColor();
  if (spritePath_.empty()) {
    if (c.a > 0) r.drawRect(dst, c);
    return;
  }
  noteStandIn();
  if (sliced_ && fillMethod_ == FillMethod::None) {
    SliceBorder b = border_;
    if (b.left < 0) {
      TextureInfo t = r.texture(spritePath_);
      float q = std::min(t.size.w, t.size.h) / 4.0f;
      b = {q, q, q, q};
    }
    r.drawImageSliced(spritePath_, dst, b, c);
    return;
  }
  if (preserveAspect_) {
    TextureInfo t = r.texture(spritePath_);
    if (t.size.w > 0 && t.size.h > 0) {
      float k = std::min(dst.w / t.size.w, dst.h / t.size.h);
      float w = t.size.w * k, h = t.size.h * k;
      dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
    }
  }
  ImageDrawOptions o;
  o.tint = c;
  o.fillMethod = fillMethod_;
  o.fillAmount = fillAmount_;
  o.fillOrigin = fillOrigin_;
  o.fillClockwise = fillClockwise_;
  r.drawImage(spritePath_, dst, o);
}

// Once per node and picture: a stand-in shown is art that is missing.
void Image::noteStandIn() {
  if (standInRecorded_ == spritePath_ || !Resources::get().isStandInPicture(spritePath_)) return;
  standInRecorded_ = spritePath_;
  LookupMisses::record(sceneObject() ? sceneObject()->path() : std::string(), spritePath_, "Sprite");
}

void Image::recordShownStandIns() {
  for (const UiDrawItem& item : collectDrawList().ui) {
    auto* image = dynamic_cast<Image*>(item.graphic);
    if (!image || !item.shown() || image->spritePath_.empty() || image->drawColor().a <= 0) continue;
    if (!image->canvasRect().empty()) image->noteStandIn();
  }
}

void Image::configure(const PropertyBag& f) {
  Graphic::configure(f);
  if (f.has("sprite")) setSpritePath(f.getString("sprite"));
  const std::string type = f.getString("imageType", "Simple");
  if (type == "Filled") fillMethod_ = FillMethod::Radial360;
  sliced_ = type == "Sliced";
  if (const PropertyValue* b = f.get("border"); b && b->asList().size() == 4) {
    const auto& l = b->asList();
    border_ = {l[0].asFloat(), l[1].asFloat(), l[2].asFloat(), l[3].asFloat()};
  }
  parseFillMethod(f.getString("fillMethod"), fillMethod_);
  setFillAmount(f.getFloat("fillAmount", fillAmount_));
  fillOrigin_ = static_cast<int>(f.getInt("fillOrigin", fillOrigin_));
  fillClockwise_ = f.getBool("fillClockwise", fillClockwise_);
  preserveAspect_ = f.getBool("preserveAspect", preserveAspect_);
}

bool Image::getProperty(std::string_view key, PropertyValue& out) const {
  if (key == "sprite") return out = PropertyValue(spritePath_), true;
  if (key == "fillAmount") return out = PropertyValue(fillAmount_), true;
  return Graphic::getProperty(key, out);
}

bool Image::setProperty(std::string_view key, const PropertyValue& v) {
  if (key == "sprite") return setSpritePath(v.asString()), true;
  if (key == "fillAmount") return setFillAmount(v.asFloat(fillAmount_)), true;
  return Graphic::setProperty(key, v);
}

}  // namespace eng
