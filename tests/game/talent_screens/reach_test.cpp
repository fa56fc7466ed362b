// The spirit-talent list reached as a player reaches it: the second talent's
// study button is pressed by pointer, the list scrolls (by strokes started in the gaps
// between its cells) to its last talent, and a tap beside the board closes the screen.
#include "talent_screens_support.hpp"

using namespace talent_screens;
namespace ss = screen_support;

namespace {

const std::string kView = "@UISpiritTalent/ContentRoot/SpiritTalentList/SpiritTalentListView";
const std::string kContent = kView + "/SpiritTalentListContent";

TEST_F(ScreenTest, SpiritTalentCellsAreReachedByPointerAndTheBoardClosesByItsMargin) {
  open("UISpiritTalent");
  ASSERT_GT(ss::cellsOf(*host, kContent).size(), 2u);
  EXPECT_TRUE(ss::pressReachesCell(*host, kContent, 2, "StudyBtn"));
  EXPECT_TRUE(ss::scrollToLastCell(*host, kView, kContent));
  const int last = static_cast<int>(ss::cellsOf(*host, kContent).size());
  EXPECT_TRUE(ss::pressReachesCell(*host, kContent, last, "StudyBtn"));
  EXPECT_TRUE(ss::closeByTapBeside(*host, "UISpiritTalent"));
}

}  // namespace
