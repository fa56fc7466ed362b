#pragma once
// A sprite in the world, centred on its object, one world unit per 100 of the
// sprite's pixels (times the object's scale; a negative x scale mirrors it),
// turned by the object's z angle. Drawn under the UI, in ascending
// "sortingOrder", equal orders in tree order.
//
// Template fields ("SpriteRenderer"):
//   "sprite"        resource path without extension; no picture: the placeholder shape
//   "color"         tint with alpha, default white
//   "sortingOrder"  integer, default 0
//   "flipX", "flipY" bool, default false
#include <memory>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/component_kinds.hpp"

namespace eng {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() { addKinds(kinds::kSprite); }
  const std::string& spritePath() const { return spritePath_; }
  // Looks the sprite up (a missing picture is recorded as a lookup miss and
  // drawn as the placeholder); an animator that checked its frames once
  // switches without the lookup.
  void setSpritePath(const std::string& path, bool lookup = true);
  void setSprite(const std::shared_ptr<Sprite>& sprite);
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int v);
  bool flipX() const { return flipX_; }
  void setFlipX(bool v) { flipX_ = v; }
  // Per-object material values, kept by name; the sprite shader here reads
  // "_Color" (and "_TintColor") as a tint over color. Setting one keeps the others.
  void setMaterialProperty(std::string_view name, const PropertyValue& value);
  const PropertyValue* materialProperty(std::string_view name) const;

  // Draws through the camera view.
  void draw(Renderer& renderer, const WorldCamera& camera);

  void configure(const PropertyBag& fields) override;
  bool getProperty(std::string_view key, PropertyValue& out) const override;
  bool setProperty(std::string_view key, const PropertyValue& value) override;

 private:
  // What drawing reads first, close together.
  // The renderer's answer for the path, kept until the path changes.
  TextureInfo texture_;
  bool flipX_ = false, flipY_ = false;
  Color color_{1, 1, 1, 1};
  Color materialTint_{1, 1, 1, 1};
  uint64_t textureRenderer_ = 0;
  int sortingOrder_ = 0;
  std::string spritePath_;
  PropertyBag material_;
};

}  // namespace eng
