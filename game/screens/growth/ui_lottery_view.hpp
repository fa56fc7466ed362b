#pragma once
// The lottery screen ("UILottery"): one draw or ten for diamonds, a popup
// listing what was drawn, and an odds popup of one group's quality rates per
// lottery level.
#include <array>
#include <memory>
#include <vector>

#include "game/masterdata/shared_records.hpp"
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/shell/refusal.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UILotteryView : public UIBaseView {
 public:
  static constexpr int kQualityCount = 7;

  std::vector<DropConfigElement> lotteryRewardArray;
  std::vector<std::unique_ptr<WrapGroupCell>> RewardList;
  std::unique_ptr<UIWrapGroup> RewardGroup;
  int choose_group_type = 1;
  int choose_group_level = 1;

  void onMaskBtnClick();
  void onLotteryBtnClick(int group, int count);
  // The level browser's steps: refused at either end of the level table.
  Refusal reduceGroupLevelRefusal() const;
  Refusal addGroupLevelRefusal() const;
  void showLotteryReward();
  void onOpenGroupDetialPanelBtnClick(int group);
  void onGroupDetialPanelRefresh();
  void onReduceGroupLevelBtnClick();
  void onAddGroupLevelBtnClick();

 protected:
  void awake() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* LotteryTenBtn = nullptr;
  UIScaleButton* LotteryThreeBtn = nullptr;
  UIScaleButton* OpenGroupDetialPanelBtn = nullptr;
  eng::SceneObject* RewardPanel = nullptr;
  // The screen's "tap beside to close" line: a tap beside the reward popup
  // closes nothing, so the line stands only while the popup does not.
  eng::SceneObject* CloseHint = nullptr;
  eng::SceneObject* CloseHintBg = nullptr;
  void showRewardPanel(bool shown);
  UIScaleButton* GetRewardBtn = nullptr;
  eng::SceneObject* GroupDetialPanel = nullptr;
  UIScaleButton* GroupDetialPanelMaskBtn = nullptr;
  UIScaleButton* ReduceGroupLevelBtn = nullptr;
  UIScaleButton* AddGroupLevelBtn = nullptr;
  eng::Text* GroupLevel = nullptr;
  std::array<eng::Text*, kQualityCount> QualityRate{};
};
