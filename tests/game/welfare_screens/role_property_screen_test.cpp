#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/screens/lobby/ui_player_view.hpp"
#include "game/shell/common_util.hpp"
#include "welfare_test_support.hpp"

using namespace welfare_test;

namespace {

const std::string kCell = "@UIPlayer/ContentRoot/RolePropertyList/RolePropertyListView/RolePropertyListContent/Role";

eng::BigInt price(int level, int id) {
  const MstRoleProperty* row = master().getRoleProperty(level);
  if (!row) return 0;
  const eng::BigInt* v = row->coinArray.find(id);
  return v ? *v : eng::BigInt(0);
}

eng::BigInt bonus(int level, int id) {
  const MstRoleProperty* row = master().getRoleProperty(level);
  if (!row) return 0;
  const eng::BigInt* v = row->valueArray.find(id);
  return v ? *v : eng::BigInt(0);
}

struct RolePropertyScreen : ::testing::Test {
  std::unique_ptr<eng::TestHost> host;
  UIPlayerView* view = nullptr;

  void openScreen() {
    if (!host) host = boot();
    ASSERT_TRUE(open(*host, "UIPlayer"));
    view = UIManager::Instance().getUIView<UIPlayerView>("UIPlayer");
    ASSERT_NE(view, nullptr);
    nameCells(view->RolePropertyList, "Role", [](const RolePropertyCell& c) { return c.id; });
    clearToasts();
  }
  std::string cellText(int id, const std::string& child) { return text(*host, kCell + std::to_string(id) + "/" + child); }
  void redraw() {
    for (auto& c : view->RolePropertyList) c->onRefresh();
  }
  // What the player sees on a row's button: the disabled look or its own.
  bool dim(int id, int button) {
    auto drawn = host->property(kCell + std::to_string(id) + "/UpgradeBtn" + std::to_string(button), "drawnSprite");
    EXPECT_TRUE(drawn.has_value());
    return drawn && drawn->asString() == "Images/UI/button_disabled";
  }
  // Both buttons of a row share one look: the rule refuses both or neither.
  bool rowDim(int id) {
    const bool one = dim(id, 1);
    EXPECT_EQ(dim(id, 2), one) << "row " << id;
    return one;
  }
};

TEST_F(RolePropertyScreen, ANewPlayerSeesEveryRowAtLevelZeroWithItsFirstPrice) {
  REQUIRE_GAME_DATA();
  openScreen();
  ASSERT_EQ(view->RolePropertyList.size(), 7u);
  const char* names[] = {"暴击值(Lv0)", "生命(Lv0)", "攻速提高(Lv0)", "经验增多(Lv0)", "灵石增多(Lv0)", "连击(Lv0)",
                         "三连击(Lv0)"};
  for (int id = 1; id <= 7; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(view->RolePropertyList[id - 1]->id, id);
    EXPECT_EQ(cellText(id, "PropertyName"), names[id - 1]);
    const eng::BigInt v = bonus(0, id);
    EXPECT_EQ(cellText(id, "PropertyValue"),
              "+" + (id <= 2 ? CommonUtil::FormatNumber(v) : CommonUtil::FormatNumberPercent(v, 2)));
    EXPECT_EQ(cellText(id, "UpgradeCost1"), "灵石" + CommonUtil::FormatNumber(price(1, id)));
    eng::BigInt ten = 0;
    for (int k = 1; k <= 10; ++k) ten += price(k, id);
    EXPECT_EQ(cellText(id, "UpgradeCost2"), "灵石" + CommonUtil::FormatNumber(ten));
  }
}

TEST_F(RolePropertyScreen, PricesNearTheEndOfTheTable) {
  REQUIRE_GAME_DATA();
  openScreen();
  const int last = static_cast<int>(master().MstRolePropertyDict.size());
  ASSERT_GT(last, 10);
  ASSERT_NE(master().getRoleProperty(last), nullptr);
  PlyPlayer& p = player();
  p.role_property_level_array.set(2, last - 3);
  p.role_property_level_array.set(3, last);
  redraw();
  EXPECT_EQ(cellText(2, "PropertyName"), "生命(Lv" + std::to_string(last - 3) + ")");
  EXPECT_EQ(cellText(2, "UpgradeCost2"),
            "灵石" + CommonUtil::FormatNumber(price(last - 2, 2) + price(last - 1, 2) + price(last, 2)));
  EXPECT_EQ(cellText(3, "UpgradeCost1"), "已达最大等级");
  EXPECT_EQ(cellText(3, "UpgradeCost2"), "灵石0");
  EXPECT_EQ(cellText(3, "PropertyValue"), "+" + CommonUtil::FormatNumberPercent(bonus(last, 3), 2));
}

TEST_F(RolePropertyScreen, BuyingOneTenOrRefused) {
  REQUIRE_GAME_DATA();
  openScreen();
  PlyPlayer& p = player();

  // No coins: the rule's toast, the row unchanged.
  p.coin = 0;
  ASSERT_TRUE(host->press(kCell + "1/UpgradeBtn1"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"货币不足"});
  EXPECT_EQ(cellText(1, "PropertyName"), "暴击值(Lv0)");

  // Coins for exactly four levels: the ten-level button stops at level 4 and
  // the row shows its prices from there.
  clearToasts();
  p.coin = price(1, 6) + price(2, 6) + price(3, 6) + price(4, 6);
  ASSERT_TRUE(host->press(kCell + "6/UpgradeBtn2"));
  EXPECT_EQ(cellText(6, "PropertyName"), "连击(Lv4)");
  EXPECT_EQ(cellText(6, "UpgradeCost1"), "灵石" + CommonUtil::FormatNumber(price(5, 6)));
  EXPECT_EQ(cellText(6, "PropertyValue"), "+" + CommonUtil::FormatNumberPercent(bonus(4, 6), 2));
  EXPECT_EQ(p.coin, 0);

  // One level bought on another row; only the pressed row redraws.
  p.coin = price(1, 2);
  ASSERT_TRUE(host->press(kCell + "2/UpgradeBtn1"));
  EXPECT_EQ(cellText(2, "PropertyName"), "生命(Lv1)");
  EXPECT_EQ(cellText(2, "PropertyValue"), "+" + CommonUtil::FormatNumber(bonus(1, 2)));

  pressBeside(*host);
  EXPECT_FALSE(isOpen("UIPlayer"));
}

// A new player holding enough for the cheapest first level and one less than
// it plus the next cheapest: the rows he can pay for are bright, the rest dim;
// a purchase dims what it leaves unpaid at once, the one-second tick brightens
// what the fight paid for, a row at the end of its table stays dim, and a dim
// button still takes its press and says why.
TEST_F(RolePropertyScreen, ARowThePlayerCannotPayForLooksDisabledAndFollowsHisSpiritStones) {
  REQUIRE_GAME_DATA();
  host = boot();
  PlyPlayer& p = player();
  std::vector<int> byPrice = {1, 2, 3, 4, 5, 6, 7};
  std::stable_sort(byPrice.begin(), byPrice.end(), [](int a, int b) { return price(1, a) < price(1, b); });
  const int cheapest = byPrice[0], next = byPrice[1], dearest = byPrice[6];
  ASSERT_LT(price(1, next), price(1, dearest));
  p.coin = price(1, cheapest) + price(1, next) - 1;
  ASSERT_LT(p.coin, price(1, dearest));
  openScreen();
  for (int id = 1; id <= 7; ++id) EXPECT_EQ(rowDim(id), price(1, id) > p.coin) << "row " << id;
  EXPECT_FALSE(rowDim(cheapest));
  EXPECT_FALSE(rowDim(next));
  EXPECT_TRUE(rowDim(dearest));

  // A press on the dim row is still the rule's: its toast, nothing bought.
  ASSERT_TRUE(host->press(kCell + std::to_string(dearest) + "/UpgradeBtn1"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"货币不足"});
  EXPECT_NE(cellText(dearest, "PropertyName").find("(Lv0)"), std::string::npos);
  EXPECT_TRUE(rowDim(dearest));

  // One level of the cheapest: what is left no longer pays for the next row,
  // which dims with the purchase, not a second later.
  ASSERT_TRUE(host->press(kCell + std::to_string(cheapest) + "/UpgradeBtn1"));
  ASSERT_EQ(p.coin, price(1, next) - 1);
  EXPECT_TRUE(rowDim(next));
  EXPECT_EQ(rowDim(cheapest), price(2, cheapest) > p.coin);

  // Stones arrive while the screen is open: its tick brightens every row but
  // one at the end of its table.
  const int last = static_cast<int>(master().MstRolePropertyDict.size());
  p.role_property_level_array.set(dearest, last);
  p.coin = price(1, dearest) * 1000;
  host->runSeconds(1.2f);
  EXPECT_FALSE(rowDim(next));
  EXPECT_FALSE(rowDim(cheapest));
  redraw();
  EXPECT_EQ(cellText(dearest, "UpgradeCost1"), "已达最大等级");
  EXPECT_TRUE(rowDim(dearest));
  clearToasts();
  ASSERT_TRUE(host->press(kCell + std::to_string(dearest) + "/UpgradeBtn2"));
  EXPECT_EQ(cellText(dearest, "UpgradeCost1"), "已达最大等级");
}

}  // namespace
