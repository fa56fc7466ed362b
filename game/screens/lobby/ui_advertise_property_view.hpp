#pragma once
// The ad-fed upgrade track: one cell per level, unlocked by all-time ad
// watches (not spent) and bought with spirit stones and 幻灵石 (item 1006).
// The list is built once; a purchase redraws every cell.
#include <memory>
#include <vector>

#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"
#include "game/ui/wrap_group_cell.hpp"

namespace eng {
class Text;
}
class UIScaleButton;
class UIAdvertisePropertyView;

class AdvertisePropertyCell : public WrapGroupCell {
 public:
  int id = 0;
  UIAdvertisePropertyView* mainView = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* Property = nullptr;
  eng::Text* Count = nullptr;
  eng::Text* Tips = nullptr;
  eng::Text* UpgradeNeedCount = nullptr;
  eng::Text* UpgradeNeedCoin = nullptr;
  eng::Text* UpgradeNeedItem = nullptr;
  UIScaleButton* UpgradeBtn = nullptr;

  AdvertisePropertyCell(int id, UIAdvertisePropertyView* view);
  void OnCreateComplete() override;
  void onRefresh() override;
  void onUpgradeBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};

class UIAdvertisePropertyView : public UIBaseView {
 public:
  UIScaleButton* MaskBtn = nullptr;
  std::vector<std::unique_ptr<AdvertisePropertyCell>> AdvertisePropertyList;

  void initAdvertisePropertyList();
  void clearAdvertisePropertyList();
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override { UIBaseView::onDestroy(); }

 private:
  std::unique_ptr<UIWrapGroup> AdvertisePropertyGroup;
};
