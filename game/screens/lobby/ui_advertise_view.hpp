#pragma once
// Today's rewarded-ad watches against the daily cap, and the watch button.
// The cooldown, the cap and the server's ad switch are checked here before the
// ad is requested; the reward rule's broadcast redraws the count.
#include "engine/core/event_bus.hpp"
#include "game/shell/refusal.hpp"
#include "game/ui/ui_base_view.hpp"

namespace eng {
class Text;
}
class UIScaleButton;

class UIAdvertiseView : public UIBaseView {
 public:
  void onRefresh();
  void onUpdateSecond() override { onRefresh(); }
  void onNewDay() override { onRefresh(); }
  void onMaskBtnClick();

  // 50 plus the ad bonus (battle property 14) of the current player.
  static int dailyCap();
  // Why a press would play no video now (cool-down, today's cap, videos closed).
  static Refusal watchRefusal();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override;

 private:
  void onWatchAdvertiseBtnClick();

  UIScaleButton* MaskBtn = nullptr;
  eng::Text* AdvertiseCount = nullptr;
  UIScaleButton* WatchAdvertiseBtn = nullptr;
  eng::EventBus::ListenerId refreshListener = 0;
  bool listening = false;
};
