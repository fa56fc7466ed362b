/*
 * Shows the tower state and starts the next floor. awake() finds the widgets and binds the
 * buttons, start() draws once, and the same onRefresh() runs again every second to move the
 * countdown. It keeps no state of its own beyond widget pointers: the texts are computed afresh
 * from the player and the tower rows. A challenge that starts successfully closes this screen and
 * the activity screen.
 */
#include "game/screens/lobby/ui_tower_view.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/big_int.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace {
// In seconds; it must agree with the "5分钟" written into outputLine().
constexpr int kOutputPeriodSeconds = 300;
constexpr int kFragmentItem = 1005;
constexpr int kRewardItem = 6000;

std::string outputLine(int fireCoin) { return "怨灵碎片产能：" + std::to_string(fireCoin) + " / 5分钟"; }

// Lets onRefresh() fill the texts without checking them one by one.
void setText(eng::Text* text, const std::string& value) {
  if (text) text->setText(value);
}
}  // namespace

void UITowerView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  Desc = UIUtil::FindText(root, "ContentRoot/Desc");
  Coin = UIUtil::FindText(root, "ContentRoot/Coin");
  ItemCount = UIUtil::FindText(root, "ContentRoot/ItemCount");
  Time = UIUtil::FindText(root, "ContentRoot/Time");
  NowRewardCount = UIUtil::FindText(root, "ContentRoot/NowRewardCount");
  ChallengeBtn = UIUtil::FindScaleButton(root, "ContentRoot/ChallengeBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  // The rule takes the player as its argument and captures nothing; just the action needs this
  // view.
  BoundButton::Bind(ChallengeBtn,
                    BoundRule::guarded(PlayerRule([](const PlyPlayer& p) { return p.startTowerRefusal(); }),
                                       [this] { onChallengeBtnClick(); }));
}

void UITowerView::start() {
  UIBaseView::start();
  onRefresh();
}

// Safe to repeat, as it reads the player and writes texts without changing any game state.
void UITowerView::onRefresh() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  const MasterManager& master = MasterManager::Instance();
  // tower_level is the highest floor won, so the next one is a level above. After the last floor
  // there is no row, which empties the two texts below and switches the button to its final label.
  const MstTower* next = master.getTower(player->tower_level + 1);
  setText(Coin, next ? outputLine(next->fire_coin) : "");
  setText(Desc, next ? master.getItemName(kRewardItem) + "x50" : "");
  const MstTower* won = master.getTower(player->tower_level);
  // Before the first win there may be no row for the current level, and the output then reads 0.
  setText(NowRewardCount, outputLine(won ? won->fire_coin : 0));
  setText(ItemCount, "当前拥有怨灵碎片：" + eng::bigToString(player->getItemCount(kFragmentItem)));
  // In 64 bits: a saved stamp anywhere in the 32-bit range must not wrap.
  const int64_t wide =
      static_cast<int64_t>(player->tower_reward_time) + kOutputPeriodSeconds - CommonUtil::GetCurrentTime();
  // An overdue stamp gives a negative rest and shows as 0, and the upper limit makes the cast to
  // int fit. With a stamp of 1000 and the time at 1100, 1000 + 300 - 1100 leaves 200 seconds,
  // shown as "00:03:20".
  const int left = static_cast<int>(std::clamp<int64_t>(wide, 0, INT32_MAX));
  setText(Time, "下一次获得倒计时：" + CommonUtil::FormatTime(left));
  if (ChallengeBtn)
    ChallengeBtn->setString(next ? "挑战难度" + std::to_string(player->tower_level + 1) : "已达最大难度");
}

void UITowerView::onChallengeBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  // When the player object declines to start, both screens stay open and no notice appears.
  if (!player || !player->startTower()) return;
  NoticeManager::Instance().addMessage("发起挑战");
  // No member of this view is used from here on, so closing it does not affect the steps that
  // follow.
  UIManager::Instance().CloseUI("UITower");
  UIManager::Instance().CloseUI("UIActivity");
}

void UITowerView::onMaskBtnClick() { UIManager::Instance().CloseUI("UITower"); }
