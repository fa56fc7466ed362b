// The ad-property screen reached as a player reaches it: the upgrade of the
// second property is pressed by pointer, the list scrolls (by strokes started in the gaps
// between its cells) to its last property, and a tap beside the board closes the screen.
#include "welfare_test_support.hpp"

using namespace welfare_test;
namespace ss = screen_support;

namespace {

const std::string kView = "@UIAdvertiseProperty/ContentRoot/AdvertisePropertyList/AdvertisePropertyListView";
const std::string kContent = kView + "/AdvertisePropertyListContent";

TEST(WelfareReach, PropertyCellsAreReachedByPointerAndTheBoardClosesByItsMargin) {
  REQUIRE_GAME_DATA();
  auto host = boot(true);
  ASSERT_TRUE(open(*host, "UIAdvertiseProperty"));
  ASSERT_GT(ss::cellsOf(*host, kContent).size(), 2u);
  EXPECT_TRUE(ss::pressReachesCell(*host, kContent, 2, "UpgradeBtn"));
  EXPECT_TRUE(ss::scrollToLastCell(*host, kView, kContent));
  const int last = static_cast<int>(ss::cellsOf(*host, kContent).size());
  EXPECT_TRUE(ss::pressReachesCell(*host, kContent, last, "UpgradeBtn"));
  EXPECT_TRUE(ss::closeByTapBeside(*host, "UIAdvertiseProperty"));
}

}  // namespace
