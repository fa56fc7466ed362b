/*
 * Offers the daily first reward and shows the extra amount earned by earlier claims. The player
 * object decides whether a claim is allowed and carries it out; this view only binds the button
 * and draws the result. It redraws on start, on a new day and after a successful claim.
 */
#include "game/screens/lobby/ui_daily_reward_view.hpp"

#include <string>

#include "engine/ui/text.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/player_rule.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIDailyRewardView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  GetFirstRewardBtn = UIUtil::FindScaleButton(root, "ContentRoot/GetFirstRewardBtn");
  ExtraCount = UIUtil::FindText(root, "ContentRoot/ExtraCount");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  BoundButton::Bind(
      GetFirstRewardBtn,
      BoundRule::guarded(PlayerRule([](const PlyPlayer& p) { return p.getFirstRewardRefusal(); }),
                         [this] { onGetFirstRewardBtnClick(); }));
}

void UIDailyRewardView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIDailyRewardView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIDailyReward"); }

void UIDailyRewardView::onRefresh() {
  const PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  // Flag 2 shows the claimed label; any other value shows the claim label, even while the rule
  // would refuse a press.
  if (GetFirstRewardBtn) GetFirstRewardBtn->setString(player->first_reward_flag == 2 ? "已领取" : "领取");
  // The count is widened before the multiplication so the product is formed in 64 bits. Three
  // claims show 150.
  if (ExtraCount)
    ExtraCount->setText("<color=#FFFFFF>2、</color>额外深渊石x" +
                        std::to_string(static_cast<int64_t>(player->history_daily_reward_count) * 50) +
                        "（每领取1次福利额外深渊石+50）");
}

void UIDailyRewardView::onGetFirstRewardBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  // Redrawing right after a successful claim changes the button label and the extra amount without
  // waiting for a new day.
  if (player && player->getFirstReward()) onRefresh();
}
