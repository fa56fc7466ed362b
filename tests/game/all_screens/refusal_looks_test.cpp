// What a press cannot do, as a player sees it: a button the rules make not
// interactable, or whose press can only be refused now, draws the kit's
// disabled look; the same button is bright once the press would go through.
// A dim button still takes its press, and the rule's toast says why. And a
// list with nothing in it says so in one line of its own.
#include <functional>
#include <string>
#include <vector>

#include "game/masterdata/master_manager.hpp"
#include "game/player/ply_ancient_weapon.hpp"
#include "game/player/ply_sword.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

// The case loop compares a button's drawnSprite property with this path, and equality is what
// counts as dim.
const std::string kDisabled = "Images/UI/button_disabled";

// One row of the table. Rows are filled by position, so the order of the fields matters, and a row
// may stop after dim because the later fields have defaults. A null before leaves the booted
// player as it is.
struct Look {
  const char* name;
  const char* screen;
  std::function<void(PlyPlayer&)> before;  // the player's state before the screen opens
  std::string button;
  // Not checked when ownLook is set, since the drawn sprite is then compared with that picture
  // instead.
  bool dim;
  const char* toast = nullptr;    // a press's toast, when the case presses
  std::string pressFirst = "";    // a press that shows the button (a detail panel)
  const char* ownLook = nullptr;  // the picture the screen sets for the state, drawn in place of the kit's
};

// Picks the row with the smallest id, whatever order the dictionary iterates in, skipping null
// rows. At least one row must exist because the result is dereferenced, so call it only once the
// game data is loaded.
const MstAncientWeapon& firstAncientWeapon() {
  const MstAncientWeapon* first = nullptr;
  for (const auto& [id, row] : MasterManager::Instance().MstAncientWeaponDict)
    if (row && (!first || row->id < first->id)) first = row.get();
  return *first;
}

// Writes to the DataManager singleton, not to the host, so the case loop switches it off again
// after each row.
void adsOn(bool on) { DataManager::Instance().gameInfo.open_ad = on ? 1 : 0; }

// "<list content>|<button>": that button of the list's first cell.
const std::string kAncient =
    "@UISword/ContentRoot/AncientWeaponList/AncientWeaponListView/AncientWeaponListContent|UpgradeBtn";
const std::string kSword = "@UISword/ContentRoot/SwordList/SwordListView/SwordListContent|UpgradeBtn1";
const std::string kTask = "@UITask/ContentRoot/TaskList/TaskListView/TaskListContent|GetRewardBtn";
const std::string kCollect =
    "@UICollect/ContentRoot/CollectEquipList/CollectEquipListView/CollectEquipListContent|BuyBtn";
const std::string kOffer =
    "@UIPropertyShop/ContentRoot/PropertyShopItemList/PropertyShopItemListView/"
    "PropertyShopItemListContent|BuyBtn";

// Turns a table entry into a node path. With a bar, kTask becomes the path of cell 1 under
// TaskListContent plus "/GetRewardBtn"; without one, the entry is already a full path and comes
// back unchanged. Cells are looked up in the live host, so call it after the screen is open.
std::string pathIn(eng::TestHost& host, const std::string& spec) {
  const size_t bar = spec.find('|');
  if (bar == std::string::npos) return spec;
  return cellPath(host, spec.substr(0, bar), 1) + "/" + spec.substr(bar + 1);
}

// The before callbacks run later, once a row's host has booted, so the master data they read is
// not touched while the table is built.
std::vector<Look> looks() {
  return {
      {"video with none left", "UIAdvertise",
       [](PlyPlayer& p) {
         adsOn(true);
         // Only this count differs from the next row: 50 expects the dim look and the toast, 0
         // expects bright.
         p.advertise_info.watch_count = 50;
       },
       "@UIAdvertise/ContentRoot/WatchAdvertiseBtn", true, "次数不足"},
      {"video with some left", "UIAdvertise",
       [](PlyPlayer& p) {
         adsOn(true);
         p.advertise_info.watch_count = 0;
       },
       "@UIAdvertise/ContentRoot/WatchAdvertiseBtn", false},
      {"ancient weapon at its cap", "UISword",
       [](PlyPlayer& p) {
         const MstAncientWeapon& row = firstAncientWeapon();
         PlyAncientWeapon w = PlyAncientWeapon::Create(row.id);
         w.level = row.level_limit;
         p.ancient_weapon_array.set(row.id, w);
         // Plenty of the item that shares the weapon's id, so a shortage cannot be the reason for
         // the refusal and the toast must be the level cap's.
         p.addItem(row.id, eng::BigInt(1000000));
       },
       kAncient, true, "已达最大等级"},
      {"ancient weapon with its chips", "UISword",
       [](PlyPlayer& p) {
         // Exactly the upgrade's chip price, which checks that holding just enough already counts
         // as enough.
         p.addItem(firstAncientWeapon().id, eng::BigInt(firstAncientWeapon().upgrade_chip));
       },
       kAncient, false},
      {"flying sword at the end of its table", "UISword",
       [](PlyPlayer& p) {
         const int first = MasterManager::Instance().MstSwordUnlockDict.begin()->first;
         PlySword sword = PlySword::Create(first);
         // The row count is used as a level, so this relies on the sword table running without
         // gaps up to its last level. The coins below keep the price from being what dims the
         // button.
         sword.level = static_cast<int>(MasterManager::Instance().MstSwordDict.size());
         p.sword_array.set(first, sword);
         p.coin = eng::BigInt("1000000000000000");
       },
       kSword, true},
      {"flying sword with its price held", "UISword",
       [](PlyPlayer& p) {
         const int first = MasterManager::Instance().MstSwordUnlockDict.begin()->first;
         p.sword_array.set(first, PlySword::Create(first));
         p.coin = eng::BigInt("1000000000000000");
         // Coins and item 1001 are both granted in bulk, so the bright look does not hang on the
         // exact cost of the first upgrade.
         p.addItem(1001, eng::BigInt("1000000000000000"));
       },
       kSword, false},
      {"task not done", "UITask", nullptr, kTask, true, nullptr, "",
       "Images/glimmer_fall/ui/common_btn_big_gold"},
      {"one draw paid for", "UILottery", [](PlyPlayer& p) { p.diamond = 100; },
       "@UILottery/ContentRoot/Panel1/LotteryTenBtn", false},
      {"ten draws not paid for", "UILottery", [](PlyPlayer& p) { p.diamond = 899; },
       "@UILottery/ContentRoot/Panel1/LotteryThreeBtn", true, "材料不足"},
      {"bloodline without a free point", "UIBlood", [](PlyPlayer& p) { p.level = 0; },
       "@UIBlood/ContentRoot/Blood1/UpgradeBtn", true, "天赋点不够"},
      {"bloodline with a free point", "UIBlood", [](PlyPlayer& p) { p.level = 3; },
       "@UIBlood/ContentRoot/Blood1/UpgradeBtn", false},
      {"level reward claimed", "UILevelUpgradeReward", [](PlyPlayer& p) { p.level_upgrade_reward = p.level; },
       "@UILevelUpgradeReward/ContentRoot/GetRewardBtn", true},
      {"level reward to claim", "UILevelUpgradeReward",
       [](PlyPlayer& p) {
         p.level = 5;
         // Claimed up to 2 at level 5 leaves something to claim; the row before sets the two equal
         // and expects dim.
         p.level_upgrade_reward = 2;
       },
       "@UILevelUpgradeReward/ContentRoot/GetRewardBtn", false},
      {"collection volume not paid for", "UICollect", [](PlyPlayer& p) { p.coin = 0; }, kCollect, true,
       "货币不足"},
      {"collection volume paid for", "UICollect", [](PlyPlayer& p) { p.coin = eng::BigInt("1000000000000"); },
       kCollect, false},
      {"property offer not paid for", "UIPropertyShop", [](PlyPlayer& p) { p.diamond = 0; }, kOffer, true,
       "货币不足"},
      {"energy watched today", "UIEnergy",
       [](PlyPlayer& p) {
         adsOn(true);
         p.advertise_info.energy_buff_watch_flag = 1;
       },
       "@UIEnergy/ContentRoot/GetRewardBtn", true, "今日已看过"},
      {"artifact without its chips", "UIArtifact", nullptr,
       "@UIArtifact/ContentRoot/ArtifactDetialPanel/ArtifactDetialContent/UpgradeBtn", true, "材料不足",
       "@UIArtifact/ContentRoot/ArtifactList/ArtifactListView/ArtifactListContent|ClickBtn"},
  };
}

TEST(RefusalLooks, AButtonThatCannotGoThroughNowLooksDisabledAndStillSaysWhy) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  for (const Look& c : looks()) {
    SCOPED_TRACE(c.name);
    auto host = bootToTitle();
    // The state is set before the screen opens, so what is drawn comes from opening on it and not
    // from a later refresh.
    if (c.before) c.before(player());
    ASSERT_TRUE(open(*host, c.screen));
    if (!c.pressFirst.empty()) {
      ASSERT_TRUE(host->press(pathIn(*host, c.pressFirst)));
      host->runFrames(1);
    }
    // Resolved only now, because the button may sit in a panel that pressFirst has just opened.
    const std::string button = pathIn(*host, c.button);
    const auto drawn = host->property(button, "drawnSprite");
    ASSERT_TRUE(drawn.has_value());
    if (c.ownLook)
      EXPECT_EQ(drawn->asString(), c.ownLook);
    else
      EXPECT_EQ(drawn->asString() == kDisabled, c.dim) << drawn->asString();
    // The look was read above, before this press can change anything. Clearing first means the
    // list must hold exactly this one toast, so an extra or repeated message fails too.
    if (c.toast) {
      clearToasts();
      ASSERT_TRUE(host->press(button));
      host->runFrames(1);
      EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    }
    adsOn(false);
  }
}

// A new player's lists that hold nothing each show their line, and the late
// player's (who has bought a property here, through the screen) do not.
TEST(EmptyLists, ANewPlayersEmptyListSaysWhyAndAFilledOneDoesNot) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  struct Empty {
    const char* screen;
    std::string line;
    const char* text;
    std::string buyToFill = "";
  };
  // Only the shop needs a purchase to be filled; the other two lists rely on what the late save
  // already holds.
  const Empty cases[] = {
      {"UIPropertyShop", "@UIPropertyShop/ContentRoot/PropertyShopPropertyListEmpty", "尚未购买属性", kOffer},
      {"UIEquip", "@UIEquip/ContentRoot/EquipPanel/EquipListEmpty", "暂无仙器，战斗中掉落"},
      {"UIBag", "@UIBag/ContentRoot/BagListEmpty", "背包中暂无道具"},
  };
  // Each screen is booted twice, once as a new player and once with the late save, giving six
  // runs.
  for (const bool late : {false, true}) {
    for (const Empty& c : cases) {
      SCOPED_TRACE(std::string(c.screen) + (late ? " of the late player" : " of a new player"));
      auto host = bootToTitle();
      if (late) {
        ASSERT_TRUE(loadSave("late_game.json"));
      }
      ASSERT_TRUE(open(*host, c.screen));
      if (late && !c.buyToFill.empty()) {
        // Enough diamonds for the first offer, whatever the save held, so the press below can buy
        // it.
        player().diamond = eng::BigInt(1000000);
        ASSERT_TRUE(host->press(pathIn(*host, c.buyToFill)));
        host->runFrames(1);
      }
      // Comparing optionals makes a missing node fail in both passes instead of passing as hidden:
      // new expects true, late expects false.
      EXPECT_EQ(host->active(c.line), std::optional<bool>(!late));
      // Checked in the late pass as well, so the line must keep its text while it is hidden.
      EXPECT_EQ(host->text(c.line), std::optional<std::string>(c.text));
    }
  }
}

}  // namespace
