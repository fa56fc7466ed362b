/*
 * Checks the helpers that turn numbers, times and colours into text, pick random entries, keep the
 * game time, compare versions and convert JSON. Tests mostly walk a table of inputs with expected
 * results, and a failing row names its input. The random source and the clocks are shared between
 * tests, so a test that uses them first clears the script or resets the state, then seeds, scripts
 * or sets a fake time. Inputs that must fail run under a log capture, because the logged line is
 * part of the expected result.
 */
#include "game/shell/common_util.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/device_clock.hpp"
#include "engine/core/random.hpp"
#include "engine/log/log.hpp"
#include "game/shell/game_clock.hpp"
#include "game/shell/multi_key_dictionary.hpp"

namespace {

eng::BigInt big(const char* s) { return eng::bigFromString(s); }

TEST(FormatNumber, UsesChineseMyriadUnits) {
  struct Case {
    const char* value;
    const char* text;
  };
  // A unit takes over once the value holds 1000 of it, and the remainder is cut, not rounded:
  // 99999999999 divided by 10000 gives 9999999万, and one more makes 1000亿. The largest unit has no
  // upper limit. Negative values stay plain digits at both sizes tried.
  const Case cases[] = {
      {"0", "0"},
      {"9999999", "9999999"},
      {"10000000", "1000万"},
      {"99999999999", "9999999万"},
      {"100000000000", "1000亿"},
      {"999999999999999", "9999999亿"},
      {"1000000000000000", "1000兆"},
      {"10000000000000000000", "1000京"},
      {"100000000000000000000000", "1000垓"},
      {"1000000000000000000000000000", "1000秭"},
      {"10000000000000000000000000000000", "1000穰"},
      {"123456789000000000000000000000000000", "12345678穰"},
      {"-50000000", "-50000000"},
      {"-99999999999999", "-99999999999999"},
  };
  for (const auto& c : cases) EXPECT_EQ(CommonUtil::FormatNumber(big(c.value)), c.text) << c.value;
}

TEST(FormatNumber2, UsesThreeUnits) {
  EXPECT_EQ(CommonUtil::FormatNumber2(big("9999999")), "9999999");
  EXPECT_EQ(CommonUtil::FormatNumber2(big("10000000")), "1000万");
  EXPECT_EQ(CommonUtil::FormatNumber2(big("100000000000")), "1000亿");
  // The third unit, 万亿, is 10^12, so 10^16 shows as 10000 of them.
  EXPECT_EQ(CommonUtil::FormatNumber2(big("10000000000000000")), "10000万亿");
}

TEST(FormatNumberPercent, DecimalsByType) {
  struct Case {
    int value, type;
    const char* text;
  };
  // The value counts hundredths of a percent, so 1234 means 12.34%. Types 2 and 3 give that many
  // decimals; types 1 and 7 both give one. 125 is 1.25%, a tie that becomes 1.3%.
  const Case cases[] = {
      {1234, 3, "12.340%"},  {1234, 2, "12.34%"}, {1234, 1, "12.3%"}, {1234, 7, "12.3%"}, {0, 2, "0.00%"},
      {10000, 1, "100.0%"},  {5, 2, "0.05%"},     {125, 1, "1.3%"},  // half away from zero
      {-1234, 2, "-12.34%"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommonUtil::FormatNumberPercent(eng::BigInt(c.value), c.type), c.text)
        << c.value << " " << c.type;
}

TEST(FormatNumberFloat, TwoDecimals) {
  EXPECT_EQ(CommonUtil::FormatNumberFloat(1.5f), "1.50");
  // 0.125 is exact in binary, so this is a true tie, and it goes up to 0.13 where rounding to even
  // would give 0.12.
  EXPECT_EQ(CommonUtil::FormatNumberFloat(0.125f), "0.13");
  EXPECT_EQ(CommonUtil::FormatNumberFloat(99.999f), "100.00");
}

TEST(FormatTime, DaysOrClockText) {
  struct Case {
    int seconds;
    const char* text;
  };
  // From 86400 seconds on, only whole days are shown, so 172799 is still one day. Below that, 3909
  // is 3600 + 5 * 60 + 9, hence 01:05:09.
  const Case cases[] = {
      {0, "00:00:00"},    {59, "00:00:59"},    {60, "00:01:00"}, {3599, "00:59:59"}, {3600, "01:00:00"},
      {3909, "01:05:09"}, {86399, "23:59:59"}, {86400, "1天"},   {172799, "1天"},    {172800, "2天"},
  };
  for (const auto& c : cases) EXPECT_EQ(CommonUtil::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(EnhanceMult, RateCutToFiveDecimalsInSinglePrecision) {
  struct Case {
    const char* value;
    float rate;
    const char* result;
  };
  // In single precision 1.15f times 100000 rounds to 115000, and 1000 * 115000 / 100000 is 1150;
  // in double precision the product stays just below and is cut to 114999. The final division cuts
  // toward zero, so -7 at one half gives -3.
  const Case cases[] = {
      {"1000", 1.15f, "1150"},  // double precision would give 1149
      {"1000", 1.5f, "1500"},
      {"7", 0.5f, "3"},
      {"-7", 0.5f, "-3"},
      {"1000", 1.0f, "1000"},
      {"123456789012345678901234567890", 2.0f, "246913578024691357802469135780"},
      {"1000000", 0.000009f, "0"},  // below 0.00001 multiplies to nothing
      {"100000", 0.00001f, "1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(eng::bigToString(CommonUtil::EnhanceMult(big(c.value), c.rate)), c.result)
        << c.value << " x " << c.rate;
}

struct Weight {
  int id;
  int value;
};

TEST(RandomWeightArray, FirstRunningSumReachingTheRoll) {
  auto& rnd = eng::Random::get();
  const std::vector<Weight> list{{1, 3}, {2, 1}};
  struct Case {
    int roll, id;
  };
  // The running sums are 3 and 4, so rolls 1 to 3 stop at id 1 and only roll 4 reaches id 2. An
  // empty script afterwards shows that the pick used the roll.
  for (Case c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 2}}) {
    rnd.clearScript();
    rnd.scriptOne(c.roll);
    EXPECT_EQ(CommonUtil::randomWeightArray(list), c.id) << "roll " << c.roll;
    EXPECT_EQ(rnd.scriptedLeft(), 0u);
  }
  // Nothing to pick: no roll is drawn.
  rnd.clearScript();
  // This roll must still be queued after the three calls below. The last list sums to -2, and a
  // total that is not positive counts as nothing to pick.
  rnd.scriptOne(1);
  EXPECT_EQ(CommonUtil::randomWeightArray(std::vector<Weight>{{1, 0}, {2, 0}}), 0);
  EXPECT_EQ(CommonUtil::randomWeightArray(std::vector<Weight>{}), 0);
  EXPECT_EQ(CommonUtil::randomWeightArray(std::vector<Weight>{{1, -5}, {2, 3}}), 0);
  EXPECT_EQ(rnd.scriptedLeft(), 1u);
  rnd.clearScript();
  // Zero-weight entries are never picked.
  rnd.seed(7);
  // Id 1 stands first with a running sum of 0, so it would win if a roll could be 0.
  for (int i = 0; i < 200; ++i)
    EXPECT_NE(CommonUtil::randomWeightArray(std::vector<Weight>{{1, 0}, {2, 5}, {3, 0}}), 1);
}

TEST(RandomRolls, BothEndsIncluded) {
  auto& rnd = eng::Random::get();
  rnd.clearScript();
  rnd.seed(3);
  EXPECT_EQ(CommonUtil::Random(5, 5), 5);
  EXPECT_EQ(CommonUtil::RandomListIndex(1), 0);
  // An empty list also gives index 0, so callers must check for emptiness before using the index.
  EXPECT_EQ(CommonUtil::RandomListIndex(0), 0);
  bool sawMin = false, sawMax = false;
  // Missing either end in 2000 rolls over four values is next to impossible, and the fixed seed
  // keeps the run repeatable.
  for (int i = 0; i < 2000; ++i) {
    int r = CommonUtil::Random(1, 4);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 4);
    sawMin |= r == 1;
    sawMax |= r == 4;
    int roll = CommonUtil::Random();
    ASSERT_GE(roll, 1);
    ASSERT_LE(roll, 10000);
  }
  EXPECT_TRUE(sawMin && sawMax);
  rnd.script({10000, 1});
  EXPECT_EQ(CommonUtil::Random(), 10000);
  EXPECT_EQ(CommonUtil::Random(), 1);
}

TEST(Colors, ParseQualityAndRichText) {
  EXPECT_EQ(CommonUtil::GetColor("#FF0000"), (Color{1, 0, 0, 1}));
  // Six digits leave alpha at 1; a further pair sets it, here 0x80, which is 128 of 255.
  EXPECT_EQ(CommonUtil::GetColor("#00FF0080").a, 128.0f / 255.0f);
  // A missing #, a wrong number of digits or a character that is not hexadecimal gives white.
  for (const char* bad : {"", "FF0000", "#FF00", "#GG0000", "#FF0000F"})
    EXPECT_EQ(CommonUtil::GetColor(bad), kColorWhite) << bad;
  struct Case {
    int quality;
    const char* tag;
  };
  const Case cases[] = {{1, "2BFF00FF"}, {2, "08EBFFFF"}, {3, "C678FFFF"}, {4, "FFAD3EFF"},
                        {5, "FF2500FF"}, {6, "FFFFFFFF"}, {0, "FFFFFFFF"}};
  for (const auto& c : cases)
    EXPECT_EQ(CommonUtil::GetColorString("剑", CommonUtil::getColorByQuality(c.quality)),
              std::string("<color=#") + c.tag + ">剑</color>")
        << c.quality;
}

class GameClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gameClockState().reset();
    // The fake time is in milliseconds; the half second is there to be cut from the whole seconds
    // the tests expect.
    eng::DeviceClock::setFake(1'700'000'000'500);
  }
  void TearDown() override {
    gameClockState().reset();
    eng::DeviceClock::clearFake();
    // Undoes the zone set by the day time test, so later tests do not inherit it.
    eng::DeviceClock::setFixedZoneOffset(std::nullopt);
  }
};

TEST_F(GameClockTest, DeviceTimeStandsInUntilTheServerAnswers) {
  EXPECT_EQ(gameClockState().serverTime, 0);
  EXPECT_EQ(CommonUtil::GetCurrentTime(), 1'700'000'000);
  // Reading the time also stored it as the server time, which is why advancing the device clock
  // below changes nothing.
  EXPECT_EQ(gameClockState().serverTime, 1'700'000'000);
  eng::DeviceClock::advanceFake(5000);  // the stand-in is read once, not again
  EXPECT_EQ(CommonUtil::GetCurrentTime(), 1'700'000'000);
  gameClockState().setServerTime(1'800'000'000);
  EXPECT_EQ(CommonUtil::GetCurrentTime(), 1'800'000'000);
  gameClockState().addSystemDeltaTime(0.9f);
  EXPECT_EQ(CommonUtil::GetCurrentTime(), 1'800'000'000);
  // The fraction is carried between frames: 0.9 alone adds no second, but 0.9 + 0.8 = 1.7 adds
  // one.
  gameClockState().addSystemDeltaTime(0.8f);
  EXPECT_EQ(CommonUtil::GetCurrentTime(), 1'800'000'001);
}

TEST_F(GameClockTest, CountsEveryFrameForDaysWithoutAServer) {
  gameClockState().setServerTime(1'000'000'000);
  // Six days of 60 Hz frames: a single-precision sum would have stopped at 2^19 s.
  const float dt = 1.0f / 60.0f;
  const int frames = 6 * 86400 * 60;
  for (int i = 0; i < frames; ++i) gameClockState().addSystemDeltaTime(dt);
  int32_t expected = 1'000'000'000 + 6 * 86400;
  // The two seconds allow for 1/60 not being exact as a float and for the cut to whole seconds.
  EXPECT_NEAR(CommonUtil::GetCurrentTime(), expected, 2);
}

TEST_F(GameClockTest, DayTimeIsLocalMidnight) {
  eng::DeviceClock::setFixedZoneOffset(8 * 3600);
  // 2023-11-14 22:13:20 UTC is 2023-11-15 06:13:20 at UTC+8.
  int64_t localMidnight = 1'700'006'400 - 8 * 3600;  // 2023-11-15 00:00 at UTC+8
  // The result is the UTC second at which the local day began, 1699977600, which is 6:13:20 before
  // the fake time. The zone does not shift GetOsTime.
  EXPECT_EQ(CommonUtil::GetCurrentDayTime(), localMidnight);
  EXPECT_EQ(CommonUtil::GetOsTime(), 1'700'000'000);
}

TEST(CheckIsNewVersion, ComparesMajorMinorPatch) {
  struct Case {
    const char *source, *target;
    bool newer, logged;
  };
  // The first part that differs decides, so 1.2.9 is not newer than 1.3.0. A fourth part is
  // ignored. Fewer than three parts means not newer, without a log line; a part that is empty or
  // not a number also means not newer, but is logged.
  const Case cases[] = {
      {"1.2.3", "1.2.4", true, false},   {"1.2.3", "1.2.3", false, false}, {"1.3.0", "1.2.9", false, false},
      {"1.2.3", "2.0.0", true, false},   {"1.2.3", "1.3.0", true, false},  {"1.2", "1.2.4", false, false},
      {"1.2.3.9", "1.2.4", true, false}, {"1.x.3", "1.2.4", false, true},  {"1.2.3", "1..4", false, true},
  };
  for (const auto& c : cases) {
    eng::LogCapture logs;
    EXPECT_EQ(BuildUtils::CheckIsNewVersion(c.source, c.target), c.newer) << c.source << " " << c.target;
    EXPECT_EQ(logs.contains("parse version error. clientversion: " + std::string(c.source) +
                            " serverversion: " + c.target),
              c.logged)
        << c.source << " " << c.target;
  }
}

TEST(MultiKeyDictionary, IndexAddsEmptyInner) {
  MultiKeyDictionary<int, std::string, int> d;
  EXPECT_FALSE(d.ContainsKey(1, "a"));
  EXPECT_EQ(d.size(), 0u);
  d[1].set("a", 5);
  EXPECT_TRUE(d.ContainsKey(1, "a"));
  EXPECT_FALSE(d.ContainsKey(1, "b"));
  EXPECT_FALSE(d.ContainsKey(2, "a"));
  // Indexing a missing outer key adds it with an empty inner dictionary, even for a read, so the
  // size becomes 2. ContainsKey adds nothing.
  EXPECT_TRUE(d[2].empty());
  EXPECT_EQ(d.size(), 2u);
}

}  // namespace

#include "engine/resources/json_value.hpp"

namespace {
TEST(LoadJsonDataToInt, ReadsEachKind) {
  struct Case {
    const char* json;
    const char* value;
  };
  // Text may have spaces around it and a sign, fractions are cut toward zero, and 2^64 - 1 comes
  // through whole. Booleans, arrays, objects and null give 0.
  const Case cases[] = {
      {"123", "123"},
      {"\"123\"", "123"},
      {"\" -45 \"", "-45"},
      {"\"+7\"", "7"},
      {"\"12345678901234567890123\"", "12345678901234567890123"},
      {"2.9", "2"},
      {"-2.9", "-2"},
      {"1.5e3", "1500"},
      {"12345678901234", "12345678901234"},
      {"18446744073709551615", "18446744073709551615"},
      {"true", "0"},
      {"[1]", "0"},
      {"{\"a\":1}", "0"},
      {"null", "0"},
  };
  for (const auto& c : cases) {
    eng::JsonDocument doc;
    ASSERT_TRUE(doc.parse(c.json)) << c.json;
    EXPECT_EQ(eng::bigToString(CommonUtil::LoadJsonDataToInt(doc.root())), c.value) << c.json;
  }
  eng::LogCapture logs;
  eng::JsonDocument doc;
  // Text with a stray letter gives 0, not the leading 12, and is logged.
  ASSERT_TRUE(doc.parse("\"12a\""));
  EXPECT_EQ(CommonUtil::LoadJsonDataToInt(doc.root()), 0);
  EXPECT_TRUE(logs.contains("LoadJsonDataToInt"));
}
}  // namespace

#include "game/shell/common_util_json.hpp"

namespace json_probe {
struct Probe {
  int id = 0;
  std::string name;
};
// The ordered JSON type keeps insertion order, so id comes before name, as the exact text
// comparison below needs. The function must stay in the record's namespace, where the JSON library
// looks it up.
void to_json(nlohmann::ordered_json& j, const Probe& p) {
  j = nlohmann::ordered_json{{"id", p.id}, {"name", p.name}};
}
// Both fields are checked for presence and kind before either is assigned, so a refused value
// leaves the record untouched.
bool readJson(const eng::JsonValue& v, Probe& p) {
  auto id = v.find("id");
  auto name = v.find("name");
  if (!id || !id->getInt32() || !name || !name->getString()) return false;
  p.id = *id->getInt32();
  p.name = std::string(*name->getString());
  return true;
}
}  // namespace json_probe

namespace {
TEST(JsonRecords, RoundTripAndLoggedFailures) {
  using json_probe::Probe;
  auto text = CommonUtil::JSONSerliaze(Probe{7, "灵石"});
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "{\"id\":7,\"name\":\"灵石\"}");
  auto back = CommonUtil::JSONDeSerliaze<Probe>(*text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, 7);
  EXPECT_EQ(back->name, "灵石");

  eng::LogCapture logs;
  // The three failures differ: text that does not parse, valid JSON without the record's fields,
  // and a name that cannot be written because it is not UTF-8. Each returns an empty result.
  EXPECT_FALSE(CommonUtil::JSONDeSerliaze<Probe>("{broken"));
  EXPECT_FALSE(CommonUtil::JSONDeSerliaze<Probe>("[1,2]"));
  EXPECT_FALSE(CommonUtil::JSONSerliaze(Probe{1, "\xff\xfe"}));  // not UTF-8
  auto lines = logs.lines();
  // One line per failure, in call order: the two reads share a prefix and the write has its own.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text.rfind("[StringifyHelper] 错误：", 0), 0u);
  EXPECT_EQ(lines[1].text.rfind("[StringifyHelper] 错误：", 0), 0u);
  EXPECT_EQ(lines[2].text.rfind("[JSONSerliaze] 错误：", 0), 0u);
  for (auto& l : lines) EXPECT_EQ(l.level, eng::LogLevel::Error);
}
}  // namespace
