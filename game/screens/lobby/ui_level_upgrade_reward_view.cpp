/*
 * Shows how far level rewards have been claimed and how many diamonds are waiting. The amount
 * drawn is worked out here for display only, while the player object decides on a claim and
 * performs it. A successful claim redraws at once, and the periodic refresh picks up levels gained
 * meanwhile.
 */
#include "game/screens/lobby/ui_level_upgrade_reward_view.hpp"

#include <string>

#include "engine/ui/text.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/player_rule.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UILevelUpgradeRewardView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  GetRewardBtn = UIUtil::FindScaleButton(root, "ContentRoot/GetRewardBtn");
  Level = UIUtil::FindText(root, "ContentRoot/Level");
  TotalDiamond = UIUtil::FindText(root, "ContentRoot/TotalDiamond");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  BoundButton::Bind(
      GetRewardBtn,
      BoundRule::guarded(PlayerRule([](const PlyPlayer& p) { return p.getLevelUpgradeRewardRefusal(); }),
                         [this] { onGetRewardBtnClick(); }));
}

void UILevelUpgradeRewardView::start() {
  UIBaseView::start();
  onRefresh();
}

void UILevelUpgradeRewardView::onMaskBtnClick() { UIManager::Instance().CloseUI("UILevelUpgradeReward"); }

void UILevelUpgradeRewardView::onRefresh() {
  const PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  if (Level)
    Level->setText("当前奖励进度：" + std::to_string(player->level_upgrade_reward) + "/" +
                   std::to_string(player->level));
  // level_upgrade_reward is the level claimed so far: 120 at player level 150 leaves 30 levels,
  // shown as 300 diamonds. If it is equal to or above the level, the result is 0 and not a
  // negative number. Widening to 64 bits keeps the later multiplication by 10 from overflowing.
  const int64_t gained = player->level_upgrade_reward < player->level
                             ? static_cast<int64_t>(player->level) - player->level_upgrade_reward
                             : 0;
  if (TotalDiamond) TotalDiamond->setText("可领取钻石 " + std::to_string(gained * 10));
}

void UILevelUpgradeRewardView::onGetRewardBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  // A claim that returns false changes nothing on screen.
  if (player && player->getLevelUpgradeReward()) onRefresh();
}
