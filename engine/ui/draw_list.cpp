#include "engine/ui/draw_list.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/trail_renderer.hpp"

namespace eng {

namespace {
RectF canvasRectOf(const RectTransform* rt) {
  Rect r = rt->worldRect();
  return {r.x, RectTransform::canvasSize().y - (r.y + r.height), r.width, r.height};
}

void visit(SceneObject* o, bool clipped, RectF clip, DrawList& out) {
  if (!o || o->isDestroyed() || !o->activeInHierarchy()) return;
  const size_t n = o->componentCount();
  if (o->rectTransform()) {
    for (size_t i = 0; i < n; ++i) {
      auto* m = dynamic_cast<RectMask*>(o->componentAt(i));
      if (m && m->enabled() && !m->isDestroyed()) {
        RectF r = canvasRectOf(o->rectTransform());
        clip = clipped ? clip.intersect(r) : r;
        clipped = true;
        break;
      }
    }
  }
  for (size_t i = 0; i < n; ++i) {
    Component* c = o->componentAt(i);
    if (!c || c->isDestroyed() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c)) {
      if (o->rectTransform()) out.ui.push_back({g, clipped, clip});
    } else if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
      out.world.push_back({s, nullptr, s->sortingOrder()});
    } else if (auto* t = dynamic_cast<TrailRenderer*>(c)) {
      out.world.push_back({nullptr, t, 0});
    }
  }
  for (size_t i = 0; i < o->childCount(); ++i) visit(o->child(i), clipped, clip, out);
}
}  // namespace

DrawList collectDrawList() {
  DrawList out;
  for (Scene* s : Engine::get().scenes().loadedScenes())
    for (size_t i = 0; i < s->rootCount(); ++i) visit(s->root(i), false, {}, out);
  std::stable_sort(out.world.begin(), out.world.end(),
                   [](const WorldDrawItem& a, const WorldDrawItem& b) { return a.order < b.order; });
  return out;
}

}  // namespace eng
