#pragma once
// The lobby's two side screens: gift codes ("UIActiveCode") and the one-time
// reward for visiting the game's page in the app store ("UITapReward").
#include <string>

#include "game/shell/refusal.hpp"
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;
namespace eng {
class InputField;
}

class UIActiveCodeView : public UIBaseView {
 public:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* GetRewardBtn = nullptr;
  eng::InputField* CodeInput = nullptr;

  void onMaskBtnClick();
  void onGetRewardBtnClick();
  void onRefresh() {}
  // Why a press would send nothing: no code typed, one used, one in flight.
  Refusal claimRefusal() const;

  // The request's callbacks use nothing of the screen: a reply that comes
  // after the screen closed is still granted.
  static void onActiveCodeSuccess(const std::string& reply);
  static void onActiveCodeFail(const std::string& error);

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  void refreshLook();
};

class UITapRewardView : public UIBaseView {
 public:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* GetRewardBtn = nullptr;

  void onRefresh();
  void onMaskBtnClick();
  void onGetRewardBtnClick();
  void onUpdateSecond() override { onRefresh(); }

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
};
