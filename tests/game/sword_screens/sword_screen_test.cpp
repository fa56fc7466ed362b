/*
 * Tests the sword screen's three parts: the sword list, the star panel opened from a cell, and the
 * ancient weapon list. Each test seeds the player's swords, coins and items, opens the screen,
 * presses buttons in a cell and compares the texts, the toasts and the stored data. Expected stat
 * lines are built from the master data through the game's own formatting, so they follow the
 * shipped values. The fixture leaves only the first sword owned, at level 1, with no coins and no
 * upgrade items. Cells are kept across presses, because an open screen redraws them in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/masterdata/string_manager.hpp"
#include "game/shell/common_util.hpp"
#include "sword_screens_support.hpp"

using namespace sword_screens;

namespace {

constexpr const char* kSwords = "ContentRoot/SwordList/SwordListView/SwordListContent";
constexpr const char* kWeapons =
    "ContentRoot/AncientWeaponList/AncientWeaponListView/AncientWeaponListContent";
constexpr const char* kStar = "ContentRoot/SwordStarPanel";
constexpr const char* kStarContent = "ContentRoot/SwordStarPanel/SwordStarContent/";

// Builds a stat line as a cell shows it: the label, the formatted value, then the star bonus in
// coloured brackets. A negative bonus means no brackets at all, which is what a sword without
// stars shows; a bonus of 0 would still print them.
std::string withBonus(const std::string& name, int id, long value, long bonus) {
  std::string line = name + StringManager::GetPropertyValueStr(Property(1, id, eng::BigInt(value)));
  if (bonus >= 0)
    line += "<color=#FF2F74>(" + StringManager::GetPropertyValueStr(Property(1, id, eng::BigInt(bonus))) +
            ")</color>";
  return line;
}

class SwordScreen : public SwordScreens {
 protected:
  void SetUp() override {
    SwordScreens::SetUp();
    if (IsSkipped()) return;
    player().sword_array.clear();
    PlySword first = PlySword::Create(1);
    first.level = 1;
    player().sword_array.set(1, first);
    // Coins and both upgrade items start at zero, so cost lines read "0/..." until a test sets
    // them.
    player().coin = 0;
    setItem(1001, 0);
    setItem(1002, 0);
  }
  // Replaces the stored sword as a whole, so level and star both come from the arguments.
  void own(int id, int level, int star) {
    PlySword s = PlySword::Create(id);
    s.level = level;
    s.star = star;
    player().sword_array.set(id, s);
  }
};

// Sword 1's level-1 values in the data set, and the star bonus on one of them.
long level1Attack() { return MasterManager::Instance().getSword(1)->attack_point.get_si(); }
long level1Health() { return MasterManager::Instance().getSword(1)->health_point.get_si(); }
// One percent per star, rounded down. Multiplying first matters: 55 at 10 stars is 550 / 100 = 5,
// while dividing first would give 0.
long starBonus(long value, int star) { return value * star / 100; }

}  // namespace

TEST_F(SwordScreen, ListsEightSwordsFirstOwnedRestLockedWithTheirUnlockLevels) {
  Screen s = open(*host, "UISword");
  auto cells = s.cells(kSwords);
  ASSERT_EQ(cells.size(), 8u);
  EXPECT_EQ(cellText(cells[0], "Level"), StringManager::GetSwordString(1) + "Lv1");
  EXPECT_TRUE(cellShown(cells[0], "UpgradeBtn1"));
  EXPECT_FALSE(cellShown(cells[0], "UnlockBtn"));
  EXPECT_EQ(cellText(cells[0], "StarLevel"), "强化等级 0/200");
  // -1 because a sword with no stars shows its value without a bonus.
  EXPECT_EQ(cellText(cells[0], "AttackPoint"), withBonus("攻击", 1, level1Attack(), -1));
  EXPECT_EQ(cellText(cells[0], "CostItem"), "消耗灵魂石 0/2");
  // Indexed like the cells, so cell i shows sword i + 1. Entry 0 belongs to the sword already
  // owned, and the loop starts at 1.
  const int unlock[] = {0, 5, 20, 50, 100, 300, 1000, 2000};
  for (int i = 1; i < 8; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(cellText(cells[i], "Level"), StringManager::GetSwordString(i + 1) + "Lv0");
    EXPECT_EQ(cellText(cells[i], "UnlockTips"), "解锁条件：通关" + std::to_string(unlock[i]) + "关");
    EXPECT_EQ(cellText(cells[i], "HealthPoint"), "生命+0");
    EXPECT_EQ(cellText(cells[i], "AttackPoint"), "攻击+0");
    EXPECT_EQ(cellText(cells[i], "ArmorPoint"), "防御+0");
    EXPECT_TRUE(cellShown(cells[i], "UnlockBtn"));
    // A locked cell offers only the unlock button and its condition; levels, costs and stars stay
    // hidden.
    for (const char* hidden :
         {"UpgradeBtn1", "UpgradeBtn2", "OpenStarPanelBtn", "CostItem", "CostCoin", "StarLevel"})
      EXPECT_FALSE(cellShown(cells[i], hidden)) << hidden;
  }
  EXPECT_EQ(s.cells(kWeapons).size(), MasterManager::Instance().MstAncientWeaponDict.size());
  EXPECT_FALSE(s.shown(kStar));
}

TEST_F(SwordScreen, UnlockNeedsTheBestMapIndex) {
  // The second sword needs map 5, so 4 is the highest value that must still be refused.
  setBestMapIndex(4);
  Screen s = open(*host, "UISword");
  eng::SceneObject* second = s.cells(kSwords)[1];
  ASSERT_TRUE(clickCell(*host, second, "UnlockBtn"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"条件不满足"});
  EXPECT_FALSE(player().sword_array.contains(2));
  EXPECT_TRUE(cellShown(second, "UnlockBtn"));

  // The screen is still open: the press goes by the map index at that moment, not the one at
  // opening.
  setBestMapIndex(5);
  ASSERT_TRUE(clickCell(*host, second, "UnlockBtn"));
  EXPECT_EQ(cellText(second, "Level"), StringManager::GetSwordString(2) + "Lv1");
  EXPECT_FALSE(cellShown(second, "UnlockBtn"));
  EXPECT_TRUE(cellShown(second, "UpgradeBtn2"));
}

TEST_F(SwordScreen, UpgradeRefusedWithItsToastOrRaisedAsFarAsPaid) {
  struct Case {
    const char* name;
    long coin;
    long items;
    const char* button;
    int level;
    std::vector<std::string> toasts;
  };
  const MstSword* l2 = MasterManager::Instance().getSword(2);
  const MstSword* l3 = MasterManager::Instance().getSword(3);
  // Row 3 must exist too, since the last case climbs to level 3.
  ASSERT_TRUE(l2 && l3);
  // The row of level 2 holds the price of reaching it from level 1.
  const long coin2 = l2->cost_coin.get_si(), item2 = l2->cost_item;
  // The third case pays for exactly one level but presses the two-level button: the first level is
  // kept, and the toast reports the coins missing for the second. A shortfall thus doesn't undo
  // what was already paid.
  const Case cases[] = {
      {"no coin", 0, 100, "UpgradeBtn1", 1, {"货币不足"}},
      {"no material", 1000000, 0, "UpgradeBtn1", 1, {"材料不足"}},
      {"one level of two paid", coin2, item2, "UpgradeBtn2", 2, {"货币不足"}},
      {"two levels", 1000000, 1000, "UpgradeBtn2", 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the sword back to level 1, since an earlier case may have raised it.
    own(1, 1, 0);
    player().coin = c.coin;
    setItem(1001, c.items);
    Screen s = open(*host, "UISword");
    eng::SceneObject* first = s.cells(kSwords)[0];
    ASSERT_TRUE(clickCell(*host, first, c.button));
    EXPECT_EQ(toasts(), c.toasts);
    EXPECT_EQ(player().sword_array.at(1).level, c.level);
    EXPECT_EQ(cellText(first, "Level"), StringManager::GetSwordString(1) + "Lv" + std::to_string(c.level));
    UIManager::Instance().CloseUI("UISword");
    host->runFrames(1);
  }
}

TEST_F(SwordScreen, StarBonusFollowsEachStatLine) {
  own(1, 1, 10);
  Screen s = open(*host, "UISword");
  eng::SceneObject* first = s.cells(kSwords)[0];
  // Ten stars add a tenth of the base value, rounded down, to attack and to health alike. The ids
  // 1 and 3 select the formatting of those two properties.
  EXPECT_EQ(cellText(first, "AttackPoint"),
            withBonus("攻击", 1, level1Attack(), starBonus(level1Attack(), 10)));
  EXPECT_EQ(cellText(first, "HealthPoint"),
            withBonus("生命", 3, level1Health(), starBonus(level1Health(), 10)));
  EXPECT_EQ(cellText(first, "StarLevel"), "强化等级 10/200");
}

TEST_F(SwordScreen, OwnedSwordWithoutALevelRowShowsZeroStatsAndStillItsNextCost) {
  // An entry at level 0 still counts as owned: its star and cost lines are shown. Its stats are 0,
  // and the five stars add no bonus text.
  own(1, 0, 5);
  Screen s = open(*host, "UISword");
  eng::SceneObject* first = s.cells(kSwords)[0];
  EXPECT_EQ(cellText(first, "HealthPoint"), "生命+0");
  EXPECT_EQ(cellText(first, "StarLevel"), "强化等级 5/200");
  EXPECT_EQ(cellText(first, "CostItem"), "消耗灵魂石 0/0");
}

TEST_F(SwordScreen, StarPanelAtTheLastStarThenClosedByItsMask) {
  // One star below the limit of 200, with exactly the 200 items the last star costs.
  own(1, 1, 199);
  setItem(1002, 200);
  Screen s = open(*host, "UISword");
  eng::SceneObject* first = s.cells(kSwords)[0];
  ASSERT_TRUE(clickCell(*host, first, "OpenStarPanelBtn"));
  EXPECT_TRUE(s.shown(kStar));
  EXPECT_EQ(s.text(std::string(kStarContent) + "SwordStarLevel"), "当前等级 199/200");
  EXPECT_EQ(s.text(std::string(kStarContent) + "SwordStarCost"), "消耗 玄天石 200/200");
  ASSERT_TRUE(s.press(std::string(kStarContent) + "UpgradeSwordStarBtn"));
  EXPECT_EQ(player().sword_array.at(1).star, 200);
  EXPECT_EQ(s.text(std::string(kStarContent) + "SwordStarLevel"), "当前等级 200/200");
  EXPECT_EQ(s.text(std::string(kStarContent) + "SwordStarCost"), "已达最大等级");
  // At 200 stars the bonus is twice the base value, and the cell behind the panel shows it without
  // a reopen.
  EXPECT_EQ(cellText(first, "AttackPoint"),
            withBonus("攻击", 1, level1Attack(), starBonus(level1Attack(), 200)));
  // Cleared so that the check below covers only the press at the limit. That press changes nothing
  // and, unlike the weapon list's, shows no toast.
  clearToasts();
  ASSERT_TRUE(s.press(std::string(kStarContent) + "UpgradeSwordStarBtn"));
  EXPECT_EQ(player().sword_array.at(1).star, 200);
  EXPECT_TRUE(toasts().empty());
  // A tap outside closes only the panel; the sword screen itself stays open.
  s.tapOutside();
  EXPECT_FALSE(s.shown(kStar));
  EXPECT_NE(UIManager::Instance().getUIView("UISword"), nullptr);
}

TEST_F(SwordScreen, AncientWeaponFromLevelZeroToItsLimit) {
  const MstAncientWeapon* row = MasterManager::Instance().MstAncientWeaponDict.begin()->second.get();
  player().ancient_weapon_array.clear();
  // The chips of a weapon are an item stored under the weapon's own id.
  setItem(row->id, 0);
  Screen s = open(*host, "UISword");
  eng::SceneObject* cell = s.cells(kWeapons)[0];
  EXPECT_EQ(cellText(cell, "Name"), row->name + "(Lv0)");
  EXPECT_EQ(cellText(cell, "Cost"), "消耗灵符碎片 0/" + std::to_string(row->upgrade_chip));
  EXPECT_EQ(cellText(cell, "Value"), StringManager::GetPropertyString(row->property.id) + " " +
                                         StringManager::GetPropertyValueStr(
                                             Property(row->property.type, row->property.id, eng::BigInt(0))));
  ASSERT_TRUE(clickCell(*host, cell, "UpgradeBtn"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});
  // Exactly the price of the first level.
  setItem(row->id, row->upgrade_chip);
  ASSERT_TRUE(clickCell(*host, cell, "UpgradeBtn"));
  EXPECT_EQ(cellText(cell, "Name"), row->name + "(Lv1)");
  // The weapon is put at its limit directly in the player's data while the screen is open, so the
  // cost line is read only after the press.
  PlyAncientWeapon top;
  top.id = row->id;
  top.level = row->level_limit;
  player().ancient_weapon_array.set(row->id, top);
  clearToasts();
  ASSERT_TRUE(clickCell(*host, cell, "UpgradeBtn"));
  EXPECT_EQ(cellText(cell, "Cost"), "已达最高等级");
  EXPECT_EQ(toasts(), std::vector<std::string>{"已达最大等级"});
}

// At 1 500 000 000 chips a level, level 2's price passes 32 bits: the cost
// line, the look and the press all go by the 4 500 000 000 charged.
TEST_F(SwordScreen, AncientWeaponCostLineNamesTheSixtyFourBitPriceCharged) {
  auto* row =
      const_cast<MstAncientWeapon*>(MasterManager::Instance().MstAncientWeaponDict.begin()->second.get());
  // Puts the shipped price back when the test leaves its scope, also when a failed ASSERT returns
  // early. The row belongs to the shared master data, so the changed price would otherwise stay
  // for later tests.
  struct Restore {
    MstAncientWeapon* row;
    int32_t shipped;
    ~Restore() { row->upgrade_chip = shipped; }
  } restore{row, row->upgrade_chip};
  // The chip price itself still fits in 32 bits; the product doesn't. Going from level 2 to 3
  // costs 3 × 1 500 000 000 = 4 500 000 000.
  row->upgrade_chip = 1500000000;
  PlyAncientWeapon owned;
  owned.id = row->id;
  owned.level = 2;
  player().ancient_weapon_array.set(row->id, owned);
  // One chip short of the price, so an exact comparison is needed to refuse it.
  player().item_array.set(row->id, PlyItem::Create(row->id, eng::BigInt(4499999999L)));
  Screen s = open(*host, "UISword");
  eng::SceneObject* cell = s.cells(kWeapons)[0];
  const std::string button = host->pathOf(cell) + "/UpgradeBtn";
  EXPECT_EQ(cellText(cell, "Cost"), "消耗灵符碎片 4499999999/4500000000");
  // The look must start with "dim": a button that can't be paid for is drawn dimmed, yet it still
  // takes the press and answers with a toast.
  EXPECT_EQ(host->look(button).value_or("none").rfind("dim", 0), 0u) << host->look(button).value_or("none");
  clearToasts();
  ASSERT_TRUE(clickCell(*host, cell, "UpgradeBtn"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});
  EXPECT_EQ(player().ancient_weapon_array.at(row->id).level, 2);

  // Exactly the price, so the upgrade goes through and leaves 0 chips.
  player().item_array.set(row->id, PlyItem::Create(row->id, eng::BigInt(4500000000L)));
  ASSERT_TRUE(clickCell(*host, cell, "UpgradeBtn"));
  EXPECT_EQ(player().ancient_weapon_array.at(row->id).level, 3);
  EXPECT_EQ(player().getItemCount(row->id), eng::BigInt(0));
  // From level 3 the price is 4 × 1 500 000 000 = 6 000 000 000.
  EXPECT_EQ(cellText(cell, "Cost"), "消耗灵符碎片 0/6000000000");
}
