/*
 * Shows when the player was created and a set of long-term totals. awake finds the labels and
 * onRefresh fills them from the current player, leaving the old text if there is none. The
 * creation second goes through FormatLongDate, which does its own calendar conversion.
 */
#include "game/screens/lobby/ui_history_record_view.hpp"

#include <chrono>

#include "engine/core/device_clock.hpp"
#include "engine/ui/text.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

std::string UIHistoryRecordView::FormatLongDate(int64_t seconds) {
  // sys_seconds counts in UTC, so the local offset is added first and the UTC calendar then yields
  // the local date. With an offset of 28800, second 1767196800 becomes 1767225600, which is
  // 2026-01-01 instead of the last day of 2025.
  const int64_t local = seconds + eng::DeviceClock::localOffsetSeconds(seconds);
  // floor rounds towards the past, so second -1 falls on 1969-12-31; plain truncation would move
  // it to 1970-01-01.
  const auto days = std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds{std::chrono::seconds{local}});
  const std::chrono::year_month_day ymd{days};
  // The casts give plain numbers without padding, so January prints as 1 and not 01.
  return std::to_string(static_cast<int>(ymd.year())) + "年" + std::to_string(static_cast<unsigned>(ymd.month())) +
         "月" + std::to_string(static_cast<unsigned>(ymd.day())) + "日";
}

void UIHistoryRecordView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([] { UIManager::Instance().CloseUI("UIHistoryRecord"); });
  CreateTime = UIUtil::FindText(root, "ContentRoot/CreateTime/CreateTime");
  KillMonster = UIUtil::FindText(root, "ContentRoot/KillMonster/KillMonster");
  AdvertiseCount = UIUtil::FindText(root, "ContentRoot/AdvertiseCount/AdvertiseCount");
  LotteryCount = UIUtil::FindText(root, "ContentRoot/LotteryCount/LotteryCount");
  EquipCount = UIUtil::FindText(root, "ContentRoot/EquipCount/EquipCount");
  ArtifactLevel = UIUtil::FindText(root, "ContentRoot/ArtifactLevel/ArtifactLevel");
  SignCount = UIUtil::FindText(root, "ContentRoot/SignCount/SignCount");
  TowerCount = UIUtil::FindText(root, "ContentRoot/TowerCount/TowerCount");
}

void UIHistoryRecordView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIHistoryRecordView::onRefresh() {
  const PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  auto put = [](eng::Text* t, const std::string& s) {
    if (t) t->setText(s);
  };
  put(CreateTime, FormatLongDate(player->create_time));
  put(KillMonster, std::to_string(player->history_kill_monster));
  put(AdvertiseCount, std::to_string(player->history_advertise_count));
  put(LotteryCount, std::to_string(player->history_lottery_count));
  // This value, the artifact level and the map index are computed by the player on each refresh;
  // the other totals are stored fields.
  put(EquipCount, std::to_string(player->getAncientEquipLevel()));
  put(ArtifactLevel, std::to_string(player->getArtifactLevel()));
  put(SignCount, std::to_string(player->sign_reward_count));
  put(TowerCount, std::to_string(player->getMapIndex()));
}
