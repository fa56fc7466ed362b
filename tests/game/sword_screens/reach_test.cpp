// The skill screen reached as a player reaches it: the second cell chooses
// its skill, the list scrolls to its last cell, and a tap beside the board
// closes the screen.
#include "sword_screens_support.hpp"

using namespace sword_screens;
namespace ss = screen_support;

namespace {

const std::string kView = "@UISkill/ContentRoot/SkillList/SkillListView";
const std::string kContent = kView + "/SkillListContent";

TEST_F(SwordScreens, SkillCellsAreReachedByPointerAndTheBoardClosesByItsMargin) {
  ss::open(*host, "UISkill");
  ASSERT_GT(ss::cellsOf(*host, kContent).size(), 2u);
  const std::string first = host->text("@UISkill/ContentRoot/Name").value_or("");
  EXPECT_TRUE(ss::pressReachesCell(*host, kContent, 2, "ClickBtn"));
  EXPECT_NE(host->text("@UISkill/ContentRoot/Name").value_or(""), first);
  EXPECT_TRUE(ss::scrollToLastCell(*host, kView, kContent));
  EXPECT_TRUE(ss::closeByTapBeside(*host, "UISkill"));
}

}  // namespace
