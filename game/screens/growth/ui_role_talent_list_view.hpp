#pragma once
// The role-talent browse list ("UIRoleTalentList"): every role talent of the
// table; a cell opens its detail popup.
#include <memory>
#include <vector>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UIRoleTalentListView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<WrapGroupCell>> RoleTalentList;

  void onMaskBtnClick();
  void initRoleTalentList();
  void clearRoleTalentList();
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> RoleTalentGroup;
};
