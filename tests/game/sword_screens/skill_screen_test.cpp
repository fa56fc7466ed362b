/*
 * Checks the skill screen by giving the player skills and chips, opening it and comparing the
 * detail panel, the list cells and the stored skills. A skill's chips are an item with the skill's
 * own id, and the price of a level comes from the chip upgrade table. The fixture starts with no
 * skill owned and no chips, so each test seeds just what it needs before opening.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "game/shell/common_util.hpp"
#include "sword_screens_support.hpp"

using namespace sword_screens;

namespace {

constexpr const char* kList = "ContentRoot/SkillList/SkillListView/SkillListContent";

class SkillScreen : public SwordScreens {
 protected:
  void SetUp() override {
    SwordScreens::SetUp();
    if (IsSkipped()) return;
    player().skill_array.clear();
    // Chips are stored under the skill's id, so walking the skill table clears them all.
    for (const auto& [id, row] : MasterManager::Instance().MstSkillDict) setItem(id, 0);
  }
  // Stores the skill at the given level, replacing an earlier entry. Call it before the screen
  // opens.
  void own(int id, int level) {
    PlySkill s;
    s.id = id;
    s.level = level;
    player().skill_array.set(id, s);
  }
  // The price for leaving a level is kept in the row of the level it leads to: need(0) reads row
  // 1. The level passed must have a next row, since the result is dereferenced at once.
  int need(int level) { return MasterManager::Instance().getChipUpgrade(level + 1)->need_chip_count; }
  eng::Color bg(eng::SceneObject* cell) { return cell->getComponent<eng::Image>()->color(); }
};

}  // namespace

TEST_F(SkillScreen, OpensOnTheFirstSkillHighlightedAndMovesTheHighlight) {
  setItem(301001, 3);
  Screen s = open(*host, "UISkill");
  auto cells = s.cells(kList);
  ASSERT_EQ(cells.size(), MasterManager::Instance().MstSkillDict.size());
  ASSERT_GE(cells.size(), 2u);
  // The selected cell is told by its background colour, and the others stay white.
  EXPECT_EQ(bg(cells[0]), CommonUtil::GetColor("#D5FF12"));
  EXPECT_EQ(bg(cells[1]), CommonUtil::GetColor("#FFFFFF"));
  EXPECT_EQ(s.text("ContentRoot/Name"), "清风诀");
  EXPECT_EQ(s.text("ContentRoot/Level"), "等级0");
  EXPECT_EQ(s.text("ContentRoot/ChipCount"), "3/" + std::to_string(need(0)));
  EXPECT_EQ(cellText(cells[0], "Chip"), "3/" + std::to_string(need(0)));
  EXPECT_EQ(cellText(cells[0], "Level"), "0");
  EXPECT_EQ(s.text("ContentRoot/NormalRate"), "+10.00%");
  EXPECT_EQ(s.text("ContentRoot/CoolDown"), "8.00秒");
  EXPECT_EQ(s.text("ContentRoot/Damage"), "100.00%");
  EXPECT_EQ(s.text("ContentRoot/TotalRate"), "总效果：攻击力 +0.00%");

  ASSERT_TRUE(clickCell(*host, cells[1], "ClickBtn"));
  // The cells fetched before the press are read again, so the highlight has to move on the
  // existing cells. The panel switches to the second skill at the same time.
  EXPECT_EQ(bg(cells[0]), CommonUtil::GetColor("#FFFFFF"));
  EXPECT_EQ(bg(cells[1]), CommonUtil::GetColor("#D5FF12"));
  EXPECT_EQ(s.text("ContentRoot/Name"), "旋风斩");
  EXPECT_EQ(s.text("ContentRoot/CoolDown"), "10.00秒");
  EXPECT_EQ(s.text("ContentRoot/Damage"), "150.00%");
}

TEST_F(SkillScreen, TotalAddsEveryOwnedSkillsRate) {
  // 301001 at level 3: 1000 + 2 × 50; 301002 at level 1: 1500.
  own(301001, 3);
  own(301002, 1);
  Screen s = open(*host, "UISkill");
  // Rates are in hundredths of a percent: 1100 + 1500 = 2600 reads as 26.00%. The line below it is
  // the selected skill's own 1100.
  EXPECT_EQ(s.text("ContentRoot/TotalRate"), "总效果：攻击力 +26.00%");
  EXPECT_EQ(s.text("ContentRoot/NormalRate"), "+11.00%");
  EXPECT_EQ(s.text("ContentRoot/Level"), "等级3");
}

TEST_F(SkillScreen, UpgradeSpendsChipsForAsManyLevelsAsTheyPay) {
  struct Case {
    const char* name;
    int chips;
    int level;
  };
  // One press goes on for as long as the chips last: need(0) + need(1) buys two levels and leaves
  // 0, while one chip short of need(0) buys none.
  const int twoLevels = need(0) + need(1);
  const Case cases[] = {
      {"too few chips", need(0) - 1, 0},
      {"two levels at once", twoLevels, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player().skill_array.clear();
    setItem(301001, c.chips);
    Screen s = open(*host, "UISkill");
    ASSERT_TRUE(s.press("ContentRoot/UpgradeBtn"));
    // Too few chips is a silent refusal here, with no toast in either case.
    EXPECT_TRUE(toasts().empty());
    // A skill never upgraded has no entry, which counts as level 0.
    const PlySkill* owned = player().skill_array.find(301001);
    EXPECT_EQ(owned ? owned->level : 0, c.level);
    EXPECT_EQ(s.text("ContentRoot/Level"), "等级" + std::to_string(c.level));
    EXPECT_EQ(cellText(s.cells(kList)[0], "Level"), std::to_string(c.level));
    const long left = c.level ? c.chips - twoLevels : c.chips;
    // The price shown is the one for the next level, so it changes with the level reached.
    EXPECT_EQ(s.text("ContentRoot/ChipCount"), std::to_string(left) + "/" + std::to_string(need(c.level)));
    UIManager::Instance().CloseUI("UISkill");
    host->runFrames(1);
  }
}

TEST_F(SkillScreen, UpgradeAllRaisesEverySkillItsChipsAllowAndTheLotteryOpensOnTop) {
  // Only the second skill can pay, so the first must stay at level 0. The total is then that
  // skill's 1500 alone, 15.00%.
  setItem(301002, need(0));
  Screen s = open(*host, "UISkill");
  ASSERT_TRUE(s.press("ContentRoot/UpgradeAllBtn"));
  EXPECT_EQ(cellText(s.cells(kList)[1], "Level"), "1");
  EXPECT_EQ(cellText(s.cells(kList)[0], "Level"), "0");
  EXPECT_EQ(s.text("ContentRoot/TotalRate"), "总效果：攻击力 +15.00%");
  ASSERT_TRUE(s.press("ContentRoot/OpenLotteryBtn"));
  host->runFrames(1);
  EXPECT_NE(UIManager::Instance().getUIView("UILottery"), nullptr);
  // The skill screen stays open beneath the lottery.
  EXPECT_NE(UIManager::Instance().getUIView("UISkill"), nullptr);
}
