/*
 * Binds the gamble popup's widgets to the player's gamble state and shows that state as text.
 * awake() finds the widgets and wires the buttons, then start() draws the count for the first
 * time. A press on StartBtn goes through the player's refusal rule to onStartBtnClick(), which
 * writes the result and redraws the count. The per-second and new-day hooks redraw the count as
 * well.
 */
#include "game/screens/growth/ui_gamble_view.hpp"

#include <string>

#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/player_rule.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

void UIGambleView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  StartBtn = UIUtil::FindScaleButton(root, "ContentRoot/StartBtn");
  Reward = UIUtil::FindText(root, "ContentRoot/Reward");
  Count = UIUtil::FindText(root, "ContentRoot/Count");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  BoundButton::Bind(StartBtn, BoundRule::guarded(
                                  PlayerRule([](const PlyPlayer& p) { return p.startGambleRefusal(); }),
                                  [this] { onStartBtnClick(); },
                                  [this] {
                                    // A refused gamble clears the last result.
                                    setText(Reward, "");
                                    onRefresh();
                                  }));
}

void UIGambleView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIGambleView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIGamble"); }

// Writes Count but not Reward, so the last result stays readable through the per-second redraws. A
// gamble_count of 2 with a maximum of 5 reads "2/5".
void UIGambleView::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  setText(Count, std::to_string(p->gamble_count) + "/" + std::to_string(p->getMaxGambleCount()));
}

void UIGambleView::onStartBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  // The gamble runs before the redraw, so onRefresh() reads gamble_count as the gamble left it.
  setText(Reward, p->startGamble());
  onRefresh();
}
