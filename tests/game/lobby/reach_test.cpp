// The offline earnings over the lobby are confirmed, never dismissed: a tap
// beside their board lands on their mask and leaves them open (the lobby
// beneath takes nothing); the confirm button closes them.
#include "lobby_support.hpp"

using namespace lobby_test;
namespace ss = screen_support;

namespace {

TEST(LobbyReach, OfflineEarningsStayUntilConfirmedWhenTappedBeside) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby();
  if (!ss::isOpen("UIOffline")) {
    ASSERT_TRUE(ss::open(*host, "UIOffline"));
  }
  const std::string board = ss::boardOf(*host, "UIOffline");
  ASSERT_FALSE(board.empty());
  EXPECT_TRUE(ss::tapBeside(*host, board));
  EXPECT_TRUE(ss::isOpen("UIOffline"));
  EXPECT_TRUE(host->press("@UIOffline/ContentRoot/ConfirmBtn"));
  host->runFrames(1);
  EXPECT_FALSE(ss::isOpen("UIOffline"));
  EXPECT_TRUE(ss::isOpen("UILobby"));
}

}  // namespace
