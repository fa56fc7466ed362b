/*
 * Drives two upgrade lists through real button presses and reads back both the drawn texts and the
 * player's fields. The time list spends an energy amount and coins, while the advertise list
 * spends items and coins but only compares the watch total with a threshold. Each test sets the
 * player's balances before opening the screen, since the rows draw from them, and the open helpers
 * then name the cells so that paths can reach a row by id.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/screens/lobby/ui_advertise_property_view.hpp"
#include "game/screens/lobby/ui_time_system_view.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/ui_util.hpp"
#include "welfare_test_support.hpp"

using namespace welfare_test;

namespace {

// Both paths stop at the prefix given by nameCells; a test appends the id and child, as in
// Row3/UpgradeBtn. They resolve only after openTime or openAd has renamed the cells.
const std::string kTime = "@UITimeSystem/ContentRoot/TimeSystemList/TimeSystemListView/TimeSystemListContent/Row";
const std::string kAd =
    "@UIAdvertiseProperty/ContentRoot/AdvertisePropertyList/AdvertisePropertyListView/AdvertisePropertyListContent/Row";

struct TrackScreens : ::testing::Test {
  std::unique_ptr<eng::TestHost> host;
  void SetUp() override { host = boot(); }

  // Returns null when the view is not found. gtest's ASSERT macros need a void function, so the
  // helper only records a failure and the calling test must assert on the pointer.
  UITimeSystemView* openTime() {
    EXPECT_TRUE(open(*host, "UITimeSystem"));
    auto* view = UIManager::Instance().getUIView<UITimeSystemView>("UITimeSystem");
    if (view) nameCells(view->TimeSystemList, "Row", [](const TimeSystemCell& c) { return c.id; });
    // Drops toasts raised by the opening, so later checks can compare the whole toast list with
    // what a press caused.
    clearToasts();
    return view;
  }
  UIAdvertisePropertyView* openAd() {
    EXPECT_TRUE(open(*host, "UIAdvertiseProperty"));
    auto* view = UIManager::Instance().getUIView<UIAdvertisePropertyView>("UIAdvertiseProperty");
    if (view) nameCells(view->AdvertisePropertyList, "Row", [](const AdvertisePropertyCell& c) { return c.id; });
    clearToasts();
    return view;
  }
  // A path that finds no node counts as not shown.
  bool shown(const std::string& path) { return host->active(path).value_or(false); }
};

TEST_F(TrackScreens, KillFedRowsShowOwnedTipsOrPricesAndBuyOnlyInOrder) {
  REQUIRE_GAME_DATA();
  PlyPlayer& p = player();
  p.time_system_level = 2;
  const MstTimeSystem* row3 = master().getTimeSystem(3);
  ASSERT_NE(row3, nullptr);
  p.time_system_energy = row3->need_time;
  p.coin = row3->cost_coin;
  auto* view = openTime();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->TimeSystemList.size(), master().MstTimeSystemDict.size());

  // With level 2, rows 1 and 2 are owned, row 3 is next and row 5 lies beyond it. Rows 3 and 5
  // must look alike: the price is shown even where buying is still out of order.
  struct Case {
    int id;
    bool owned;
  } cases[] = {{1, true}, {2, true}, {3, false}, {5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const std::string cell = kTime + std::to_string(c.id);
    EXPECT_EQ(text(*host, cell + "/Level"), "御剑术" + std::to_string(c.id) + "级");
    EXPECT_EQ(shown(cell + "/Tips"), c.owned);
    for (const char* child : {"/Count", "/UpgradeNeedCount", "/UpgradeNeedCoin", "/UpgradeBtn"})
      EXPECT_EQ(shown(cell + child), !c.owned) << child;
  }
  EXPECT_EQ(text(*host, kTime + "3/UpgradeNeedCount"),
            "消耗魂魄 " + CommonUtil::FormatNumber(row3->need_time) + "/" + CommonUtil::FormatNumber(row3->need_time));
  const MstTimeSystem* row1 = master().getTimeSystem(1);
  EXPECT_EQ(text(*host, kTime + "1/Property"),
            StringManager::GetPropertyString(row1->property.id) +
                StringManager::GetPropertyValueStr(Property(row1->property)));

  // Row 5 is refused and nothing changes.
  ASSERT_TRUE(host->press(kTime + "5/UpgradeBtn"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"请先解锁上一级"});
  EXPECT_EQ(p.time_system_level, 2);

  // Exactly enough energy and coins for row 3: bought, and every row redrawn
  // with 0 energy left.
  ASSERT_TRUE(host->press(kTime + "3/UpgradeBtn"));
  EXPECT_EQ(p.time_system_level, 3);
  // Energy is spent, not just compared: need_time minus need_time leaves 0.
  EXPECT_EQ(p.time_system_energy, 0);
  EXPECT_TRUE(shown(kTime + "3/Tips"));
  EXPECT_FALSE(shown(kTime + "3/UpgradeBtn"));
  const MstTimeSystem* row4 = master().getTimeSystem(4);
  EXPECT_EQ(text(*host, kTime + "4/UpgradeNeedCount"), "消耗魂魄 0/" + CommonUtil::FormatNumber(row4->need_time));
  EXPECT_EQ(text(*host, kTime + "4/UpgradeNeedCoin"), "灵石 0/" + CommonUtil::FormatNumber(row4->cost_coin));
}

TEST_F(TrackScreens, AdFedRowsKeepTheWatchesAndShowTheStoneCountInFull) {
  REQUIRE_GAME_DATA();
  PlyPlayer& p = player();
  const MstAdvertiseProperty* row1 = master().getAdvertiseProperty(1);
  const MstAdvertiseProperty* row2 = master().getAdvertiseProperty(2);
  ASSERT_TRUE(row1 && row2);
  // Set to row 2's requirement, so the total also has to satisfy row 1 and can then show that a
  // purchase takes nothing from it.
  p.advertise_info.total_watch_count = row2->need_count;
  // Coins and item 1006 get the same amount to set the two formats apart: the coin line shortens
  // 10000000 to 1000万 (1000 times 10000), the item line prints all the digits.
  p.coin = eng::BigInt(10000000);
  p.addItem(1006, eng::BigInt(10000000));
  auto* view = openAd();
  ASSERT_NE(view, nullptr);

  EXPECT_EQ(text(*host, kAd + "1/Level"), "幻灵之力1级");
  EXPECT_EQ(text(*host, kAd + "1/UpgradeNeedItem"), "幻灵石 10000000/" + std::to_string(row1->cost_item));
  EXPECT_EQ(text(*host, kAd + "1/UpgradeNeedCoin"), "灵石 1000万/" + CommonUtil::FormatNumber(row1->cost_coin));
  EXPECT_EQ(text(*host, kAd + "1/UpgradeNeedCount"),
            "观想总次数 " + std::to_string(row2->need_count) + "/" + std::to_string(row1->need_count));

  ASSERT_TRUE(host->press(kAd + "1/UpgradeBtn"));
  EXPECT_EQ(p.advertise_property_level, 1);
  EXPECT_EQ(p.advertise_info.total_watch_count, row2->need_count);
  EXPECT_TRUE(host->active(kAd + "1/Tips").value_or(false));
  // A missing node reads as active here, so the check passes only if the node exists and is
  // hidden.
  EXPECT_FALSE(host->active(kAd + "1/UpgradeNeedItem").value_or(true));
  // The next row already meets its watch requirement and shows the stones left.
  EXPECT_EQ(text(*host, kAd + "2/UpgradeNeedCount"),
            "观想总次数 " + std::to_string(row2->need_count) + "/" + std::to_string(row2->need_count));
  EXPECT_EQ(text(*host, kAd + "2/UpgradeNeedItem"),
            "幻灵石 " + std::to_string(10000000 - row1->cost_item) + "/" + std::to_string(row2->cost_item));

  // Too few watches for row 3.
  clearToasts();
  // Row 2 has to be bought first to make row 3 the next in order. Its purchase must add no toast,
  // because the list below holds only row 3's refusal.
  ASSERT_TRUE(host->press(kAd + "2/UpgradeBtn"));
  ASSERT_TRUE(host->press(kAd + "3/UpgradeBtn"));
  EXPECT_EQ(p.advertise_property_level, 2);
  EXPECT_EQ(toasts(), std::vector<std::string>{"条件不满足"});

  pressBeside(*host);
  EXPECT_FALSE(isOpen("UIAdvertiseProperty"));
}

TEST_F(TrackScreens, ARowWithoutMasterDataKeepsItsTemplateLook) {
  REQUIRE_GAME_DATA();
  auto* view = openTime();
  ASSERT_NE(view, nullptr);
  // The id has no master row. The cell is added by hand and built under the list's content node,
  // then the cells are named again, as the new object exists only after Init.
  view->TimeSystemList.push_back(std::make_unique<TimeSystemCell>(999999, view));
  view->TimeSystemList.back()->Init(UIUtil::FindObj(view->gameObject(),
                                                    "ContentRoot/TimeSystemList/TimeSystemListView/TimeSystemListContent"));
  nameCells(view->TimeSystemList, "Row", [](const TimeSystemCell& c) { return c.id; });
  // The template's own text: a cell filled from its id would read 御剑术999999级.
  EXPECT_EQ(text(*host, kTime + "999999/Level"), "御剑术1级");
  EXPECT_EQ(text(*host, kTime + "999999/UpgradeNeedCount"), "");
}

}  // namespace
