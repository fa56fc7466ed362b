#pragma once
// The tower screen ("UITower"): the next floor, the fragment output per five
// minutes of the highest won floor and of the next one, the fragments held,
// the time left in the running output period, and the start button.
#include <string>

#include "game/ui/ui_base_view.hpp"

class UIScaleButton;
namespace eng {
class Text;
}

class UITowerView : public UIBaseView {
 public:
  void onRefresh();
  void onChallengeBtnClick();
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onUpdateSecond() override { onRefresh(); }
  void onInit(const std::string& name) override { UIBaseView::onInit(name); }
  void onDestroy() override {}

 private:
  UIScaleButton* MaskBtn = nullptr;
  eng::Text* Desc = nullptr;
  eng::Text* Coin = nullptr;
  eng::Text* ItemCount = nullptr;
  eng::Text* Time = nullptr;
  eng::Text* NowRewardCount = nullptr;
  UIScaleButton* ChallengeBtn = nullptr;
};
