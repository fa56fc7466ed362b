/*
 * Runs the main lobby: opens the other screens, steps the current map and shows the player's
 * figures over a world backdrop. awake finds the widgets and wires the buttons, and start
 * registers an event listener and a layout hook that onDestroy must remove again. Drawing happens
 * in redraw, which the hook calls only while dirty_ is set. The map step size lives in the
 * player's addMapType, and the buttons, their refusal rule and the highlight all read it there.
 */
#include "game/screens/lobby/ui_lobby_view.hpp"

#include <fmt/format.h>

#include "engine/core/big_int.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/property_bag.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/audio_manager.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace {

constexpr const char* kRefreshEvent = "OnUILobbyRefresh";
// Indexed by addMapType minus 1, so type 3 moves 100 maps. Types outside 1 to 5 have no entry and
// must be rejected before indexing.
constexpr int kMapSteps[5] = {1, 10, 100, 1000, 10000};

// Missing labels are skipped here, which spares redraw a null check on each line.
void setText(eng::Text* text, std::string value) {
  if (text) text->setText(std::move(value));
}

void setShown(UIScaleButton* button, bool shown) {
  if (button) button->sceneObject()->setActive(shown);
}

std::string pct(const eng::BigInt& v) { return CommonUtil::FormatNumberPercent(v, 2); }

// The lobby's backdrop behind the fighters, fixed in the world with its grass
// line under their feet and drawn under every battle sprite.
eng::SceneObject* makeBackdrop() {
  eng::SceneObject* backdrop = eng::SceneObject::create("LobbyBackdrop");
  backdrop->setPosition({0, 1.6f, 0});
  auto* sprite = backdrop->addComponent<eng::SpriteRenderer>();
  sprite->setSpritePath("Images/Lobby/battle_bg");
  sprite->setSortingOrder(-100);
  return backdrop;
}

}  // namespace

void UILobbyView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  DamagePanel = UIUtil::FindTrans(root, "ContentRoot/DamagePanel");
  TopPanel = UIUtil::FindTrans(root, "ContentRoot/TopPanel");
  BottomPanel = UIUtil::FindTrans(root, "ContentRoot/BottomPanel");
  MapChoosePanel = UIUtil::FindTrans(root, "ContentRoot/BottomPanel/MapChoosePanel");

  auto text = [root](const char* path) { return UIUtil::FindText(root, path); };
  MapLevel = text("ContentRoot/TopPanel/MapLevel");
  PlayerCoin = text("ContentRoot/TopPanel/PlayerCoin");
  PlayerDiamond = text("ContentRoot/TopPanel/PlayerDiamond");
  PlayerLevel = text("ContentRoot/BottomPanel/PropertyPanel/PlayerLevel");
  PlayerExp = text("ContentRoot/BottomPanel/PropertyPanel/PlayerExp");
  HealthPoint = text("ContentRoot/BottomPanel/PropertyPanel/HealthPoint");
  CriticalRate = text("ContentRoot/BottomPanel/PropertyPanel/CriticalRate");
  CriticalDamage = text("ContentRoot/BottomPanel/PropertyPanel/CriticalDamage");
  ExpRate = text("ContentRoot/BottomPanel/PropertyPanel/ExpRate");
  CoinRate = text("ContentRoot/BottomPanel/PropertyPanel/CoinRate");
  DodgePoint = text("ContentRoot/BottomPanel/PropertyPanel/DodgePoint");
  AttackSpeed = text("ContentRoot/BottomPanel/PropertyPanel/AttackSpeed");
  AttackInterval = text("ContentRoot/BottomPanel/PropertyPanel/AttackInterval");
  AdvertiseRate = text("ContentRoot/BottomPanel/PropertyPanel/AdvertiseRate");
  RangeRate = text("ContentRoot/BottomPanel/PropertyPanel/RangeRate");
  AttackRange = text("ContentRoot/BottomPanel/PropertyPanel/AttackRange");
  DoubleRate = text("ContentRoot/BottomPanel/PropertyPanel/DoubleRate");
  TribleRate = text("ContentRoot/BottomPanel/PropertyPanel/TribleRate");

  // The action is attached only if the button exists; otherwise the caller stores null, which
  // setShown accepts.
  auto button = [root](const std::string& path, auto action) {
    UIScaleButton* b = UIUtil::FindScaleButton(root, path);
    if (b) b->onClick.addListener(action);
    return b;
  };
  // The screen name is copied into the handler, since the handler outlives this call.
  auto opener = [this, &button](const char* path, const char* screen) {
    std::string name = screen;
    return button(path, [this, name] { onOpenSystemBtnClick(name); });
  };
  OpenGmBtn = opener("ContentRoot/TopPanel/OpenGmBtn", "UIGm");
  OpenTapRewardBtn = opener("ContentRoot/TopPanel/OpenTapRewardBtn", "UITapReward");
  OpenActiveCodeBtn = opener("ContentRoot/TopPanel/OpenActiveCodeBtn", "UIActiveCode");
  OpenTaskBtn = opener("ContentRoot/TopPanel/OpenTaskBtn", "UITask");
  OpenSignBtn = opener("ContentRoot/TopPanel/OpenSignBtn", "UISign");
  OpenOnlineRewardBtn = opener("ContentRoot/TopPanel/OpenOnlineRewardBtn", "UIOnlineReward");
  OpenAdvertiseBtn = opener("ContentRoot/TopPanel/OpenAdvertiseBtn", "UIAdvertise");
  OpenLotteryBtn = opener("ContentRoot/TopPanel/OpenLotteryBtn", "UILottery");
  // type is a fresh variable in each pass and is captured by value, so each handler keeps its own
  // number from 1 to 5 while the slots run from 0 to 4.
  for (int i = 0; i < 5; ++i) {
    int type = i + 1;
    ChooseMapTypeBtn[static_cast<size_t>(i)] =
        button(fmt::format("ContentRoot/BottomPanel/MapChoosePanel/ChooseMapTypeBtn{}", type),
               [this, type] { onChooseMapTypeBtnClick(type); });
  }
  // Both step buttons share one rule and differ only in the direction. The rule looks up the step
  // size when it is asked, so choosing another size needs no new binding.
  auto stepper = [this, root](const char* path, bool up, auto action) {
    UIScaleButton* b = UIUtil::FindScaleButton(root, path);
    BoundButton::Bind(
        b, BoundRule::guarded(PlayerRule([up](const PlyPlayer& p) { return mapStepRefusal(p, up); }), action,
                              [this] { onRefresh(); }));
    return b;
  };
  ReduceMapBtn = stepper("ContentRoot/BottomPanel/MapChoosePanel/ReduceMapBtn", false,
                         [this] { onReduceMapBtnClick(); });
  AddMapBtn =
      stepper("ContentRoot/BottomPanel/MapChoosePanel/AddMapBtn", true, [this] { onAddMapBtnClick(); });
  OpenMapChoosePanelBtn =
      button("ContentRoot/BottomPanel/OpenMapChoosePanelBtn", [this] { showMapChoosePanel(true); });
  CloseMapChoosePanelBtn =
      button("ContentRoot/BottomPanel/CloseMapChoosePanelBtn", [this] { showMapChoosePanel(false); });
  OpenArtifactBtn = opener("ContentRoot/BottomPanel/OpenArtifactBtn", "UIArtifact");
  OpenRolePropertyBtn = opener("ContentRoot/BottomPanel/OpenRolePropertyBtn", "UIPlayer");
  // The bag is not open from here: its press only says so.
  OpenBagBtn = UIUtil::FindScaleButton(root, "ContentRoot/BottomPanel/OpenBagBtn");
  BoundButton::Bind(OpenBagBtn, BoundRule::guarded([] { return Refusal::because("暂未开放"); }, [] {}));
  OpenPropertyShopBtn = opener("ContentRoot/BottomPanel/OpenPropertyShopBtn", "UIPropertyShop");
  OpenCollectBtn = opener("ContentRoot/BottomPanel/OpenCollectBtn", "UICollect");
  OpenBloodBtn = opener("ContentRoot/BottomPanel/PropertyPanel/OpenBloodBtn", "UIBlood");
  OpenLevelUpgradeRewardBtn =
      opener("ContentRoot/BottomPanel/PropertyPanel/OpenLevelUpgradeRewardBtn", "UILevelUpgradeReward");

  // These three stay hidden until redraw runs with a player, so they do not show before their
  // conditions have been checked.
  setShown(OpenGmBtn, false);
  setShown(OpenTapRewardBtn, false);
  setShown(OpenActiveCodeBtn, false);
  // This has to follow the lookups above, because it also shows the close button and hides the
  // open button.
  showMapChoosePanel(true);
}

void UILobbyView::start() {
  UIBaseView::start();
  refreshListener_ = eng::EventBus::get().addListener(kRefreshEvent, [this] { onRefresh(); });
  // Drawing waits for this hook, so several refresh requests made before it runs cost a single
  // redraw.
  layoutHook_ = eng::Engine::get().addLayoutHook([this] {
    // The lobby scene brings the world camera the backdrop is placed for.
    if (!backdrop_.get() && eng::Camera::main()) backdrop_ = makeBackdrop();
    if (dirty_) redraw();
  });
  onRefresh();
  DataManager& hub = DataManager::Instance();
  // State 0 means music is on. Without a player the music is closed.
  if (hub.player && hub.player->music_open_state == 0)
    AudioManager::Instance().OpenBGM();
  else
    AudioManager::Instance().CloseBGM();
  if (hub.player) hub.player->getOfflineReward();
}

void UILobbyView::onDestroy() {
  // An id of -1 marks something not registered. Both callbacks capture this, so they must be gone
  // before the view is; resetting the ids keeps a repeated call from removing them twice.
  if (refreshListener_ >= 0) eng::EventBus::get().removeListener(kRefreshEvent, refreshListener_);
  if (layoutHook_ >= 0) eng::Engine::get().removeLayoutHook(layoutHook_);
  refreshListener_ = -1;
  layoutHook_ = -1;
  // The backdrop is created as an object of its own, not under the view, so it has to be destroyed
  // explicitly.
  if (eng::SceneObject* backdrop = backdrop_.get()) eng::SceneObject::destroy(backdrop);
  UIBaseView::onDestroy();
}

void UILobbyView::redraw() {
  // The flag is cleared before the player check, so a request made without a player is dropped and
  // not retried on each hook run.
  dirty_ = false;
  ++redrawCount_;
  DataManager& hub = DataManager::Instance();
  if (!hub.player) return;
  const PlyPlayer& player = *hub.player;
  auto p = [&player](int id) { return player.shownPropertyValue(id); };

  setShown(OpenGmBtn, hub.isGm());
  // Needs the server switch, a best map at or past the configured one, and a reward flag other
  // than 2.
  setShown(OpenTapRewardBtn, hub.isTapScoreOpen() &&
                                 player.pass_max_map_id >= hub.gameInfo.tap_score_map_id &&
                                 player.tap_reward_flag != 2);
  setShown(OpenActiveCodeBtn, true);

  // Outside a battle there is no map armor to subtract, so the critical rate is shown unreduced.
  eng::BigInt armor = BattleModule::HasInstance() ? BattleModule::Instance().getMapArmor() : eng::BigInt(0);

  setText(PlayerCoin, CommonUtil::FormatNumber(player.coin));
  setText(PlayerDiamond, CommonUtil::FormatNumber(player.diamond));
  setText(MapLevel, "当前关卡：" + std::to_string(player.getMapIndex()));
  setText(PlayerLevel, "<color=#A45000>等级：</color>" + std::to_string(player.level));
  const MstLevel* levelRow = MasterManager::Instance().getLevel(player.level);
  // A level without a master row shows 0 as the experience needed.
  setText(PlayerExp, "<color=#A45000>经验：</color>" + CommonUtil::FormatNumber(player.exp) + "/" +
                         (levelRow ? CommonUtil::FormatNumber(levelRow->need_exp) : std::string("0")));
  // The map's armor lowers the rate, which is then held between 0 and 10000: 12500 against 4000
  // gives 8500, and 3000 against 4000 gives 0. The critical value on the next label is the same
  // property without the reduction or the limits.
  eng::BigInt crit = p(16) - armor;
  if (crit < 0) crit = 0;
  if (crit > 10000) crit = 10000;
  setText(CriticalRate, "<color=#000000>暴击率：</color>" + pct(crit));
  setText(CriticalDamage, "<color=#000000>暴击值：</color>" + CommonUtil::FormatNumber(p(16)));
  setText(HealthPoint, "<color=#000000>生命值：</color>" + CommonUtil::FormatNumber(p(3)));
  setText(ExpRate, "<color=#000000>经验增多：</color>" + pct(p(7)));
  setText(CoinRate, "<color=#000000>灵石增多：</color>" + pct(p(8)));
  setText(AdvertiseRate, "<color=#000000>广告增多：</color>" + CommonUtil::FormatNumber(p(14)));
  setText(DoubleRate, "<color=#000000>连击：</color>" + pct(p(17)));
  setText(TribleRate, "<color=#000000>三连击：</color>" + pct(p(18)));
  setText(DodgePoint, "<color=#000000>躲闪率：</color>" + pct(p(10)));
  setText(AttackSpeed, "<color=#000000>攻速提高：</color>" + pct(p(4)));
  // Single precision throughout, as the battle computes its range and speed.
  volatile float rangeRate = static_cast<float>(eng::saturateToInt64(p(13)));
  // The base range is 5 and the property is in ten-thousandths: 2500 gives 1.25 times 5, or 6.25.
  // Each volatile store rounds the intermediate to a real float.
  volatile float range = (rangeRate / 10000.0f + 1.0f) * 5.0f;
  setText(RangeRate, "<color=#000000>攻击范围：</color>前方" + CommonUtil::formatFixed(range, 2) + "码");
  setText(AttackRange, "<color=#000000>范围增强：</color>" + pct(p(13)));
  // The player's interval is in milliseconds and is divided down to seconds for the label.
  volatile float interval = static_cast<float>(eng::bigToDouble(player.getAttackInterval())) / 1000.0f;
  eng::BigInt speed = p(4);
  if (speed > 0) {
    volatile float speedRate = static_cast<float>(eng::bigToDouble(speed));
    // Speed raises the attacks per second, not the interval directly: 1 second with a speed of
    // 2500 becomes 1.25 attacks per second, so 0.8 seconds. A speed of zero or less leaves the
    // base interval.
    volatile float perSecond = (1.0f / interval) * (speedRate / 10000.0f + 1.0f);
    interval = 1.0f / perSecond;
  }
  setText(AttackInterval, "<color=#000000>攻击速度：</color>" + CommonUtil::formatFixed(interval, 2) + "秒");

  int type = player.addMapType;
  // The chosen step is green and the others white. With no valid choice the colours stay as they
  // were.
  if (type >= 1 && type <= 5)
    for (int i = 0; i < 5; ++i)
      if (UIScaleButton* b = ChooseMapTypeBtn[static_cast<size_t>(i)])
        b->setStringColor(CommonUtil::GetColor(i + 1 == type ? "#20F300" : "#FFFFFF"));
}

// A step of the chosen size; with no size chosen a press does nothing.
Refusal UILobbyView::mapStepRefusal(const PlyPlayer& player, bool up) {
  const int type = player.addMapType;
  // This also guards the table lookup below; type 4 then asks the player about a step of 1000.
  if (type < 1 || type > 5) return Refusal::silently();
  const int count = kMapSteps[type - 1];
  return up ? player.addMapRefusal(count) : player.reduceMapRefusal(count);
}

void UILobbyView::onOpenSystemBtnClick(const std::string& name) {
  // The switch is checked again on the press, because the button's visibility dates from the last
  // redraw.
  if (name == "UIGm" && !DataManager::Instance().isGm()) return;
  UIManager::Instance().OpenUI(name);
}

void UILobbyView::onChooseMapTypeBtnClick(int type) {
  // The size is kept in the player and not in the view, where the step rule, the handlers and the
  // highlight find it.
  if (DataManager::Instance().player) DataManager::Instance().player->addMapType = type;
  onRefresh();
}

void UILobbyView::onReduceMapBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  int type = player ? player->addMapType : 0;
  // Without a player the type is 0, so the range test also protects the pointer. Type 2 calls
  // reduceMap with 10.
  if (type >= 1 && type <= 5) player->reduceMap(kMapSteps[type - 1]);
  onRefresh();
}

void UILobbyView::onAddMapBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  int type = player ? player->addMapType : 0;
  // The same range test covers a missing player here; type 5 asks for a step of 10000.
  if (type >= 1 && type <= 5) player->addMap(kMapSteps[type - 1]);
  onRefresh();
}

void UILobbyView::onOpenQQBtnClick() {
  DataManager& hub = DataManager::Instance();
  if (hub.isQQOpen()) eng::Platform::openUrl(hub.getQQUrl());
}

void UILobbyView::showMapChoosePanel(bool show) {
  if (MapChoosePanel) MapChoosePanel->setActive(show);
  // The two toggle buttons take opposite states, so the player is offered either closing or
  // opening, not both.
  setShown(CloseMapChoosePanelBtn, show);
  setShown(OpenMapChoosePanelBtn, !show);
}
