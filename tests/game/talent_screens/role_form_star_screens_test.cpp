/*
 * Checks the role form and role star screens by clicking the buttons in their list cells. Both
 * tests reset the player's level, coins and items, open the screen and compare the first texts
 * with the master row. They then grant exactly what that row asks for and click again, reading the
 * results from the cells, the toasts and the player. The cells are collected once per test and
 * read again after each click, which relies on the screen updating them in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/masterdata/master_manager.hpp"
#include "engine/ui/image.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/shell/common_util.hpp"
#include "talent_screens_support.hpp"

using namespace talent_screens;

namespace {

const std::string kFormContent = "ContentRoot/RoleFormList/RoleFormListView/RoleFormListContent";
const std::string kStarContent = "ContentRoot/RoleStarList/RoleStarListView/RoleStarListContent";

std::string buttonText(eng::SceneObject* cell, const std::string& button) { return cellText(cell, button + "/Text"); }

using RoleFormScreen = ScreenTest;
using RoleStarScreen = ScreenTest;

TEST_F(RoleFormScreen, UnlockSelectSwitchAndCancel) {
  PlyPlayer& p = player();
  p.level = 1;
  p.coin = 0;
  p.item_array = {};
  Screen s = open("UIRoleForm");
  auto cells = s.cells(kFormContent);
  ASSERT_EQ(cells.size(), MasterManager::Instance().MstRoleFormDict.size());
  ASSERT_GE(cells.size(), 2u);
  // Cells follow the form ids from 1, so form 2 is cells[1].
  const MstRoleForm* b = MasterManager::Instance().getRoleForm(2);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(cellText(cells[1], "Level"), b->name);
  EXPECT_EQ(cellText(cells[1], "NeedLevel"), "角色 Lv" + std::to_string(b->need_level));
  EXPECT_EQ(cellText(cells[1], "ItemCount"), "菩提之心 x" + std::to_string(b->cost_item));
  EXPECT_EQ(cellText(cells[1], "CoinCount"), "灵石 x" + CommonUtil::FormatNumber(eng::BigInt(b->cost_coin)));
  EXPECT_EQ(cellText(cells[1], "Property1"), "[" + StringManager::GetPropertyString(b->property1.id) + "] " +
                                                 StringManager::GetPropertyValueStr(Property(b->property1)));

  struct Case {
    const char* what;
    int level;
    int coin;
    int items;
    const char* toast;
  };
  // Each case misses one condition by exactly one and meets the other two exactly, so the toast
  // can have only one cause. If the form cost 500 coins, the second case would grant 499 together
  // with the full level and items.
  const Case refusals[] = {
      {"below the form's level", b->need_level - 1, b->cost_coin, b->cost_item, "境界不足"},
      {"without the coins", b->need_level, b->cost_coin - 1, b->cost_item, "货币不足"},
      {"without the items", b->need_level, b->cost_coin, b->cost_item - 1, "材料不足"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.what);
    p.level = c.level;
    p.coin = eng::BigInt(c.coin);
    p.item_array = {};
    // When the form costs a single item the last case comes to zero, and the item array is then
    // simply left empty.
    if (c.items > 0) p.addItem(1, eng::BigInt(c.items));
    clearToasts();
    clickCell(*host, cells[1], "UnlockBtn");
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    // The button still offers the unlock, so the refused click did not unlock the form.
    EXPECT_EQ(buttonText(cells[1], "UnlockBtn"), "解锁");
  }

  // Grants the price of form 2 and nothing more, then unlocks form 1 first. Form 2 can be unlocked
  // afterwards only if form 1 used up nothing that it needs. Meeting the level and the costs
  // exactly is enough.
  p.level = b->need_level;
  p.coin = eng::BigInt(b->cost_coin);
  p.item_array = {};
  p.addItem(1, eng::BigInt(b->cost_item));
  clearToasts();
  clickCell(*host, cells[0], "UnlockBtn");
  clickCell(*host, cells[1], "UnlockBtn");
  for (int i : {0, 1}) {
    // Unlocking does not select: both buttons now offer the choice and neither cell carries the
    // chosen mark.
    EXPECT_EQ(buttonText(cells[i], "UnlockBtn"), "选择") << i;
    EXPECT_FALSE(cellShown(cells[i], "ChooseState")) << i;
  }

  struct Press {
    int cell;
    int selected;  // form id selected afterwards, 0 = none
  };
  // Selects form 1, switches straight to form 2, then presses form 2 again, which cancels it and
  // leaves 0.
  const Press presses[] = {{0, 1}, {1, 2}, {1, 0}};
  for (const Press& pr : presses) {
    SCOPED_TRACE(pr.cell);
    clickCell(*host, cells[pr.cell], "UnlockBtn");
    EXPECT_EQ(p.role_form_id, pr.selected);
    for (int i : {0, 1}) {
      // The cell index is one less than the form id. After the cancel, selected is 0, so neither
      // cell matches and both must offer the choice again.
      const bool mine = pr.selected == i + 1;
      EXPECT_EQ(buttonText(cells[i], "UnlockBtn"), mine ? "取消" : "选择") << i;
      EXPECT_EQ(cellShown(cells[i], "ChooseState"), mine) << i;
    }
  }
  // Covers both unlocks and the three presses, since the toasts were last cleared before them.
  EXPECT_TRUE(toasts().empty());
}

TEST_F(RoleStarScreen, OnlyTheNextLevelUpgradesAndTurnsWhite) {
  PlyPlayer& p = player();
  p.role_star_level = 0;
  p.level = 1;
  p.coin = 0;
  p.item_array = {};
  Screen s = open("UIRoleStar");
  auto cells = s.cells(kStarContent);
  ASSERT_EQ(cells.size(), MasterManager::Instance().MstRoleStarDict.size());
  const MstRoleStar* one = MasterManager::Instance().getRoleStar(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(cellText(cells[0], "Level"), "神元之力1级");
  EXPECT_EQ(cellText(cells[0], "SwordLevel"), "角色 Lv" + std::to_string(one->need_level));
  EXPECT_EQ(cellText(cells[0], "ItemCount"), "神元石 x" + std::to_string(one->cost_item_count));
  EXPECT_EQ(cellText(cells[0], "CoinCount"), "灵石 x" + CommonUtil::FormatNumber(eng::bigFromInt64(one->cost_coin)));
  EXPECT_EQ(cellText(cells[0], "Property"), "获得属性：[" + StringManager::GetPropertyString(one->property.id) + "] " +
                                                StringManager::GetPropertyValueStr(Property(one->property)));
  const eng::Color grey = CommonUtil::GetColor("#7E7E7E"), white = CommonUtil::GetColor("#FFFFFF");
  // At star level 0 no cell is reached, so each one is grey and shows its button without the
  // finish mark.
  for (eng::SceneObject* c : cells) {
    EXPECT_TRUE(cellShown(c, "UpgradeBtn"));
    EXPECT_FALSE(cellShown(c, "FinishState"));
    EXPECT_EQ(c->getComponent<eng::Image>()->color(), grey);
  }

  clearToasts();
  // Level 2 is tried while level 1 is still missing. The player has no coins either, yet the toast
  // names the missing earlier level.
  clickCell(*host, cells[1], "UpgradeBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"请先解锁上一级"});
  clearToasts();
  clickCell(*host, cells[0], "UpgradeBtn");
  // Here one general message answers the unmet conditions, where the form screen names the level,
  // coins or items.
  EXPECT_EQ(toasts(), std::vector<std::string>{"条件不满足"});
  EXPECT_EQ(p.role_star_level, 0);

  // Grants exactly what level 1 asks for, so the next click on the same cell goes through without
  // a toast.
  p.level = one->need_level;
  p.coin = eng::bigFromInt64(one->cost_coin);
  p.addItem(1, eng::BigInt(one->cost_item_count));
  clearToasts();
  clickCell(*host, cells[0], "UpgradeBtn");
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(p.role_star_level, 1);
  EXPECT_FALSE(cellShown(cells[0], "UpgradeBtn"));
  EXPECT_TRUE(cellShown(cells[0], "FinishState"));
  EXPECT_EQ(cells[0]->getComponent<eng::Image>()->color(), white);
  // Level 2 is now the next one, but it stays grey with its button: the colour marks reached
  // levels, not available ones.
  EXPECT_TRUE(cellShown(cells[1], "UpgradeBtn"));
  EXPECT_EQ(cells[1]->getComponent<eng::Image>()->color(), grey);
}

}  // namespace
