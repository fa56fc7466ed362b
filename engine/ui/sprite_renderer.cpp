/*
 * Draws a picture at a scene object's place in the world, keeping what drawing needs of the
 * component ready in drawn_. Setters update that state as things change, and draw asks for the
 * texture again only when the path or the renderer is a different one. Template fields and named
 * properties for path, colour and order go through the same setters, so the kept state follows
 * them.
 */
#include "engine/ui/sprite_renderer.hpp"

#include <cmath>

#include "engine/render/color.hpp"

namespace eng {

void SpriteRenderer::setSpritePath(const std::string& path, bool lookup) {
  if (path != spritePath_) {
    spritePath_ = path;
    drawn_.hasPath = !path.empty();
    // Drops the kept texture, so the next draw asks the renderer for the new path.
    drawn_.textureRenderer = 0;
  }
  if (lookup && !path.empty()) Resources::get().loadSprite(path);
}

// A null sprite clears the path, and draw then shows nothing.
void SpriteRenderer::setSprite(const std::shared_ptr<Sprite>& sprite) {
  setSpritePath(sprite ? sprite->path : std::string(), false);
}

void SpriteRenderer::setColor(Color c) {
  color_ = c;
  noteTint();
}

void SpriteRenderer::setSortingOrder(int v) {
  if (v == sortingOrder_) return;
  sortingOrder_ = v;
  SceneObject::noteTreeChangeAt(sceneObject());  // the world's drawing order
}

void SpriteRenderer::setMaterialProperty(std::string_view name, const PropertyValue& value) {
  material_.set(name, value);
  // Both names feed the one materialTint_, so whichever was set last wins.
  if (name == "_Color" || name == "_TintColor") {
    materialTint_ = value.asColor(materialTint_);
    noteTint();
  }
}

const PropertyValue* SpriteRenderer::materialProperty(std::string_view name) const {
  return material_.get(name);
}

void SpriteRenderer::draw(Renderer& r, const WorldCamera& cam, const SceneObject& node) {
  Drawn& d = drawn_;
  if (!d.hasPath) return;
  if (d.textureRenderer != r.serial()) {
    d.texture = r.texture(spritePath_);
    d.textureRenderer = r.serial();
  }
  const TextureInfo& t = d.texture;
  const SceneObject::Pose& pose = node.worldPose();
  const Vec3 scale = pose.scale;
  const Vec3 pos = pose.pos;
  // The scale's sign is left out here and becomes a flip below. A picture 200 wide at scale 1.5,
  // with 50 canvas pixels per unit, comes out 200 * 1.5 * 50 / 100 = 150 wide.
  float w = t.size.w * std::fabs(scale.x) * cam.pixelsPerUnit / kPixelsPerUnit;
  float h = t.size.h * std::fabs(scale.y) * cam.pixelsPerUnit / kPixelsPerUnit;
  if (w <= 0 || h <= 0) return;
  Vec2 c = cam.worldToCanvas({pos.x, pos.y});
  ImageDrawOptions opt;
  opt.tint = d.tint;
  // A flip and a negative scale cancel each other out.
  opt.flipX = d.flipX != (scale.x < 0);
  opt.flipY = d.flipY != (scale.y < 0);
  opt.angleDeg = -node.eulerAngles().z;  // counter-clockwise in the world, y flips on screen
  r.drawImage(spritePath_, {c.x - w / 2, c.y - h / 2, w, h}, opt);
}

void SpriteRenderer::configure(const PropertyBag& f) {
  // Without the check, a template lacking "sprite" would clear the path already set.
  if (f.has("sprite")) setSpritePath(f.getString("sprite"));
  setColor(f.getColor("color", color_));
  setSortingOrder(static_cast<int>(f.getInt("sortingOrder", sortingOrder_)));
  drawn_.flipX = f.getBool("flipX", drawn_.flipX);
  drawn_.flipY = f.getBool("flipY", drawn_.flipY);
}

bool SpriteRenderer::getProperty(std::string_view key, PropertyValue& out) const {
  if (key == "sprite") return out = PropertyValue(spritePath_), true;
  if (key == "color") return out = PropertyValue(color_), true;
  if (key == "sortingOrder") return out = PropertyValue(sortingOrder_), true;
  return false;
}

bool SpriteRenderer::setProperty(std::string_view key, const PropertyValue& v) {
  if (key == "sprite") return setSpritePath(v.asString()), true;
  if (key == "color") return setColor(v.asColor(color_)), true;
  if (key == "sortingOrder") return setSortingOrder(static_cast<int>(v.asInt(sortingOrder_))), true;
  return false;
}

}  // namespace eng
