#pragma once
// The treasure-box screen ("UIMapReward"): the spirit stones gathered in the
// automatic box and the time left in its running 600-second period; pays the
// box once, or three times after a rewarded ad.
#include "game/shell/refusal.hpp"
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;
namespace eng {
class Text;
}

class UIMapRewardView : public UIBaseView {
 public:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* GetRewardBtn = nullptr;
  UIScaleButton* WatchAdvertiseBtn = nullptr;
  eng::Text* RewardCoin = nullptr;
  eng::Text* RewardTime = nullptr;

  void onRefresh();
  void onMaskBtnClick();
  void onGetRewardBtnClick();
  void onWatchAdvertiseBtnClick();
  // The reward's own refusal, then videos being closed.
  static Refusal watchRefusal();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onUpdateSecond() override { onRefresh(); }
  void onInit(const std::string& name) override { UIBaseView::onInit(name); }
  void onDestroy() override { UIBaseView::onDestroy(); }
};
