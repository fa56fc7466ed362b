#pragma once
// Holds the place of a battle-end panel. Its exit button does nothing and it
// cannot close itself; only a close request by name removes it.
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UIBattleEndView : public UIBaseView {
 public:
  UIScaleButton* ExitBtn = nullptr;

  void onRefresh() {}
  void onMaskBtnClick() {}

 protected:
  void awake() override;
  void update(float dt) override { UIBaseView::update(dt); }
};
