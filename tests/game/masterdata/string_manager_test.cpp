/*
 * Runs small tables of inputs and expected texts through the static calls of StringManager:
 * property values, fixed name tables and level names. The first two tests load nothing, while the
 * level-name test fills the registry from the fixtures first, because its names come from table
 * rows. A mismatch is reported with its input and the loop goes on, so one bad row does not hide
 * the next.
 */
#include "game/masterdata/string_manager.hpp"

#include <gtest/gtest.h>

#include "masterdata_fixture.hpp"

namespace {

struct ValueCase {
  int type;
  int id;
  const char* value;
  const char* text;
};

TEST(StringManager, PropertyValueTextByGroup) {
  // Raw values are scaled by their group: 1500 as a percent is 1500 / 100 = 15.00, and 1500 as
  // seconds is 1500 / 1000 = 1.500. The rows 9999999 and 12345678 lie on either side of the switch
  // to 万, where 1234.5678 is cut to 1234, not rounded.
  const ValueCase cases[] = {
      // N: number, or percent for type 2
      {1, 1, "12345", "+12345"},
      {1, 1, "9999999", "+9999999"},
      {1, 1, "12345678", "+1234万"},
      {2, 1, "1500", "+15.00%"},
      {0, 3, "100000000000", "+1000亿"},
      {2, 16, "2500", "+25.00%"},
      {1, 16, "2500", "+2500"},
      // I: plain integer, whatever the size
      {1, 14, "3", "+3"},
      {2, 37, "12345678", "+12345678"},
      {1, 21, "-2", "+-2"},
      // S: seconds with three decimals, a minus sign and no plus
      {1, 19, "0", "-0.000秒"},
      {1, 19, "1500", "-1.500秒"},
      {2, 36, "250", "-0.250秒"},
      // P: percent whatever the type, ids outside 1..38 included
      {1, 38, "500", "+5.00%"},
      {1, 4, "2500", "+25.00%"},
      {1, 0, "100", "+1.00%"},
      {1, 39, "1234", "+12.34%"},
  };
  for (const ValueCase& c : cases) {
    Property p(c.type, c.id, eng::bigFromString(c.value));
    EXPECT_EQ(StringManager::GetPropertyValueStr(p), c.text) << "id " << c.id << " type " << c.type;
  }
}

struct NameCase {
  int value;
  const char* text;
};

TEST(StringManager, FixedNameTablesAndTheirOutOfRangeAnswers) {
  for (NameCase c : {NameCase{1, "攻击"}, NameCase{16, "暴击值"}, NameCase{38, "普攻增伤"}, NameCase{0, ""},
                     NameCase{39, ""}})
    EXPECT_EQ(StringManager::GetPropertyString(c.value), c.text) << c.value;
  // Out of range, this table answers with its first name, where the others here answer with an
  // empty string.
  for (NameCase c : {NameCase{1, "飞剑【壹】"}, NameCase{10, "飞剑【拾】"}, NameCase{0, "飞剑【壹】"},
                     NameCase{11, "飞剑【壹】"}})
    EXPECT_EQ(StringManager::GetSwordString(c.value), c.text) << c.value;
  for (NameCase c : {NameCase{1, "普通"}, NameCase{7, "超神"}, NameCase{8, ""}, NameCase{0, ""}})
    EXPECT_EQ(StringManager::GetEquipQualityString(c.value), c.text) << c.value;
  for (NameCase c : {NameCase{6, "创世"}, NameCase{7, ""}})
    EXPECT_EQ(StringManager::GetChallengeLevelString(c.value), c.text) << c.value;
  EXPECT_EQ(StringManager::GetJobString(3), "石头人");
  EXPECT_EQ(StringManager::GetJobString(4), "");
  EXPECT_EQ(StringManager::GetHeroNameString(1), "玛斯1号");
  EXPECT_EQ(StringManager::GetNationString(4), "橙衣军团");
  EXPECT_EQ(StringManager::GetNationSubString(2), "绯红");
  EXPECT_EQ(StringManager::GetNationSubString(5), "");
}

TEST(StringManager, LevelNameRunsTenLevelsToARowWithinEachBand) {
  // Fixture level-name rows: 1 炼气, 24 筑基, 100 大乘.
  masterdata_test::loadedRegistry();
  // 1234 leaves 234 within its thousand: row 234 / 10 + 1 = 24, level 234 % 10 + 1 = 5. 1500 needs
  // row 51, which the fixture lacks, so just the prefix and the level remain.
  for (NameCase c : {NameCase{1234, "星·筑基5层"}, NameCase{999, "大乘10层"}, NameCase{1000, "星·炼气1层"},
                     NameCase{0, "炼气1层"}, NameCase{1500, "星·1层"}, NameCase{5500, "1层"},
                     NameCase{6999, "大乘10层"}, NameCase{7230, "神·筑基1层"}, NameCase{12999, "道·大乘10层"},
                     NameCase{13000, "炼气1层"}, NameCase{4009, "魔·炼气10层"}})
    EXPECT_EQ(StringManager::getLevelName(c.value), c.text) << c.value;
}

}  // namespace
