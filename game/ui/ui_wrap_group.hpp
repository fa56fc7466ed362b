#pragma once
// A grid list: one scene object per cell under a grid layout inside a scroll
// view, with the scrollable content sized to fit. Every reset destroys and
// recreates all cell objects; redraws after an operation update the cells in
// place (onRefresh) instead.
//
//   group = std::make_unique<UIWrapGroup>(sceneObject(), "ContentRoot/TaskList/TaskListView/TaskListContent",
//                                         "Prefabs/UI/WrapGroup/TaskCell");
//   for (auto& c : cells) c->Clear();
//   cells.clear();
//   for (...) cells.push_back(std::make_unique<TaskCell>(id, this));
//   WrapGroupCell::sortCells(cells);
//   group->reset(cells);
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "game/ui/wrap_group_cell.hpp"

namespace eng {
class GridLayout;
class ScrollView;
}  // namespace eng

class UIWrapGroup {
 public:
  UIWrapGroup(eng::SceneObject* parent, const std::string& gridPath, const std::string& cellPath);

  std::string cellPath;
  // The content node, its grid layout and the scroll view above it.
  eng::ObjHandle transform;
  eng::CompHandle<eng::GridLayout> gridGroup;
  eng::CompHandle<eng::ScrollView> scrollRect;

  template <class Ptr>
  void reset(const std::vector<Ptr>& cells) {
    std::vector<WrapGroupCell*> raw;
    raw.reserve(cells.size());
    for (const auto& c : cells) raw.push_back(&*c);
    resetCells(raw);
  }
  void resetCells(const std::vector<WrapGroupCell*>& cells);

  eng::Vec3 GetLocalPosition(int alignmentIndex, int constraintCount) const;
};
