/*
 * Fills two scrolling lists, one per collection track, with cells built from master data rows near
 * the player's level. The two public init methods pass their own type, level, list and group to
 * initList, which does the work for both. The view owns the cells, and the groups are handed the
 * lists after each rebuild. Once a second the existing cells are redrawn in place, without
 * rebuilding either list.
 */
#include "game/screens/growth/ui_collect_view.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/collect_equip_cell.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UICollectView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  CollectEquipGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/CollectEquipList/CollectEquipListView/CollectEquipListContent",
      "Prefabs/UI/WrapGroup/CollectEquipCell");
  CollectRingGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/CollectRingList/CollectRingListView/CollectRingListContent",
      "Prefabs/UI/WrapGroup/CollectEquipCell");
}

void UICollectView::start() {
  UIBaseView::start();
  initCollectEquipList();
  initCollectRingList();
}

// Each cell is cleared before its list destroys it, and both lists are emptied before the base
// class tears down the screen.
void UICollectView::onDestroy() {
  for (auto* list : {&CollectEquipList, &CollectRingList}) {
    for (auto& cell : *list) cell->Clear();
    list->clear();
  }
  UIBaseView::onDestroy();
}

void UICollectView::onMaskBtnClick() { UIManager::Instance().CloseUI("UICollect"); }

// There is an upper limit only: with level 3 owned, rows up to level 8 are listed, and rows
// already reached stay in. Sorting comes before the reset so that the group receives the final
// order.
void UICollectView::initList(int type, int ownedLevel, std::vector<std::unique_ptr<WrapGroupCell>>& list,
                             UIWrapGroup* group) {
  for (auto& cell : list) cell->Clear();
  list.clear();
  if (const auto* rows = MasterManager::Instance().getCollectArray(type))
    for (const auto& [key, row] : *rows)
      if (row && ownedLevel + 5 >= row->level)
        list.push_back(std::make_unique<CollectEquipCell>(row->type, row->level, this));
  WrapGroupCell::sortCells(list);
  if (group) group->reset(list);
}

void UICollectView::refreshCells() {
  for (auto* list : {&CollectEquipList, &CollectRingList})
    for (auto& cell : *list) cell->onRefresh();
}

void UICollectView::initCollectEquipList() {
  // Without a player the level counts as 0, which lists levels up to 5.
  PlyPlayer* p = DataManager::Instance().player.get();
  initList(1, p ? p->collect_equip_level : 0, CollectEquipList, CollectEquipGroup.get());
}

void UICollectView::initCollectRingList() {
  PlyPlayer* p = DataManager::Instance().player.get();
  initList(2, p ? p->collect_ring_level : 0, CollectRingList, CollectRingGroup.get());
}
