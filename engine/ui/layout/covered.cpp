// COVERED: a picture of the text's own screen layer, drawn after it, hides
// part of a glyph (its own node's and its ancestors' pictures are its
// background, never a cover; a picture under its own node is drawn over it).
#include "engine/core/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout/frame.hpp"
#include "engine/ui/text.hpp"

namespace eng::layout {

namespace {

// A picture at least this opaque over a glyph hides it.
constexpr float kCoverOpacity = 0.5f;

bool ownBackground(const Picture& p, const DrawnText& t) {
  SceneObject* pic = p.image->sceneObject();
  SceneObject* node = t.text->sceneObject();
  return pic == node || node->isChildOf(pic);
}

// Whether the pictures drawn over the text let almost none of any glyph show.
bool whollyHidden(const Frame& f, const DrawnText& t, const std::vector<size_t>& over) {
  for (size_t g = 0; g < t.boxes.size(); ++g) {
    float total = 0, seen = 0;
    sample(t.clip >= 0 ? t.boxes[g] : t.shown[g], kStep, [&](Vec2 at, float cell) {
      float light = 1;
      for (size_t k : over)
        light *= 1 - std::min(1.0f, f.opacity(f.pictures[k], at, f.pictures[k].clip != t.clip));
      total += cell;
      if (light > kShowsThrough) seen += cell;
    });
    if (seen > kCoveredShare * total) return false;
  }
  return true;
}

}  // namespace

void findCovered(const Frame& f, TextFaults& out) {
  std::vector<size_t> found;
  for (size_t i = 0; i < f.texts.size(); ++i) {
    const DrawnText& t = f.texts[i];
    found.clear();
    for (size_t k = f.firstPictureAfter(t.item); k < f.pictures.size(); ++k) {
      const Picture& p = f.pictures[k];
      if (p.mask || p.sheet != t.sheet || ownBackground(p, t)) continue;
      const bool laidOut = t.clip >= 0 && p.clip == t.clip;
      if (!overlaps(laidOut ? t.bounds : t.shownBounds, laidOut ? p.rect : p.shown)) continue;
      for (size_t g = 0; g < t.boxes.size(); ++g) {
        const RectF& box = laidOut ? t.boxes[g] : t.shown[g];
        const RectF region = box.intersect(laidOut ? p.rect : p.shown);
        if (region.empty()) continue;
        float covered = 0;
        sample(region, kStep, [&](Vec2 at, float cell) {
          if (f.opacity(p, at, !laidOut) >= kCoverOpacity) covered += cell;
        });
        if (covered >= kCoveredShare * box.w * box.h) {
          found.push_back(k);
          break;
        }
      }
    }
    // A label its own cell draws over whole (a slot's name under the piece
    // worn in it) shows nothing to misread; the text's own child is no cell.
    const bool hidden = !found.empty() && whollyHidden(f, t, found);
    SceneObject* node = t.text->sceneObject();
    SceneObject* parent = node->parent();
    for (size_t k : found) {
      SceneObject* pic = f.pictures[k].image->sceneObject();
      if (hidden && parent && pic->isChildOf(parent) && !pic->isChildOf(node)) continue;
      addFault(out, f, i, LayoutFault::Kind::Covered, pic);
    }
  }
}

}  // namespace eng::layout
