/*
 * Shows the time left on the energy buff and offers a video for it. The button rule and the click
 * handler share watchRefusal, and PlayerModule is asked to play only when it refuses nothing. The
 * countdown is derived from a stored end time on each refresh, so no timer is kept here.
 */
#include "game/screens/lobby/ui_energy_view.hpp"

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
constexpr int kEnergyAd = 3;
}

void UIEnergyView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  GetRewardBtn = UIUtil::FindScaleButton(root, "ContentRoot/GetRewardBtn");
  EndTime = UIUtil::FindText(root, "ContentRoot/EndTime");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  BoundButton::Bind(GetRewardBtn,
                    BoundRule::guarded([] { return watchRefusal(); }, [this] { onGetRewardBtnClick(); }));
}

void UIEnergyView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIEnergyView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIEnergy"); }

void UIEnergyView::onRefresh() {
  const PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  const int now = CommonUtil::GetCurrentTime();
  const int end = player->advertise_info.energy_buff_end_time;
  // The end second itself still counts as active: an end of 1000 at time 1000 formats 0, and at
  // 1001 the inactive text appears. An end time of 0 reads as inactive too.
  if (EndTime) EndTime->setText(end < now ? "未激活" : CommonUtil::FormatTime(end - now));
}

void UIEnergyView::onGetRewardBtnClick() {
  // The handler is public and can be called without the button, so it checks again itself.
  if (refuse(watchRefusal())) return;
  PlayerModule::Instance().PlayAd(kEnergyAd, false);
}

Refusal UIEnergyView::watchRefusal() {
  const PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return Refusal::silently();
  // A Refusal tests true when it refuses, so only a clear answer goes on to the ad check.
  if (Refusal r = player->getEnergyBuffRefusal()) return r;
  return PlayerModule::Instance().PlayAdRefusal();
}
