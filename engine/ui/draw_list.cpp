#include "engine/ui/draw_list.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/component_kinds.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/trail_renderer.hpp"

namespace eng {

namespace {

constexpr uint32_t kDrawn = kinds::kGraphic | kinds::kSprite | kinds::kTrail | kinds::kMask;

struct ClipSource {
  const RectTransform* mask;
  int parent;  // the clip this one is intersected with, -1 for none
};

struct Cache {
  uint64_t version = 0;
  DrawList list;
  std::vector<ClipSource> clipSources;
  std::vector<std::pair<WorldDrawItem, uint32_t>> worldScratch;
};

Cache& cache() {
  static Cache c;
  return c;
}

RectF canvasRectOf(const RectTransform* rt) {
  Rect r = rt->worldRect();
  return {r.x, RectTransform::canvasSize().y - (r.y + r.height), r.width, r.height};
}

void visit(SceneObject* o, int clip, Cache& c) {
  if (o->isDestroyed()) return;
  if (o->hasComponentKinds(kDrawn)) {
    const size_t n = o->componentCount();
    if (o->rectTransform() && o->hasComponentKinds(kinds::kMask)) {
      for (size_t i = 0; i < n; ++i) {
        Component* m = o->componentAt(i);
        if ((m->kinds() & kinds::kMask) && m->enabled() && !m->isDestroyed()) {
          c.clipSources.push_back({o->rectTransform(), clip});
          clip = static_cast<int>(c.clipSources.size()) - 1;
          break;
        }
      }
    }
    for (size_t i = 0; i < n; ++i) {
      Component* comp = o->componentAt(i);
      if (comp->isDestroyed() || !comp->enabled()) continue;
      const uint32_t k = comp->kinds();
      if (k & kinds::kGraphic) {
        if (o->rectTransform()) c.list.ui.push_back({static_cast<Graphic*>(comp), o, clip});
      } else if (k & kinds::kSprite) {
        auto* s = static_cast<SpriteRenderer*>(comp);
        c.worldScratch.push_back({{s, nullptr, o, s->sortingOrder()}, 0});
      } else if (k & kinds::kTrail) {
        c.worldScratch.push_back({{nullptr, static_cast<TrailRenderer*>(comp), o, 0}, 0});
      }
    }
  }
  for (size_t i = 0, n = o->childCount(); i < n; ++i) visit(o->child(i), clip, c);
}

void rebuild(Cache& c) {
  c.list.ui.clear();
  c.clipSources.clear();
  c.worldScratch.clear();
  for (Scene* s : Engine::get().scenes().loadedScenes())
    for (size_t i = 0; i < s->rootCount(); ++i) visit(s->root(i), -1, c);
  // Sorting order first, tree order among equals.
  for (uint32_t i = 0; i < c.worldScratch.size(); ++i) c.worldScratch[i].second = i;
  std::sort(c.worldScratch.begin(), c.worldScratch.end(), [](const auto& a, const auto& b) {
    return a.first.order != b.first.order ? a.first.order < b.first.order : a.second < b.second;
  });
  c.list.world.clear();
  c.list.world.reserve(c.worldScratch.size());
  for (const auto& w : c.worldScratch) c.list.world.push_back(w.first);
  c.list.clips.resize(c.clipSources.size());
}

}  // namespace

const DrawList& collectDrawList() {
  Cache& c = cache();
  if (c.version != SceneObject::treeVersion()) {
    rebuild(c);
    c.version = SceneObject::treeVersion();
  }
  // A clip source always comes after the one it is intersected with.
  for (size_t i = 0; i < c.clipSources.size(); ++i) {
    const ClipSource& src = c.clipSources[i];
    RectF r = canvasRectOf(src.mask);
    c.list.clips[i] = src.parent < 0 ? r : c.list.clips[static_cast<size_t>(src.parent)].intersect(r);
  }
  return c.list;
}

}  // namespace eng
