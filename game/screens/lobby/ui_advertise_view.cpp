/*
 * Shows how many rewarded videos are left today and starts one on request. dailyCap feeds both the
 * label and watchRefusal, so the number shown and the limit enforced agree. The button rule asks
 * watchRefusal, and the click handler asks it again before it hands the request to PlayerModule.
 * The view holds no count of its own: each redraw reads the current player.
 */
#include "game/screens/lobby/ui_advertise_view.hpp"

#include <algorithm>
#include <string>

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
constexpr int kWatchAd = 1;
constexpr int kFreeFromWatch = 30;

int toInt32(const eng::BigInt& v) {
  // The range checks come before the narrowing, which would drop the high bits: 4294967301 would
  // turn into 5.
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v.get_si());
}
}  // namespace

int UIAdvertiseView::dailyCap() {
  const PlyPlayer* player = DataManager::Instance().player.get();
  // With no player loaded the bonus counts as 0 and the cap is 50.
  const int bonus = player ? toInt32(player->shownPropertyValue(14)) : 0;
  return 50 + bonus;
}

void UIAdvertiseView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  AdvertiseCount = UIUtil::FindText(root, "ContentRoot/AdvertiseCount");
  WatchAdvertiseBtn = UIUtil::FindScaleButton(root, "ContentRoot/WatchAdvertiseBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  BoundButton::Bind(WatchAdvertiseBtn, BoundRule::guarded([] { return watchRefusal(); },
                                                          [this] { onWatchAdvertiseBtnClick(); }));
}

void UIAdvertiseView::start() {
  UIBaseView::start();
  // The callback captures this, so the id is kept for onDestroy to unregister it.
  refreshListener = eng::EventBus::get().addListener("OnUIAdvertiseRefresh", [this] { onRefresh(); });
  listening = true;
  onRefresh();
}

void UIAdvertiseView::onDestroy() {
  UIBaseView::onDestroy();
  // The flag covers a view destroyed before start ran, when there is no listener to remove.
  if (listening) eng::EventBus::get().removeListener("OnUIAdvertiseRefresh", refreshListener);
  listening = false;
}

void UIAdvertiseView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIAdvertise"); }

void UIAdvertiseView::onRefresh() {
  const PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  const int cap = dailyCap();
  if (AdvertiseCount) {
    // The label says what remains, so the count is the videos left today.
    const int left = std::max(0, cap - player->advertise_info.watch_count);
    AdvertiseCount->setText("今日剩余次数 " + std::to_string(left) + "/" + std::to_string(cap));
  }
}

Refusal UIAdvertiseView::watchRefusal() {
  DataManager& hub = DataManager::Instance();
  const PlyPlayer* player = hub.player.get();
  if (!player) return Refusal::silently();
  const int now = CommonUtil::GetCurrentTime();
  const PlyAdvertiseInfo& ad = player->advertise_info;
  // The cooldown is tested first, so its message wins over the cap's. cd_time is an end time: 100
  // with now at 88 shows 12 seconds.
  if (now < ad.cd_time) return Refusal::because("广告冷却中 " + std::to_string(ad.cd_time - now) + "秒");
  if (ad.watch_count >= dailyCap()) return Refusal::because("次数不足");
  if (!hub.isOpenAd()) return Refusal::because("广告暂未开放");
  return Refusal::none();
}

void UIAdvertiseView::onWatchAdvertiseBtnClick() {
  if (refuse(watchRefusal())) return;
  const PlyPlayer* player = DataManager::Instance().player.get();
  // Reading player unchecked relies on watchRefusal refusing when there is none. The flag is false
  // up to 29 watches and true from 30.
  PlayerModule::Instance().PlayAd(kWatchAd, player->advertise_info.watch_count >= kFreeFromWatch);
}
