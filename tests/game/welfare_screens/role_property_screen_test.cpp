#include <gtest/gtest.h>

#include <string>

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
    host = boot();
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

}  // namespace
