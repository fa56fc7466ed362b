#pragma once
// Places the children of its node in a grid of equal cells, in sibling order,
// leaving out inactive and destroyed children. Runs in the engine's layout
// step at the end of a frame in which its size, its settings or its children
// (which, their order, active flags or rectangles) changed, and on
// layoutNow(). It does not size its own node: a list that needs its content
// sized does that itself.
//
// Template fields ("GridLayoutGroup" or "GridLayout"):
//   "cellSize"        [w, h], default [100, 100]
//   "spacing"         [x, y], default [0, 0]
//   "padding"         {"left":..,"right":..,"top":..,"bottom":..}, each default 0
//   "constraint"      "Flexible" (default: as many columns as fit the width),
//                     "FixedColumnCount" (a vertical list), "FixedRowCount" (a horizontal list)
//   "constraintCount" cells per row (FixedColumnCount) or per column (FixedRowCount), default 2
//   "startAxis"       "Horizontal": fill a row, then the next; "Vertical": fill a
//                     column, then the next. Default "Vertical" with FixedRowCount,
//                     otherwise "Horizontal".
//   "childAlignment"  where the block of cells sits when it is smaller than the
//                     node: "UpperLeft" (default) ... "LowerRight" as for Text; a
//                     last row (or column) that is not full sits in the block the
//                     same way, so "MiddleCenter" centres two cells under four
// The grid starts at the upper-left corner; each child gets anchors (0, 1),
// the cell size and the position of its cell.
#include "engine/core/scene_object.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/ui/component_kinds.hpp"

namespace eng {

class GridLayout : public Component {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };

  GridLayout();
  ~GridLayout() override;

  Vec2 cellSize() const { return cellSize_; }
  Vec2 spacing() const { return spacing_; }
  const Padding& padding() const { return padding_; }
  Constraint constraint() const { return constraint_; }
  int constraintCount() const { return constraintCount_; }
  void setCellSize(Vec2 v) { cellSize_ = v, settingsChanged_ = true; }
  void setSpacing(Vec2 v) { spacing_ = v, settingsChanged_ = true; }
  void setPadding(Padding p) { padding_ = p, settingsChanged_ = true; }
  void setConstraint(Constraint c, int count);

  void layoutNow();
  // The engine's layout step: every enabled grid in the active tree whose
  // input changed, again while one grid's layout changes another's.
  static void layoutDirtyGrids();

  void configure(const PropertyBag& fields) override;

 private:
  Vec2 cellSize_{100, 100};
  Vec2 spacing_{0, 0};
  Padding padding_;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
  int startAxis_ = -1;  // 0 horizontal, 1 vertical, -1 by constraint
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  // What the last layout was made from.
  Vec2 laidSize_{};
  uint32_t laidEpoch_ = 0;
  bool settingsChanged_ = true;
  bool needsLayout() const;
};

}  // namespace eng
