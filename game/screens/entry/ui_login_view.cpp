/*
 * Drives the forced-update, quit-notice and account-login screens. The login fills its fields from
 * the two stores, checks the input locally and sends it; the reply must carry status 0 and a token
 * before anything is stored. Then the credentials and token are kept, the screen closes and the
 * game launch continues. On any failure the screen stays open with its fields as they are, so the
 * player can try again.
 */
#include "game/screens/entry/ui_login_view.hpp"

#include "engine/core/handle.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/preference_store.hpp"
#include "engine/ui/input_field.hpp"
#include "game/net/channel_manager.hpp"
#include "game/net/http_module.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/game_launch.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace {
void bind(UIScaleButton* button, std::function<void()> fn) {
  if (button) button->onClick.addListener(std::move(fn));
}

// Counts characters rather than bytes by skipping UTF-8 continuation bytes, which have the form
// 10xxxxxx. Six Chinese characters of three bytes each count as 6, not 18.
size_t utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

// ---- forced update ----

void UIVersionView::awake() {
  UpdateBtn = UIUtil::FindScaleButton(sceneObject(), "ContentRoot/UpdateBtn");
  ExitBtn = UIUtil::FindScaleButton(sceneObject(), "ContentRoot/ExitBtn");
  bind(UpdateBtn, [this] { onUpdateBtnClick(); });
  bind(ExitBtn, [this] { onExitBtnClick(); });
}

void UIVersionView::onUpdateBtnClick() {
  const GameInfo& info = DataManager::Instance().gameInfo;
  ChannelManager::Instance().OpenTapUpdate(info.tap_game_id, info.tap_game_url);
}

void UIVersionView::onExitBtnClick() { eng::Platform::requestQuit(); }

// ---- notice ----

void UILoginTipsView::awake() {
  ExitBtn = UIUtil::FindScaleButton(sceneObject(), "ContentRoot/ExitBtn");
  bind(ExitBtn, [this] { onExitBtnClick(); });
}

void UILoginTipsView::onExitBtnClick() { eng::Platform::requestQuit(); }

// ---- account login ----

void UILoginView::awake() {
  LoginBtn = UIUtil::FindScaleButton(sceneObject(), "LoginBtn");
  ExitBtn = UIUtil::FindScaleButton(sceneObject(), "ExitBtn");
  ShowPasswdBtn = UIUtil::FindScaleButton(sceneObject(), "ShowPasswdBtn");
  AccountInput = UIUtil::FindInput(sceneObject(), "AccountInput");
  PasswordInput = UIUtil::FindInput(sceneObject(), "PasswordInput");
  bind(LoginBtn, [this] { onLoginBtnClick(); });
  bind(ExitBtn, [this] { onExitBtnClick(); });
  bind(ShowPasswdBtn, [this] { onShowPasswdBtnClick(); });
}

void UILoginView::start() {
  UIBaseView::start();
  if (AccountInput) AccountInput->setText(eng::Platform::preferences().getString(kAccountKey));
  // A missing stored password leaves the field empty, which the login press then rejects.
  if (PasswordInput) PasswordInput->setText(eng::Platform::protectedStore().get(kPasswordKey).value_or(""));
  onRefresh();
}

// The label names what the next press will do: at flag 0 the password is masked and the button
// offers to show it. The password field is also activated on each call, both at start and after a
// toggle.
void UILoginView::onRefresh() {
  if (ShowPasswdBtn) ShowPasswdBtn->setString(showPasswdFlag != 0 ? "隐藏密码" : "显示密码");
  if (PasswordInput) {
    PasswordInput->setPasswordMode(showPasswdFlag == 0);
    PasswordInput->activate();
  }
}

void UILoginView::onShowPasswdBtnClick() {
  showPasswdFlag = showPasswdFlag == 0 ? 1 : 0;
  onRefresh();
}

void UILoginView::onLoginBtnClick() {
  std::string account = AccountInput ? AccountInput->text() : "";
  std::string password = PasswordInput ? PasswordInput->text() : "";
  if (account.empty()) {
    eng::Log::info("账号不能为空");
    return;
  }
  if (password.empty()) {
    eng::Log::info("密码不能为空");
    return;
  }
  // Five characters or fewer are turned away before a request is made, so six is the shortest
  // password sent.
  if (utf8Length(password) <= 5) {
    eng::Log::info("密码长度不能小于6位");
    return;
  }
  // The screen may be gone when the reply arrives. The handle then yields null and the reply is
  // dropped, where a captured this would dangle. Account and password are copied into the callback
  // because the fields can change in the meantime.
  eng::CompHandle<UILoginView> self(this);
  HttpModule::login(
      account, password,
      [self, account, password](const std::string& reply) {
        if (UILoginView* view = self.get()) view->onGetLoginSuccess(reply, account, password);
      },
      [self](const std::string& error) {
        if (UILoginView* view = self.get()) view->onGetLoginFail(error);
      });
}

void UILoginView::onGetLoginSuccess(const std::string& reply, const std::string& account,
                                    const std::string& password) {
  // The reply can hold the login token, so it is stripped before the text reaches the log, here
  // and in the error line below.
  eng::Log::info("onGetLoginSuccess " + eng::logSafe(HttpModule::withoutToken(reply)));
  eng::JsonDocument doc;
  eng::JsonValue root = reply::parse(doc, reply, "onGetLoginSuccess");
  if (root.isNull()) {
    eng::Log::info("onGetLoginSuccess error" + eng::logSafe(HttpModule::withoutToken(reply)));
    return;
  }
  // The status arrives as text and is read as a number. Zero alone goes on; each other value logs
  // its message and returns with the stored credentials and token untouched.
  const int32_t status = reply::readTextAsInt(root, "status");
  switch (status) {
    case 0:
      break;
    case 11:
      eng::Log::info("账号不能为空");
      return;
    case 13:
      eng::Log::info("密码不能为空");
      return;
    case 14:
      eng::Log::info("密码必须大于6位");
      return;
    case 21:
      eng::Log::info("账号已注册/密码错误");
      return;
    default:
      eng::Log::info("登录失败");
      return;
  }
  // The token sits inside the nested "data" object, not at the top level of the reply.
  std::string token = reply::readText(reply::readObject(root, "data"), "token");
  // A login without a token is no login: keep what was stored and the old token.
  if (token.empty()) {
    eng::Log::info("登录失败， 未获得凭证");
    return;
  }
  // The credentials that were sent, not what the fields hold by now.
  eng::Platform::preferences().set(kAccountKey, account);
  // A password that cannot be stored does not stop the login; the player just has to type it again
  // next time.
  if (!eng::Platform::protectedStore().set(kPasswordKey, password))
    eng::Log::error("login password could not be kept in the protected store");
  // Set before StartGame, so that the launch already finds the new token.
  DataManager::Instance().token = token;
  eng::Log::info("登录成功 ");
  // Closes this screen. What follows uses none of its members, so it does not depend on the view
  // still being there.
  onMaskBtnClick();
  if (GameLaunch* launch = GameLaunch::InstanceOrNull()) launch->StartGame();
}

void UILoginView::onGetLoginFail(const std::string& error) { eng::Log::info("onGetLoginFail " + error); }

void UILoginView::onExitBtnClick() {
  eng::Log::info("退出 ");
  eng::Platform::requestQuit();
}

void UILoginView::onMaskBtnClick() { UIManager::Instance().CloseUI("UILogin"); }
