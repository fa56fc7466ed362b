#pragma once
// The role-talent popup ("UIRoleTalentDetial"): frame, name and description
// of the talent handed over in the data hub's view parameter.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UIRoleTalentDetialView : public UIBaseView {
 public:
  void onMaskBtnClick();
  void onRefresh();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  eng::Image* Quality = nullptr;
  eng::Text* Name = nullptr;
  eng::Text* Desc = nullptr;
};
