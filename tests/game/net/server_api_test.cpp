// Every server request as it goes on the wire, the login password, the
// server base and the strict reply reading.
#include <gtest/gtest.h>

#include "engine/app/run_loop.hpp"
#include "engine/platform/platform.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/net/http_module.hpp"
#include "game/net/simple_http.hpp"
#include "game/player/crypto.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "net_test_support.hpp"

using net_test::pairsOf;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

// Boots the whole game headless and records what HttpModule puts on the wire. An operation is run,
// the host is pumped until the request queue is gone, and the recorded request is compared with
// the expected fields. Start-up sends requests of its own, so these must be finished and cleared
// before the first operation.
class ServerApi : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here also keeps the test body from running, which matters because host is still
    // null.
    if (!net_test::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
    host = bootGameHeadless();
    settle();
    // The token holds '+', '/', '=' and a space, characters that a query or form body must escape.
    // A slip in the encoding therefore changes the decoded pairs and fails the comparison.
    DataManager::Instance().token = "dev+ice/id= 1";
  }
  // Lets start-up's own requests finish, then forgets them.
  void settle() {
    // The queue removes itself when its last request is answered, so its absence means that
    // nothing is waiting or in flight. The 400 bounds the wait.
    host->runUntil([] { return !SimpleHttp::HasInstance(); }, 400);
    host->http().clearRequests();
  }
  // The one request an operation sends.
  eng::ScriptedTransport::Recorded sendOne(const std::function<void()>& op) {
    op();
    host->runUntil([] { return !SimpleHttp::HasInstance(); }, 400);
    auto sent = host->http().requests();
    EXPECT_EQ(sent.size(), 1u);
    host->http().clearRequests();
    return sent.empty() ? eng::ScriptedTransport::Recorded{} : sent[0];
  }
  // A GET carries its fields in the query and a POST in its form body. Both decode to the same
  // kind of list, so one table can describe both methods.
  static Pairs pairsSent(const eng::ScriptedTransport::Recorded& r) {
    return pairsOf(r.method == eng::HttpMethod::Get ? r.query : r.form.value_or(""));
  }
  std::unique_ptr<eng::TestHost> host;
};

// The pairs are compared as a list, so a field in the wrong place fails just like a missing one.
// Uploading and fetching the cloud save share one path and differ in type, 2 for the upload and 1
// for the fetch, which also sends an empty content.
TEST_F(ServerApi, EachRequestHasItsMethodPathAndFieldsInOrder) {
  const std::string tok = "dev+ice/id= 1";
  const std::string device = eng::Platform::deviceId();
  struct Case {
    const char* name;
    std::function<void()> send;
    eng::HttpMethod method;
    const char* path;
    Pairs pairs;
  };
  using M = eng::HttpMethod;
  const std::vector<Case> cases = {
      {"checkGameVersion",
       [] { HttpModule::checkGameVersion(nullptr, nullptr); },
       M::Get,
       "api/app_version/checkgame/",
       {{"mac_id", device}, {"is_test", "0"}}},
      {"getGameInfo",
       [] { HttpModule::getGameInfo(nullptr, nullptr); },
       M::Post,
       "api/statistic/gameinfo/",
       {{"token", tok}}},
      {"getServerTime",
       [] { HttpModule::getServerTime(nullptr, nullptr); },
       M::Get,
       "api/statistic/gettime/",
       {{"token", tok}}},
      {"getAdInfo",
       [] { HttpModule::getAdInfo(nullptr, nullptr); },
       M::Get,
       "api/statistic/getAdInfo/",
       {{"token", tok}}},
      {"watchAdvertise",
       [] { HttpModule::watchAdvertise(-3, nullptr, nullptr); },
       M::Get,
       "api/statistic/advertise_watch/",
       {{"account", tok}, {"ad_type", "-3"}}},
      {"uploadCloudSave",
       [] { HttpModule::uploadCloudSave("a+b/c==", nullptr, nullptr); },
       M::Post,
       "api/statistic/cloudsave/",
       {{"account", tok}, {"content", "a+b/c=="}, {"type", "2"}}},
      {"getCloudSave",
       [] { HttpModule::getCloudSave(nullptr, nullptr); },
       M::Post,
       "api/statistic/cloudsave/",
       {{"account", tok}, {"content", ""}, {"type", "1"}}},
      {"rankGet",
       [] { HttpModule::rankGet(1, nullptr, nullptr); },
       M::Get,
       "api/statistic/rankget/",
       {{"account", tok}, {"type", "1"}}},
      {"activeCode",
       [] { HttpModule::activeCode("礼包 A&B", 1800000000, nullptr, nullptr); },
       M::Get,
       "api/statistic/activecode/",
       {{"account", tok}, {"active_code", "礼包 A&B"}, {"create_time", "1800000000"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = sendOne(c.send);
    EXPECT_EQ(r.method, c.method);
    // Compares the address up to the '?'. A POST has none, and then find() returns npos and
    // substr() keeps the whole address.
    EXPECT_EQ(r.url.substr(0, r.url.find('?')), GameConst::CenterAppPath() + c.path);
    EXPECT_EQ(pairsSent(r), c.pairs);
    if (c.method == M::Get) {
      // The trailing '&' is checked apart because the decoded pairs do not show it.
      EXPECT_EQ(r.query.back(), '&');
    }
  }
}

// Deciphers the password that was sent instead of comparing it with a fixed text, so the test
// holds as long as cipher and key agree.
TEST_F(ServerApi, TheLoginSendsTheAccountAndTheEncipheredPassword) {
  const std::string key16 = std::string(GameConst::GameEncryptoKey).substr(0, 16);
  // One byte, 200 bytes and multi-byte characters: accounts both shorter and longer than the
  // 16-byte key, none of which may influence it.
  for (std::string account : {std::string("a"), std::string(200, 'x'), std::string("设备-01")}) {
    auto r = sendOne([&] { HttpModule::login(account, "secret+pw", nullptr, nullptr); });
    auto pairs = pairsSent(r);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"account", account}));
    EXPECT_EQ(pairs[1].first, "passwd");
    // Whatever the account's length, the key is the setting's first 16 bytes.
    EXPECT_EQ(Crypto::decryptXXTEA(pairs[1].second, key16), std::string("secret+pw"));
  }
  // An empty password is not enciphered and stays empty.
  EXPECT_EQ(HttpModule::encryptPassword("a", ""), "");
  EXPECT_FALSE(host->logged("secret+pw"));
}

// Several fields carry a value their name does not suggest: average_damage is the battle point,
// max_damage the experience and artifact_count the highest map level passed. The server reads them
// by these names, so they must not be tidied on one side alone.
TEST_F(ServerApi, TheRankingReportSendsItsTwentySevenFields) {
  PlyPlayer& p = *DataManager::Instance().player;
  p.level = 12;
  // Thirty digits do not fit in 64 bits, so this shows that the number is sent in full and not
  // rounded or cut. The coin value below is also beyond that range.
  p.battle_point = eng::bigFromString("123456789012345678901234567890");
  p.exp = 4567;
  p.history_kill_monster = 89;
  p.history_online_time = 3600;
  p.history_offline_time = 7200;
  p.pass_max_map_level = 33;
  p.coin = eng::bigFromString("99999999999999999999");
  p.diamond = 42;
  DataManager::Instance().gameInfo.is_gm = 1;
  auto r = sendOne([] { HttpModule::rankReport(nullptr, nullptr); });
  EXPECT_EQ(r.method, eng::HttpMethod::Get);
  EXPECT_EQ(r.path, "/gameapi/app/glimmerfall/api/statistic/rankreport/");
  Pairs expected = {{"account", "dev+ice/id= 1"},
                    {"level", "12"},
                    {"average_damage", "123456789012345678901234567890"},
                    {"max_damage", "4567"},
                    {"kill_monster", "89"},
                    {"online_time", "3600"},
                    {"offline_time", "7200"},
                    {"total_equip", std::to_string(p.getMapIndex())},
                    {"artifact_count", "33"},
                    {"coin", "99999999999999999999"},
                    {"diamond", "42"},
                    {"job", "1"},
                    {"max_auto_map_level", "1"}};
  // Fourteen more fields follow the thirteen above, all "0" and in this order, device_id among
  // them. Together they make the 27 checked next.
  for (const char* k : {"kill_boss", "devil_tower_level", "advertise_count", "is_init_job", "vip_level",
                        "advertise_coin", "magic_coin", "lottery_item", "artifact_upgrade_item",
                        "forver_item_1", "forver_item_2", "forver_item_3", "forver_item_4", "device_id"})
    expected.emplace_back(k, "0");
  ASSERT_EQ(expected.size(), 27u);
  EXPECT_EQ(pairsSent(r), expected);
}

// Checks first how an address becomes a server base, then that a game booted with the option
// really sends there.
TEST_F(ServerApi, TheServerFlagReplacesTheServerBase) {
  struct Case {
    const char* server;
    const char* center;
  };
  // Without a port, 8020 is filled in; a given port such as 9000 is kept. The result ends in one
  // '/' whether or not the input did. An empty result means the address was refused: https, no
  // scheme, a port that is not a number, or a path after the host.
  const Case cases[] = {
      {"http://example.org", "http://example.org:8020/"},
      {"http://example.org/", "http://example.org:8020/"},
      {"http://10.0.0.7:9000", "http://10.0.0.7:9000/"},
      {"http://10.0.0.7:9000/", "http://10.0.0.7:9000/"},
      {"https://example.org", ""},
      {"example.org", ""},
      {"http://example.org:x", ""},
      {"http://example.org/some/path", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpModule::CenterUrlFor(c.server), c.center) << c.server;

  // The host from SetUp was booted without a server option, so the path is still the built-in one.
  EXPECT_EQ(HttpModule::AppPath(), GameConst::CenterAppPath());
  eng::TestHostOptions o;
  // The port is given here, so it must survive into the path and 8020 must not appear.
  o.server = "http://127.0.0.1:9";
  host = bootGameHeadless(o);
  settle();
  EXPECT_EQ(HttpModule::AppPath(), "http://127.0.0.1:9/gameapi/app/glimmerfall/");
  auto r = sendOne([] { HttpModule::getServerTime(nullptr, nullptr); });
  // Compares the start of the address up to the '?' only; the fields of this request are checked
  // in the table test above.
  EXPECT_EQ(r.url.rfind("http://127.0.0.1:9/gameapi/app/glimmerfall/api/statistic/gettime/?", 0), 0u);
}

// Each reader accepts one kind of value and throws ReplyError for the rest, so a malformed reply
// fails loudly. readAnyAsInt is the lenient one: it takes 7 as well as "7".
TEST(ServerReplies, ValuesAreReadStrictlyByKind) {
  eng::JsonDocument doc;
  eng::JsonValue root = reply::parse(
      doc, R"({"n":7,"s":"7","big":"123456789012","word":"abc","neg":"-5","f":7.5,"o":{"a":1},"arr":[1]})",
      "test reply");
  EXPECT_EQ(reply::readAnyAsInt(root, "n"), 7);
  EXPECT_EQ(reply::readAnyAsInt(root, "s"), 7);
  EXPECT_EQ(reply::readInt(root, "n"), 7);
  EXPECT_EQ(reply::readTextAsInt(root, "neg"), -5);
  // This value is too large for 32 bits. The 64-bit reader returns it, while readTextAsInt throws
  // on the same key below.
  EXPECT_EQ(reply::readTextAs64(root, "big"), 123456789012);
  // Text that is not a number gives 0 here instead of an exception, unlike readTextAsInt, which
  // throws for the same word. A caller cannot tell this 0 from a real "0".
  EXPECT_EQ(reply::readTextAs64(root, "word"), 0);
  EXPECT_EQ(reply::readText(root, "word"), "abc");
  EXPECT_EQ(reply::readObject(root, "o").size(), 1u);
  EXPECT_EQ(reply::readArray(root, "arr").size(), 1u);

  struct Bad {
    const char* what;
    std::function<void()> read;
  };
  // A string is not taken for a number nor a number for a string, and 7.5 is refused rather than
  // cut to 7.
  const Bad bad[] = {
      {"int from a string", [&] { reply::readInt(root, "s"); }},
      {"int from a fraction", [&] { reply::readInt(root, "f"); }},
      {"missing key", [&] { reply::readInt(root, "absent"); }},
      {"text from a number", [&] { reply::readText(root, "n"); }},
      {"text as int from a number", [&] { reply::readTextAsInt(root, "n"); }},
      {"text as int that does not parse", [&] { reply::readTextAsInt(root, "word"); }},
      {"text as int beyond 32 bits", [&] { reply::readTextAsInt(root, "big"); }},
      {"any as int from a fraction", [&] { reply::readAnyAsInt(root, "f"); }},
      {"any as int from a word", [&] { reply::readAnyAsInt(root, "word"); }},
      {"text as 64 from a number", [&] { reply::readTextAs64(root, "n"); }},
      {"object from an array", [&] { reply::readObject(root, "arr"); }},
      {"array from an object", [&] { reply::readArray(root, "o"); }},
      {"key of a non-object", [&] { reply::readInt(reply::member(root, "arr"), "x"); }},
  };
  for (const Bad& b : bad) EXPECT_THROW(b.read(), ReplyError) << b.what;

  eng::JsonDocument broken;
  // An HTML page in place of JSON ends in the same exception type as a wrong field, so one handler
  // can deal with both.
  EXPECT_THROW(reply::parse(broken, "<html>", "test reply"), ReplyError);
  eng::JsonDocument null;
  // The bare word null is valid JSON, so parse() accepts it and the caller has to check for it.
  EXPECT_TRUE(reply::parse(null, "null", "test reply").isNull());
}

// Masks every text value under a "token" key, at any depth, and leaves the rest as it was, spacing
// included. The escaped quote in a\"b must not end the value early, or the b would remain in the
// log. A token that is a number, and a reply without one, pass through unchanged.
TEST(ServerReplies, LoginRepliesAreLoggedWithoutTheirToken) {
  struct Case {
    const char* reply;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"status":"0","data":{"token":"abc123"}})", R"({"status":"0","data":{"token":"***"}})"},
      {R"({"data": {"token" : "a\"b"}, "token":"x"})", R"({"data": {"token" : "***"}, "token":"***"})"},
      {R"({"status":"21"})", R"({"status":"21"})"},
      {R"({"token":5})", R"({"token":5})"},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpModule::withoutToken(c.reply), c.logged) << c.reply;
}

}  // namespace
