// The bag reached as a player reaches it: the second cell opens its item's
// detail, a tap beside the detail closes it, the list scrolls to its last
// cell, and a tap beside the board closes the bag.
#include "equip_screens_support.hpp"

using namespace equip_screens;
namespace ss = screen_support;

namespace {

const std::string kContent = "@UIBag/ContentRoot/BagList/BagListView/BagListContent";
const std::string kDetail = "@UIBag/ContentRoot/ItemDetialPanel";

TEST(EquipReach, BagCellsAreReachedByPointerAndTheBoardClosesByItsMargin) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  ASSERT_TRUE(ss::loadSave("mid_game.json"));
  ASSERT_TRUE(open(*host, "UIBag"));
  ASSERT_GT(ss::cellsOf(*host, kContent).size(), 8u);

  EXPECT_TRUE(ss::pressReachesCell(*host, kContent, 2, "ClickBtn"));
  ASSERT_TRUE(host->active(kDetail).value_or(false));
  EXPECT_EQ(host->text(kDetail + "/ItemDetialContent/ItemDetialItemName"),
            host->text(ss::cellPath(*host, kContent, 2) + "/ItemName"));
  EXPECT_TRUE(ss::tapBeside(*host, kDetail + "/ItemDetialContent"));
  EXPECT_FALSE(host->active(kDetail).value_or(true));

  EXPECT_TRUE(ss::scrollToLastCell(*host, "@UIBag/ContentRoot/BagList/BagListView", kContent));
  const int last = static_cast<int>(ss::cellsOf(*host, kContent).size());
  EXPECT_TRUE(ss::pressReachesCell(*host, kContent, last, "ClickBtn"));
  EXPECT_EQ(host->text(kDetail + "/ItemDetialContent/ItemDetialItemName"),
            host->text(ss::cellPath(*host, kContent, last) + "/ItemName"));
  EXPECT_TRUE(ss::tapBeside(*host, kDetail + "/ItemDetialContent"));

  EXPECT_TRUE(ss::closeByTapBeside(*host, "UIBag"));
}

}  // namespace
