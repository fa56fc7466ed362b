#pragma once
// The role-star screen ("UIRoleStar"): every star level with its property
// and needs; only the next level upgrades.
#include <memory>
#include <vector>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UIRoleStarView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<WrapGroupCell>> RoleStarList;

  void onMaskBtnClick();
  void initRoleStarList();
  void clearRoleStarList();
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> RoleStarGroup;
};
