/*
 * Records where a moving object has been and draws a strip through those places. update ages and
 * drops points before adding a new one, and draw runs from the object's present position back to
 * the oldest point.
 */
#include "engine/ui/trail_renderer.hpp"

#include <cmath>

#include "engine/render/camera.hpp"

namespace eng {

void TrailRenderer::configure(const PropertyBag& f) {
  time_ = f.getFloat("time", time_);
  width_ = f.getFloat("width", f.getFloat("startWidth", width_));
  start_ = f.getColor("startColor", start_);
  end_ = f.getColor("endColor", end_);
  emitting_ = f.getBool("emitting", emitting_);
  minDistance_ = f.getFloat("minVertexDistance", minDistance_);
}

void TrailRenderer::update(float dt) {
  for (Point& p : points_) p.age += dt;
  std::erase_if(points_, [this](const Point& p) { return p.age > time_; });
  // Ageing comes before this return, so a trail that stops emitting still dies out.
  if (!emitting_) return;
  Vec3 w = sceneObject()->position();
  Vec2 pos{w.x, w.y};
  // Distance is measured from the last recorded point, so slow movement adds up until it reaches
  // minDistance_.
  if (points_.empty() ||
      std::hypot(pos.x - points_.back().pos.x, pos.y - points_.back().pos.y) >= minDistance_)
    points_.push_back({pos, 0});
}

void TrailRenderer::draw(Renderer& r, const WorldCamera& cam) {
  if (points_.empty()) return;
  std::vector<Vec2> pts;
  pts.reserve(points_.size() + 1);
  Vec3 head = sceneObject()->position();
  pts.push_back(cam.worldToCanvas({head.x, head.y}));
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) pts.push_back(cam.worldToCanvas(it->pos));
  if (pts.size() < 2) return;
  r.drawTrail(pts, width_ * cam.pixelsPerUnit, start_, end_);
}

}  // namespace eng
