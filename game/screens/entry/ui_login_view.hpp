#pragma once
// The start-up path's small screens: the forced update ("UIVersion"), the
// account login ("UILogin") and a notice that only quits ("UILoginTips").
//
// The login keeps the account of the last successful login in the
// preference store under "GameSetting_Account" and its password only in the
// protected store under "GameSetting_Passward"; neither is ever logged.
#include <string>

#include "game/ui/ui_base_view.hpp"

class UIScaleButton;
namespace eng {
class InputField;
}

class UIVersionView : public UIBaseView {
 public:
  UIScaleButton* UpdateBtn = nullptr;
  UIScaleButton* ExitBtn = nullptr;

  void onUpdateBtnClick();
  void onExitBtnClick();
  void onRefresh() {}

 protected:
  void awake() override;
  void update(float dt) override { UIBaseView::update(dt); }
};

class UILoginTipsView : public UIBaseView {
 public:
  UIScaleButton* ExitBtn = nullptr;

  void onExitBtnClick();
  void onRefresh() {}

 protected:
  void awake() override;
  void update(float dt) override { UIBaseView::update(dt); }
};

class UILoginView : public UIBaseView {
 public:
  static constexpr const char* kAccountKey = "GameSetting_Account";
  static constexpr const char* kPasswordKey = "GameSetting_Passward";

  UIScaleButton* LoginBtn = nullptr;
  UIScaleButton* ExitBtn = nullptr;
  UIScaleButton* ShowPasswdBtn = nullptr;
  eng::InputField* AccountInput = nullptr;
  eng::InputField* PasswordInput = nullptr;
  int showPasswdFlag = 0;

  void onRefresh();
  void onShowPasswdBtnClick();
  void onLoginBtnClick();
  // The reply of the login sent with this account and password.
  void onGetLoginSuccess(const std::string& reply, const std::string& account, const std::string& password);
  void onGetLoginFail(const std::string& error);
  void onExitBtnClick();
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
};
