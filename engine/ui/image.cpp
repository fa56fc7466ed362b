/*
 * Draws a sprite or a plain colour block in the node's rectangle and answers how opaque that
 * drawing is at a point. draw and opacityAt both start from drawnSpritePath and take the same
 * branches in the same order: colour block, sliced, then aspect fit and partial fill. A change to
 * the geometry of one has to be made in the other, or the reported opacity no longer matches the
 * picture. The alpha map is read on first use and kept until a sprite setter clears alphaRead_.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/lookup_misses.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/draw_list.hpp"

namespace eng {

namespace {
// An unknown or empty name leaves the output untouched, so configure can keep the method it
// already chose.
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
  // The cached alpha map belongs to the previous picture, so opacityAt has to read it again.
  alphaRead_ = false;
  spritePath_ = sprite_ ? sprite_->path : std::string();
  spriteSetByCode_ = true;
}

void Image::setSpritePath(const std::string& path) {
  spritePath_ = path;
  alphaRead_ = false;
  sprite_ = path.empty() ? nullptr : Resources::get().loadSprite(path);
  spriteSetByCode_ = true;
}

void Image::setStateSprite(const std::string& path) {
  if (path == stateSprite_) return;
  stateSprite_ = path;
  alphaRead_ = false;
}

// A cool-down of length 0 arrives here as 0/0: show it as empty, not as garbage.
void Image::setFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void Image::setNativeSize() {
  RectTransform* rt = sceneObject() ? sceneObject()->rectTransform() : nullptr;
  // Does nothing without a loaded sprite: a path alone gives no pixel size.
  if (rt && sprite_) rt->setSize({float(sprite_->width), float(sprite_->height)});
}

void Image::draw(Renderer& r) {
  RectF dst = canvasRect();
  if (dst.empty()) return;
  Color c = drawColor();
  const std::string& path = drawnSpritePath();
  if (path.empty()) {
    // A colour block covers the whole rectangle; fill, slicing and aspect settings do not affect
    // it.
    if (c.a > 0) r.drawRect(dst, c);
    return;
  }
  noteStandIn();
  // A fill method takes precedence over slicing: a sliced image that has one is drawn stretched
  // and filled.
  if (sliced_ && fillMethod_ == FillMethod::None) {
    SliceBorder b = border_;
    // A negative left border stands for the default on all four edges: a 64 by 32 texture gets
    // borders of 8.
    if (b.left < 0) {
      TextureInfo t = r.texture(path);
      float q = std::min(t.size.w, t.size.h) / 4.0f;
      b = {q, q, q, q};
    }
    r.drawImageSliced(path, dst, b, c);
    return;
  }
  if (preserveAspect_) {
    TextureInfo t = r.texture(path);
    if (t.size.w > 0 && t.size.h > 0) {
      // The smaller ratio makes both sides fit: a 100 by 50 picture in a 200 by 200 rectangle is
      // scaled by 2 to 200 by 100 and moved down 50 to centre it.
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
  r.drawImage(path, dst, o);
}

bool Image::whollyOutside(Renderer& r, const RectF& clip) {
  if (!Graphic::whollyOutside(r, clip)) return false;
  // Scrolled out of view, a stand-in is missing art all the same.
  if (!canvasRect().empty() && !drawnSpritePath().empty()) noteStandIn();
  return true;
}

// Once per node and picture: a stand-in shown is art that is missing.
void Image::noteStandIn() {
  const std::string& path = drawnSpritePath();
  if (standInRecorded_ == path || !Resources::get().isStandInPicture(path)) return;
  standInRecorded_ = path;
  LookupMisses::record(sceneObject() ? sceneObject()->path() : std::string(), path, "Sprite");
}

void Image::recordShownStandIns() {
  for (const UiDrawItem& item : collectDrawList().ui) {
    auto* image = dynamic_cast<Image*>(item.graphic);
    // Skips what draw would not record either: colour blocks and, further down, empty rectangles.
    // Fully transparent images are left out here as well.
    if (!image || !item.shown() || image->drawnSpritePath().empty() || image->drawColor().a <= 0) continue;
    if (!image->canvasRect().empty()) image->noteStandIn();
  }
}

float Image::opacityAt(Vec2 p) const {
  RectF dst = canvasRect();
  const Color c = drawColor();
  // Written as a negated comparison so that a NaN alpha also counts as transparent.
  if (dst.empty() || !(c.a > 0) || !dst.contains(p)) return 0;
  if (drawnSpritePath().empty()) return c.a;
  if (!alphaRead_) {
    alpha_ = spriteAlpha(Resources::get().root().string(), drawnSpritePath());
    alphaRead_ = true;
  }
  if (!alpha_ || alpha_->width <= 0 || alpha_->height <= 0) return c.a;
  const float tw = float(alpha_->width), th = float(alpha_->height);
  if (sliced_ && fillMethod_ == FillMethod::None) {
    SliceBorder b = border_;
    if (b.left < 0) {
      const float q = std::min(tw, th) / 4.0f;
      b = {q, q, q, q};
    }
    // Each border is held to half the picture, so opposite borders cannot overlap.
    const float l = std::min(b.left, tw / 2), r = std::min(b.right, tw / 2);
    const float t = std::min(b.top, th / 2), bt = std::min(b.bottom, th / 2);
    // Corners map one to one (shrunk alike when the destination is smaller
    // than the borders, as the renderer draws them), edges and middle stretch.
    const float k = std::min({1.0f, dst.w / std::max(1.0f, l + r), dst.h / std::max(1.0f, t + bt)});
    // Maps a canvas coordinate to a picture coordinate along one axis. With a 32-pixel picture,
    // borders of 8, scale 1 and a destination from 0 to 100, point 50 lies in the stretched middle
    // and gives 8 + 42 / 84 * 16 = 16, while point 96 lies in the far border and gives 24 + 4 =
    // 28.
    auto axis = [k](float q, float d0, float d1, float lo, float hi, float size) {
      const float a = d0 + lo * k, e = d1 - hi * k;
      if (q < a) return (q - d0) / k;
      if (q >= e) return size - hi + (q - e) / k;
      return lo + (q - a) / std::max(1e-3f, e - a) * (size - lo - hi);
    };
    return c.a *
           alpha_->at(axis(p.x, dst.x, dst.x + dst.w, l, r, tw), axis(p.y, dst.y, dst.y + dst.h, t, bt, th));
  }
  if (preserveAspect_) {
    const float k = std::min(dst.w / tw, dst.h / th);
    const float w = tw * k, h = th * k;
    dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
    // The bands left beside a fitted picture show nothing.
    if (!dst.contains(p)) return 0;
  }
  const float u = (p.x - dst.x) / dst.w, v = (p.y - dst.y) / dst.h;  // 0..1, y down
  const float amount = fillMethod_ == FillMethod::None ? 1 : fillAmount_;
  if (!(amount > 0)) return 0;
  if (amount < 1) {
    if (fillMethod_ == FillMethod::Horizontal && (fillOrigin_ == 1 ? u < 1 - amount : u >= amount)) return 0;
    // v runs down, so a fill from the bottom keeps the high values: an amount of 0.25 shows v from
    // 0.75 on.
    if (fillMethod_ == FillMethod::Vertical && (fillOrigin_ == 1 ? v >= amount : v < 1 - amount)) return 0;
    if (fillMethod_ == FillMethod::Radial360) {
      static constexpr float kStart[4] = {90, 0, 270, 180};  // bottom, right, top, left, y down
      // With y down, angles grow clockwise on screen from the right. Filling clockwise from the
      // bottom, the middle of the left edge is at 180 - 90 = 90 degrees, so it shows once the
      // amount reaches 0.25.
      float a = std::atan2(v - 0.5f, u - 0.5f) * 180.0f / float(M_PI) - kStart[fillOrigin_ & 3];
      if (!fillClockwise_) a = -a;
      // The difference can be as low as -450, so two full turns are added to keep the argument of
      // fmod positive.
      a = std::fmod(a + 720.0f, 360.0f);
      if (a > amount * 360.0f) return 0;
    }
  }
  return c.a * alpha_->at(u * tw, v * th);
}

void Image::configure(const PropertyBag& f) {
  Graphic::configure(f);
  if (f.has("sprite")) {
    setSpritePath(f.getString("sprite"));
    // setSpritePath marks the sprite as set by code; the template's own sprite must not count as
    // that, or a state sprite would never be drawn.
    spriteSetByCode_ = false;
  }
  const std::string type = f.getString("imageType", "Simple");
  // Set before fillMethod is parsed, so an explicit method in the template overrides this default.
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
  if (key == "drawnSprite") return out = PropertyValue(drawnSpritePath()), true;
  if (key == "fillAmount") return out = PropertyValue(fillAmount_), true;
  return Graphic::getProperty(key, out);
}

bool Image::setProperty(std::string_view key, const PropertyValue& v) {
  if (key == "sprite") return setSpritePath(v.asString()), true;
  if (key == "fillAmount") return setFillAmount(v.asFloat(fillAmount_)), true;
  return Graphic::setProperty(key, v);
}

}  // namespace eng
