// The challenge board reached as a player reaches it: the second challenge
// opens its detail, a tap beside the detail closes it, the list scrolls to
// its last challenge, and a tap beside the board closes the screen.
#include "stage_test_support.hpp"

using namespace stage_test;
namespace ss = screen_support;

namespace {

const std::string kView = "@UIChallenge/ContentRoot/ChallengeList";
const std::string kContent = kView + "/ChallengeListView/ChallengeListContent";
const std::string kDetail = "@UIChallenge/ContentRoot/ChallengeDetialPanel";

TEST(StageReach, ChallengeCellsAreReachedByPointerAndTheBoardClosesByItsMargin) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  ASSERT_TRUE(open(*host, "UIChallenge"));
  ASSERT_GT(ss::cellsOf(*host, kContent).size(), 2u);
  EXPECT_TRUE(ss::pressReachesCell(*host, kContent, 2, "ClickBtn"));
  EXPECT_TRUE(host->active(kDetail).value_or(false));
  EXPECT_TRUE(ss::tapBeside(*host, kDetail + "/ChallengeDetialContent"));
  EXPECT_FALSE(host->active(kDetail).value_or(true));
  EXPECT_TRUE(ss::scrollToLastCell(*host, kView, kContent));
  EXPECT_TRUE(ss::closeByTapBeside(*host, "UIChallenge"));
}

}  // namespace
