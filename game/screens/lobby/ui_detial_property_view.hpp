/*
 * Declares a panel that only reads the player and never changes it. onRefresh does the drawing,
 * first from start and then from the one-second hook, after awake has looked up the labels.
 */
#pragma once
// Nine battle figures the lobby does not show, re-read once a second.
#include "game/ui/ui_base_view.hpp"

namespace eng {
class Text;
}
class UIScaleButton;

class UIDetialPropertyView : public UIBaseView {
 public:
  void onRefresh();
  void onUpdateSecond() override { onRefresh(); }

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  // The labels are null until awake runs, and onRefresh tolerates a null one.
  eng::Text* AttackInterval = nullptr;
  eng::Text* AttackCount = nullptr;
  eng::Text* SwordCount = nullptr;
  eng::Text* SkillDoubleRate = nullptr;
  eng::Text* FengAttackRate = nullptr;
  eng::Text* HuoAttackRate = nullptr;
  eng::Text* BingAttackRate = nullptr;
  eng::Text* LeiAttackRate = nullptr;
  eng::Text* NormalAttackRate = nullptr;
};
