/*
 * Checks the sword star and sword advance screens against the master tables, on a game booted
 * headless by the fixture. Each test writes the player's level before it opens the screen, so that
 * the first frame already shows the state under test, and then reads node texts, visibility and
 * colours. Numbers in the expected texts come from the table rows and the game's own formatters,
 * while the Chinese labels are compared literally. A change of a cost in the tables therefore
 * needs no edit here, but a change of wording does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/shell/common_util.hpp"
#include "sword_screens_support.hpp"

using namespace sword_screens;

namespace {

constexpr const char* kAdvance = "ContentRoot/SwordAdvanceList/SwordAdvanceListView/SwordAdvanceListContent";

// Wraps the value in a Property with the same id, so that the expected "[name] value" text comes
// from the game's own naming and formatting.
std::string row(int id, int64_t v) {
  return "[" + StringManager::GetPropertyString(id) + "] " +
         StringManager::GetPropertyValueStr(Property(1, id, eng::BigInt(v)));
}

}  // namespace

TEST_F(SwordScreens, SwordStarShowsNonZeroRowsAndTheNextCostAndPaysNothing) {
  player().sword_level = 0;
  player().coin = 77;
  setItem(1002, 3);
  Screen s = open(*host, "UISwordStar");
  EXPECT_EQ(s.text("ContentRoot/NowPanel/NowLevel"), "当前等级：Lv0");
  for (int k = 1; k <= 7; ++k) EXPECT_FALSE(s.shown("ContentRoot/NowPanel/NowProperty" + std::to_string(k))) << k;
  const MstSwordStar* next = MasterManager::Instance().getSwordStar(1);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(s.shown("ContentRoot/NextPanel"));
  EXPECT_EQ(s.text("ContentRoot/NextPanel/NextLevel"), "下一等级：Lv1");
  EXPECT_EQ(s.text("ContentRoot/UpgradeCostItem"),
            MasterManager::Instance().getItemName(next->cost_item_id) + " 3 / " +
                CommonUtil::FormatNumber(eng::BigInt(next->cost_item_count)));
  EXPECT_EQ(s.text("ContentRoot/UpgradeCostCoin"), "灵石 77 / " + CommonUtil::FormatNumber(eng::BigInt(next->cost_coin)));
  // values and ids run in parallel, in the order of the nodes NextProperty1 to NextProperty7. For
  // example k = 3 pairs sword_attack_rate with property id 18 and is looked up at NextProperty4.
  const int64_t values[7] = {next->health_point,      next->attack_point,       next->armor_point,
                             next->sword_attack_rate, next->sword_speed,        next->sword_attack_count,
                             next->sword_count};
  const int ids[7] = {3, 1, 2, 18, 19, 20, 21};
  for (int k = 0; k < 7; ++k) {
    const std::string path = "ContentRoot/NextPanel/NextProperty" + std::to_string(k + 1);
    // A column of zero must hide its row, so the text is compared just for the columns that hold a
    // value.
    EXPECT_EQ(s.shown(path), values[k] != 0) << path;
    if (values[k] != 0) {
      EXPECT_EQ(s.text(path), row(ids[k], values[k])) << path;
    }
  }
  // The press itself has to succeed, otherwise the unchanged level and the 77 coins below would
  // prove nothing.
  ASSERT_TRUE(s.press("ContentRoot/UpgradeBtn"));
  EXPECT_EQ(player().sword_level, 0);
  EXPECT_EQ(player().coin, eng::BigInt(77));
  EXPECT_EQ(s.text("ContentRoot/NowPanel/NowLevel"), "当前等级：Lv0");
}

TEST_F(SwordScreens, SwordStarAtTheLastRowHidesTheNextPanel) {
  const auto& dict = MasterManager::Instance().MstSwordStarDict;
  // The highest key is the last level. Scanning for it keeps the test valid when rows are added to
  // the table.
  int last = 0;
  for (const auto& [id, r] : dict) last = std::max(last, id);
  player().sword_level = last;
  Screen s = open(*host, "UISwordStar");
  EXPECT_FALSE(s.shown("ContentRoot/NextPanel"));
  EXPECT_FALSE(s.shown("ContentRoot/UpgradeCostCoin"));
  EXPECT_FALSE(s.shown("ContentRoot/UpgradeBtn"));
  EXPECT_EQ(s.text("ContentRoot/UpgradeCostItem"), "已达最大等级");
  const MstSwordStar* top = dict.begin() == dict.end() ? nullptr : MasterManager::Instance().getSwordStar(last);
  ASSERT_NE(top, nullptr);
  // The current panel uses the same order as the next panel: sword_speed is entry k = 4 there,
  // hence NowProperty5.
  EXPECT_EQ(s.shown("ContentRoot/NowPanel/NowProperty5"), top->sword_speed != 0);
}

TEST_F(SwordScreens, SwordAdvanceMarksReachedLevelsAndOnlyTheNextOneAnswers) {
  player().sword_advance_level = 2;
  Screen s = open(*host, "UISwordAdvance");
  auto cells = s.cells(kAdvance);
  ASSERT_EQ(cells.size(), MasterManager::Instance().MstSwordAdvanceDict.size());
  ASSERT_GE(cells.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    // Cell i stands for level i + 1, so with two levels reached the cells 0 and 1 are done and 2
    // to 4 are not.
    const bool done = i < 2;
    EXPECT_EQ(cellText(cells[i], "Level"), "化圣" + std::to_string(i + 1) + "级");
    EXPECT_EQ(cellShown(cells[i], "FinishState"), done);
    EXPECT_EQ(cellShown(cells[i], "UpgradeBtn"), !done);
    const eng::Color bg = cells[i]->getComponent<eng::Image>()->color();
    EXPECT_EQ(bg, CommonUtil::GetColor(done ? "#FFFFFF" : "#7E7E7E"));
  }
  const MstSwordAdvance* first = MasterManager::Instance().getSwordAdvance(1);
  EXPECT_EQ(cellText(cells[0], "SwordLevel"), "剑灵 Lv" + std::to_string(first->need_sword_level));
  EXPECT_EQ(cellText(cells[0], "CoinCount"), "灵石 x" + CommonUtil::FormatNumber(eng::BigInt(first->cost_coin)));
  // cells[2] is level 3, the one right after the reached level 2, and gives no toast. cells[4] is
  // level 5, whose previous level is still locked, so it is refused with a message. The level
  // stays 2 after both.
  ASSERT_TRUE(clickCell(*host, cells[2], "UpgradeBtn"));
  EXPECT_TRUE(toasts().empty());
  ASSERT_TRUE(clickCell(*host, cells[4], "UpgradeBtn"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"请先解锁上一级"});
  EXPECT_EQ(player().sword_advance_level, 2);
}
