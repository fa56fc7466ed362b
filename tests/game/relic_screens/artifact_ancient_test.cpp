/*
 * Drives the artifact, ancient equip, ancient weapon and ancient cloth screens through the
 * RelicScreens fixture and compares what they show with master data and the player record. A test
 * edits the player's items, levels or worn cloth, opens a screen, presses buttons or cells, then
 * reads back texts, colours, toasts and player fields. Expected numbers and names come from the
 * loaded master tables, while labels, toasts and highlight colours are literals. Steps within a
 * test build on each other: the chips and levels left by one press are the starting point of the
 * next.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/shell/common_util.hpp"
#include "relic_screens_support.hpp"

using namespace relic;

namespace {

constexpr const char* kArtifacts = "ContentRoot/ArtifactList/ArtifactListView/ArtifactListContent";
// Ends in a slash so that a child name can be appended directly; the screen name is passed
// separately.
constexpr const char* kDetail = "ContentRoot/ArtifactDetialPanel/ArtifactDetialContent/";
constexpr const char* kCloths = "ContentRoot/AncientClothList/AncientClothListView/AncientClothListContent";

// Uses the game's own formatter, so a mismatch points to the wrong property or value being chosen
// rather than to formatting. The value is separate from the row so that a caller can scale it by
// level.
std::string propertyLine(const MstProperty& p, const eng::BigInt& value) {
  return StringManager::GetPropertyString(p.id) + " " +
         StringManager::GetPropertyValueStr(Property(p.type, p.id, value));
}

// Replaces the held count instead of adding to it. The chip texts depend on this: going from 9 to
// 10 chips for a cost of 10 must leave 0 after the upgrade.
void setItem(PlyPlayer& p, int id, long count) {
  p.item_array.set(id, PlyItem::Create(id, eng::BigInt(count)));
}

using ArtifactScreen = RelicScreens;

// Reaching level L costs L times upgrade_chip, and the screen shows the cost of the next level.
// With upgrade_chip 10 the chip text goes from 9/10 at level 0 to 0/20 at level 1 and 0/30 at
// level 2.
TEST_F(ArtifactScreen, ActivatesAndStarsUpAndRefusesWithTooFewChips) {
  const MasterManager& mst = MasterManager::Instance();
  int first = 0;
  // Finds the lowest id, with 0 meaning that none has been taken yet. The first list cell is
  // expected to show this artifact, so the check relies on the list being in ascending id order.
  for (const auto& [id, row] : mst.MstArtifactDict) first = first == 0 ? id : std::min(first, id);
  const MstArtifact* row = mst.getArtifact(first);
  ASSERT_NE(row, nullptr);
  // With a cost of 1, being one chip short would mean holding none, and the refusal would no
  // longer cover a partly filled count.
  ASSERT_GT(row->upgrade_chip, 1);
  PlyPlayer& p = player();
  // Without a stored artifact the screen has to fall back to level 0.
  p.artifact_array.clear();
  setItem(p, first, row->upgrade_chip - 1);

  ASSERT_TRUE(open("UIArtifact"));
  EXPECT_FALSE(shown("UIArtifact", "ContentRoot/ArtifactDetialPanel"));
  auto list = cells("UIArtifact", kArtifacts);
  ASSERT_EQ(list.size(), mst.MstArtifactDict.size());
  eng::SceneObject* cell = list[0];
  const std::string d = kDetail;
  const std::string held = std::to_string(row->upgrade_chip - 1);
  EXPECT_EQ(cellText(cell, "Name"), row->name + "(Lv0)");
  EXPECT_EQ(cellText(cell, "Chip"), held + "/" + std::to_string(row->upgrade_chip));

  ASSERT_TRUE(clickCell(cell, "ClickBtn"));
  ASSERT_TRUE(shown("UIArtifact", "ContentRoot/ArtifactDetialPanel"));
  // Snapshot of the detail texts, so that the state before and after a refused press can be
  // compared field by field.
  struct Look {
    std::string level, chips, label, tips, desc;
  };
  auto look = [&] {
    return Look{text("UIArtifact", d + "Level"), text("UIArtifact", d + "ChipCount"),
                text("UIArtifact", d + "UpgradeBtn/Text"), text("UIArtifact", d + "Tips"),
                text("UIArtifact", d + "Desc")};
  };
  const Look before = look();
  EXPECT_EQ(before.level, "Lv0");
  EXPECT_EQ(before.chips, held + "/" + std::to_string(row->upgrade_chip));
  EXPECT_EQ(before.label, "激活");
  EXPECT_EQ(before.tips, "激活条件");
  // Level 0 already previews the level 1 value. For a base value of 50 the description reads 50 at
  // level 0, 50 at level 1 and 100 at level 2.
  EXPECT_EQ(before.desc, propertyLine(row->property, row->property.value));
  // Kept for the last check as well, because the activation bonus does not grow with stars.
  const std::string active = propertyLine(row->active_property, row->active_property.value);
  EXPECT_EQ(text("UIArtifact", d + "ActiveDesc"), active);
  EXPECT_EQ(text("UIArtifact", d + "Name"), row->name);

  // One chip short: the rule refuses and nothing on screen moves.
  press("UIArtifact", d + "UpgradeBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});
  const Look after = look();
  EXPECT_EQ(after.level, before.level);
  EXPECT_EQ(after.chips, before.chips);
  EXPECT_EQ(after.label, before.label);
  EXPECT_EQ(cellText(cell, "Name"), row->name + "(Lv0)");
  // The refusal must also leave the player's chips unspent, which the screen texts alone would not
  // prove.
  EXPECT_EQ(p.getItemCount(first), eng::BigInt(row->upgrade_chip - 1));

  // Enough chips: level 1, star-up wording, the same level value.
  setItem(p, first, row->upgrade_chip);
  press("UIArtifact", d + "UpgradeBtn");
  const Look up = look();
  EXPECT_EQ(up.level, "Lv1");
  EXPECT_EQ(up.chips, "0/" + std::to_string(2 * row->upgrade_chip));
  EXPECT_EQ(up.label, "升星");
  EXPECT_EQ(up.tips, "升星条件");
  EXPECT_EQ(up.desc, propertyLine(row->property, row->property.value));
  // The cell pointer dates from before the press, so the upgrade has to refresh the existing list
  // cell as well as the detail panel.
  EXPECT_EQ(cellText(cell, "Name"), row->name + "(Lv1)");
  EXPECT_EQ(cellText(cell, "Chip"), "0/" + std::to_string(2 * row->upgrade_chip));

  // A second star: level 2 needs three times the step and doubles the value.
  setItem(p, first, 2 * row->upgrade_chip);
  press("UIArtifact", d + "UpgradeBtn");
  EXPECT_EQ(text("UIArtifact", d + "Level"), "Lv2");
  EXPECT_EQ(text("UIArtifact", d + "ChipCount"), "0/" + std::to_string(3 * row->upgrade_chip));
  EXPECT_EQ(cellText(cell, "Chip"), "0/" + std::to_string(3 * row->upgrade_chip));
  EXPECT_EQ(text("UIArtifact", d + "Desc"), propertyLine(row->property, row->property.value * 2));
  EXPECT_EQ(text("UIArtifact", d + "ActiveDesc"), active);

  // With the detail open, a tap outside closes just that panel and leaves the screen up.
  tapOutside();
  EXPECT_FALSE(shown("UIArtifact", "ContentRoot/ArtifactDetialPanel"));
  EXPECT_TRUE(isOpen("UIArtifact"));
}

using AncientScreens = RelicScreens;

TEST_F(AncientScreens, HubOpensBothScreensAndWeaponTabsRecolour) {
  ASSERT_TRUE(open("UIAncientEquip"));
  press("UIAncientEquip", "ContentRoot/OpenAncientWeaponBtn");
  // Gives the newly requested screen two frames to come up before its state is read.
  host->runFrames(2);
  ASSERT_TRUE(isOpen("UIAncientWeapon"));
  EXPECT_TRUE(isOpen("UIAncientEquip"));
  const eng::Color chosen = CommonUtil::GetColor("#D1FF00"), plain = CommonUtil::GetColor("#FFFFFF");
  // A null press stands for the state right after opening, before a tab is touched.
  struct Tab {
    const char* press;
    eng::Color coin, diamond, tower;
  };
  // The last row goes back to the coin tab, which shows that its colour is restored by a press and
  // not merely by opening the screen, and that the tower tab loses its highlight.
  const std::vector<Tab> tabs{{nullptr, chosen, plain, plain},
                              {"ContentRoot/OpenDiamondBtn", plain, chosen, plain},
                              {"ContentRoot/OpenTowerCoinBtn", plain, plain, chosen},
                              {"ContentRoot/OpenCoinBtn", chosen, plain, plain}};
  for (const Tab& t : tabs) {
    SCOPED_TRACE(t.press ? t.press : "on opening");
    if (t.press) press("UIAncientWeapon", t.press);
    // Paths given straight to the host carry the screen name after the @ sign, unlike those given
    // to the fixture helpers.
    EXPECT_EQ(host->color("@UIAncientWeapon/ContentRoot/OpenCoinBtn/Text"), t.coin);
    EXPECT_EQ(host->color("@UIAncientWeapon/ContentRoot/OpenDiamondBtn/Text"), t.diamond);
    EXPECT_EQ(host->color("@UIAncientWeapon/ContentRoot/OpenTowerCoinBtn/Text"), t.tower);
  }
  EXPECT_TRUE(cells("UIAncientWeapon", "ContentRoot/List/ListView/ListContent").empty());

  // The tap closes the topmost screen and keeps the hub, whose second button is needed next.
  tapOutside();
  EXPECT_FALSE(isOpen("UIAncientWeapon"));
  EXPECT_TRUE(isOpen("UIAncientEquip"));
  press("UIAncientEquip", "ContentRoot/OpenAncientClothBtn");
  host->runFrames(2);
  EXPECT_TRUE(isOpen("UIAncientCloth"));
  EXPECT_TRUE(isOpen("UIAncientEquip"));
}

class AncientClothScreen : public RelicScreens {
 protected:
  // A missing cell or image gives a default colour, so the comparison reports the problem instead
  // of dereferencing null.
  eng::Color bg(eng::SceneObject* cell) {
    auto* image = cell ? cell->getComponent<eng::Image>() : nullptr;
    return image ? image->color() : eng::Color{};
  }
  std::string pct(int tenThousandths) {
    return CommonUtil::FormatNumberPercent(eng::BigInt(tenThousandths), 2);
  }
};

// The order matters: wearing is refused while the cloth is unowned, the upgrade to level 1 unlocks
// it, and a second wear is refused because it is already on.
TEST_F(AncientClothScreen, HighlightsTheChoiceShowsRatesAndWearsOnlyOwnedCloths) {
  const MasterManager& mst = MasterManager::Instance();
  const MstAncientCloth* a = mst.getAncientCloth(201001);
  const MstAncientCloth* b = mst.getAncientCloth(201002);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  PlyPlayer& p = player();
  p.ancient_cloth_array.clear();
  // Zero means that no cloth is worn.
  p.ancient_cloth_wear_id = 0;
  setItem(p, 201001, 0);

  ASSERT_TRUE(open("UIAncientCloth"));
  auto list = cells("UIAncientCloth", kCloths);
  ASSERT_EQ(list.size(), mst.MstAncientClothDict.size());
  const eng::Color lit = CommonUtil::GetColor("#D5FF12"), white = CommonUtil::GetColor("#FFFFFF");
  // The first cell is selected on opening, without a click.
  EXPECT_EQ(bg(list[0]), lit);
  EXPECT_EQ(bg(list[1]), white);
  // Chip-upgrade rows are keyed by the level to be reached, so a level 0 cloth reads row 1 and a
  // level 3 cloth reads row 4.
  const std::string need1 = std::to_string(mst.getChipUpgrade(1)->need_chip_count);
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/Name"), a->name);
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/Level"), "等级0");
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/ChipCount"), "0/" + need1);
  // An unowned cloth previews its level 1 rates, yet adds nothing to the total below.
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/NormalRate"), "+" + pct(a->normal_rate));
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/WearRate"), "+" + pct(a->wear_rate));
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/TotalRate"), "总效果：生命值 +0.00%");
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/Quality"), StringManager::GetEquipQualityString(a->quality));
  EXPECT_EQ(cellText(list[0], "Level"), "0");
  EXPECT_FALSE(cellShown(list[0], "WearTips"));

  // Unowned: wear toasts, upgrade without chips is silent.
  press("UIAncientCloth", "ContentRoot/WearBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"未解锁"});
  // The toast list is compared as a whole, so the earlier refusal has to go before silence can be
  // checked.
  clearToasts();
  press("UIAncientCloth", "ContentRoot/UpgradeBtn");
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/Level"), "等级0");

  // Chips for level 1: upgrade, wear, then wearing again toasts.
  setItem(p, 201001, mst.getChipUpgrade(1)->need_chip_count);
  press("UIAncientCloth", "ContentRoot/UpgradeBtn");
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/Level"), "等级1");
  EXPECT_EQ(cellText(list[0], "Level"), "1");
  press("UIAncientCloth", "ContentRoot/WearBtn");
  EXPECT_EQ(p.ancient_cloth_wear_id, 201001);
  EXPECT_TRUE(cellShown(list[0], "WearTips"));
  // Once worn, the cloth adds its wear rate on top of its normal rate: 100 and 50 give 150.
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/TotalRate"),
            "总效果：生命值 +" + pct(a->normal_rate + a->wear_rate));
  clearToasts();
  press("UIAncientCloth", "ContentRoot/WearBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"已装备"});

  // Another cell takes the highlight and the detail.
  ASSERT_TRUE(clickCell(list[1], "ClickBtn"));
  EXPECT_EQ(bg(list[0]), white);
  EXPECT_EQ(bg(list[1]), lit);
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/Name"), b->name);
}

// The selected cloth is at level 3 but not worn, while the worn one is at level 1, so the two
// contributions can be told apart.
TEST_F(AncientClothScreen, TotalAndChipProgressFollowLevelsAndTheWornCloth) {
  const MasterManager& mst = MasterManager::Instance();
  const MstAncientCloth* a = mst.getAncientCloth(201001);
  const MstAncientCloth* b = mst.getAncientCloth(201002);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  PlyPlayer& p = player();
  p.ancient_cloth_array.clear();
  p.ancient_cloth_array.set(201001, PlyAncientCloth{201001, 3});
  p.ancient_cloth_array.set(201002, PlyAncientCloth{201002, 1});
  p.ancient_cloth_wear_id = 201002;
  const int need4 = mst.getChipUpgrade(4)->need_chip_count;
  // Keeps half the need at 1 or more, so the progress bar is neither empty nor full.
  ASSERT_GE(need4, 2);
  setItem(p, 201001, need4 / 2);

  ASSERT_TRUE(open("UIAncientCloth"));
  // Normal rates count for both owned cloths, the wear rate just for the worn one, and level steps
  // start after level 1. With a at 100 plus 10 per level and b at 200 with wear rate 50, the total
  // is 100 + 20 + 200 + 50 = 370.
  const int total = a->normal_rate + 2 * a->normal_level_rate + b->normal_rate + b->wear_rate;
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/TotalRate"), "总效果：生命值 +" + pct(total));
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/Level"), "等级3");
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/NormalRate"),
            "+" + pct(a->normal_rate + 2 * a->normal_level_rate));
  // The detail shows the wear rate of the selected cloth even though it is not worn and stays out
  // of the total.
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/WearRate"), "+" + pct(a->wear_rate + 2 * a->wear_level_rate));
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/ChipCount"),
            std::to_string(need4 / 2) + "/" + std::to_string(need4));
  // The casts avoid integer division, which would give 0 for any half. A need of 7 gives 3/7,
  // about 0.43.
  const float expected = static_cast<float>(need4 / 2) / static_cast<float>(need4);
  // A missing slider becomes -1, which is outside the bar's range and fails the comparison.
  EXPECT_NEAR(host->sliderValue("@UIAncientCloth/ContentRoot/Progress").value_or(-1), expected, 1e-5);
  auto list = cells("UIAncientCloth", kCloths);
  EXPECT_EQ(cellText(list[0], "Chip"), std::to_string(need4 / 2) + "/" + std::to_string(need4));
  EXPECT_TRUE(cellShown(list[1], "WearTips"));
  EXPECT_FALSE(cellShown(list[0], "WearTips"));

  // Past the last chip-upgrade row the need reads 0 and the bar is full.
  int top = 0;
  // The highest id is the last reachable level, so no row exists for the level after it.
  for (const auto& [id, row] : mst.MstChipUpgradeDict) top = std::max(top, id);
  p.ancient_cloth_array.set(201001, PlyAncientCloth{201001, top});
  // The level was changed behind the open screen, so this press serves to redraw it. The chip
  // count must stay at half of need4, as there is nothing left to buy for this cloth.
  press("UIAncientCloth", "ContentRoot/UpgradeAllBtn");
  EXPECT_EQ(text("UIAncientCloth", "ContentRoot/ChipCount"), std::to_string(need4 / 2) + "/0");
  EXPECT_EQ(host->sliderValue("@UIAncientCloth/ContentRoot/Progress").value_or(-1), 1.0f);
}

}  // namespace
