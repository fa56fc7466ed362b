#pragma once
// The spirit-talent screen ("UISpiritTalent"): free and spent points, the
// price of the next point, buy and reset, and every spirit talent with its
// study button.
#include <memory>
#include <vector>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UISpiritTalentView : public UIBaseView {
 public:
  UIScaleButton* MaskBtn = nullptr;
  std::vector<std::unique_ptr<WrapGroupCell>> SpiritTalentList;

  void onMaskBtnClick();
  void onUpgradeBtnClick();
  void onResetBtnClick();
  void onRefresh();
  void initSpiritTalentList();
  void clearSpiritTalentList();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  eng::Text* RemainPoint = nullptr;
  eng::Text* UsePoint = nullptr;
  eng::Text* CostCoin = nullptr;
  UIScaleButton* UpgradeBtn = nullptr;
  UIScaleButton* ResetBtn = nullptr;
  std::unique_ptr<UIWrapGroup> SpiritTalentGroup;
};
