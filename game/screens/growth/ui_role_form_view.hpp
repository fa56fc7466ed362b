#pragma once
// The role-form screen ("UIRoleForm"): every role form with its properties,
// needs and one button that unlocks, selects or cancels it.
#include <memory>
#include <vector>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UIRoleFormView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<WrapGroupCell>> RoleFormList;

  void onMaskBtnClick();
  void initRoleFormList();
  void clearRoleFormList();
  void refreshAll();
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> RoleFormGroup;
};
