/*
 * Drives the UITalent screen through a booted host and checks its texts, colours and toasts
 * against the master table and the player record. The tests write the level, talents or items
 * straight into player(), open the screen, press widgets by path and read the result back. Talents
 * set up that way are in place before the screen opens, so its first draw already shows them. The
 * player record outlives a closed screen, so a test that loops over cases has to reset it itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/ply_talent.hpp"
#include "game/shell/common_util.hpp"
#include "talent_screens_support.hpp"

using namespace talent_screens;

namespace {

// Builds the path of a node's button. Row and position both count from 1, and callers append
// "/Text" to reach the label inside the button.
std::string node(int floor, int pos) {
  return "ContentRoot/BookFloorCell" + std::to_string(floor) + "/PosBtn" + std::to_string(pos);
}

// The position must exist in the master table, because the result is a reference taken through the
// looked-up pointer.
const MstTalent& talentAt(int group, int floor, int pos) {
  const MstTalent* t = MasterManager::Instance().getTalentByGroup(group, floor, pos);
  EXPECT_NE(t, nullptr);
  return *t;
}

// Writes the talent straight into the player record, so no study rule is applied and no point
// needs to be free. Setting the same id again replaces its level.
void study(int id, int level) {
  PlyTalent t;
  t.id = id;
  t.level = level;
  player().talent_array.set(id, t);
}

// Alpha of a dimmed node, about 0.537; an undimmed node has 1.
constexpr float kDim = 137.0f / 255.0f;

using TalentTreeScreen = ScreenTest;

TEST_F(TalentTreeScreen, OpensOnGroupOneWithNothingChosenAndEveryNodeNamed) {
  // Level 35 gives three points, the same 3/3 that level 30 shows in a later test, so the five
  // levels past a full ten add nothing.
  player().level = 35;
  Screen s = open("UITalent");
  EXPECT_EQ(s.text("ContentRoot/RemainTalentPoint"), "空闲天赋点：3/3");
  EXPECT_FALSE(s.shown("ContentRoot/StudyTalentBtn"));
  EXPECT_EQ(s.text("ContentRoot/DetialTalentName"), "");
  for (int r = 1; r <= 10; ++r) {
    EXPECT_EQ(s.text("ContentRoot/BookFloorCell" + std::to_string(r) + "/BookFloorUseCount"),
              "第" + std::to_string(r) + "排(0)");
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(s.text(node(r, p) + "/Text"), talentAt(1, r, p).name);
  }
  // A tab shows its own group's nodes.
  s.press("ContentRoot/ChooseGroupBtn3");
  EXPECT_EQ(s.text(node(2, 2) + "/Text"), talentAt(3, 2, 2).name);
}

TEST_F(TalentTreeScreen, StudyRefusalsLeaveTheScreenAsItWas) {
  struct Case {
    const char* what;
    int level;
    int floor;
    int studiedLevel;  // of the chosen node, 0 = not studied
    const char* toast;
  };
  // The limit case takes its studied level from the table, so it stays exactly at the limit if the
  // table changes.
  const MstTalent& first = talentAt(1, 1, 1);
  const Case cases[] = {
      {"below level 10 there is no point", 9, 1, 0, "操作失败"},
      {"the node's unlock condition is unmet", 100, 10, 0, "条件不满足"},
      {"the node is at its level limit", 200, 1, first.level_limit, "已达最大等级"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Talents from the previous case would otherwise carry over and change the points, the row
    // sums and the chosen node's level.
    player().talent_array = {};
    player().level = c.level;
    // A level of 0 leaves the node out of the array altogether instead of storing an entry at
    // level 0.
    if (c.studiedLevel) study(first.id, c.studiedLevel);
    Screen s = open("UITalent");
    s.press(node(c.floor, 1));
    const MstTalent& t = talentAt(1, c.floor, 1);
    // The texts are taken after the node is chosen and before the study press, so any difference
    // later comes from the refused press alone.
    const std::string before = s.text("ContentRoot/DetialTalentName");
    EXPECT_EQ(before, t.name + "(" + std::to_string(c.studiedLevel) + "/" + std::to_string(t.level_limit) + ")");
    EXPECT_TRUE(s.shown("ContentRoot/StudyTalentBtn"));
    const std::string points = s.text("ContentRoot/RemainTalentPoint");
    // Toasts accumulate, so they are emptied just before the press; the comparison then demands
    // exactly one toast, the expected one.
    clearToasts();
    s.press("ContentRoot/StudyTalentBtn");
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    EXPECT_EQ(s.text("ContentRoot/DetialTalentName"), before);
    EXPECT_EQ(s.text("ContentRoot/RemainTalentPoint"), points);
    // The screen is closed and a frame run so that the next case opens it anew on its own level
    // and talents.
    UIManager::Instance().CloseUI("UITalent");
    host->runFrames(1);
  }
}

// Follows one node through study, a refused reset, a paid reset and a reset with nothing studied.
// Level 30 gives three points; two presses without choosing the node again leave 1/3 free and put
// 2 in the first row's sum.
TEST_F(TalentTreeScreen, StudyKeepsTheNodeChosenAndResetClearsIt) {
  PlyPlayer& p = player();
  p.level = 30;
  Screen s = open("UITalent");
  const MstTalent& t = talentAt(1, 1, 2);
  s.press(node(1, 2));
  s.press("ContentRoot/StudyTalentBtn");
  s.press("ContentRoot/StudyTalentBtn");
  EXPECT_EQ(s.text("ContentRoot/DetialTalentName"), t.name + "(2/" + std::to_string(t.level_limit) + ")");
  EXPECT_EQ(s.text("ContentRoot/RemainTalentPoint"), "空闲天赋点：1/3");
  EXPECT_EQ(s.text("ContentRoot/BookFloorCell1/BookFloorUseCount"), "第1排(2)");
  EXPECT_EQ(s.color(node(1, 2) + "/Text"), CommonUtil::GetColor("#DEFF00"));

  // The reset costs one item 1; without it the rule refuses and the tree stays.
  p.item_array = {};
  clearToasts();
  s.press("ContentRoot/ResetTalentBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});
  EXPECT_TRUE(s.shown("ContentRoot/StudyTalentBtn"));

  // Exactly one item is added, so the successful reset uses up the whole stock.
  p.addItem(1, eng::BigInt(1));
  s.press("ContentRoot/ResetTalentBtn");
  EXPECT_FALSE(s.shown("ContentRoot/StudyTalentBtn"));
  EXPECT_EQ(s.text("ContentRoot/DetialTalentName"), "");
  EXPECT_EQ(s.text("ContentRoot/RemainTalentPoint"), "空闲天赋点：3/3");
  EXPECT_EQ(s.text("ContentRoot/BookFloorCell1/BookFloorUseCount"), "第1排(0)");
  EXPECT_EQ(s.color(node(1, 2) + "/Text"), CommonUtil::GetColor("#FFFFFF"));

  // No item 1 is left, yet the toast is not the one about missing material: the check for an empty
  // tree comes before the check of the cost.
  clearToasts();
  s.press("ContentRoot/ResetTalentBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"无法遗忘，请选研习"});
}

TEST_F(TalentTreeScreen, TabsClearTheChosenNodeEvenWhenPressedAgain) {
  player().level = 30;
  Screen s = open("UITalent");
  // The first tab belongs to the group already open, so that press changes no group and must still
  // clear the choice. The second tab does change the group.
  for (const char* tab : {"ContentRoot/ChooseGroupBtn1", "ContentRoot/ChooseGroupBtn2"}) {
    SCOPED_TRACE(tab);
    s.press(node(1, 1));
    EXPECT_TRUE(s.shown("ContentRoot/StudyTalentBtn"));
    s.press(tab);
    EXPECT_FALSE(s.shown("ContentRoot/StudyTalentBtn"));
    EXPECT_EQ(s.text("ContentRoot/DetialTalentDesc"), "");
  }
}

// Rows show their own sums; a node is dimmed against the points of its own
// row and the rows above, while the detail's unlock colour counts the group.
TEST_F(TalentTreeScreen, RowSumsDimmingAndUnlockColour) {
  PlyPlayer& p = player();
  p.level = 200;
  // The three entries put 3, 2 and 4 points into rows 1, 2 and 4, which makes 9 for the group.
  study(talentAt(1, 1, 1).id, 3);
  study(talentAt(1, 2, 1).id, 2);
  study(talentAt(1, 4, 1).id, 4);
  Screen s = open("UITalent");
  EXPECT_EQ(s.text("ContentRoot/BookFloorCell1/BookFloorUseCount"), "第1排(3)");
  EXPECT_EQ(s.text("ContentRoot/BookFloorCell2/BookFloorUseCount"), "第2排(2)");
  EXPECT_EQ(s.text("ContentRoot/BookFloorCell3/BookFloorUseCount"), "第3排(0)");
  EXPECT_EQ(s.text("ContentRoot/BookFloorCell4/BookFloorUseCount"), "第4排(4)");

  // Index 0 is padding, so that the index equals the row number.
  const int rowSums[11] = {0, 3, 2, 0, 4, 0, 0, 0, 0, 0, 0};
  int running = 0;
  for (int r = 1; r <= 10; ++r) {
    // The running sum is 3, 5, 5 and 9 for rows 1 to 4 and stays 9 below them. A third-row node
    // needing 8 would be dimmed at 5, although the group's 9 points meet its condition.
    running += rowSums[r];
    for (int pos = 1; pos <= 3; ++pos) {
      SCOPED_TRACE(node(r, pos));
      const MstTalent& t = talentAt(1, r, pos);
      const bool studied = p.talent_array.contains(t.id);
      // A studied node keeps full alpha whatever its row's running sum is.
      const float alpha = studied || running >= t.need_point ? 1.0f : kDim;
      EXPECT_NEAR(s.color(node(r, pos)).a, alpha, 1e-3);
      EXPECT_NEAR(s.color(node(r, pos) + "/Text").a, alpha, 1e-3);
      // Red and green are compared apart from alpha, since dimming changes the label's alpha and
      // not the colour that marks it as studied.
      const eng::Color label = s.color(node(r, pos) + "/Text");
      const eng::Color want = CommonUtil::GetColor(studied ? "#DEFF00" : "#FFFFFF");
      EXPECT_NEAR(label.r, want.r, 1e-3);
      EXPECT_NEAR(label.g, want.g, 1e-3);
    }
  }

  // Pick nodes with an unlock condition and check the detail colour against
  // the whole group's 9 points.
  for (int r = 1; r <= 10; ++r) {
    const MstTalent& t = talentAt(1, r, 1);
    // Nodes without a condition show no unlock text, so there is nothing to compare; the empty
    // text is checked after the loop.
    if (t.need_point == 0) continue;
    SCOPED_TRACE(t.name);
    s.press(node(r, 1));
    EXPECT_EQ(s.text("ContentRoot/DetialTalentNeedPoint"),
              "解锁条件：该区域研习" + std::to_string(t.need_point) + "点以上");
    // A need of exactly 9 counts as met and gives the green colour; 10 gives the red one.
    EXPECT_EQ(s.color("ContentRoot/DetialTalentNeedPoint"),
              CommonUtil::GetColor(9 < t.need_point ? "#FF3131" : "#31FF34"));
  }
  s.press(node(1, 3));
  EXPECT_EQ(s.text("ContentRoot/DetialTalentNeedPoint"), "");
}

TEST_F(TalentTreeScreen, MaskClosesAndReopeningStartsOnGroupOne) {
  player().level = 30;
  Screen s = open("UITalent");
  // Another group and a chosen node are both set before closing, so that the reopened screen would
  // show either one if it were kept.
  s.press("ContentRoot/ChooseGroupBtn4");
  s.press(node(1, 1));
  s.click("ContentRoot/MaskBtn");
  host->runFrames(1);
  EXPECT_FALSE(isOpen("UITalent"));
  Screen again = open("UITalent");
  EXPECT_FALSE(again.shown("ContentRoot/StudyTalentBtn"));
  EXPECT_EQ(again.text(node(1, 1) + "/Text"), talentAt(1, 1, 1).name);
}

}  // namespace
