/*
 * Fills a grid's content node with cell objects and sizes that node to hold them. The constructor
 * resolves the content, its grid and the scroll view above; resetCells rebuilds the children and
 * uses GetLocalPosition on the last slot to get the size. All three are kept as handles and looked
 * up again at each use.
 */
#include "game/ui/ui_wrap_group.hpp"

#include <cmath>

#include "engine/ui/grid_layout.hpp"
#include "engine/ui/scroll_view.hpp"

UIWrapGroup::UIWrapGroup(eng::SceneObject* parent, const std::string& gridPath, const std::string& cellPath_)
    : cellPath(cellPath_) {
  eng::SceneObject* content = parent ? parent->find(gridPath) : nullptr;
  if (!content) return;
  transform = content->handle();
  gridGroup = eng::CompHandle<eng::GridLayout>(content->getComponent<eng::GridLayout>());
  // The search starts at the content itself and stops at the nearest scroll view, whose direction
  // picks the branch in GetLocalPosition. With none found, the vertical branch applies.
  for (eng::SceneObject* o = content; o; o = o->parent()) {
    if (auto* sv = o->getComponent<eng::ScrollView>()) {
      scrollRect = eng::CompHandle<eng::ScrollView>(sv);
      break;
    }
  }
}

void UIWrapGroup::resetCells(const std::vector<WrapGroupCell*>& cells) {
  eng::SceneObject* content = transform.get();
  if (!content) return;
  for (eng::SceneObject* child : content->children()) eng::SceneObject::destroy(child);
  for (WrapGroupCell* cell : cells) cell->Init(content);

  eng::GridLayout* grid = gridGroup.get();
  // Without a grid the cells are still built, but the content keeps its size.
  if (!grid) return;
  int n = static_cast<int>(cells.size());
  int cc = grid->constraintCount();
  if (cc <= 0) cc = 1;
  // Rounds up to a full line, so a partly filled one counts whole: 7 cells at 3 a line give last =
  // 3 * 3 - 1 = 8.
  int last = cc * ((n + cc - 1) / cc) - 1;
  eng::Vec3 p = GetLocalPosition(last, cc);
  eng::Vec2 cell = grid->cellSize();
  if (eng::RectTransform* rt = content->rectTransform())
    rt->setSize({std::fabs(p.x) + cell.x * 0.5f, std::fabs(p.y) + cell.y * 0.5f});
}

eng::Vec3 UIWrapGroup::GetLocalPosition(int i, int cc) const {
  const eng::GridLayout* grid = gridGroup.get();
  if (!grid || cc == 0) return {};
  const float w = grid->cellSize().x, h = grid->cellSize().y;
  const float sx = grid->spacing().x, sy = grid->spacing().y;
  const float left = grid->padding().left, top = grid->padding().top;
  // Slot 7 with cc 3 gives q = 2 full lines before it and r = 1 within its line.
  const int q = i / cc;
  const int r = i - cc * q;
  const eng::ScrollView* sv = scrollRect.get();
  if (sv && sv->horizontal()) {
    // Column q, row r: the centre of the slot.
    float x = (w + sx) * static_cast<float>(q) + w * 0.5f + left - sx * 0.5f;
    float y = (h + sy) * static_cast<float>(r) + h * 0.5f + top - sy * 0.5f;
    return {x, y, 0};
  }
  // Column r, row q: the far corner of the slot.
  float x = (w + sx) * static_cast<float>(r) + w + left - sx * 0.5f;
  // With height 100, spacing 10, no padding and q = 2, y is 220 + 100 - 5 = 315.
  float y = (h + sy) * static_cast<float>(q) + h + top - sy * 0.5f;
  return {x, y, 0};
}
