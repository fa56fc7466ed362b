/*
 * Checks what the game does with good, bad and absent server replies at start-up and for its
 * clock, and with screen rows it cannot open. Some tests hand reply text straight to the handler;
 * others script the transport and let the host's frames carry the request. The handlers write to
 * singletons, so the tests read the outcome from there and from the host's log. Where one booted
 * host serves a whole table, state passes from case to case, and a case must reset it or rely on
 * the order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/net/http_client.hpp"
#include "engine/platform/platform.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/game_launch.hpp"
#include "game/shell/game_module.hpp"
#include "game/shell/reply_error.hpp"
#include "shell_test_support.hpp"

namespace {

// Both arguments are pasted in as raw JSON, so the caller chooses the type: version "\"7\"" gives
// the string "7", while "1" gives a number, which the handler must refuse.
std::string versionReply(const std::string& code, const std::string& version) {
  return "{\"code\":" + code + ",\"app_version\":" + version +
         ",\"server_time\":1700000000,\"tap_game_id\":\"id7\",\"tap_game_url\":\"https://store.example/7\"}";
}

TEST(VersionReply, DecidesWhetherStartUpGoesOn) {
  REQUIRE_GAME_DATA();
  auto host = shell_test::bootToTitle();
  const std::string same = "\"" + std::to_string(eng::Platform::appVersion()) + "\"";
  const std::string newer = "\"" + std::to_string(eng::Platform::appVersion() + 1) + "\"";
  struct Case {
    const char* what;
    std::string reply;
    bool login;         // went on to the device login
    bool handlerFails;  // the request queue logs the failure
    const char* line;   // logged by the handler
    bool storesTap;
  };
  // A reply that was understood and says no (newer version, non-zero code, null) stops before the
  // login; one that cannot be read goes on to it. The newer version still stores the reply's
  // tap_game_id.
  const Case cases[] = {
      {"equal version", versionReply("0", same), true, false, nullptr, true},
      {"newer version", versionReply("0", newer), false, false, nullptr, true},
      {"non-zero code", versionReply("1", same), false, false, "onCheckGameVersionSuccess error code:1",
       false},
      {"no JSON value", "null", false, false, "onCheckGameVersionSuccess errornull", false},
      // A reply that cannot be read is a failed request: logged, then offline.
      {"not JSON", "<html><body>502 Bad Gateway</body></html>", true, false,
       "onCheckGameVersionSuccess cannot read the reply, going on offline: version reply is not JSON", false},
      {"version as a number", versionReply("0", "1"), true, false,
       "onCheckGameVersionSuccess cannot read the reply, going on offline: version reply \"app_version\"",
       false},
      {"version not a whole number", versionReply("0", "\"1.2\""), true, false,
       "going on offline: app_version is not a whole number", false},
      {"code missing", "{\"app_version\":\"1\"}", true, false, "going on offline: version reply has no",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A marker neither the reply nor GameConst is expected to hold, so that an untouched field can
    // be told from a written one.
    DataManager::Instance().gameInfo.tap_game_id = "before";
    host->logs().take();
    bool failed = false;
    try {
      // Called directly, with no request queue around it to catch a ReplyError; the catch below
      // stands in for that.
      GameLaunch::Instance().onCheckGameVersionSuccess(c.reply);
    } catch (const ReplyError&) {
      failed = true;
    }
    auto lines = shell_test::texts(host->logs().take());
    EXPECT_EQ(failed, c.handlerFails);
    EXPECT_EQ(lines.at(0), "onCheckGameVersionSuccess " + c.reply);
    EXPECT_EQ(shell_test::indexOf(lines, "StartNormalLogin ") >= 0, c.login);
    if (c.line) {
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(c.line) != std::string::npos;
      })) << c.line;
    }
    // Three outcomes: stored from the reply, set to the built-in id when going on offline, or left
    // alone. "not JSON" has storesTap false and login true, so the built-in id is wanted;
    // "non-zero code" has both false, so "before" must remain.
    const std::string tapWant = c.storesTap ? "id7" : (c.login ? GameConst::tap_game_id : "before");
    EXPECT_EQ(DataManager::Instance().gameInfo.tap_game_id, tapWant);
  }
}

TEST(ServerTimeReply, RestartsTheGameClockFromTheServer) {
  REQUIRE_GAME_DATA();
  auto host = shell_test::bootToTitle();
  auto& dm = DataManager::Instance();
  auto& module = GameModule::Instance();
  // Known values for both halves of the clock, so that a refused reply can be seen to change
  // neither.
  dm.setServerTime(1'700'000'000);
  dm.addSystemDeltaTime(5.5);
  struct Case {
    const char* reply;
    bool fails;
    int64_t serverTime;
    double counted;
  };
  // The accepted time comes last, since the rows before it expect the starting values to be still
  // in place. The 32-bit limit is 2147483647: 2147483000 leaves 647 s, and 2115947647 leaves
  // exactly 365 days (31536000 s), which is still refused.
  const Case cases[] = {
      {"null", false, 1'700'000'000, 5.5},
      {"nope", true, 1'700'000'000, 5.5},
      {"{\"time\":\"1800000000\"}", true, 1'700'000'000, 5.5},
      // Times the 32-bit clock cannot count on from for a year are refused.
      {"{\"time\":2147483000}", true, 1'700'000'000, 5.5},
      {"{\"time\":2115947647}", true, 1'700'000'000, 5.5},
      {"{\"time\":-5}", true, 1'700'000'000, 5.5},
      {"{\"time\":1800000000}", false, 1'800'000'000, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    bool failed = false;
    try {
      module.onGetServerTimeSuccess(c.reply);
    } catch (const ReplyError&) {
      failed = true;
    }
    EXPECT_EQ(failed, c.fails);
    EXPECT_EQ(dm.serverTime, c.serverTime);
    // An accepted time also clears the seconds counted since the last one; otherwise the clock
    // would run 5.5 s ahead.
    EXPECT_EQ(dm.systemDeltaTime, c.counted);
  }
  EXPECT_TRUE(host->logged("onGetServerTimeSuccess errornull"));
  // Holds because the last case left serverTime at 1800000000 with nothing counted on top, and no
  // frame has run since.
  EXPECT_EQ(CommonUtil::GetCurrentTime(), 1'800'000'000);
}

TEST(ServerTimeRefresh, ALongFramePastThirtySecondsSendsOneRequest) {
  REQUIRE_GAME_DATA();
  auto host = shell_test::bootToTitle();
  auto& module = GameModule::Instance();
  host->http().reply("api/statistic/gettime/", eng::ScriptedTransport::text("{\"time\":1800000000}"));
  // 29.9 + 0.4 = 30.3 passes thirty seconds. The timer then restarts at 0, not at the 0.3 left
  // over, so the second update brings it to 0.4 and asks for nothing.
  module.getServerTimeTimer = 29.9f;
  module.onUpdate(0.4f);
  EXPECT_EQ(module.getServerTimeTimer, 0.0f);
  module.onUpdate(0.4f);
  EXPECT_FLOAT_EQ(module.getServerTimeTimer, 0.4f);
  ASSERT_TRUE(host->runUntil([] { return DataManager::Instance().serverTime == 1'800'000'000; }, 60));
  // Further frames give a second request the chance to show up before the count.
  host->runFrames(30);
  EXPECT_EQ(host->http().requestsTo("api/statistic/gettime/").size(), 1u);
  EXPECT_TRUE(host->logged("onGetServerTimeSuccess {\"time\":1800000000}"));
}

}  // namespace

#include "engine/net/http_client.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"

namespace {

TEST(VersionReply, ThroughTheNetworkAtStartUp) {
  REQUIRE_GAME_DATA();
  using eng::ScriptedTransport;
  const std::string same = "\"" + std::to_string(eng::Platform::appVersion()) + "\"";
  const std::string newer = "\"" + std::to_string(eng::Platform::appVersion() + 1) + "\"";
  struct Case {
    const char* what;
    ScriptedTransport::Reply reply;
    // How long the host runs before the checks: the time-out case needs 11 s for the request to be
    // given up, while the newer version gets 3 s to show that no title follows.
    float seconds;
    bool title;
    const char* tapId;
  };
  const Case cases[] = {
      {"equal version", ScriptedTransport::text(versionReply("0", same)), 1.0f, true, "id7"},
      {"newer version", ScriptedTransport::text(versionReply("0", newer)), 3.0f, false, "id7"},
      {"refused connection", ScriptedTransport::networkFailure(), 1.0f, true, GameConst::tap_game_id},
      {"a proxy's error page", ScriptedTransport::text("<html><body>502 Bad Gateway</body></html>"), 1.0f,
       true, GameConst::tap_game_id},
      {"time-out", ScriptedTransport::noAnswer(), 11.0f, true, GameConst::tap_game_id},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh boot for each case, as the version check belongs to start-up; the reply is scripted
    // before the host is run on.
    auto host = bootGameHeadless();
    host->http().reply("api/app_version/checkgame/", c.reply);
    host->runSeconds(c.seconds);
    EXPECT_EQ(UIManager::Instance().getUIView("UIStart") != nullptr, c.title);
    EXPECT_EQ(GameManager::HasInstance(), c.title);
    EXPECT_EQ(DataManager::Instance().gameInfo.tap_game_id, c.tapId);
  }
}

TEST(ScreenManager, RowsWithABadLayerTemplateOrClassLeaveTheNameClosed) {
  REQUIRE_GAME_DATA();
  auto host = shell_test::bootToTitle();
  auto& rows = MasterManager::Instance().uiConfigDict;
  // Filled in while still mutable, then returned as a pointer to const, the form the table is
  // given.
  auto row = [](const char* name, const char* layer, const char* view, const char* prefab) {
    auto r = std::make_shared<UIConfig>();
    r->name = name;
    r->layer = layer;
    r->view = view;
    r->prefab_path = prefab;
    return std::shared_ptr<const UIConfig>(r);
  };
  // Each row has one thing wrong and borrows the rest from the start screen or the normal layer,
  // so the logged line can only come from that one fault.
  rows.set("UIBadLayer", row("UIBadLayer", "BackgroundLayer", "UIStartView", "Prefabs/UI/UIStart"));
  rows.set("UINoTemplate", row("UINoTemplate", "NormalLayer", "UIStartView", "Prefabs/UI/NoSuchTemplate"));
  rows.set("UINoClass", row("UINoClass", "NormalLayer", "UINoClassView", "Prefabs/UI/UIStart"));
  struct Case {
    const char* name;
    const char* line;  // nullptr: nothing logged
    eng::LogLevel level;
  };
  const Case cases[] = {
      {"UIBadLayer", "InnerOpenUI uiName layer is nil UIBadLayer layer:BackgroundLayer", eng::LogLevel::Info},
      {"UINoTemplate", "resources: the template Prefabs/UI/NoSuchTemplate is missing from the assets",
       eng::LogLevel::Error},
      {"UINoClass", "OpenUI UINoClass: no screen class UINoClassView", eng::LogLevel::Error},
  };
  auto& ui = UIManager::Instance();
  size_t normalScreens = ui.GetLayer("NormalLayer")->childCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host->logs().take();
    ui.OpenUI(c.name);
    auto lines = host->logs().take();
    EXPECT_EQ(ui.getUIView(c.name), nullptr);
    if (!c.line) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    // Stops the test here if the count is wrong, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.line);
    EXPECT_EQ(lines[0].level, c.level);
  }
  // Counted after a frame has run: a screen that failed to open must leave no node behind in the
  // layer.
  host->runFrames(1);
  EXPECT_EQ(ui.GetLayer("NormalLayer")->childCount(), normalScreens);
}

}  // namespace
