#pragma once
// The kill-fed upgrade track: one cell per level, bought in order with kill
// energy and spirit stones. The list is built once; a purchase redraws every
// cell, since the energy and coins shown by all of them have changed.
#include <memory>
#include <vector>

#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"
#include "game/ui/wrap_group_cell.hpp"

namespace eng {
class Text;
}
class UIScaleButton;
class UITimeSystemView;

class TimeSystemCell : public WrapGroupCell {
 public:
  int id = 0;
  UITimeSystemView* mainView = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* Property = nullptr;
  eng::Text* Count = nullptr;
  eng::Text* Tips = nullptr;
  eng::Text* UpgradeNeedCount = nullptr;
  eng::Text* UpgradeNeedCoin = nullptr;
  UIScaleButton* UpgradeBtn = nullptr;

  TimeSystemCell(int id, UITimeSystemView* view);
  void OnCreateComplete() override;
  void onRefresh() override;
  void onUpgradeBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};

class UITimeSystemView : public UIBaseView {
 public:
  UIScaleButton* MaskBtn = nullptr;
  std::vector<std::unique_ptr<TimeSystemCell>> TimeSystemList;

  void initTimeSystemList();
  void clearTimeSystemList();
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override { UIBaseView::onDestroy(); }

 private:
  std::unique_ptr<UIWrapGroup> TimeSystemGroup;
};
