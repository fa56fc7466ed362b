// OUTSIDE: glyphs past the edges of the text's board or past the canvas; over
// a see-through mask, past the screen's board.
#include "engine/core/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout/frame.hpp"
#include "engine/ui/text.hpp"

namespace eng::layout {

namespace {

// A mask at least this opaque is a screen's background, not a dimmer over
// what lies under it.
constexpr float kOpaqueMask = 0.9f;

// Whether no picture of the plate's layer is drawn under its middle.
bool nothingBehind(const Frame& f, const Image& plate) {
  const RectF r = plate.canvasRect();
  const Vec2 middle{r.x + r.w / 2, r.y + r.h / 2};
  size_t k = 0;
  while (k < f.pictures.size() && f.pictures[k].image != &plate) ++k;
  if (k == f.pictures.size()) return false;
  const size_t sheet = f.pictures[k].sheet;
  while (k-- > 0) {
    const Picture& p = f.pictures[k];
    if (p.mask || p.sheet != sheet || p.clip >= 0 || !p.rect.contains(middle)) continue;
    if (f.opacity(p, middle, true) >= kBoardOpacity) return false;
  }
  return true;
}

// The largest picture of a layer a see-through mask begins, where the text
// lies over that mask.
const Picture* screenBoard(const Frame& f, const DrawnText& t) {
  const Image* mask = t.sheet < f.sheetMasks.size() ? f.sheetMasks[t.sheet] : nullptr;
  if (!mask) return nullptr;
  const Vec2 middle{t.bounds.x + t.bounds.w / 2, t.bounds.y + t.bounds.h / 2};
  if (mask->drawColor().a > 0.01f && mask->opacityAt(middle) >= kOpaqueMask) return nullptr;
  const Picture* best = nullptr;
  for (const Picture& p : f.pictures) {
    if (p.mask || p.sheet != t.sheet || p.clip >= 0 || p.image->drawColor().a < kBoardOpacity) continue;
    if (!best || p.shown.w * p.shown.h > best->shown.w * best->shown.h) best = &p;
  }
  return best;
}

}  // namespace

void findOutside(const Frame& f, TextFaults& out) {
  for (size_t i = 0; i < f.texts.size(); ++i) {
    const DrawnText& t = f.texts[i];
    if (t.parked) continue;
    const RectF& b = t.bounds;
    // A text sits on its board (the nearest picture among its node and its
    // ancestors) or on the picture drawn under its middle (a banner across
    // the board's edge); past both, or past the canvas, it is outside.
    const Image* plate = t.plate;
    const Picture* underPic = t.under;
    bool outside = (plate || underPic) && !(plate && inside(b, plate->canvasRect())) &&
                   !(underPic && inside(b, underPic->rect));
    if (t.clip < 0) outside = outside || !inside(b, kCanvas);
    // Over a popup's see-through mask, a text with nothing behind it, or on a
    // plate with nothing behind that (but the board itself), has left its
    // screen's board.
    const auto onPlate = [&] {
      SceneObject* p = plate->sceneObject();
      SceneObject* u = underPic->image->sceneObject();
      return u == p || u->isChildOf(p);
    };
    const bool floating = !(plate || underPic) || (plate && underPic && onPlate() && nothingBehind(f, *plate));
    if (!outside && t.clip < 0 && floating)
      if (const Picture* screen = screenBoard(f, t); screen && screen->image != plate)
        outside = !inside(b, screen->shown);
    if (outside) addFault(out, f, i, LayoutFault::Kind::Outside);
  }
}

}  // namespace eng::layout
