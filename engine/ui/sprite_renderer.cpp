#include "engine/ui/sprite_renderer.hpp"

#include <cmath>

#include "engine/render/color.hpp"

namespace eng {

void SpriteRenderer::setSpritePath(const std::string& path, bool lookup) {
  if (path != spritePath_) {
    spritePath_ = path;
    textureRenderer_ = 0;
  }
  if (lookup && !path.empty()) Resources::get().loadSprite(path);
}

void SpriteRenderer::setSprite(const std::shared_ptr<Sprite>& sprite) {
  setSpritePath(sprite ? sprite->path : std::string(), false);
}

void SpriteRenderer::setSortingOrder(int v) {
  if (v == sortingOrder_) return;
  sortingOrder_ = v;
  SceneObject::noteTreeChangeAt(sceneObject());  // the world's drawing order
}

void SpriteRenderer::setMaterialProperty(std::string_view name, const PropertyValue& value) {
  material_.set(name, value);
  if (name == "_Color" || name == "_TintColor") materialTint_ = value.asColor(materialTint_);
}

const PropertyValue* SpriteRenderer::materialProperty(std::string_view name) const {
  return material_.get(name);
}

void SpriteRenderer::draw(Renderer& r, const WorldCamera& cam) {
  if (spritePath_.empty()) return;
  SceneObject* o = sceneObject();
  if (textureRenderer_ != r.serial()) {
    texture_ = r.texture(spritePath_);
    textureRenderer_ = r.serial();
  }
  const TextureInfo& t = texture_;
  const SceneObject::Pose& pose = o->worldPose();
  const Vec3 scale = pose.scale;
  const Vec3 pos = pose.pos;
  float w = t.size.w * std::fabs(scale.x) * cam.pixelsPerUnit / kPixelsPerUnit;
  float h = t.size.h * std::fabs(scale.y) * cam.pixelsPerUnit / kPixelsPerUnit;
  if (w <= 0 || h <= 0) return;
  Vec2 c = cam.worldToCanvas({pos.x, pos.y});
  ImageDrawOptions opt;
  opt.tint = mulColor(color_, materialTint_);
  opt.flipX = flipX_ != (scale.x < 0);
  opt.flipY = flipY_ != (scale.y < 0);
  opt.angleDeg = -o->eulerAngles().z;  // counter-clockwise in the world, y flips on screen
  r.drawImage(spritePath_, {c.x - w / 2, c.y - h / 2, w, h}, opt);
}

void SpriteRenderer::configure(const PropertyBag& f) {
  if (f.has("sprite")) setSpritePath(f.getString("sprite"));
  color_ = f.getColor("color", color_);
  setSortingOrder(static_cast<int>(f.getInt("sortingOrder", sortingOrder_)));
  flipX_ = f.getBool("flipX", flipX_);
  flipY_ = f.getBool("flipY", flipY_);
}

bool SpriteRenderer::getProperty(std::string_view key, PropertyValue& out) const {
  if (key == "sprite") return out = PropertyValue(spritePath_), true;
  if (key == "color") return out = PropertyValue(color_), true;
  if (key == "sortingOrder") return out = PropertyValue(sortingOrder_), true;
  return false;
}

bool SpriteRenderer::setProperty(std::string_view key, const PropertyValue& v) {
  if (key == "sprite") return setSpritePath(v.asString()), true;
  if (key == "color") return color_ = v.asColor(color_), true;
  if (key == "sortingOrder") return setSortingOrder(static_cast<int>(v.asInt(sortingOrder_))), true;
  return false;
}

}  // namespace eng
