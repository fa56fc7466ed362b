#pragma once
// A simple trail behind a moving world object: the positions of the last
// "time" seconds, drawn as a strip that narrows and fades towards its tail.
//
// Template fields ("TrailRenderer"):
//   "time"               seconds a point lives, default 0.3
//   "width"              width at the head in world units, default 0.2
//   "startColor", "endColor"  head and tail colours, default white and transparent white
//   "emitting"           bool, default true
//   "minVertexDistance"  world units between recorded points, default 0.05
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/component_kinds.hpp"

namespace eng {

struct WorldCamera;

class TrailRenderer : public Component {
 public:
  TrailRenderer() { addKinds(kinds::kTrail); }
  void clear() { points_.clear(); }
  bool emitting() const { return emitting_; }
  void setEmitting(bool v) { emitting_ = v; }
  size_t pointCount() const { return points_.size(); }

  void draw(Renderer& renderer, const WorldCamera& camera);
  void configure(const PropertyBag& fields) override;

 protected:
  void update(float dt) override;
  void onDisable() override { clear(); }

 private:
  struct Point {
    Vec2 pos;
    float age;
  };
  std::vector<Point> points_;  // oldest first
  float time_ = 0.3f, width_ = 0.2f, minDistance_ = 0.05f;
  Color start_{1, 1, 1, 1}, end_{1, 1, 1, 0};
  bool emitting_ = true;
};

}  // namespace eng
