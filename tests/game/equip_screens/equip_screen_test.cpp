/*
 * Drives the UIEquip and UIEquipLevel screens inside a booted game and compares what they show
 * with the player's data. The fixture empties the bag and the worn slots; a test then writes its
 * pieces straight into the player and opens the screen afterwards, so that the first draw already
 * sees them. From there a button press changes the data, and the checks read both sides: node
 * texts and visibility on the screen, items and pieces in the player. The tier trial test uses no
 * pieces and sets the player's tier and map progress instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equip_screens_support.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/shell/common_util.hpp"

using namespace equip_screens;

namespace {

// Paths are relative to the screen and get their "@UIEquip/" prefix from Screen::at. Those ending
// in a slash are prefixes to which a child's name is appended directly; the others name a node
// that is itself checked or listed.
constexpr const char* kGrid = "ContentRoot/EquipPanel/EquipList/EquipListView/EquipListContent";
constexpr const char* kDetial = "ContentRoot/EquipPanel/EquipDetialPanel";
constexpr const char* kContent = "ContentRoot/EquipPanel/EquipDetialPanel/EquipDetialContent/";
constexpr const char* kAutoSell = "ContentRoot/EquipPanel/AutoSellPanel";
constexpr const char* kAutoContent = "ContentRoot/EquipPanel/AutoSellPanel/AutoSellContent/";
constexpr const char* kFlatWord = "1002";

// Describes a test piece by the fields that vary between tests; the rest is fixed in makePiece.
// Tests fill it by position, so the field order matters: {50, 3, 1, 0, 1} is id 50, type 3,
// quality 1, upgrade 0, locked.
struct Piece {
  int64_t id;
  int type;
  int quality = 1;
  int upgrade = 0;
  int lock = 0;
  int extraWord = 0;
  int advanceWords = 0;
};

// Each piece has base word kFlatWord with value 1000, which the detail test relies on for its
// bonus figures. An extraWord of 0 means no extra property and a value of 0; another id gets the
// value 300.
PlyEquip makePiece(const Piece& p) {
  std::vector<IdValuePairBig> advance;
  // The advance words share id 1001 and differ in value: 10, 11, 12 and so on.
  for (int k = 0; k < p.advanceWords; ++k) advance.push_back(IdValuePairBig{1001, eng::BigInt(10 + k)});
  return PlyEquip::Create(p.id, p.type, 1, p.quality, 1, 0, 0, 0, p.lock, p.upgrade, std::stoi(kFlatWord),
                          eng::BigInt(1000), 0, p.extraWord, eng::BigInt(p.extraWord ? 300 : 0), 0, 0,
                          eng::BigInt(0), 0, std::move(advance));
}

class EquipScreen : public ::testing::Test {
 protected:
  // A skip here also keeps the test body from running, so no test sees a null host. The arrays are
  // cleared after the boot, so that whatever pieces it left the player with cannot disturb the
  // counts.
  void SetUp() override {
    if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
    host = bootToTitle();
    player().equip_array.clear();
    player().wear_equip_array.clear();
  }
  void bag(const std::vector<Piece>& pieces) {
    for (const auto& p : pieces) player().equip_array.set(p.id, makePiece(p));
  }
  // Worn pieces are keyed by type, not by id, and the type is also the number of the slot: a worn
  // piece of type 3 appears in WearEquipCell3.
  void wear(const Piece& p) { player().wear_equip_array.set(p.type, makePiece(p)); }
  // EXPECT is used because gtest's ASSERT macros return without a value and do not compile in a
  // function that returns one. The Screen refers to the fixture's host and must not outlive it.
  Screen openEquip() {
    EXPECT_TRUE(open(*host, "UIEquip"));
    return Screen{*host, "UIEquip"};
  }
  // Reads the grid as a list of upgrade levels in cell order. Tests give their pieces different
  // levels, so the list shows both which pieces are present and how they are sorted.
  std::vector<std::string> gridLevels(const Screen& s) {
    std::vector<std::string> out;
    for (auto* c : s.cells(kGrid)) out.push_back(cellText(c, "UpgradeLevel"));
    return out;
  }
  // Joins the seven counters into one string: the total with the bag's capacity first, then types
  // 1 to 6. "4/500 2 1 0 0 1 0" is four pieces, two of type 1 and one each of types 2 and 5.
  std::string counts(const Screen& s) {
    std::string out = s.text("ContentRoot/EquipPanel/LieBiao/EquipTypeCount0");
    for (int n = 1; n <= 6; ++n)
      out += " " + s.text("ContentRoot/EquipPanel/LieBiao/EquipTypeCount" + std::to_string(n));
    return out;
  }
  std::unique_ptr<eng::TestHost> host;
};

}  // namespace

TEST_F(EquipScreen, EmptyBagAndNothingWornShowZeroCountsAnEmptyGridAndHiddenSlots) {
  Screen s = openEquip();
  EXPECT_EQ(counts(s), "0/500 0 0 0 0 0 0");
  EXPECT_TRUE(s.cells(kGrid).empty());
  for (int n = 1; n <= 6; ++n) {
    const std::string slot = "ContentRoot/EquipPanel/WearEquipCell" + std::to_string(n) + "/";
    for (const char* child : {"EquipBg", "EquipImg", "EquipLevel", "UpgradeLevel", "LockState", "ClickBtn"})
      EXPECT_FALSE(s.shown(slot + child)) << slot << child;
  }
  EXPECT_FALSE(s.shown(kDetial));
  EXPECT_FALSE(s.shown(kAutoSell));
}

TEST_F(EquipScreen, TabsFilterTheGridOldestFirstAndWornPiecesAreNeitherListedNorCounted) {
  // Pieces gained out of order of their ids; upgrade levels tell them apart.
  bag({{30, 2, 1, 3}, {10, 1, 1, 1}, {20, 1, 1, 2}, {40, 5, 1, 7}});
  // A worn piece of type 3, a type the bag does not hold, so a mistaken count would turn the third
  // type counter into 1 and the total into 5.
  wear({50, 3, 1, 0, 1});
  Screen s = openEquip();
  EXPECT_EQ(counts(s), "4/500 2 1 0 0 1 0");
  struct Case {
    int tab;
    std::vector<std::string> upgrades;
  };
  // Sorted by id 10, 20, 30, 40, the upgrade levels read 1, 2, 3, 7. Tab 3 must be empty although
  // a type 3 piece is worn, and the return to tab 0 shows that a filter leaves nothing behind.
  for (const Case& c : std::vector<Case>{
           {0, {"1", "2", "3", "7"}}, {1, {"1", "2"}}, {3, {}}, {5, {"7"}}, {0, {"1", "2", "3", "7"}}}) {
    s.press("ContentRoot/EquipPanel/LieBiao/EquipTypeBtn" + std::to_string(c.tab));
    EXPECT_EQ(gridLevels(s), c.upgrades) << "tab " << c.tab;
  }
  // The locked worn piece shows its slot with the lock mark; a +0 piece has no upgrade text.
  EXPECT_TRUE(s.shown("ContentRoot/EquipPanel/WearEquipCell3/LockState"));
  EXPECT_EQ(s.text("ContentRoot/EquipPanel/WearEquipCell3/UpgradeLevel"), "");
  EXPECT_EQ(s.text("ContentRoot/EquipPanel/WearEquipCell3/EquipLevel"), "1级");
  // The bag holds two pieces of type 1, yet slot 1 stays hidden: a slot reacts to worn pieces, not
  // to owned ones.
  EXPECT_FALSE(s.shown("ContentRoot/EquipPanel/WearEquipCell1/ClickBtn"));
}

TEST_F(EquipScreen, LockedPiecesRefuseSaleWashAndUpgradeOnTheScreen) {
  bag({{10, 1, 1, 0, 1}});
  // Plenty of both materials, 1003 for upgrades and 1004 for washing, so that the lock is the one
  // reason left for a refusal.
  player().addItem(1003, eng::BigInt(50));
  player().addItem(1004, eng::BigInt(50));
  Screen s = openEquip();
  s.press(std::string(kGrid) + "/EquipCell/ClickBtn");
  ASSERT_TRUE(s.shown(kDetial));
  EXPECT_EQ(s.text(std::string(kContent) + "EquipDetialLockBtn/Text"), "已加锁");
  for (const char* button : {"EquipDetialSellBtn", "EquipWashBtn", "EquipUpgradeBtn"}) {
    // Toasts are cleared for each button, so the list compared below holds just that button's
    // answer.
    clearToasts();
    s.press(std::string(kContent) + button);
    EXPECT_EQ(toasts(), std::vector<std::string>{"已加锁，无法操作"}) << button;
    // A sale that went through would make this null; the assertion also protects the dereference
    // on the next line.
    ASSERT_NE(player().getEquip(10), nullptr) << button;
    EXPECT_EQ(player().getEquip(10)->upgrade_level, 0) << button;
    EXPECT_TRUE(s.shown(kDetial)) << button;
  }
  EXPECT_EQ(player().getItemCount(1003), 50);
  EXPECT_EQ(player().getItemCount(1004), 50);

  // Unlocking keeps the popup open and the label follows the lock; then the upgrade goes through.
  s.press(std::string(kContent) + "EquipDetialLockBtn");
  EXPECT_EQ(player().getEquip(10)->is_lock, 0);
  EXPECT_EQ(s.text(std::string(kContent) + "EquipDetialLockBtn/Text"), "加锁");
  // A missing node reads as active here and fails the check, whereas Screen::shown would report it
  // as hidden and let it pass.
  EXPECT_FALSE(host->active(s.at(std::string(kGrid) + "/EquipCell/LockState")).value_or(true));
  s.press(std::string(kContent) + "EquipUpgradeBtn");
  EXPECT_EQ(player().getEquip(10)->upgrade_level, 1);
  EXPECT_EQ(s.text(std::string(kContent) + "EquipDetialUpgradeLevel"), "(+1)");
  EXPECT_EQ(cellText(s.cells(kGrid).at(0), "UpgradeLevel"), "1");
}

// The detail's upgrade and wash read their rules: dim while locked or short
// of the stone by one, bright once the press would go through.
TEST_F(EquipScreen, UpgradeAndWashAreDimJustWhereTheirRulesRefuse) {
  bag({{10, 1, 1, 0, 1}});
  // One stone of each kind pays for exactly one upgrade from +0 and one wash, so each button can
  // go from bright to dim after a single use.
  player().addItem(1003, eng::BigInt(1));
  player().addItem(1004, eng::BigInt(1));
  Screen s = openEquip();
  s.press(std::string(kGrid) + "/EquipCell/ClickBtn");
  ASSERT_TRUE(s.shown(kDetial));
  const std::string upgrade = s.at(std::string(kContent) + "EquipUpgradeBtn");
  const std::string wash = s.at(std::string(kContent) + "EquipWashBtn");
  // Keeps the first word of the look, up to the first space. A look without a space is kept whole,
  // and a missing node gives an empty string that matches neither state.
  auto state = [&](const std::string& path) {
    const std::string look = host->look(path).value_or("");
    return look.substr(0, look.find(' '));
  };
  EXPECT_EQ(state(upgrade), "dim") << "locked";
  EXPECT_EQ(state(wash), "dim") << "locked";
  s.press(std::string(kContent) + "EquipDetialLockBtn");
  EXPECT_EQ(state(upgrade), "bright");
  EXPECT_EQ(state(wash), "bright");
  s.press(std::string(kContent) + "EquipUpgradeBtn");
  ASSERT_EQ(player().getEquip(10)->upgrade_level, 1);
  player().addItem(1003, eng::BigInt(1));  // +1 costs 2: one short
  // The wash uses up the last 1004 stone. Its press also comes after the 1003 stone was added, so
  // both buttons are read with the new counts: one 1003 held against two needed, and no 1004.
  s.press(std::string(kContent) + "EquipWashBtn");
  EXPECT_EQ(state(upgrade), "dim");
  EXPECT_EQ(state(wash), "dim");
  clearToasts();
  // A dim button still takes the press and answers with the reason, so dimming is a matter of
  // looks and the rule is checked again on the press.
  s.press(std::string(kContent) + "EquipUpgradeBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});
  player().addItem(1003, eng::BigInt(1));
  player().addItem(1004, eng::BigInt(1));
  // Locking and unlocking leaves the piece as it was, but gives the popup a reason to read the
  // materials again after they were added directly to the player.
  s.press(std::string(kContent) + "EquipDetialLockBtn");
  s.press(std::string(kContent) + "EquipDetialLockBtn");
  EXPECT_EQ(state(upgrade), "bright");
  EXPECT_EQ(state(wash), "bright");
}

TEST_F(EquipScreen, DetailLinesCarryTheUpgradeBonusAndTheUpgradeCost) {
  const MstEquipWord* word = MasterManager::Instance().getEquipWord(std::stoi(kFlatWord));
  ASSERT_NE(word, nullptr);
  // Formats an amount as the game does for this word's property, so the expected lines follow the
  // configured property and only the amounts are fixed here.
  auto value = [&](int v) {
    return StringManager::GetPropertyValueStr(
        Property(word->property_type, word->property_id, eng::BigInt(v)));
  };
  const std::string name = StringManager::GetPropertyString(word->property_id) + " ";
  struct Case {
    Piece piece;
    std::string upgradeText, baseLine, upgradeLine;
    bool extraShown;
    int advanceLines;
  };
  // The upgrade bonus is 1% of the base value per level: 1000 at +3 gives 30, at +20 gives 200,
  // and at +0 the bracket is left out. The cost line reads held/needed, with the need one above
  // the current level, so +3 asks for 4. The +20 piece shows the maximum text instead, and its
  // seven advance words fill just five lines.
  const std::vector<Case> cases = {
      {{10, 1, 2, 0, 0, 0, 2}, "", name + value(1000), "消耗异火 5/1", false, 2},
      {{11, 1, 1, 3, 0, 1001, 0},
       "(+3)",
       name + value(1000) + "<color=#FF6EF0>(" + value(30) + ")</color>",
       "消耗异火 5/4",
       true,
       0},
      {{12, 1, 5, 20, 0, 0, 7},
       "(+20)",
       name + value(1000) + "<color=#FF6EF0>(" + value(200) + ")</color>",
       "已达最大等级",
       false,
       5},
  };
  // The ids rise with the case index and the grid sorts by id, which is why cells[i] below belongs
  // to cases[i].
  for (const Case& c : cases) bag({c.piece});
  // Adds the difference to 5, so the player ends up with exactly five stones whatever the boot
  // gave.
  player().addItem(1003, eng::BigInt(5) - player().getItemCount(1003));
  Screen s = openEquip();
  const auto cells = s.cells(kGrid);
  ASSERT_EQ(cells.size(), cases.size());
  const std::string content = kContent;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The cells are clicked through their pointers, since a path by name does not tell the three
    // apart.
    ASSERT_TRUE(clickCell(*host, cells[i], "ClickBtn"));
    SCOPED_TRACE("piece " + std::to_string(c.piece.id));
    ASSERT_TRUE(s.shown(kDetial));
    EXPECT_EQ(s.text(content + "EquipDetialUpgradeLevel"), c.upgradeText);
    EXPECT_EQ(s.text(content + "BaseValue"), c.baseLine);
    EXPECT_EQ(s.text(content + "UpgradeItemCount"), c.upgradeLine);
    EXPECT_EQ(s.shown(content + "ExtraValue1"), c.extraShown);
    EXPECT_EQ(s.text(content + "WashItemCount"), "洗炼石 " + player().getItemCount(1004).get_str());
    EXPECT_EQ(s.text(content + "EquipDetialWearBtn/Text"), "穿戴");
    // Counts the lines that have text. A missing node reads as "<missing>" and would count as
    // filled, so a lost line also breaks the comparison.
    int filled = 0;
    for (int k = 1; k <= 5; ++k)
      filled += s.text(content + "AdvanceProperty" + std::to_string(k)).empty() ? 0 : 1;
    EXPECT_EQ(filled, c.advanceLines);
    s.tapOutside();
    EXPECT_FALSE(s.shown(kDetial));
  }
}

TEST_F(EquipScreen, WearTakeOffAndSaleMovePiecesBetweenGridAndSlots) {
  bag({{10, 2, 1, 4}});
  wear({20, 4, 1});
  Screen s = openEquip();
  const std::string content = kContent;
  const std::string slot = "ContentRoot/EquipPanel/WearEquipCell2/";

  s.press(std::string(kGrid) + "/EquipCell/ClickBtn");
  EXPECT_EQ(s.text(content + "EquipDetialWearBtn/Text"), "穿戴");
  // Wearing closes the popup and moves the piece out of the bag, so the grid empties and the total
  // drops to 0 although the player still owns it.
  s.press(content + "EquipDetialWearBtn");
  EXPECT_FALSE(s.shown(kDetial));
  EXPECT_TRUE(player().isEquipInWear(10));
  EXPECT_TRUE(s.cells(kGrid).empty());
  EXPECT_EQ(counts(s), "0/500 0 0 0 0 0 0");
  EXPECT_TRUE(s.shown(slot + "ClickBtn"));
  EXPECT_EQ(s.text(slot + "UpgradeLevel"), "4");
  EXPECT_FALSE(s.shown(slot + "LockState"));

  // From the worn slot the same button takes the piece off again.
  s.press(slot + "ClickBtn");
  ASSERT_TRUE(s.shown(kDetial));
  EXPECT_EQ(s.text(content + "EquipDetialWearBtn/Text"), "卸下");
  s.press(content + "EquipDetialWearBtn");
  EXPECT_FALSE(player().isEquipInWear(10));
  EXPECT_EQ(s.cells(kGrid).size(), 1u);
  EXPECT_EQ(counts(s), "1/500 0 1 0 0 0 0");
  EXPECT_FALSE(s.shown(slot + "ClickBtn"));

  // Selling a worn piece empties its slot and leaves the bag count alone.
  const eng::BigInt stones = player().getItemCount(1001);
  // Slot 4 holds piece 20, worn since before the screen opened. The sale pays in item 1001; the
  // check asks for a rise and leaves the exact amount open.
  s.press("ContentRoot/EquipPanel/WearEquipCell4/ClickBtn");
  s.press(content + "EquipDetialSellBtn");
  EXPECT_FALSE(s.shown(kDetial));
  EXPECT_EQ(player().getEquip(20), nullptr);
  EXPECT_GT(player().getItemCount(1001), stones);
  EXPECT_FALSE(s.shown("ContentRoot/EquipPanel/WearEquipCell4/ClickBtn"));
  EXPECT_EQ(counts(s), "1/500 0 1 0 0 0 0");
}

TEST_F(EquipScreen, AutoSellRulesToggleAndSellAllKeepsLockedAndWornPieces) {
  // Piece 10 has quality 1, 11 and the locked 12 have quality 2, and 13 has quality 3. The worn 14
  // has quality 1 and would match a rule if worn pieces were not exempt.
  bag({{10, 1, 1}, {11, 2, 2}, {12, 3, 2, 0, 1}, {13, 4, 3}});
  wear({14, 5, 1});
  Screen s = openEquip();
  const std::string a = kAutoContent;
  s.press("ContentRoot/EquipPanel/OpenAutoSellPanelBtn");
  ASSERT_TRUE(s.shown(kAutoSell));
  for (int q = 1; q <= 5; ++q) EXPECT_EQ(s.text(a + "OpenAutoState" + std::to_string(q)), "关闭中");

  // A quality pressed twice is back where it was.
  s.press(a + "OpenAutoBtn4");
  EXPECT_EQ(s.text(a + "OpenAutoState4"), "开启中");
  EXPECT_EQ(host->color(s.at(a + "OpenAutoState4")).value_or(eng::Color{}), CommonUtil::GetColor("#5BFF00"));
  s.press(a + "OpenAutoBtn4");
  EXPECT_EQ(s.text(a + "OpenAutoState4"), "关闭中");
  EXPECT_EQ(player().getBagRule(4), 0);

  // With rules 1 and 2 on, four pieces match by quality: 10, 11, 12 and 14. Two are sold, while
  // the lock saves 12 and being worn saves 14.
  s.press(a + "OpenAutoBtn1");
  s.press(a + "OpenAutoBtn2");
  s.press(a + "SellAllEquipBtn");
  EXPECT_TRUE(s.shown(kAutoSell)) << "a sell-all keeps the popup open";
  EXPECT_EQ(player().getEquip(10), nullptr);
  EXPECT_EQ(player().getEquip(11), nullptr);
  EXPECT_NE(player().getEquip(12), nullptr) << "locked";
  EXPECT_NE(player().getEquip(13), nullptr) << "quality 3 has no rule";
  EXPECT_NE(player().getEquip(14), nullptr) << "worn";
  // What is left in the bag is 12, of type 3, and 13, of type 4; the worn 14 is again not counted.
  EXPECT_EQ(counts(s), "2/500 0 0 1 1 0 0");
  EXPECT_EQ(s.cells(kGrid).size(), 2u);
  s.tapOutside();
  EXPECT_FALSE(s.shown(kAutoSell));
}

TEST_F(EquipScreen, TierTrialRefusesAtTheLastTierAndBelowTheRequirementAndStartsOtherwise) {
  const MstEquipLevel* tier = MasterManager::Instance().getEquipLevel(1);
  ASSERT_NE(tier, nullptr);
  // The line names the map and floor of the global level the rule asks for.
  std::string requirement = "?";
  // A map covers the global levels above total_level up to and including total_level +
  // level_range. With a total_level of 100 and a range of 50, a need of 120 is floor 20. If no map
  // matches, "?" stays and the text check fails.
  for (const auto& [id, map] : MasterManager::Instance().getMapArray())
    if (tier->need_max_map_id > map->total_level &&
        tier->need_max_map_id <= map->total_level + map->level_range)
      requirement = "下一阶挑战需要通关地图：" + map->map_name +
                    std::to_string(tier->need_max_map_id - map->total_level) + "层";
  struct Case {
    int equipLevel;
    int bestLevel;  // on map 1
    std::string nextLevel, toast;
    bool staysOpen;
  };
  // Tier 100000 stands for a player at the end of the tiers. The other two cases sit on both sides
  // of the requirement: one level short is refused, while exactly the required level starts the
  // trial and closes the screen.
  const std::vector<Case> cases = {
      {100000, 1, "已达最大阶级", "已达最大等级", true},
      {1, tier->need_max_map_id - 1, requirement, "条件不满足", true},
      {1, tier->need_max_map_id, requirement, "发起挑战", false},
  };
  const MstMap* first = MasterManager::Instance().getMap(1);
  ASSERT_NE(first, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE("tier " + std::to_string(c.equipLevel) + ", best level " + std::to_string(c.bestLevel));
    player().equip_level = c.equipLevel;
    player().pass_max_map_id = 1;
    // Turns the global level back into a floor of map 1, the reverse of the sum used for the
    // requirement line.
    player().pass_max_map_level = c.bestLevel - first->total_level;
    ASSERT_TRUE(open(*host, "UIEquipLevel"));
    Screen s{*host, "UIEquipLevel"};
    EXPECT_EQ(s.text("ContentRoot/NowLevel"), "当前掉落仙器阶级：Lv" + std::to_string(c.equipLevel));
    EXPECT_EQ(s.text("ContentRoot/NextLevel"), c.nextLevel);
    s.press("ContentRoot/UpgradeBtn");
    host->runFrames(1);
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    EXPECT_EQ(isOpen("UIEquipLevel"), c.staysOpen);
    // Closes the screen in the refused cases, where it stays open, so that the next case opens it
    // afresh with its own tier.
    UIManager::Instance().CloseUI("UIEquipLevel");
    host->runFrames(1);
  }
}
