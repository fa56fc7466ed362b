/*
 * Checks screens that mainly show values, and a few that only open and close. Properties and
 * counters are written into the player record while a screen is open, and the text is read again
 * after a little more than a second, when the screen has refreshed itself. Dates are expected in
 * the test clock's zone.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/player/ply_property.hpp"
#include "game/screens/lobby/ui_history_record_view.hpp"
#include "welfare_test_support.hpp"

using namespace welfare_test;

namespace {

// Stores a new entry for the id, replacing the old value, so the percentages below depend only on
// the numbers written here.
void setProp(int id, long value) { player().property_array.set(id, PlyProperty::Create(id, eng::BigInt(value))); }

TEST(ReadOuts, DetailPropertiesAddTheAllSpellRateToEachSpell) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  ASSERT_TRUE(open(*host, "UIDetialProperty"));
  const std::string root = "@UIDetialProperty/ContentRoot/";
  EXPECT_EQ(text(*host, root + "AttackInterval/AttackInterval"), "1.0秒");
  EXPECT_EQ(text(*host, root + "AttackCount/AttackCount"), player().getPropertyValue(34).get_str());
  EXPECT_EQ(text(*host, root + "SwordCount/SwordCount"), player().getPropertyValue(21).get_str());

  // Rates are stored in hundredths of a percent, and property 35 is added to each of the four
  // spells: 1500 + 500 shows 20.00%, 0 + 500 shows 5.00%, 1 + 500 shows 5.01% and 9999 + 500 shows
  // 104.99%, so the sum is not capped at 100%. The normal attack shows its own 10000 as 100.00%
  // without that addition.
  setProp(17, 0);
  setProp(22, 1500);
  setProp(25, 0);
  setProp(28, 1);
  setProp(31, 9999);
  setProp(35, 500);
  setProp(38, 10000);
  setProp(34, 3);
  host->runSeconds(1.1f);  // the panel re-reads once a second
  struct Row {
    const char* node;
    const char* shown;
  } rows[] = {{"SkillDoubleRate", "0.00%"},   {"FengAttackRate", "20.00%"}, {"HuoAttackRate", "5.00%"},
              {"BingAttackRate", "5.01%"},    {"LeiAttackRate", "104.99%"}, {"NormalAttackRate", "100.00%"},
              {"AttackCount", "3"}};
  for (const auto& r : rows)
    EXPECT_EQ(text(*host, root + r.node + "/" + r.node), r.shown) << r.node;
}

TEST(ReadOuts, HistoryShowsTheLocalCreationDateAndLiveCounters) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  PlyPlayer& p = player();
  p.create_time = 1767196800;  // 2026-01-01 00:00 at UTC+8, the test clock's zone
  p.history_kill_monster = 12;
  p.sign_reward_count = 4;
  ASSERT_TRUE(open(*host, "UIHistoryRecord"));
  const std::string root = "@UIHistoryRecord/ContentRoot/";
  EXPECT_EQ(text(*host, root + "CreateTime/CreateTime"), "2026年1月1日");
  EXPECT_EQ(text(*host, root + "KillMonster/KillMonster"), "12");
  EXPECT_EQ(text(*host, root + "SignCount/SignCount"), "4");
  // The tower and equipment lines show values the player computes, so the expectation calls the
  // same methods instead of fixing a number.
  EXPECT_EQ(text(*host, root + "TowerCount/TowerCount"), std::to_string(p.getMapIndex()));
  EXPECT_EQ(text(*host, root + "EquipCount/EquipCount"), std::to_string(p.getAncientEquipLevel()));
  p.history_kill_monster = 13;
  host->runSeconds(1.1f);
  EXPECT_EQ(text(*host, root + "KillMonster/KillMonster"), "13");
  pressBeside(*host);
  EXPECT_FALSE(isOpen("UIHistoryRecord"));
}

TEST(ReadOuts, LongDateFollowsTheDeviceZone) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  // The test clock runs at UTC+8: the epoch is already 1 January there.
  EXPECT_EQ(UIHistoryRecordView::FormatLongDate(0), "1970年1月1日");
  // One second before local midnight still belongs to the old year, so a date worked out in
  // another zone would differ here or at the epoch.
  EXPECT_EQ(UIHistoryRecordView::FormatLongDate(1767196800 - 1), "2025年12月31日");
}

TEST(Placeholders, EachClosesOnItsMaskAndChangesNothing) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  // Kept to show that opening and closing the settings screen leaves the saved music state alone.
  const int music = player().music_open_state;
  for (const char* name : {"UISetting", "UIAchievement", "UIMail", "UIMonsterRecord"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(open(*host, name));
    pressBeside(*host);
    EXPECT_FALSE(isOpen(name));
  }
  EXPECT_EQ(player().music_open_state, music);

  // This screen differs from the four above: its exit button can be pressed, but the screen is
  // still open two frames later.
  ASSERT_TRUE(open(*host, "UIBattleEnd"));
  ASSERT_TRUE(host->press("@UIBattleEnd/ContentRoot/ExitBtn"));
  host->runFrames(2);
  EXPECT_TRUE(isOpen("UIBattleEnd"));
}

}  // namespace
