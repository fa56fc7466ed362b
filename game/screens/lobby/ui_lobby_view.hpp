#pragma once
// The main screen over the battle: currencies, level, map level, the live
// battle properties, the map-step selector and one button per side screen.
// It is never closed; the battle draws its floating texts under DamagePanel.
//
// Redraw requests (the one-second tick, "OnUILobbyRefresh", the buttons) only
// mark the screen; the texts are written once, in the engine's layout pass
// just before drawing. A kill wave that broadcasts fifty times in one frame
// therefore formats the texts once, and the frame still ends showing exactly
// what an immediate redraw after the last change would show.
#include <array>
#include <string>

#include "engine/core/event_bus.hpp"
#include "engine/core/handle.hpp"
#include "game/shell/refusal.hpp"
#include "game/ui/ui_base_view.hpp"

class PlyPlayer;

namespace eng {
class Text;
}
class UIScaleButton;

class UILobbyView : public UIBaseView {
 public:
  eng::SceneObject* DamagePanel = nullptr;
  eng::SceneObject* TopPanel = nullptr;
  eng::SceneObject* BottomPanel = nullptr;

  // Asks for a redraw before the frame is drawn.
  void onRefresh() { dirty_ = true; }
  // Writes every text, the three gated buttons and the step colours now.
  void redraw();
  // How many times the texts were written (the bench and the tests count it).
  int redrawCount() const { return redrawCount_; }

  void onUpdateSecond() override { onRefresh(); }
  void onInit(const std::string& name) override { UIBaseView::onInit(name); }

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override;

 private:
  eng::SceneObject* MapChoosePanel = nullptr;

  eng::Text* MapLevel = nullptr;
  eng::Text* PlayerCoin = nullptr;
  eng::Text* PlayerDiamond = nullptr;
  eng::Text* PlayerLevel = nullptr;
  eng::Text* PlayerExp = nullptr;
  eng::Text* HealthPoint = nullptr;
  eng::Text* CriticalRate = nullptr;
  eng::Text* CriticalDamage = nullptr;
  eng::Text* ExpRate = nullptr;
  eng::Text* CoinRate = nullptr;
  eng::Text* DodgePoint = nullptr;
  eng::Text* AttackSpeed = nullptr;
  eng::Text* AttackInterval = nullptr;
  eng::Text* AdvertiseRate = nullptr;
  eng::Text* RangeRate = nullptr;
  eng::Text* AttackRange = nullptr;
  eng::Text* DoubleRate = nullptr;
  eng::Text* TribleRate = nullptr;

  UIScaleButton* OpenGmBtn = nullptr;
  UIScaleButton* OpenTapRewardBtn = nullptr;
  UIScaleButton* OpenActiveCodeBtn = nullptr;
  UIScaleButton* OpenTaskBtn = nullptr;
  UIScaleButton* OpenSignBtn = nullptr;
  UIScaleButton* OpenOnlineRewardBtn = nullptr;
  UIScaleButton* OpenAdvertiseBtn = nullptr;
  UIScaleButton* OpenLotteryBtn = nullptr;
  std::array<UIScaleButton*, 5> ChooseMapTypeBtn{};
  UIScaleButton* ReduceMapBtn = nullptr;
  UIScaleButton* AddMapBtn = nullptr;
  UIScaleButton* OpenMapChoosePanelBtn = nullptr;
  UIScaleButton* CloseMapChoosePanelBtn = nullptr;
  UIScaleButton* OpenArtifactBtn = nullptr;
  UIScaleButton* OpenRolePropertyBtn = nullptr;
  UIScaleButton* OpenBagBtn = nullptr;
  UIScaleButton* OpenPropertyShopBtn = nullptr;
  UIScaleButton* OpenCollectBtn = nullptr;
  UIScaleButton* OpenBloodBtn = nullptr;
  UIScaleButton* OpenLevelUpgradeRewardBtn = nullptr;

  eng::EventBus::ListenerId refreshListener_ = -1;
  int layoutHook_ = -1;
  eng::ObjHandle backdrop_;
  bool dirty_ = false;
  int redrawCount_ = 0;

  void onOpenSystemBtnClick(const std::string& name);
  void onChooseMapTypeBtnClick(int type);
  void onReduceMapBtnClick();
  static Refusal mapStepRefusal(const PlyPlayer& player, bool up);
  void onAddMapBtnClick();
  void onOpenQQBtnClick();
  void showMapChoosePanel(bool show);
};
