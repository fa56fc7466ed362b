/*
 * Checks the spirit talent screen, where coins buy talent points, points are spent on talents, and
 * diamonds pay for taking them back. The first test walks through the refusals with an empty
 * purse, then through buying, studying and resetting. The second starts with the point table and
 * the first talent both at their limits. Header texts, cell levels and toasts are compared after
 * the presses, so each test also shows that the header and the cells stay in step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/masterdata/master_manager.hpp"
#include "game/player/ply_spirit_talent.hpp"
#include "game/shell/common_util.hpp"
#include "talent_screens_support.hpp"

using namespace talent_screens;

namespace {

const std::string kContent = "ContentRoot/SpiritTalentList/SpiritTalentListView/SpiritTalentListContent";

// Gives the formatted price of the point with this number, counted from 1. A missing row fails the
// test and yields an empty text.
std::string price(int point) {
  const MstSpiritTalentPoint* row = MasterManager::Instance().getSpiritTalentPoint(point);
  EXPECT_NE(row, nullptr) << point;
  return row ? CommonUtil::FormatNumber(row->cost_coin) : "";
}

// The limit comes from the talent's master row, so the id must exist in the table.
std::string levelText(int level, int id) {
  return "技能等级：" + std::to_string(level) + "/" +
         std::to_string(MasterManager::Instance().getSpiritTalent(id)->level_limit);
}

using SpiritTalentScreen = ScreenTest;

TEST_F(SpiritTalentScreen, BuyStudyAndResetThroughTheHeaderAndCells) {
  PlyPlayer& p = player();
  p.coin = 0;
  p.diamond = 0;
  Screen s = open("UISpiritTalent");
  EXPECT_EQ(s.text("ContentRoot/RemainPoint"), "0");
  EXPECT_EQ(s.text("ContentRoot/UsePoint"), "0");
  // Nothing has been bought yet, so the header quotes the price of the first point.
  EXPECT_EQ(s.text("ContentRoot/CostCoin"), price(1));
  auto cells = s.cells(kContent);
  ASSERT_EQ(cells.size(), MasterManager::Instance().MstSpiritTalentDict.size());
  const MstSpiritTalent* first = MasterManager::Instance().getSpiritTalent(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cellText(cells[0], "Name"), first->name);
  EXPECT_EQ(cellText(cells[0], "Level"), levelText(0, 1));
  EXPECT_EQ(cellText(cells[0], "Desc"), first->desc);

  struct Step {
    const char* what;
    const char* press;  // a header button, or "" for the first cell's study button
    const char* toast;  // "" when none
    const char* remain;
    const char* used;
    int firstLevel;
  };
  // All three steps are refused and change nothing, which is why each one expects zeros and can
  // start from the state the last one left.
  const Step steps[] = {
      {"buying without coins", "ContentRoot/UpgradeBtn", "货币不足", "0", "0", 0},
      {"studying without a point", "", "天赋点不够", "0", "0", 0},
      {"resetting with nothing spent", "ContentRoot/ResetBtn", "暂未学习任何天赋点，无法遗忘", "0", "0", 0},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    clearToasts();
    // An empty path has a terminator as its first character, so the condition is false and the
    // cell's study button is clicked instead.
    if (*st.press) s.press(st.press); else clickCell(*host, cells[0], "StudyBtn");
    EXPECT_EQ(toasts(), std::vector<std::string>{st.toast});
    EXPECT_EQ(s.text("ContentRoot/RemainPoint"), st.remain);
    EXPECT_EQ(s.text("ContentRoot/UsePoint"), st.used);
    EXPECT_EQ(cellText(cells[0], "Level"), levelText(st.firstLevel, 1));
  }

  p.coin = eng::BigInt(1000000);
  s.press("ContentRoot/UpgradeBtn");
  s.press("ContentRoot/UpgradeBtn");
  EXPECT_EQ(s.text("ContentRoot/RemainPoint"), "2");
  // With two points bought, the quoted price is that of the third.
  EXPECT_EQ(s.text("ContentRoot/CostCoin"), price(3));
  // Each study moves one point from remaining to used, so two studies turn 2 and 0 into 0 and 2.
  clickCell(*host, cells[0], "StudyBtn");
  clickCell(*host, cells[1], "StudyBtn");
  EXPECT_EQ(cellText(cells[0], "Level"), levelText(1, 1));
  EXPECT_EQ(cellText(cells[1], "Level"), levelText(1, 2));
  EXPECT_EQ(s.text("ContentRoot/RemainPoint"), "0");
  EXPECT_EQ(s.text("ContentRoot/UsePoint"), "2");

  // The reset costs 500 diamonds; it returns the points without taking them.
  clearToasts();
  // The player still has no diamonds, so the reset is refused and both points stay spent.
  s.press("ContentRoot/ResetBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"货币不足"});
  EXPECT_EQ(s.text("ContentRoot/UsePoint"), "2");
  p.diamond = eng::BigInt(500);
  s.press("ContentRoot/ResetBtn");
  // Both studied talents fall back to level 0 and their two points can be spent again, so the
  // points bought with coins are kept.
  EXPECT_EQ(s.text("ContentRoot/RemainPoint"), "2");
  EXPECT_EQ(s.text("ContentRoot/UsePoint"), "0");
  EXPECT_EQ(cellText(cells[0], "Level"), levelText(0, 1));
  EXPECT_EQ(cellText(cells[1], "Level"), levelText(0, 2));
}

TEST_F(SpiritTalentScreen, LimitsOfThePointTableAndOfATalent) {
  PlyPlayer& p = player();
  const int rows = static_cast<int>(MasterManager::Instance().MstSpiritTalentPointDict.size());
  const int limit = MasterManager::Instance().getSpiritTalent(1)->level_limit;
  // Sets as many bought points as the table has rows, with the first talent at its limit. The
  // remaining points are the bought ones less the spent ones: 100 rows and a limit of 5 would
  // leave 95.
  p.spirit_talent_level = rows;
  PlySpiritTalent t;
  t.id = 1;
  t.level = limit;
  p.spirit_talent_array.set(1, t);
  // Plenty of coins, so that the refused purchase below cannot be due to money.
  p.coin = eng::BigInt("1000000000000000");
  Screen s = open("UISpiritTalent");
  // No row is left to quote a price from, so the cost line carries the same message that the buy
  // button gives as a toast.
  EXPECT_EQ(s.text("ContentRoot/CostCoin"), "已达最多天赋点");
  EXPECT_EQ(s.text("ContentRoot/RemainPoint"), std::to_string(rows - limit));
  auto cells = s.cells(kContent);
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cellText(cells[0], "Level"), levelText(limit, 1));

  s.press("ContentRoot/UpgradeBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"已达最多天赋点"});
  clearToasts();
  clickCell(*host, cells[0], "StudyBtn");
  // The toast names the talent's level limit, and the level shown stays at that limit.
  EXPECT_EQ(toasts(), std::vector<std::string>{"已达最大等级"});
  EXPECT_EQ(cellText(cells[0], "Level"), levelText(limit, 1));
}

}  // namespace
