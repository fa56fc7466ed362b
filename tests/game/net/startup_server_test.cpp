// Start-up and the lobby's clock refresh against the local test server over
// real HTTP (and, for the time-out, the scripted transport in frame time).
#include <gtest/gtest.h>

#include "engine/platform/platform.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/net/http_module.hpp"
#include "game/player/crypto.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/game_manager.hpp"
#include "net_test_support.hpp"

using net_test::bootAgainst;
using net_test::pairsOf;
using net_test::pumpUntil;
using net_test::titleOpen;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

const std::string kBase = "/gameapi/app/glimmerfall/";
const std::string kVersionPath = kBase + "api/app_version/checkgame/";
const std::string kLoginPath = kBase + "account/user/login/";
const std::string kTimePath = kBase + "api/statistic/gettime/";

// appVersion is spliced into the JSON as it stands, so the caller decides its type: text wrapped
// in quotes arrives as a string, and bare digits arrive as a number, which is how one of the gate
// cases below gets its unreadable version.
std::string versionReply(const std::string& appVersion, int code = 0) {
  return "{\"code\":" + std::to_string(code) + ",\"app_version\":" + appVersion +
         ",\"server_time\":1800000000,\"tap_game_id\":\"777\",\"tap_game_url\":\"https://store.example/"
         "777\"}";
}

// The version sent is computed from the running platform's own version text, so the cases stay
// relative to it. With the text "12", deltas of -1, 0 and 1 give "11", "12" and "13". The text has
// to start with a number, because std::stoi throws otherwise.
std::string appVersionPlus(int delta) {
  return std::to_string(std::stoi(eng::Platform::appVersionText()) + delta);
}

TEST(StartUpWire, VersionCheckThenLoginWithExactPathsAndEncodings) {
  REQUIRE_GAME_DATA();
  fake_server::FakeServer server;
  ASSERT_TRUE(server.start());
  server.reply(kVersionPath, versionReply("\"" + appVersionPlus(0) + "\""));
  server.reply(kLoginPath, "{\"status\":\"0\",\"data\":{\"token\":\"server-token\"}}");
  auto host = bootAgainst(server);
  // Both conditions are needed: the login reaching the server and the title opening are separate
  // events over real HTTP, and the checks below read the results of both.
  ASSERT_TRUE(pumpUntil(*host, [&] { return server.requestsTo(kLoginPath).size() == 1 && titleOpen(); }));

  auto sent = server.requests();
  // Only a lower bound is asserted, because the game may send more once the title is open. The
  // order of the first two requests is what counts, and the ASSERT also guards the indexing below.
  ASSERT_GE(sent.size(), 2u);
  const std::string device = eng::Platform::deviceId();
  ASSERT_FALSE(device.empty());

  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].path, kVersionPath);
  // The expected query ends in "&" after its last pair as well, so a builder that merely joined
  // the pairs would fail here.
  EXPECT_EQ(sent[0].query, "mac_id=" + eng::urlEncode(device) + "&is_test=0&");

  EXPECT_EQ(sent[1].method, "GET");
  EXPECT_EQ(sent[1].path, kLoginPath);
  ASSERT_EQ(sent[1].params.size(), 2u);
  EXPECT_EQ(sent[1].params[0], (std::pair<std::string, std::string>{"account", device}));
  EXPECT_EQ(sent[1].params[1].first, "passwd");
  const std::string passwd = sent[1].params[1].second;
  // The query carries the Base64 text percent-encoded, so "+", "/" and "="
  // survive the server's decoding.
  EXPECT_EQ(sent[1].query, "account=" + eng::urlEncode(device) + "&passwd=" + eng::urlEncode(passwd) + "&");
  // XXTEA takes a 128-bit key, so the first 16 characters of the configured constant are used.
  std::string key = std::string(GameConst::GameEncryptoKey).substr(0, 16);
  // The password is checked by decrypting it rather than by comparing ciphertext. The inequality
  // after it rules out sending the constant in plain form.
  EXPECT_EQ(Crypto::decryptXXTEA(passwd, key), std::string(GameConst::DeviceLoginPassword));
  EXPECT_NE(passwd, GameConst::DeviceLoginPassword);

  // The login answer is never read: the device identifier stays the token.
  EXPECT_EQ(DataManager::Instance().token, device);
  // These two values come from the version reply, so they also prove that it was parsed before the
  // title opened.
  EXPECT_EQ(DataManager::Instance().gameInfo.tap_game_id, "777");
  EXPECT_EQ(DataManager::Instance().gameInfo.tap_game_url, "https://store.example/777");

  // The device identifier doubles as the account and the token, so no log line may contain it. The
  // URL lines expected below therefore stop at the path, without the query.
  for (const auto& line : host->logs().lines()) {
    EXPECT_EQ(line.text.find(device), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("passwd"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(GameConst::DeviceLoginPassword), std::string::npos) << line.text;
  }
  EXPECT_TRUE(host->logged("http get url:" + server.baseUrl() + kVersionPath));
  EXPECT_TRUE(host->logged("http get url:" + server.baseUrl() + kLoginPath));
}

TEST(StartUpWire, VersionRepliesGateTheStart) {
  REQUIRE_GAME_DATA();
  // goesOn and forcedUpdate vary separately: when both are false, the start halts without the
  // update window.
  struct Case {
    const char* name;
    std::string reply;
    bool goesOn;
    bool forcedUpdate;
    const char* logLine;  // a line the case must log
  };
  // Only a server version above the client's blocks the start with the update window; an equal or
  // lower one lets the login run. A reply that cannot be read counts as offline and goes on,
  // whereas a readable JSON null or a non-zero code stops the start.
  const Case cases[] = {
      {"equal version", versionReply("\"" + appVersionPlus(0) + "\""), true, false, "StartNormalLogin "},
      {"older server version", versionReply("\"" + appVersionPlus(-1) + "\""), true, false,
       "StartNormalLogin "},
      {"newer server version", versionReply("\"" + appVersionPlus(1) + "\""), false, true,
       "onCheckGameVersionSuccess {"},
      {"non-zero code", versionReply("\"" + appVersionPlus(0) + "\"", 1), false, false,
       "onCheckGameVersionSuccess error code:1"},
      // An unreadable reply is a failed request: the game goes on offline.
      {"version as a number", versionReply(appVersionPlus(0)), true, false,
       "onCheckGameVersionSuccess cannot read the reply, going on offline: "},
      {"JSON null", "null", false, false, "onCheckGameVersionSuccess errornull"},
      {"not JSON", "<html>", true, false,
       "onCheckGameVersionSuccess cannot read the reply, going on offline: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own server and host, so the request counts and log lines below belong to
    // that case alone.
    fake_server::FakeServer server;
    ASSERT_TRUE(server.start());
    server.reply(kVersionPath, c.reply);
    auto host = bootAgainst(server);
    // Waiting for the case's own log line proves that the reply was handled. Without it, the
    // negative checks below could pass merely because the answer was still on its way.
    ASSERT_TRUE(pumpUntil(*host, [&] { return host->logged(c.logLine); }));
    if (c.goesOn) {
      ASSERT_TRUE(pumpUntil(*host, [&] { return titleOpen() && server.requestsTo(kLoginPath).size() == 1; }));
    } else {
      // Whatever follows a reply happens within the frame that delivers it.
      host->runFrames(5);
      EXPECT_TRUE(server.requestsTo(kLoginPath).empty());
      EXPECT_FALSE(titleOpen());
      EXPECT_FALSE(GameManager::HasInstance());
    }
    // The comparison runs in both directions: the window must be open in the forced-update case
    // and absent in the others, including those that halt.
    EXPECT_EQ(UIManager::Instance().getUIView("UIVersion") != nullptr, c.forcedUpdate);
    for (const auto& line : host->logs().lines()) EXPECT_EQ(line.text.find("passwd"), std::string::npos);
  }
}

TEST(StartUpWire, AVersionCheckThatTimesOutGoesOnWithTheBuiltInStoreValues) {
  REQUIRE_GAME_DATA();
  // The version request is never answered, so the client's own time-out is what has to end the
  // wait.
  auto host = net_test::bootScripted([](eng::ScriptedTransport& http) {
    http.reply("api/app_version/checkgame/", eng::ScriptedTransport::noAnswer());
  });
  auto& http = eng::HttpClient::get().transport();
  // A reference cast throws std::bad_cast if another transport is installed, so the test stops
  // there instead of reading a wrong object.
  auto& scripted = dynamic_cast<eng::ScriptedTransport&>(http);
  // The two steps bracket the time-out: nothing may have moved on after 9.5 seconds, and the title
  // must open within the next 100 frames.
  host->runSeconds(9.5f);
  EXPECT_FALSE(titleOpen());
  EXPECT_TRUE(scripted.requestsTo("account/user/login/").empty());
  ASSERT_TRUE(host->runUntil([] { return titleOpen(); }, 100));
  EXPECT_EQ(scripted.requestsTo("account/user/login/").size(), 1u);
  EXPECT_EQ(DataManager::Instance().gameInfo.tap_game_id, GameConst::tap_game_id);
  EXPECT_EQ(DataManager::Instance().gameInfo.tap_game_url, GameConst::tap_game_url);
  // The device login has no failure callback: its failure is the one error line.
  host->runFrames(3);
  int unanswered = 0;
  // rfind with position 0 is a starts-with test, and its bool adds 0 or 1. Other error lines are
  // ignored, but a second failed request of this kind would raise the count to 2.
  for (const auto& e : net_test::errorLines(*host)) unanswered += e.rfind("HttpClient _onFailed ", 0) == 0;
  EXPECT_EQ(unanswered, 1);
}

TEST(LobbyClock, TheServerTimeIsAskedEveryThirtySecondsAndSetsTheClock) {
  REQUIRE_GAME_DATA();
  fake_server::FakeServer server;
  ASSERT_TRUE(server.start());
  server.reply(kVersionPath, versionReply("\"" + appVersionPlus(0) + "\""));
  server.reply(kTimePath, "{\"time\":1900000000}");
  auto host = bootAgainst(server);
  ASSERT_TRUE(pumpUntil(*host, [] { return titleOpen(); }));
  auto& gm = GameManager::Instance();
  // The scene change does not finish at once, so the test runs up to 200 frames until the lobby
  // scene exists.
  gm.switchScene(1);
  ASSERT_TRUE(host->runUntil([&] { return gm.lobbyScene != nullptr; }, 200));
  // The condition can never hold and the result is ignored: the call is there for its pumping,
  // before the baseline count is read.
  pumpUntil(
      *host, [] { return false; }, 0);
  // Later counts are relative to this baseline, because entering the lobby may already have asked
  // for the time.
  size_t before = server.requestsTo(kTimePath).size();
  host->runSeconds(29.0f);
  EXPECT_EQ(server.requestsTo(kTimePath).size(), before);
  // The wait is on the stored time, not on the request count: the server sees a request before the
  // client has handled the answer.
  ASSERT_TRUE(pumpUntil(*host, [&] { return DataManager::Instance().serverTime == 1900000000; }));
  EXPECT_EQ(CommonUtil::GetCurrentTime(), 1900000000);
  auto asked = server.requestsTo(kTimePath);
  // Exactly one new request may have been sent since the baseline, so a refresh that repeated
  // itself every frame after the thirtieth second would fail here.
  ASSERT_EQ(asked.size(), before + 1);
  EXPECT_EQ(asked.back().params, (Pairs{{"token", eng::Platform::deviceId()}}));
  EXPECT_TRUE(host->logged("onGetServerTimeSuccess {\"time\":1900000000}"));
  // Another 30.5 seconds passes the next interval, which shows that the timer restarts after an
  // answer instead of firing once.
  host->runSeconds(30.5f);
  ASSERT_TRUE(pumpUntil(*host, [&] { return server.requestsTo(kTimePath).size() == before + 2; }));
}

}  // namespace
