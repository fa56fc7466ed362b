/*
 * Covers the login popup and the two screens that stop the player from going on. Credentials are
 * typed into the fields and sent to a scripted server, and the tests follow the outcome through
 * the log, the session token, the preferences, the protected store and whether the popup closed.
 * The update tests check the store address that is opened, the quit request, and that a newer
 * server version keeps the title screen away.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/preference_store.hpp"
#include "engine/platform/sdks.hpp"
#include "engine/platform/store_provider.hpp"
#include "engine/ui/input_field.hpp"
#include "entry_test_support.hpp"
#include "game/screens/entry/ui_login_view.hpp"

using namespace entry_test;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The field belongs to the open view: UILogin must be open when this is called, and the pointer
// must not be kept past its closing.
eng::InputField* passwordField() {
  return UIManager::Instance().getUIView<UILoginView>("UILogin")->PasswordInput;
}

void typeCredentials(eng::TestHost& host, const std::string& account, const std::string& password) {
  host.type("@UILogin/AccountInput", account);
  host.type("@UILogin/PasswordInput", password);
}

TEST(LoginScreen, RefusalsAreLogLinesOnlyAndSixCharactersPass) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  ASSERT_TRUE(open(*host, "UILogin"));
  const struct {
    const char* account;
    const char* password;
    const char* line;  // nullptr: the login is sent
  } cases[] = {
      {"", "secret1", "账号不能为空"},
      {"player", "", "密码不能为空"},
      {"player", "12345", "密码长度不能小于6位"},
      {"player", "灵石灵石灵", "密码长度不能小于6位"},  // five characters, fifteen bytes
      {"player", "123456", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.account) + "/" + c.password);
    // Requests and log lines are dropped before each case, because all cases share one host and
    // the checks ask whether a line or request exists at all.
    host->http().clearRequests();
    host->logs().take();
    typeCredentials(*host, c.account, c.password);
    ASSERT_TRUE(host->press("@UILogin/LoginBtn"));
    if (c.line) {
      EXPECT_TRUE(host->logged(c.line));
      EXPECT_EQ(countPath(*host, "account/user/login/"), 0);
    } else {
      EXPECT_EQ(countPath(*host, "account/user/login/"), 1);
    }
    // The popup also stays in the case that is sent, as no frame has run to bring the reply.
    EXPECT_NE(UIManager::Instance().getUIView("UILogin"), nullptr);
  }
}

TEST(LoginScreen, ShowPasswordToggles) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  ASSERT_TRUE(open(*host, "UILogin"));
  EXPECT_EQ(host->text("@UILogin/ShowPasswdBtn/Text"), "显示密码");
  EXPECT_TRUE(passwordField()->passwordMode());
  EXPECT_TRUE(passwordField()->isFocused());
  const struct {
    const char* label;
    bool masked;
  } presses[] = {{"隐藏密码", false}, {"显示密码", true}};
  // The label names what the next press will do, so "隐藏密码" goes with a readable password and
  // "显示密码" with a masked one.
  for (const auto& p : presses) {
    ASSERT_TRUE(host->press("@UILogin/ShowPasswdBtn"));
    EXPECT_EQ(host->text("@UILogin/ShowPasswdBtn/Text"), p.label);
    EXPECT_EQ(passwordField()->passwordMode(), p.masked);
  }
}

TEST(LoginScreen, RepliesByStatus) {
  REQUIRE_GAME_DATA();
  // "line" is the expected log text, "stored" whether token, account and password are kept, and
  // "closes" whether the popup goes away. A status of "0" is not enough for success: with an empty
  // token nothing is stored and the popup stays.
  const struct {
    const char* what;
    std::string reply;
    const char* line;
    bool stored;
    bool closes;
  } cases[] = {
      {"success", R"({"status":"0","data":{"token":"tk-new"}})", "登录成功 ", true, true},
      {"no token", R"({"status":"0","data":{"token":""}})", "登录失败， 未获得凭证", false, false},
      {"empty account", R"({"status":"11"})", "账号不能为空", false, false},
      {"empty password", R"({"status":"13"})", "密码不能为空", false, false},
      {"short password", R"({"status":"14"})", "密码必须大于6位", false, false},
      {"wrong password", R"({"status":"21"})", "账号已注册/密码错误", false, false},
      {"other", R"({"status":"99"})", "登录失败", false, false},
      {"null", "null", "onGetLoginSuccess errornull", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto host = bootToTitle();
    // A refused login must leave the previous token as it was, so it is noted before the attempt.
    const std::string oldToken = DataManager::Instance().token;
    host->http().reply("account/user/login/", json(c.reply));
    ASSERT_TRUE(open(*host, "UILogin"));
    typeCredentials(*host, "player", "pass-word");
    ASSERT_TRUE(host->press("@UILogin/LoginBtn"));
    // The fields change before the reply: what was sent is what is kept.
    typeCredentials(*host, "other", "typed-later");
    host->runFrames(3);
    EXPECT_TRUE(host->logged(c.line));
    EXPECT_EQ(UIManager::Instance().getUIView("UILogin") == nullptr, c.closes);
    EXPECT_EQ(DataManager::Instance().token, c.stored ? "tk-new" : oldToken);
    auto& prefs = eng::Platform::preferences();
    EXPECT_EQ(prefs.getString(UILoginView::kAccountKey), c.stored ? "player" : "");
    EXPECT_EQ(eng::Platform::protectedStore().get(UILoginView::kPasswordKey).value_or(""),
              c.stored ? "pass-word" : "");
    // Neither the password nor the new token may show up in the log, on success or on failure.
    EXPECT_FALSE(host->logged("pass-word"));
    EXPECT_FALSE(host->logged("tk-new"));
    EXPECT_EQ(fileText(prefs.path()).find("pass-word"), std::string::npos);
    // The protected store returns the password through get(), yet its file on disk must not hold
    // it as readable text.
    EXPECT_EQ(fileText(eng::Platform::protectedStore().path()).find("pass-word"), std::string::npos);
  }
}

TEST(LoginScreen, ASuccessfulLoginFillsTheNextOpening) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  host->http().reply("account/user/login/", json(R"({"status":"0","data":{"token":"tk"}})"));
  ASSERT_TRUE(open(*host, "UILogin"));
  typeCredentials(*host, "player", "pass-word");
  ASSERT_TRUE(host->press("@UILogin/LoginBtn"));
  host->runFrames(3);
  // The popup must really have closed, so that the next opening fills its fields from what was
  // stored.
  ASSERT_EQ(UIManager::Instance().getUIView("UILogin"), nullptr);
  ASSERT_TRUE(open(*host, "UILogin"));
  EXPECT_EQ(host->property("@UILogin/AccountInput", "text")->asString(), "player");
  EXPECT_EQ(passwordField()->text(), "pass-word");
  // The field holds the real password while its label shows one asterisk per character: nine for
  // "pass-word".
  EXPECT_EQ(host->text("@UILogin/PasswordInput/Text"), "*********");
}

TEST(UpdateScreens, UpdateOpensTheStorePageAndExitQuits) {
  REQUIRE_GAME_DATA();
  const struct {
    const char* screen;
    const char* button;
  } exits[] = {{"UIVersion", "@UIVersion/ContentRoot/ExitBtn"}, {"UILoginTips", "@UILoginTips/ContentRoot/ExitBtn"}};
  for (const auto& e : exits) {
    SCOPED_TRACE(e.screen);
    auto host = bootToTitle();
    ASSERT_TRUE(open(*host, e.screen));
    // Only the version screen has its update button tested; the exit check below applies to both
    // screens.
    if (std::string(e.screen) == "UIVersion") {
      UrlRecorder urls;
      auto& info = DataManager::Instance().gameInfo;
      info.tap_game_id = "248613";
      info.tap_game_url = "https://store.example/page";
      eng::Sdks::setStore(std::make_unique<eng::UrlStoreProvider>("", ""));
      ASSERT_TRUE(host->press("@UIVersion/ContentRoot/UpdateBtn"));
      EXPECT_EQ(urls.urls, (std::vector<std::string>{"https://store.example/page"}));
      // Going to the store does not dismiss the forced update.
      EXPECT_NE(UIManager::Instance().getUIView("UIVersion"), nullptr);
    }
    // Checked before the press, so that the quit request afterwards can only come from the exit
    // button.
    EXPECT_FALSE(host->quitRequested());
    ASSERT_TRUE(host->press(e.button));
    EXPECT_TRUE(host->quitRequested());
  }
}

// A newer version on the server: start-up shows the forced update and
// nothing else.
TEST(UpdateScreens, ANewerVersionShowsOnlyTheUpdateScreen) {
  REQUIRE_GAME_DATA();
  eng::TestHostOptions options;
  options.boot = false;
  // Boots by hand because bootToTitle waits for UIStart, which must not appear here.
  eng::TestHost host(options);
  installGameHooks();
  host.boot();
  // One above the running build's own version, so the test holds whatever that version is.
  const std::string newer = std::to_string(eng::Platform::appVersion() + 1);
  // The reply is registered before the first frame runs, so the start-up request finds it.
  host.http().reply("checkgame/", json(R"({"code":0,"app_version":")" + newer +
                                       R"(","server_time":1,"tap_game_id":"g1","tap_game_url":"https://s/g1"})"));
  ASSERT_TRUE(host.runUntil([] { return UIManager::Instance().getUIView("UIVersion") != nullptr; }, 100));
  // Gives the title screen and an automatic login thirty frames in which they would show
  // themselves if start-up went on.
  host.runFrames(30);
  EXPECT_EQ(UIManager::Instance().getUIView("UIStart"), nullptr);
  EXPECT_EQ(countPath(host, "account/user/login/"), 0);
  EXPECT_EQ(host.text("@UIVersion/ContentRoot/UpdateBtn/Text"), "前往更新");
}

}  // namespace
