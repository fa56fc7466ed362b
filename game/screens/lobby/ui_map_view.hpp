#pragma once
// The map-level screen ("UIMap"): the chosen main-line level with what its
// monsters pay and the best one-minute income, twelve buttons that step the
// level by 1 to 100000, and the equipment trial.
#include <array>

#include "game/ui/ui_base_view.hpp"

class UIScaleButton;
namespace eng {
class Text;
}

class UIMapView : public UIBaseView {
 public:
  // The levels moved by the reduce and add buttons 1 to 6.
  static constexpr std::array<int, 6> kMoveSteps{1, 10, 100, 1000, 10000, 100000};

  void onRefresh();
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onUpdateSecond() override { onRefresh(); }
  void onInit(const std::string& name) override { UIBaseView::onInit(name); }
  void onDestroy() override { UIBaseView::onDestroy(); }

 private:
  void onReduceMapBtnClick(int count);
  void onAddMapBtnClick(int count);
  void onEquipChallengeBtnClick();

  UIScaleButton* MaskBtn = nullptr;
  std::array<UIScaleButton*, 6> ReduceMapBtn{};
  std::array<UIScaleButton*, 6> AddMapBtn{};
  eng::Text* NowMapIndex = nullptr;
  eng::Text* NowMapRewardDesc = nullptr;
  eng::Text* NowMapRewardExp = nullptr;
  eng::Text* NowMapRewardCoin = nullptr;
  eng::Text* PerExpReward = nullptr;
  eng::Text* PerCoinReward = nullptr;
  UIScaleButton* EquipChallengeBtn = nullptr;
  eng::Text* EquipLevel = nullptr;
  eng::Text* EquipChallengeNeedLevel = nullptr;
};

// Registers the map, treasure-box, activity, challenge, tower, sign-in,
// online-time and task screens under their class names.
void registerStageScreenComponents();
