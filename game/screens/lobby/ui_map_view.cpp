/*
 * Registers the stage screens by name and runs the map-level screen. Every step button carries its
 * own step size, which goes both to the player's refusal check and to the click handler, so the
 * two judge the same move. The handlers change the player record and then call onRefresh, which
 * rebuilds the texts from that record and the master data; the one-second tick does the same, so
 * changes made elsewhere show up too. The view itself keeps only widget pointers.
 */
#include "game/screens/lobby/ui_map_view.hpp"

#include <string>

#include "engine/core/component_registry.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/lobby/ui_activity_view.hpp"
#include "game/screens/lobby/ui_challenge_view.hpp"
#include "game/screens/lobby/ui_map_reward_view.hpp"
#include "game/screens/lobby/ui_online_reward_view.hpp"
#include "game/screens/lobby/ui_sign_view.hpp"
#include "game/screens/lobby/ui_task_view.hpp"
#include "game/screens/lobby/ui_tower_view.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void registerStageScreenComponents() {
  using eng::ComponentRegistry;
  // The string is the lookup key and is independent of the C++ type, so renaming a class does not
  // rename its key.
  ComponentRegistry::registerType<UIMapView>("UIMapView");
  ComponentRegistry::registerType<UIMapRewardView>("UIMapRewardView");
  ComponentRegistry::registerType<UIActivityView>("UIActivityView");
  ComponentRegistry::registerType<UIChallengeView>("UIChallengeView");
  ComponentRegistry::registerType<UITowerView>("UITowerView");
  ComponentRegistry::registerType<UISignView>("UISignView");
  ComponentRegistry::registerType<UIOnlineRewardView>("UIOnlineRewardView");
  ComponentRegistry::registerType<UITaskView>("UITaskView");
}

namespace {
// Skips a text that was not found, so one missing widget does not stop the others from being
// written.
void setText(eng::Text* text, const std::string& value) {
  if (text) text->setText(value);
}
}  // namespace

void UIMapView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  // Widget names count from 1 while the arrays count from 0: i = 0 gives ReduceMapBtn1 with step
  // 1, i = 5 gives AddMapBtn6 with step 100000. The loop runs over kMoveSteps, so both button
  // arrays must be at least as long as it.
  for (size_t i = 0; i < kMoveSteps.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    // The lambdas copy step because they run long after this iteration's locals are gone.
    const int step = kMoveSteps[i];
    ReduceMapBtn[i] = UIUtil::FindScaleButton(root, "ContentRoot/ContentPanel/ReduceMapBtn" + n);
    AddMapBtn[i] = UIUtil::FindScaleButton(root, "ContentRoot/ContentPanel/AddMapBtn" + n);
    BoundButton::Bind(ReduceMapBtn[i],
                      BoundRule::guarded(
                          PlayerRule([step](const PlyPlayer& p) { return p.reduceMapRefusal(step); }),
                          [this, step] { onReduceMapBtnClick(step); }, [this] { onRefresh(); }));
    BoundButton::Bind(AddMapBtn[i],
                      BoundRule::guarded(
                          PlayerRule([step](const PlyPlayer& p) { return p.addMapRefusal(step); }),
                          [this, step] { onAddMapBtnClick(step); }, [this] { onRefresh(); }));
  }
  NowMapIndex = UIUtil::FindText(root, "ContentRoot/ContentPanel/NowMapIndex");
  NowMapRewardDesc = UIUtil::FindText(root, "ContentRoot/ContentPanel/NowMapRewardDesc");
  NowMapRewardExp = UIUtil::FindText(root, "ContentRoot/ContentPanel/NowMapRewardExp");
  NowMapRewardCoin = UIUtil::FindText(root, "ContentRoot/ContentPanel/NowMapRewardCoin");
  PerExpReward = UIUtil::FindText(root, "ContentRoot/ContentPanel/PerExpReward");
  PerCoinReward = UIUtil::FindText(root, "ContentRoot/ContentPanel/PerCoinReward");
  EquipChallengeBtn = UIUtil::FindScaleButton(root, "ContentRoot/ContentPanel/EquipChallengeBtn");
  BoundButton::Bind(
      EquipChallengeBtn,
      BoundRule::guarded(PlayerRule([](const PlyPlayer& p) { return p.challengeEquipLevelRefusal(); }),
                         [this] { onEquipChallengeBtnClick(); }));
  EquipLevel = UIUtil::FindText(root, "ContentRoot/ContentPanel/EquipLevel");
  EquipChallengeNeedLevel = UIUtil::FindText(root, "ContentRoot/ContentPanel/EquipChallengeNeedLevel");
}

void UIMapView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIMapView::onRefresh() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  const MstMap* map = MasterManager::Instance().getMap(player->choose_map_id);
  // With no player or no master row for the chosen map, the texts keep what they showed before.
  if (!map) return;
  // Made a BigInt so that the products below are computed in big numbers. The payout grows
  // linearly: a base of 100 and an addition of 5 at level 20 give 100 + 5 * 20 = 200.
  const eng::BigInt level(player->choose_map_level);
  setText(NowMapIndex, "第" + std::to_string(player->getMapIndex()) + "关");
  setText(NowMapRewardDesc, "关卡掉落：" + map->reward_desc);
  setText(NowMapRewardExp, "怪物经验：" + CommonUtil::FormatNumber(map->base_exp + map->add_exp * level));
  setText(NowMapRewardCoin, "怪物灵石：" + CommonUtil::FormatNumber(map->base_coin + map->add_coin * level));
  // This figure and the next are printed as stored, with no conversion here, beside a per-minute
  // label.
  setText(PerExpReward, "预估经验收益：" + CommonUtil::FormatNumber(player->expPerSec) + "/每分钟");
  setText(PerCoinReward, "预估灵石收益：" + CommonUtil::FormatNumber(player->coinPerSec) + "/每分钟");
  setText(EquipLevel, std::to_string(player->equip_level) + "级");
  // A level without a master row is taken as the top one, so the unlock stage gives way to the
  // maximum-level text.
  const MstEquipLevel* trial = MasterManager::Instance().getEquipLevel(player->equip_level);
  setText(EquipChallengeNeedLevel,
          trial ? "通关" + std::to_string(trial->need_max_map_id) + "关解锁" : "已达最大等级");
}

void UIMapView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIMap"); }

void UIMapView::onReduceMapBtnClick(int count) {
  // The step's outcome is not examined; the redraw shows whatever level the player record now
  // holds.
  if (PlyPlayer* player = DataManager::Instance().player.get()) player->reduceMap(count);
  onRefresh();
}

void UIMapView::onAddMapBtnClick(int count) {
  if (PlyPlayer* player = DataManager::Instance().player.get()) player->addMap(count);
  onRefresh();
}

void UIMapView::onEquipChallengeBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  // The notice and the closing follow only a trial that really started; otherwise the screen stays
  // open.
  if (!player || !player->challengeEquipLevel()) return;
  NoticeManager::Instance().addMessage("发起挑战");
  UIManager::Instance().CloseUI("UIMap");
}
