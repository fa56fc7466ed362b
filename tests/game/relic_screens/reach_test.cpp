// The artifact screen reached as a player reaches it: the second cell opens
// its detail, a tap beside the detail closes it, the list scrolls to its
// last cell, and a tap beside the board closes the screen.
#include "relic_screens_support.hpp"

using namespace relic;
namespace ss = screen_support;

namespace {

const std::string kView = "@UIArtifact/ContentRoot/ArtifactList/ArtifactListView";
const std::string kContent = kView + "/ArtifactListContent";
const std::string kDetail = "@UIArtifact/ContentRoot/ArtifactDetialPanel";

TEST_F(RelicScreens, ArtifactCellsAreReachedByPointerAndTheBoardClosesByItsMargin) {
  ASSERT_TRUE(ss::loadSave("mid_game.json"));
  ASSERT_TRUE(open("UIArtifact"));
  ASSERT_GT(ss::cellsOf(*host, kContent).size(), 2u);
  EXPECT_TRUE(ss::pressReachesCell(*host, kContent, 2, "ClickBtn"));
  EXPECT_TRUE(host->active(kDetail).value_or(false));
  EXPECT_TRUE(ss::tapBeside(*host, kDetail + "/ArtifactDetialContent"));
  EXPECT_FALSE(host->active(kDetail).value_or(true));
  EXPECT_TRUE(ss::scrollToLastCell(*host, kView, kContent));
  EXPECT_TRUE(ss::closeByTapBeside(*host, "UIArtifact"));
}

}  // namespace
