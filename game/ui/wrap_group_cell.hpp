#pragma once
// The base of every list cell: builds the cell's object from its template
// ("Prefabs/UI/WrapGroup/<CellClass>") and orders cells for sorting.
//
//   class TaskCell : public WrapGroupCell {
//    public:
//     TaskCell(int id, UITaskView* view) : id(id), view(view) { path = "Prefabs/UI/WrapGroup/TaskCell"; }
//     void OnCreateComplete() override {
//       WrapGroupCell::OnCreateComplete();
//       name = UIUtil::FindText(gameObject.get(), "Name");   // bare child names
//       onRefresh();
//     }
//     int RealCompareTo(const WrapGroupCell& o) const override {
//       return id < static_cast<const TaskCell&>(o).id ? -1 : 1;    // never 0
//     }
//     ...
//   };
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/scene_object.hpp"

class WrapGroupCell {
 public:
  WrapGroupCell() = default;
  virtual ~WrapGroupCell() = default;

  // The cell's object (none until built, and after Clear); the same node
  // carries its rectangle transform.
  eng::ObjHandle gameObject;
  eng::ObjHandle transform;
  std::string path;
  bool isInit = false;

  virtual int CompareTo(const WrapGroupCell& other) const { return RealCompareTo(other); }
  virtual void OnCreateComplete() { isInit = true; }
  // Builds the object from `path` under parent; a template that does not load
  // leaves the cell unbuilt.
  virtual void Init(eng::SceneObject* parent);
  virtual void Clear();
  virtual void onRefresh() {}
  virtual int RealCompareTo(const WrapGroupCell& other) const {
    (void)other;
    return 1;
  }

  // Ascending by the cells' comparison: a goes before b when a.CompareTo(b) < 0.
  template <class Ptr>
  static void sortCells(std::vector<Ptr>& cells) {
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Ptr& a, const Ptr& b) { return a->CompareTo(*b) < 0; });
  }
};
