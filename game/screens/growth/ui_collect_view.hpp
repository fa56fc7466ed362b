#pragma once
// The collection screen ("UICollect"): the equipment and the ring collection
// tracks, each listed up to five levels beyond the owned one.
#include <memory>
#include <vector>

#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UICollectView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<WrapGroupCell>> CollectEquipList;
  std::vector<std::unique_ptr<WrapGroupCell>> CollectRingList;

  void onMaskBtnClick();
  void initCollectEquipList();
  void initCollectRingList();
  // Redraws every cell: what is for sale and what is paid for.
  void refreshCells();
  void onUpdateSecond() override { refreshCells(); }

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override;

 private:
  void initList(int type, int ownedLevel, std::vector<std::unique_ptr<WrapGroupCell>>& list,
                UIWrapGroup* group);

  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> CollectEquipGroup;
  std::unique_ptr<UIWrapGroup> CollectRingGroup;
};
