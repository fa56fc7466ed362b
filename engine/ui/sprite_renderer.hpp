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
#include "engine/render/color.hpp"
#include "engine/render/renderer.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/component_kinds.hpp"

namespace eng {

// Aligned so that what drawing reads lies on one cache line of its own (see
// Drawn): a battle draws thousands of sprites scattered over the heap.
class alignas(64) SpriteRenderer : public Component {
 public:
  SpriteRenderer() { addKinds(kinds::kSprite); }
  const std::string& spritePath() const { return spritePath_; }
  // Looks the sprite up (a missing picture is recorded as a lookup miss and
  // drawn as the placeholder); an animator that checked its frames once
  // switches without the lookup.
  void setSpritePath(const std::string& path, bool lookup = true);
  void setSprite(const std::shared_ptr<Sprite>& sprite);
  Color color() const { return color_; }
  void setColor(Color c);
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int v);
  bool flipX() const { return drawn_.flipX; }
  void setFlipX(bool v) { drawn_.flipX = v; }
  // Per-object material values, kept by name; the sprite shader here reads
  // "_Color" (and "_TintColor") as a tint over color. Setting one keeps the others.
  void setMaterialProperty(std::string_view name, const PropertyValue& value);
  const PropertyValue* materialProperty(std::string_view name) const;

  // Draws through the camera view; node is the component's own object (the
  // drawing list holds it), so that drawing reads nothing of the component
  // but Drawn (and the path, for a renderer that looks it up).
  void draw(Renderer& renderer, const WorldCamera& camera, const SceneObject& node);
  // Asks for the line drawing reads, ahead of draw (reads nothing itself).
  void prefetchForDraw() const { __builtin_prefetch(&drawn_); }

  void configure(const PropertyBag& fields) override;
  bool getProperty(std::string_view key, PropertyValue& out) const override;
  bool setProperty(std::string_view key, const PropertyValue& value) override;

 private:
  // Everything draw reads, on one line.
  struct alignas(64) Drawn {
    // The renderer's answer for the path, kept until the path changes.
    TextureInfo texture;
    bool flipX = false, flipY = false;
    bool hasPath = false;
    uint64_t textureRenderer = 0;
    Color tint{1, 1, 1, 1};  // color times the material's tint
  };
  static_assert(sizeof(Drawn) == 64);

  void noteTint() { drawn_.tint = mulColor(color_, materialTint_); }

  Drawn drawn_;
  Color color_{1, 1, 1, 1};
  Color materialTint_{1, 1, 1, 1};
  int sortingOrder_ = 0;
  std::string spritePath_;
  PropertyBag material_;
};

}  // namespace eng
