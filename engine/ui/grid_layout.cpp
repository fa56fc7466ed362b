/*
 * Arranges a node's active children in equal cells, and finds which grids need that done. Each
 * grid enters a shared registry on construction and leaves it on destruction; layoutDirtyGrids
 * walks that registry and calls layoutNow where needsLayout reports a change. layoutNow records
 * the size and canvas epoch it worked from, and needsLayout compares against these later. Setters
 * and configure only raise a flag, so several changes in a row cost one layout.
 */
#include "engine/ui/grid_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace eng {

namespace {
// Never destroyed: a scene kept in a static outlives every other static, and
// its components still leave the registry when it goes at exit.
std::vector<GridLayout*>& registry() {
  static auto* grids = new std::vector<GridLayout*>;
  return *grids;
}
}  // namespace

GridLayout::GridLayout() {
  addKinds(kinds::kGrid);
  registry().push_back(this);
}

GridLayout::~GridLayout() { std::erase(registry(), this); }

void GridLayout::setConstraint(Constraint c, int count) {
  constraint_ = c;
  // layoutNow divides by this count, so it must stay at least 1.
  constraintCount_ = std::max(1, count);
  settingsChanged_ = true;
}

bool GridLayout::needsLayout() const {
  const SceneObject* self = sceneObject();
  const RectTransform* rt = self ? self->rectTransform() : nullptr;
  if (!rt) return false;
  if (settingsChanged_ || self->childLayoutDirty() || laidEpoch_ != SceneObject::canvasEpoch()) return true;
  Vec2 size = rt->size();
  return std::memcmp(&size, &laidSize_, sizeof size) != 0;
}

void GridLayout::layoutDirtyGrids() {
  // Registry order is creation order, not tree order: a grid laid out
  // before the grid it sits in is laid out again in the next round, which
  // ends where one pass in tree order would.
  auto& grids = registry();
  // The limit on rounds ends the loop even when grids keep changing one another; a grid still
  // dirty after the eighth keeps its marks for the next call.
  for (int round = 0; round < 8; ++round) {
    bool any = false;
    for (size_t i = 0; i < grids.size(); ++i) {
      GridLayout* g = grids[i];
      SceneObject* o = g->sceneObject();
      // A grid skipped here keeps its change marks, so it is laid out once it is active and
      // enabled again.
      if (!o || g->isDestroyed() || !g->enabled() || o->isDestroyed() || !o->activeInHierarchy()) continue;
      if (!g->needsLayout()) continue;
      g->layoutNow();
      any = true;
    }
    if (!any) break;
  }
}

void GridLayout::configure(const PropertyBag& f) {
  settingsChanged_ = true;
  cellSize_ = f.getVec2("cellSize", cellSize_);
  spacing_ = f.getVec2("spacing", spacing_);
  PropertyBag pad = f.getBag("padding");
  padding_ = {pad.getFloat("left"), pad.getFloat("right"), pad.getFloat("top"), pad.getFloat("bottom")};
  std::string c = f.getString("constraint", "Flexible");
  // A missing or unknown constraint becomes Flexible, while a missing count, cell size or spacing
  // keeps its current value.
  constraint_ = c == "FixedColumnCount" ? Constraint::FixedColumnCount
                : c == "FixedRowCount"  ? Constraint::FixedRowCount
                                        : Constraint::Flexible;
  constraintCount_ = std::max<int>(1, static_cast<int>(f.getInt("constraintCount", constraintCount_)));
  std::string axis = f.getString("startAxis");
  startAxis_ = axis == "Horizontal" ? 0 : axis == "Vertical" ? 1 : -1;
  parseTextAnchor(f.getString("childAlignment", "UpperLeft"), alignment_);
}

void GridLayout::layoutNow() {
  SceneObject* self = sceneObject();
  RectTransform* rt = self ? self->rectTransform() : nullptr;
  if (!rt) return;
  const Vec2 size = rt->size();
  laidSize_ = size;
  laidEpoch_ = SceneObject::canvasEpoch();
  settingsChanged_ = false;
  std::vector<RectTransform*> cells;
  cells.reserve(self->childCount());
  for (size_t i = 0; i < self->childCount(); ++i) {
    SceneObject* ch = self->child(i);
    if (ch && ch->activeSelf() && !ch->isDestroyed() && ch->rectTransform())
      cells.push_back(ch->rectTransform());
  }
  const int n = static_cast<int>(cells.size());
  if (n == 0) {
    // An empty grid must clear the mark too, or needsLayout would stay true and use up every
    // round.
    self->clearChildLayoutDirty();
    return;
  }

  const float cw = cellSize_.x, ch = cellSize_.y, sx = spacing_.x, sy = spacing_.y;
  int cols = 1, rows = 1;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      cols = constraintCount_;
      rows = (n + cols - 1) / cols;
      break;
    case Constraint::FixedRowCount:
      rows = constraintCount_;
      cols = (n + rows - 1) / rows;
      break;
    case Constraint::Flexible: {
      // A row of n cells has only n - 1 gaps, so one extra spacing makes the division exact; the
      // small term absorbs rounding. Width 320 with cells of 100 and spacing 10 gives 330.001 /
      // 110, so 3 columns.
      float avail = size.x - padding_.left - padding_.right + sx + 0.001f;
      cols = std::max(1, static_cast<int>(std::floor(avail / (cw + sx))));
      rows = (n + cols - 1) / cols;
      break;
    }
  }
  const bool vertical = startAxis_ == 1 || (startAxis_ == -1 && constraint_ == Constraint::FixedRowCount);
  const int perLine = vertical ? rows : cols;
  // Only occupied lines count towards the block's size: two cells in a row meant for four are
  // aligned as a block two cells wide.
  int usedCols = vertical ? (n + perLine - 1) / perLine : std::min(cols, n);
  int usedRows = vertical ? std::min(rows, n) : (n + perLine - 1) / perLine;

  const float needW = usedCols * cw + (usedCols - 1) * sx + padding_.left + padding_.right;
  const float needH = usedRows * ch + (usedRows - 1) * sy + padding_.top + padding_.bottom;
  // The anchor is read as row * 3 + column, so the remainder and quotient are 0, 1 or 2, and half
  // of each is the share of free space put before the block.
  const int a = static_cast<int>(alignment_);
  const float startX = padding_.left + (size.x - needW) * (a % 3) * 0.5f;
  const float startY = padding_.top + (size.y - needH) * (a / 3) * 0.5f;

  // The last line's empty slots, split by the alignment across the line.
  const int lastLine = (n - 1) / perLine;
  // With 6 cells, 4 to a row, the last row has 2 empty slots; centred, at a pitch of 110, it
  // shifts by 2 * 110 * 0.5 = 110.
  const int lastLineEmpty = perLine * (lastLine + 1) - n;
  const float lastShift =
      vertical ? lastLineEmpty * (ch + sy) * (a / 3) * 0.5f : lastLineEmpty * (cw + sx) * (a % 3) * 0.5f;

  for (int i = 0; i < n; ++i) {
    int col = vertical ? i / perLine : i % perLine;
    int row = vertical ? i % perLine : i / perLine;
    float x = startX + col * (cw + sx), y = startY + row * (ch + sy);
    // A single line is left alone, since the block's own size already leaves out its empty slots.
    if (i / perLine == lastLine && lastLine > 0) (vertical ? y : x) += lastShift;
    RectTransform* c = cells[i];
    Vec2 pivot = c->pivot();
    c->setAnchors({0, 1}, {0, 1});
    c->setSizeDelta({cw, ch});
    // The position is that of the child's pivot, and y is negated because the grid counts down
    // while anchored positions run up. A 100 by 100 cell at x 110, y 0 with a centred pivot goes
    // to (160, -50).
    c->setAnchoredPosition({x + cw * pivot.x, -(y + ch * (1 - pivot.y))});
  }
  // Placing the cells marked them changed: that was this layout.
  self->clearChildLayoutDirty();
}

}  // namespace eng
