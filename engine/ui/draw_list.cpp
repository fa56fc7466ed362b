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

// What the tree reported since the list last looked. Objects made after
// oldUpTo_ are new: a change inside a new subtree costs nothing, since the
// subtree is walked whole. placed_ holds the objects put somewhere (made, or
// moved), and anyChange_ is set by every other change. The record has a
// bound for runs that never draw.
class ChangeLog final : public TreeChangeListener {
 public:
  ChangeLog() { registered_ = SceneObject::setTreeChangeListener(this); }
  ~ChangeLog() {
    if (registered_) SceneObject::clearTreeChangeListener(this);
  }
  ChangeLog(const ChangeLog&) = delete;
  ChangeLog& operator=(const ChangeLog&) = delete;

  // Bumped by every change reported. A log that could not take the tree's
  // slot hears nothing, so it reports a change at every look and the list is
  // walked whole each time: slower, never stale.
  uint64_t version() const { return registered_ ? version_ : ++version_; }

  void changedAnywhere() override {
    ++version_;
    anyChange_ = true;
    placed_.clear();
  }
  void changedAt(const SceneObject* o) override {
    if (o && !isNew(*o))
      changedAnywhere();
    else
      ++version_;  // not in any tree yet, or inside a new subtree
  }
  void placed(SceneObject& o) override {
    ++version_;
    if (anyChange_ || insideNew(o)) return;
    if (placed_.size() >= kMaxPlaced) {
      changedAnywhere();
      return;
    }
    placed_.push_back(o.handle());
  }
  void reordered(const SceneObject& o) override {
    if (insideNew(o))
      ++version_;
    else
      changedAnywhere();
  }

  // The tops of the subtrees made or moved since the previous take (topmost
  // only, in no particular order; moved tells whether any of them is older
  // than that take, so that what was kept of it is elsewhere now); or false
  // when anything else changed as well (walk everything again). Objects made
  // before the take are old from then on.
  bool take(std::vector<SceneObject*>& tops, bool& moved) {
    tops.clear();
    moved = false;
    const bool placedOnly = registered_ && !anyChange_;
    if (placedOnly) {
      for (const ObjHandle& h : placed_) {
        SceneObject* o = h.get();
        if (!o || o->isDestroyed() || (!o->parent() && !o->scene())) continue;  // gone again
        moved = moved || !isNew(*o);
        tops.push_back(o);
      }
      std::sort(tops.begin(), tops.end());
      tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
      // Only the topmost of them: the others are walked with it.
      all_.swap(tops);
      tops.clear();
      for (SceneObject* o : all_) {
        bool inner = false;
        for (const SceneObject* a = o->parent(); a && !inner; a = a->parent())
          inner = std::binary_search(all_.begin(), all_.end(), a);
        if (!inner) tops.push_back(o);
      }
    }
    placed_.clear();
    anyChange_ = false;
    oldUpTo_ = SceneObject::lastBirth();
    return placedOnly;
  }

 private:
  static constexpr size_t kMaxPlaced = 4096;
  bool isNew(const SceneObject& o) const { return o.birth() > oldUpTo_; }
  // Among the children of a new object the whole subtree is walked anyway.
  bool insideNew(const SceneObject& o) const { return isNew(o) && o.parent() && isNew(*o.parent()); }

  bool registered_ = false;
  mutable uint64_t version_ = 1;
  uint64_t oldUpTo_ = 0;
  bool anyChange_ = true;
  std::vector<ObjHandle> placed_;
  std::vector<SceneObject*> all_;
};

struct Cache {
  ChangeLog log;
  uint64_t version = 0;
  bool built = false;
  DrawList list;
  std::vector<ClipSource> clipSources;
  std::vector<std::pair<WorldDrawItem, uint32_t>> worldScratch;
  // For adding new subtrees to the kept list.
  std::vector<SceneObject*> tops;
  std::vector<const SceneObject*> movedNodes;
  std::vector<UiDrawItem> uiScratch;
  std::vector<std::pair<WorldDrawItem, size_t>> added;
  std::vector<WorldDrawItem> merged;
};

Cache& cache() {
  static Cache c;
  return c;
}

RectF canvasRectOf(const RectTransform* rt) {
  Rect r = rt->worldRect();
  return {r.x, RectTransform::canvasSize().y - (r.y + r.height), r.width, r.height};
}

// Where a walk puts what it finds.
struct Sink {
  std::vector<UiDrawItem>& ui;
  std::vector<std::pair<WorldDrawItem, uint32_t>>& world;
  std::vector<ClipSource>& clipSources;
};

void visit(SceneObject* o, int clip, Sink& c) {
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
        if (o->rectTransform()) c.ui.push_back({static_cast<Graphic*>(comp), o, clip});
      } else if (k & kinds::kSprite) {
        auto* s = static_cast<SpriteRenderer*>(comp);
        c.world.push_back({{s, nullptr, o, s->sortingOrder()}, 0});
      } else if (k & kinds::kTrail) {
        c.world.push_back({{nullptr, static_cast<TrailRenderer*>(comp), o, 0}, 0});
      }
    }
  }
  for (size_t i = 0, n = o->childCount(); i < n; ++i) visit(o->child(i), clip, c);
}

void rebuild(Cache& c) {
  c.list.ui.clear();
  c.clipSources.clear();
  c.worldScratch.clear();
  Sink sink{c.list.ui, c.worldScratch, c.clipSources};
  for (Scene* s : Engine::get().scenes().loadedScenes())
    for (size_t i = 0; i < s->rootCount(); ++i) visit(s->root(i), -1, sink);
  // Sorting order first, tree order among equals.
  for (uint32_t i = 0; i < c.worldScratch.size(); ++i) c.worldScratch[i].second = i;
  std::sort(c.worldScratch.begin(), c.worldScratch.end(), [](const auto& a, const auto& b) {
    return a.first.order != b.first.order ? a.first.order < b.first.order : a.second < b.second;
  });
  c.list.world.clear();
  c.list.world.reserve(c.worldScratch.size());
  for (const auto& w : c.worldScratch) c.list.world.push_back(w.first);
  c.list.clips.resize(c.clipSources.size());
  c.built = true;
}

// The clip a walk would hand to o: the one of its nearest masked ancestor.
int clipAbove(const SceneObject* o, const Cache& c) {
  for (const SceneObject* a = o->parent(); a; a = a->parent()) {
    const RectTransform* rt = a->rectTransform();
    if (!rt) continue;
    for (size_t i = c.clipSources.size(); i-- > 0;)
      if (c.clipSources[i].mask == rt) return static_cast<int>(i);
  }
  return -1;
}

bool worldBefore(const WorldDrawItem& a, const WorldDrawItem& b) {
  return a.order != b.order ? a.order < b.order : SceneObject::treeOrderLess(a.node, b.node);
}

void collectNodes(const SceneObject* o, std::vector<const SceneObject*>& out) {
  out.push_back(o);
  for (size_t i = 0, n = o->childCount(); i < n; ++i) collectNodes(o->child(i), out);
}

// Takes the items of moved subtrees out of the kept list; false when one of
// them holds a mask (the clips would need numbering anew).
bool dropMoved(Cache& c) {
  c.movedNodes.clear();
  for (const SceneObject* top : c.tops) collectNodes(top, c.movedNodes);
  for (const SceneObject* o : c.movedNodes)
    if (o->hasComponentKinds(kinds::kMask)) return false;
  std::sort(c.movedNodes.begin(), c.movedNodes.end());
  auto moved = [&c](const SceneObject* o) {
    return std::binary_search(c.movedNodes.begin(), c.movedNodes.end(), o);
  };
  std::erase_if(c.list.ui, [&](const UiDrawItem& u) { return moved(u.node); });
  std::erase_if(c.list.world, [&](const WorldDrawItem& w) { return moved(w.node); });
  return true;
}

// Puts the items of subtrees made or moved since the last walk into the kept
// list, where a whole walk would have put them. No other item lies inside
// such a subtree, so each subtree's UI items go in as one block, and a world
// item goes after every other one of a lower order or of the same order and
// earlier in the tree.
void addNewSubtrees(Cache& c) {
  std::sort(c.tops.begin(), c.tops.end(), SceneObject::treeOrderLess);
  c.worldScratch.clear();
  c.added.clear();
  for (SceneObject* top : c.tops) {
    c.uiScratch.clear();
    const size_t firstWorld = c.worldScratch.size();
    Sink sink{c.uiScratch, c.worldScratch, c.clipSources};
    visit(top, clipAbove(top, c), sink);
    if (!c.uiScratch.empty()) {
      auto at = std::partition_point(c.list.ui.begin(), c.list.ui.end(), [top](const UiDrawItem& u) {
        return SceneObject::treeOrderLess(u.node, top);
      });
      c.list.ui.insert(at, c.uiScratch.begin(), c.uiScratch.end());
    }
    // One place per order for the whole subtree.
    int lastOrder = 0;
    size_t lastAt = 0;
    for (size_t i = firstWorld; i < c.worldScratch.size(); ++i) {
      const WorldDrawItem& w = c.worldScratch[i].first;
      if (i == firstWorld || w.order != lastOrder) {
        lastOrder = w.order;
        lastAt = static_cast<size_t>(
            std::partition_point(c.list.world.begin(), c.list.world.end(),
                                 [&w](const WorldDrawItem& old) { return worldBefore(old, w); }) -
            c.list.world.begin());
      }
      c.added.push_back({w, lastAt});
    }
  }
  c.list.clips.resize(c.clipSources.size());
  if (c.added.empty()) return;
  // Tops in tree order and each walked in tree order: sorting by order alone keeps the tree order.
  std::stable_sort(c.added.begin(), c.added.end(),
                   [](const auto& a, const auto& b) { return a.first.order < b.first.order; });
  c.merged.clear();
  c.merged.reserve(c.list.world.size() + c.added.size());
  size_t next = 0;
  for (const auto& [item, at] : c.added) {
    for (; next < at; ++next) c.merged.push_back(c.list.world[next]);
    c.merged.push_back(item);
  }
  for (; next < c.list.world.size(); ++next) c.merged.push_back(c.list.world[next]);
  c.list.world.swap(c.merged);
}

}  // namespace

uint64_t drawListTreeVersion() { return cache().log.version(); }

const DrawList& collectDrawList() {
  Cache& c = cache();
  if (c.version != c.log.version()) {
    bool moved = false;
    if (c.log.take(c.tops, moved) && c.built && (!moved || dropMoved(c)))
      addNewSubtrees(c);
    else
      rebuild(c);
    c.version = c.log.version();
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
