#pragma once
// The title screen: one button into the lobby, and the chain of server
// requests (game switches, ad counters, server time) that fills the data hub
// before play. The chain's handlers use nothing of the screen, so it finishes
// in the lobby when the player presses start before the replies come.
#include <string>

#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UIStartView : public UIBaseView {
 public:
  UIScaleButton* StartGameBtn = nullptr;

  void onStartGameBtnClick();
  void onMaskBtnClick();
  void onRefresh() {}

  static void onGetGameInfoSuccess(const std::string& reply);
  static void onGetGameInfoFail(const std::string& error);
  static void onGetAdInfoSuccess(const std::string& reply);
  static void onGetAdInfoFail(const std::string& error);
  static void onGetServerTimeSuccess(const std::string& reply);
  static void onGetServerTimeFail(const std::string& error);

  // The first request of the chain (sent when the screen starts).
  static void sendGameInfoRequest();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
};
