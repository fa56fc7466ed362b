/*
 * Draws the box's stored amount and remaining time from the player record and offers two ways to
 * claim. awake binds the widgets, then start and the one-second tick both redraw through
 * onRefresh, which reads the record afresh, so the screen holds no copy of its own. The claim
 * button pays at once and redraws; the video button only starts the ad.
 */
#include "game/screens/lobby/ui_map_reward_view.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/ui/text.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/player_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace {
constexpr int kBoxPeriodSeconds = 600;
constexpr int kBoxAdType = 4;

}  // namespace

void UIMapRewardView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  GetRewardBtn = UIUtil::FindScaleButton(root, "ContentRoot/GetRewardBtn");
  WatchAdvertiseBtn = UIUtil::FindScaleButton(root, "ContentRoot/WatchAdvertiseBtn");
  RewardCoin = UIUtil::FindText(root, "ContentRoot/RewardCoin");
  RewardTime = UIUtil::FindText(root, "ContentRoot/RewardTime");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  BoundButton::Bind(
      GetRewardBtn,
      BoundRule::guarded(PlayerRule([](const PlyPlayer& p) { return p.getAutoBoxRewardRefusal(); }),
                         [this] { onGetRewardBtnClick(); }));
  BoundButton::Bind(WatchAdvertiseBtn, BoundRule::guarded([] { return watchRefusal(); },
                                                          [this] { onWatchAdvertiseBtnClick(); }));
}

void UIMapRewardView::start() {
  UIBaseView::start();
  onRefresh();
}

namespace {
// In 64 bits: a saved stamp anywhere in the 32-bit range must not wrap.
int secondsLeft(int stamp, int now) {
  // A stamp of 1000 at time 1250 leaves 350 seconds; at 1700 the sum is -100 and becomes 0. The
  // upper bound keeps a stamp far in the future within int for the cast.
  const int64_t left = static_cast<int64_t>(stamp) + kBoxPeriodSeconds - now;
  return static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX));
}
}  // namespace

void UIMapRewardView::onRefresh() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  const int now = CommonUtil::GetCurrentTime();
  if (RewardTime) {
    // Zero marks a box whose period has not begun; without this branch it would read as a period
    // that has long run out.
    if (player->auto_box_time == 0)
      RewardTime->setText("未开始");
    else
      RewardTime->setText(CommonUtil::FormatTime(secondsLeft(player->auto_box_time, now)));
  }
  if (RewardCoin) RewardCoin->setText(CommonUtil::FormatNumber(player->auto_box_coin));
}

void UIMapRewardView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIMapReward"); }

void UIMapRewardView::onGetRewardBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  // Redraws only after a payment; after a failed one the texts wait for the next tick.
  if (!player || !player->getAutoBoxReward(1)) return;
  onRefresh();
}

void UIMapRewardView::onWatchAdvertiseBtnClick() {
  // Asked again here because this method is public and can be called without going through the
  // button's rule.
  if (refuse(watchRefusal())) return;
  PlayerModule::Instance().PlayAd(kBoxAdType, false);
}

Refusal UIMapRewardView::watchRefusal() {
  const PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return Refusal::silently();
  if (Refusal r = player->getAutoBoxRewardRefusal()) return r;
  return PlayerModule::Instance().PlayAdRefusal();
}
