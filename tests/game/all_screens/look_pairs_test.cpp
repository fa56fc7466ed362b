// Each button's look, played in pairs: in the state its rule just refuses the
// button reads dim and a press shows the rule's toast (or nothing); one step
// further, where the rule just lets it act, it reads bright and a press
// changes the save. Every pair is played for a new, a mid-game and a
// late-game player, whose own holdings each state overrides.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event_bus.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/ply_ancient_weapon.hpp"
#include "game/player/ply_challenge.hpp"
#include "game/player/ply_equip.hpp"
#include "game/player/ply_role_talent.hpp"
#include "game/player/ply_spirit_talent.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

using Setup = std::function<void(PlyPlayer&)>;

// playPairs applies refused, then allowed, each to a fresh load of the same save. A setup
// therefore has to set every value its rule reads; whatever it leaves alone comes from the
// player's own save and can differ between the three players.
struct Pair {
  const char* name;
  const char* screen;
  // Without a bar the string is taken as a plain path. With bars, pathIn turns it into a path once
  // the screen is open.
  std::string button;  // "<list content>|<cell>#<n>|<button>" reaches a list's n-th cell
  Setup refused;
  const char* toast;  // the refused press's toast; nullptr: it shows none
  Setup allowed;      // empty: no state lets this press act
  // Pressed after the screen opens and before the button is looked up, for buttons that sit in a
  // detail panel. It takes the same notation as button, and an empty string skips the step.
  std::string pressFirst = "";
};

// These two ids are kept in fields of the player, not in the item bag, so hold() has to tell them
// apart from ordinary items.
constexpr int kDiamond = 6000;
constexpr int kCoin = 6001;

// Holds exactly n of an item (6000 diamonds, 6001 spirit stones).
void hold(PlyPlayer& p, int id, const eng::BigInt& n) {
  if (id == kDiamond) {
    p.diamond = n;
  } else if (id == kCoin) {
    p.coin = n;
  } else {
    // Dropping the whole held count first makes the result independent of the save: with 7 held
    // and n = 3, all 7 go and 3 are added. With n = 0 the add is skipped and nothing remains.
    const eng::BigInt held = p.getItemCount(id);
    if (held > 0) p.removeItem(id, held);
    if (n > 0) p.addItem(id, n);
  }
}

const MasterManager& mst() { return MasterManager::Instance(); }

template <class Dict>
int firstId(const Dict& dict) {
  // Zero stands for "none found yet", so ids are taken to be non-zero and an empty dictionary
  // gives 0. Comparing every id makes the result independent of iteration order: 5, 3, 9 gives 3.
  int first = 0;
  for (const auto& [id, row] : dict)
    if (row && (first == 0 || id < first)) first = id;
  return first;
}

// Holds n of each item that `dict` has a row for.
template <class Dict>
void holdEach(PlyPlayer& p, const Dict& dict, const eng::BigInt& n) {
  // The row is not looked at, so an id whose row is null is set as well, unlike in firstId.
  for (const auto& [id, row] : dict) hold(p, id, n);
}

const MstShop& firstShop() {
  // Picks the lowest id among the rows of type 1, which the shop pair expects to find in the
  // list's first cell. There must be at least one such row, because the result is dereferenced.
  const MstShop* first = nullptr;
  for (const MstShop* row : mst().getShopArrayByType(1))
    if (!first || row->id < first->id) first = row;
  return *first;
}

// Returned as a BigInt so that callers can subtract 1 for the refused state and pass the result
// straight to hold().
eng::BigInt firstChipLevel() { return eng::BigInt(mst().getChipUpgrade(1)->need_chip_count); }

// Splits a running stage number into a map and a level within it. If the map's total_level is 100,
// stage 105 becomes level 5 of that map, so total_level counts the stages before the map.
void atStage(PlyPlayer& p, int index) {
  const MstMap* map = PlyPlayer::mapOfIndex(index);
  p.choose_map_id = map->id;
  p.choose_map_level = index - map->total_level;
}

// Resolves the bar notation against the live screen. For "<list>|#2|BuyBtn" the list is the text
// before the first bar, n is 2, and the result is the path of the second cell followed by
// "/BuyBtn". Call it only once the screen is open, since the cell is looked up on the host.
std::string pathIn(eng::TestHost& host, const std::string& where) {
  const size_t bar = where.find('|');
  if (bar == std::string::npos) return where;
  // The search starts at the bar, so a '#' inside the list's own path is not mistaken for the cell
  // number.
  const size_t hash = where.find('#', bar);
  // std::stoi stops at the first character that is not a digit, so "2|BuyBtn" reads as 2. Without
  // a '#' the first cell is meant. Text between the bar and the '#' is ignored.
  const int n = hash == std::string::npos ? 1 : std::stoi(where.substr(hash + 1));
  const std::string button = where.substr(where.rfind('|') + 1);
  return cellPath(host, where.substr(0, bar), n) + "/" + button;
}

const std::string kCollect =
    "@UICollect/ContentRoot/CollectEquipList/CollectEquipListView/CollectEquipListContent";
const std::string kShop = "@UIShop/ContentRoot/ShopItemList/ShopItemListView/ShopItemListContent";
const std::string kAdTrack =
    "@UIAdvertiseProperty/ContentRoot/AdvertisePropertyList/AdvertisePropertyListView/"
    "AdvertisePropertyListContent";
const std::string kTimeTrack =
    "@UITimeSystem/ContentRoot/TimeSystemList/TimeSystemListView/TimeSystemListContent";
const std::string kAdvance =
    "@UISwordAdvance/ContentRoot/SwordAdvanceList/SwordAdvanceListView/SwordAdvanceListContent";
const std::string kRoleStar = "@UIRoleStar/ContentRoot/RoleStarList/RoleStarListView/RoleStarListContent";
const std::string kSpirit =
    "@UISpiritTalent/ContentRoot/SpiritTalentList/SpiritTalentListView/SpiritTalentListContent";
const std::string kRoleForm = "@UIRoleForm/ContentRoot/RoleFormList/RoleFormListView/RoleFormListContent";
const std::string kChallenge =
    "@UIChallenge/ContentRoot/ChallengeList/ChallengeListView/ChallengeListContent";
const std::string kEquipGrid = "@UIEquip/ContentRoot/EquipPanel/EquipList/EquipListView/EquipListContent";
const std::string kReroll =
    "@UIRoleTalent/ContentRoot/RoleTalentDetialPanel/RoleTalentDetialContent/RoleTalentDetialRefreshBtn";
const std::string kAncient =
    "@UISword/ContentRoot/AncientWeaponList/AncientWeaponListView/AncientWeaponListContent";

// The second form not owned, its price held.
void formPaid(PlyPlayer& p, int level) {
  const MstRoleForm& row = *mst().getRoleForm(2);
  // A save may already own this form, which would leave nothing to unlock.
  p.role_form_array.erase(2);
  p.level = level;
  // Both prices are held in full in the refused and the allowed state alike, so the level passed
  // in is the only thing that differs.
  hold(p, kCoin, eng::BigInt(row.cost_coin));
  hold(p, 1, eng::BigInt(row.cost_item));
}

// Counts up from floor 1 until a floor has no row, so floors must be numbered without gaps. With
// rows 1 to 50 it returns 50, and with no rows 0. The pair refuses at that level and allows at one
// below it.
int towerTop() {
  int top = 0;
  while (mst().getTower(top + 1)) ++top;
  return top;
}

void challengesToday(PlyPlayer& p, int count) {
  PlyChallenge c = PlyChallenge::Create(1);
  c.count = count;
  // Clearing first leaves challenge 1 as the only record, whatever the save had played today.
  p.challenge_array.clear();
  p.challenge_array.set(1, c);
}

// The first talent slot drawn, a candidate drawn or not, and n of each stone.
void talentSlot(PlyPlayer& p, bool candidate, int stones) {
  PlyRoleTalent slot = PlyRoleTalent::Create(1, 1);
  // Zero means no candidate is waiting. The 2 is just a non-zero talent id that differs from the
  // drawn one.
  slot.new_talent_id = candidate ? 2 : 0;
  p.role_talent_array.clear();
  p.role_talent_array.set(1, slot);
  // All three stones get the same count, so one setup serves every reroll button. The candidate
  // pair holds one of each even when refused, which rules out a missing stone as the cause.
  for (int stone : {1331, 1332, 1333}) hold(p, stone, stones);
}

// One piece in the bag, locked or not.
void onePiece(PlyPlayer& p, int lock) {
  p.equip_array.clear();
  // Worn pieces are cleared along with the bag, so the piece below is the only one the player has
  // and the list's first cell has to be it.
  p.wear_equip_array.clear();
  // The id 9001 is both the key and the first argument. The ninth argument carries the lock, the
  // only value that changes between the two states.
  p.equip_array.set(9001, PlyEquip::Create(9001, 1, 1, 1, 1, 0, 0, 0, lock, 0, 1002, eng::BigInt(1000), 0, 0,
                                           eng::BigInt(0), 0, 0, eng::BigInt(0), 0, {}));
}

// Every pair, in the order of the screen table.
const std::vector<Pair> kPairs = {
    {"a sword art level", "UITimeSystem", kTimeTrack + "|#1|UpgradeBtn",
     [](PlyPlayer& p) {
       const MstTimeSystem& row = *mst().getTimeSystem(1);
       p.time_system_level = 0;
       // The needed energy is met in both states, so the coins alone decide. At a cost of 500, 499
       // is refused and 500 acts.
       p.time_system_energy = row.need_time;
       hold(p, kCoin, row.cost_coin - 1);
     },
     "货币不足",
     [](PlyPlayer& p) {
       const MstTimeSystem& row = *mst().getTimeSystem(1);
       p.time_system_level = 0;
       p.time_system_energy = row.need_time;
       hold(p, kCoin, row.cost_coin);
     }},
    {"the sword art's next level only", "UITimeSystem", kTimeTrack + "|#2|UpgradeBtn",
     [](PlyPlayer& p) { p.time_system_level = 0; }, "请先解锁上一级", nullptr},
    {"a phantom track level", "UIAdvertiseProperty", kAdTrack + "|#1|UpgradeBtn",
     [](PlyPlayer& p) {
       const MstAdvertiseProperty& row = *mst().getAdvertiseProperty(1);
       p.advertise_property_level = 0;
       // Here the watch count is the value that falls one short, while both prices are held in
       // full. The toast must therefore name the condition and not a shortage of money.
       p.advertise_info.total_watch_count = row.need_count - 1;
       hold(p, kCoin, row.cost_coin);
       hold(p, 1006, eng::BigInt(row.cost_item));
     },
     "条件不满足",
     [](PlyPlayer& p) {
       const MstAdvertiseProperty& row = *mst().getAdvertiseProperty(1);
       p.advertise_property_level = 0;
       p.advertise_info.total_watch_count = row.need_count;
       hold(p, kCoin, row.cost_coin);
       hold(p, 1006, eng::BigInt(row.cost_item));
     }},
    {"the phantom track's next level only", "UIAdvertiseProperty", kAdTrack + "|#2|UpgradeBtn",
     [](PlyPlayer& p) { p.advertise_property_level = 0; }, "请先解锁上一级",
     [](PlyPlayer& p) {
       const MstAdvertiseProperty& row = *mst().getAdvertiseProperty(2);
       // Level 1 makes the second row the next one to buy, so the requirement and prices are taken
       // from row 2.
       p.advertise_property_level = 1;
       p.advertise_info.total_watch_count = row.need_count;
       hold(p, kCoin, row.cost_coin);
       hold(p, 1006, eng::BigInt(row.cost_item));
     }},
    {"the spirit stone chest", "UIMapReward", "@UIMapReward/ContentRoot/GetRewardBtn",
     [](PlyPlayer& p) { p.auto_box_coin = 0; }, "暂无灵石可领取", [](PlyPlayer& p) { p.auto_box_coin = 1; }},
    {"the spirit stone chest below nothing", "UIMapReward", "@UIMapReward/ContentRoot/GetRewardBtn",
     [](PlyPlayer& p) { p.auto_box_coin = -1; }, "暂无灵石可领取", [](PlyPlayer& p) { p.auto_box_coin = 1; }},
    {"today's challenges", "UIChallenge",
     "@UIChallenge/ContentRoot/ChallengeDetialPanel/ChallengeDetialContent/ChallengeBtn",
     [](PlyPlayer& p) { challengesToday(p, mst().getChallenge(1)->limit_count); }, "次数不足",
     [](PlyPlayer& p) { challengesToday(p, mst().getChallenge(1)->limit_count - 1); },
     kChallenge + "|#1|ClickBtn"},
    {"the tower's top floor", "UITower", "@UITower/ContentRoot/ChallengeBtn",
     [](PlyPlayer& p) { p.tower_level = towerTop(); }, "已达最大等级",
     [](PlyPlayer& p) { p.tower_level = towerTop() - 1; }},
    {"the daily welfare", "UIDailyReward", "@UIDailyReward/ContentRoot/GetFirstRewardBtn",
     [](PlyPlayer& p) { p.first_reward_flag = 0; }, "今日还未观看广告",
     [](PlyPlayer& p) { p.first_reward_flag = 1; }},
    {"the level-up reward", "UILevelUpgradeReward", "@UILevelUpgradeReward/ContentRoot/GetRewardBtn",
     [](PlyPlayer& p) { p.level_upgrade_reward = p.level; }, nullptr,
     [](PlyPlayer& p) { p.level_upgrade_reward = p.level - 1; }},
    {"selling a locked piece", "UIEquip",
     "@UIEquip/ContentRoot/EquipPanel/EquipDetialPanel/EquipDetialContent/EquipDetialSellBtn",
     [](PlyPlayer& p) { onePiece(p, 1); }, "已加锁，无法操作", [](PlyPlayer& p) { onePiece(p, 0); },
     kEquipGrid + "|#1|ClickBtn"},
    {"a shop offer", "UIShop", kShop + "|#1|BuyBtn",
     [](PlyPlayer& p) {
       // Emptying the record of shop items gives all three players the same start, whatever their
       // saves had bought.
       p.shop_item_array.clear();
       // The cost id comes from the row, and hold() sends it to a currency field or to the bag as
       // needed. The count becomes a BigInt before 1 is taken off.
       hold(p, firstShop().cost_id, eng::bigFromInt64(firstShop().cost_count) - 1);
     },
     "货币不足",
     [](PlyPlayer& p) {
       p.shop_item_array.clear();
       hold(p, firstShop().cost_id, eng::bigFromInt64(firstShop().cost_count));
     }},
    {"a gold finger offer", "UIGoldFinger", "@UIGoldFinger/ContentRoot/GoldFinger1/BuyBtn",
     [](PlyPlayer& p) {
       const MstGoldFinger& row = *mst().getGoldFinger(1);
       hold(p, row.cost_item_id, eng::BigInt(row.cost_count) - 1);
       // The coins are held in full, so the refusal has to come from the missing item and show the
       // material toast, not the currency one.
       hold(p, kCoin, eng::BigInt(row.cost_coin));
     },
     "材料不足",
     [](PlyPlayer& p) {
       const MstGoldFinger& row = *mst().getGoldFinger(1);
       hold(p, row.cost_item_id, eng::BigInt(row.cost_count));
       hold(p, kCoin, eng::BigInt(row.cost_coin));
     }},
    {"a gamble's price", "UIGamble", "@UIGamble/ContentRoot/StartBtn",
     [](PlyPlayer& p) {
       // With no gamble used today the daily limit cannot be what refuses, which leaves the
       // boundary between 99 and 100 diamonds.
       p.gamble_count = 0;
       hold(p, kDiamond, 99);
     },
     "货币不足",
     [](PlyPlayer& p) {
       p.gamble_count = 0;
       hold(p, kDiamond, 100);
     }},
    {"today's gambles", "UIGamble", "@UIGamble/ContentRoot/StartBtn",
     [](PlyPlayer& p) {
       // The limit is asked of the loaded player, so it fits each save. Diamonds are plentiful in
       // both states. With a limit of 10, a count of 10 is refused and 9 leaves one gamble.
       p.gamble_count = p.getMaxGambleCount();
       hold(p, kDiamond, 100000);
     },
     "次数不足",
     [](PlyPlayer& p) {
       p.gamble_count = p.getMaxGambleCount() - 1;
       hold(p, kDiamond, 100000);
     }},
    {"one draw", "UILottery", "@UILottery/ContentRoot/Panel1/LotteryTenBtn",
     [](PlyPlayer& p) { hold(p, kDiamond, PlyPlayer::getLotteryPrice(1) - 1); }, "材料不足",
     [](PlyPlayer& p) { hold(p, kDiamond, PlyPlayer::getLotteryPrice(1)); }},
    {"an artifact's chips", "UIArtifact",
     "@UIArtifact/ContentRoot/ArtifactDetialPanel/ArtifactDetialContent/UpgradeBtn",
     [](PlyPlayer& p) {
       // The artifact's id is also the item id of its chips, so the same number finds the row and
       // sets the holding.
       const int id = firstId(mst().MstArtifactDict);
       // With no artifact owned, the price is the row's plain upgrade_chip, whatever levels the
       // save had reached.
       p.artifact_array.clear();
       hold(p, id, eng::BigInt(mst().getArtifact(id)->upgrade_chip) - 1);
     },
     "材料不足",
     [](PlyPlayer& p) {
       const int id = firstId(mst().MstArtifactDict);
       p.artifact_array.clear();
       hold(p, id, eng::BigInt(mst().getArtifact(id)->upgrade_chip));
     },
     "@UIArtifact/ContentRoot/ArtifactList/ArtifactListView/ArtifactListContent|#1|ClickBtn"},
    {"a collection volume", "UICollect", kCollect + "|#1|BuyBtn",
     [](PlyPlayer& p) {
       // At level 0 the first volume is the next one, so its own price is the boundary.
       p.collect_equip_level = 0;
       hold(p, kCoin, mst().getCollect(1, 1)->need_coin - 1);
     },
     "货币不足",
     [](PlyPlayer& p) {
       p.collect_equip_level = 0;
       hold(p, kCoin, mst().getCollect(1, 1)->need_coin);
     }},
    {"the next collection volume only", "UICollect", kCollect + "|#2|BuyBtn",
     [](PlyPlayer& p) {
       p.collect_equip_level = 0;
       // Both states hold the same very large purse, so only the order of the volumes can explain
       // the difference.
       hold(p, kCoin, eng::BigInt("1000000000000000000"));
     },
     "请先购买上一件",
     [](PlyPlayer& p) {
       p.collect_equip_level = 1;
       hold(p, kCoin, eng::BigInt("1000000000000000000"));
     }},
    {"an ancient robe level", "UIAncientCloth", "@UIAncientCloth/ContentRoot/UpgradeBtn",
     [](PlyPlayer& p) {
       p.ancient_cloth_array.clear();
       // The chips of every robe are emptied before one count is set. In the other order holdEach
       // would wipe that count if its id is in the dictionary.
       holdEach(p, mst().MstAncientClothDict, 0);
       hold(p, 201001, firstChipLevel() - 1);
     },
     nullptr,
     [](PlyPlayer& p) {
       p.ancient_cloth_array.clear();
       holdEach(p, mst().MstAncientClothDict, 0);
       hold(p, 201001, firstChipLevel());
     }},
    {"every ancient robe at once", "UIAncientCloth", "@UIAncientCloth/ContentRoot/UpgradeAllBtn",
     [](PlyPlayer& p) {
       p.ancient_cloth_array.clear();
       // Every robe is exactly one chip short. If a level needs 10, each holds 9, so the button
       // has to stay dim however large the sum over all robes is.
       holdEach(p, mst().MstAncientClothDict, firstChipLevel() - 1);
     },
     nullptr,
     [](PlyPlayer& p) {
       p.ancient_cloth_array.clear();
       holdEach(p, mst().MstAncientClothDict, 0);
       // A single robe with enough chips must be sufficient to light the button for all of them,
       // so the rest stay at zero.
       hold(p, firstId(mst().MstAncientClothDict), firstChipLevel());
     }},
    {"a reroll's stone", "UIRoleTalent", kReroll + "1", [](PlyPlayer& p) { talentSlot(p, false, 0); },
     "材料不足", [](PlyPlayer& p) { talentSlot(p, false, 1); }, "@UIRoleTalent/ContentRoot/RoleTalent1"},
    {"the dearest reroll's stone", "UIRoleTalent", kReroll + "3",
     [](PlyPlayer& p) { talentSlot(p, false, 0); }, "材料不足", [](PlyPlayer& p) { talentSlot(p, false, 1); },
     "@UIRoleTalent/ContentRoot/RoleTalent1"},
    {"a reroll over a candidate", "UIRoleTalent", kReroll + "2", [](PlyPlayer& p) { talentSlot(p, true, 1); },
     "操作失败", [](PlyPlayer& p) { talentSlot(p, false, 1); }, "@UIRoleTalent/ContentRoot/RoleTalent1"},
    {"a spirit root point", "UISpiritTalent", "@UISpiritTalent/ContentRoot/UpgradeBtn",
     [](PlyPlayer& p) {
       p.spirit_talent_level = 0;
       hold(p, kCoin, mst().getSpiritTalentPoint(1)->cost_coin - 1);
     },
     "货币不足",
     [](PlyPlayer& p) {
       p.spirit_talent_level = 0;
       hold(p, kCoin, mst().getSpiritTalentPoint(1)->cost_coin);
     }},
    {"forgetting the spirit roots", "UISpiritTalent", "@UISpiritTalent/ContentRoot/ResetBtn",
     [](PlyPlayer& p) {
       p.spirit_talent_array.clear();
       // Diamonds are plentiful here, so the refusal must come from having learnt nothing and not
       // from the price.
       hold(p, kDiamond, 100000);
     },
     "暂未学习任何天赋点，无法遗忘",
     [](PlyPlayer& p) {
       const int id = firstId(mst().MstSpiritTalentDict);
       p.spirit_talent_array.clear();
       PlySpiritTalent t = PlySpiritTalent::Create(id);
       t.level = 1;
       p.spirit_talent_array.set(id, t);
       // Keeps the points gained in step with the single level learnt above.
       p.spirit_talent_level = 1;
       hold(p, kDiamond, 500);
     }},
    {"studying a spirit root", "UISpiritTalent", kSpirit + "|#1|StudyBtn",
     [](PlyPlayer& p) {
       p.spirit_talent_array.clear();
       // Level 0 gives no point to spend, and level 1 in the allowed state gives the one that
       // studying needs.
       p.spirit_talent_level = 0;
     },
     "天赋点不够",
     [](PlyPlayer& p) {
       p.spirit_talent_array.clear();
       p.spirit_talent_level = 1;
     }},
    {"a form below its level", "UIRoleForm", kRoleForm + "|#2|UnlockBtn",
     [](PlyPlayer& p) { formPaid(p, 20); }, "境界不足",
     [](PlyPlayer& p) { formPaid(p, mst().getRoleForm(2)->need_level); }},
    {"a divine origin level", "UIRoleStar", kRoleStar + "|#1|UpgradeBtn",
     [](PlyPlayer& p) {
       const MstRoleStar& row = *mst().getRoleStar(1);
       p.role_star_level = 0;
       // Raises the level only where the row demands more, so the level rule cannot refuse. If 30
       // is needed, a player at 1 goes to 30 and one at 200 stays there.
       p.level = std::max(p.level, row.need_level);
       hold(p, 1, eng::BigInt(row.cost_item_count) - 1);
       hold(p, kCoin, eng::bigFromInt64(row.cost_coin));
     },
     "材料不足",
     [](PlyPlayer& p) {
       const MstRoleStar& row = *mst().getRoleStar(1);
       p.role_star_level = 0;
       p.level = std::max(p.level, row.need_level);
       hold(p, 1, eng::BigInt(row.cost_item_count));
       hold(p, kCoin, eng::bigFromInt64(row.cost_coin));
     }},
    {"the divine origin's next level only", "UIRoleStar", kRoleStar + "|#2|UpgradeBtn",
     [](PlyPlayer& p) { p.role_star_level = 0; }, "请先解锁上一级", nullptr},
    {"an ancient weapon's chips", "UISword", kAncient + "|#1|UpgradeBtn",
     [](PlyPlayer& p) {
       const int id = firstId(mst().MstAncientWeaponDict);
       p.ancient_weapon_array.clear();
       // With no weapon owned the first level costs upgrade_chip, and the weapon's id doubles as
       // the item id of its chips.
       hold(p, id, eng::BigInt(mst().getAncientWeapon(id)->upgrade_chip) - 1);
     },
     "材料不足",
     [](PlyPlayer& p) {
       const int id = firstId(mst().MstAncientWeaponDict);
       p.ancient_weapon_array.clear();
       hold(p, id, eng::BigInt(mst().getAncientWeapon(id)->upgrade_chip));
     }},
    {"an ancient weapon priced past 32 bits", "UISword", kAncient + "|#1|UpgradeBtn",
     [](PlyPlayer& p) {
       const int id = firstId(mst().MstAncientWeaponDict);
       const MstAncientWeapon& row = *mst().getAncientWeapon(id);
       // The level whose price first passes 2^31; the weapon's cap permitting.
       const int level = static_cast<int>(2147483648LL / row.upgrade_chip);
       PlyAncientWeapon w = PlyAncientWeapon::Create(id);
       // Staying at least one below the cap leaves room for a further level, so the cap cannot be
       // what refuses the press.
       w.level = std::min(level, row.level_limit - 1);
       p.ancient_weapon_array.clear();
       p.ancient_weapon_array.set(id, w);
       // The next level costs upgrade_chip times the level it leads to. Converting to BigInt
       // before multiplying keeps a product above 2^31 from overflowing an int.
       hold(p, id, eng::BigInt(row.upgrade_chip) * (w.level + 1) - 1);
     },
     "材料不足",
     [](PlyPlayer& p) {
       const int id = firstId(mst().MstAncientWeaponDict);
       const MstAncientWeapon& row = *mst().getAncientWeapon(id);
       // With upgrade_chip = 100 this gives 21474836, and the next level costs 100 * 21474837 =
       // 2147483700, just past 2147483648. With a level_limit of 200 the weapon stands at 199
       // instead and the price is 20000.
       const int level = static_cast<int>(2147483648LL / row.upgrade_chip);
       PlyAncientWeapon w = PlyAncientWeapon::Create(id);
       w.level = std::min(level, row.level_limit - 1);
       p.ancient_weapon_array.clear();
       p.ancient_weapon_array.set(id, w);
       hold(p, id, eng::BigInt(row.upgrade_chip) * (w.level + 1));
     }},
    {"a sainthood level ahead", "UISwordAdvance", kAdvance + "|#2|UpgradeBtn",
     [](PlyPlayer& p) { p.sword_advance_level = 0; }, "请先解锁上一级", nullptr},
    {"the next sainthood level, which no rule raises", "UISwordAdvance", kAdvance + "|#1|UpgradeBtn",
     [](PlyPlayer& p) { p.sword_advance_level = 0; }, nullptr, nullptr},
    {"a bloodline point", "UIBlood", "@UIBlood/ContentRoot/Blood1/UpgradeBtn",
     [](PlyPlayer& p) {
       p.blood_array.clear();
       // The points to spend follow from the player's level: none at 0, one at 1. The array is
       // cleared so that no earlier spending counts.
       p.level = 0;
     },
     "天赋点不够",
     [](PlyPlayer& p) {
       p.blood_array.clear();
       p.level = 1;
     }},
    {"a technique level", "UISkill", "@UISkill/ContentRoot/UpgradeBtn",
     [](PlyPlayer& p) {
       p.skill_array.clear();
       // Only this technique's chips are set; the others keep what the save holds, unlike in the
       // robe pair.
       hold(p, 301001, firstChipLevel() - 1);
     },
     nullptr,
     [](PlyPlayer& p) {
       p.skill_array.clear();
       hold(p, 301001, firstChipLevel());
     }},
    {"every technique at once", "UISkill", "@UISkill/ContentRoot/UpgradeAllBtn",
     [](PlyPlayer& p) {
       p.skill_array.clear();
       // One chip short for each technique, so no technique can rise and the shared button must be
       // dim.
       holdEach(p, mst().MstSkillDict, firstChipLevel() - 1);
     },
     nullptr,
     [](PlyPlayer& p) {
       p.skill_array.clear();
       // Must come before the next line, which gives one technique its full count; the reverse
       // order would empty it again.
       holdEach(p, mst().MstSkillDict, 0);
       hold(p, firstId(mst().MstSkillDict), firstChipLevel());
     }},
};

// The pair of the lobby's step, which takes nothing with no step size chosen.
const std::vector<Pair> kStagePairs = {
    {"the lobby's step down with no size chosen", "UILobby",
     "@UILobby/ContentRoot/BottomPanel/MapChoosePanel/ReduceMapBtn",
     [](PlyPlayer& p) {
       // Step type 0 means no size is chosen, and type 1 in the allowed state is a real step.
       p.addMapType = 0;
       // Stage 5 leaves room below, so the toast for the lowest stage does not come into play and
       // the refused press shows nothing.
       atStage(p, 5);
     },
     nullptr,
     [](PlyPlayer& p) {
       p.addMapType = 1;
       atStage(p, 5);
     }},
    {"the lobby's bag", "UILobby", "@UILobby/ContentRoot/BottomPanel/OpenBagBtn", [](PlyPlayer&) {},
     "暂未开放", nullptr},
};

// A map ends at total_level + level_range, so one starting after 100 stages with 50 of its own
// ends at 150. Taking the largest end makes the order of the maps irrelevant.
int lastStage() {
  int last = 1;
  for (const auto& [id, row] : mst().getMapArray())
    last = std::max(last, row->total_level + row->level_range);
  return last;
}

// Keeps the first word of the look, or all of it when there is no space. A missing button gives
// "none", which matches neither "dim" nor "bright" and so fails the comparison.
std::string lookOf(eng::TestHost& host, const std::string& path) {
  const auto look = host.look(path);
  return look ? look->substr(0, look->find(' ')) : std::string("none");
}

// Plays every pair on the host, from the saved state `base` each time.
void playPairs(eng::TestHost& host, const std::string& base, const std::vector<Pair>& all, bool inLobby) {
  for (const Pair& c : all) {
    for (const bool allowed : {false, true}) {
      const Setup& setup = allowed ? c.allowed : c.refused;
      // Skips the allowed half of pairs that have no such state.
      if (!setup) continue;
      SCOPED_TRACE(std::string(c.name) + (allowed ? ", just allowed" : ", just refused"));
      // Reloading the base undoes what the previous press and setup changed. A failed ASSERT
      // returns from this function only: the player's remaining pairs are dropped, but the test
      // goes on to the next player.
      ASSERT_TRUE(DataManager::Instance().loadFromJson(base));
      setup(player());
      // The lobby is already open while its state changes underneath, so it has to be told to
      // refresh and given a frame before its buttons are read. Other screens are opened after the
      // setup.
      if (inLobby) {
        eng::EventBus::get().broadcast("OnUILobbyRefresh");
        host.runFrames(1);
      }
      const bool lobby = std::string(c.screen) == "UILobby";
      if (!lobby) {
        ASSERT_TRUE(open(host, c.screen));
      }
      if (!c.pressFirst.empty()) {
        ASSERT_TRUE(host.press(pathIn(host, c.pressFirst)));
        host.runFrames(1);
      }
      // Looked up only now, because the cell or panel may not exist until the screen is open and
      // the first press has taken effect.
      const std::string button = pathIn(host, c.button);
      EXPECT_EQ(lookOf(host, button), allowed ? "bright" : "dim") << host.look(button).value_or("no button");
      // Removes toasts raised while opening or selecting, so that those found later come from the
      // press under test.
      clearToasts();
      // Taken after the opening and the first press, so a change they make to the save is not
      // credited to the button.
      const std::string before = DataManager::Instance().getSaveJson();
      // A dim button must still accept the press, because the refused state expects its toast.
      ASSERT_TRUE(host.press(button));
      host.runFrames(1);
      if (allowed) {
        // A press that starts a fight closes its screen and saves later.
        EXPECT_TRUE(DataManager::Instance().getSaveJson() != before || (!lobby && !isOpen(c.screen)))
            << "the press changed nothing";
      } else {
        // The whole list is compared, so a second toast fails as much as a wrong one, and a null
        // toast demands that none appears.
        EXPECT_EQ(toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
      }
      if (!lobby) close(host, c.screen);
    }
  }
}

struct Player {
  const char* name;
  const char* save;  // nullptr: the new player the game starts with
};
constexpr Player kPlayers[] = {{"a new player", nullptr},
                               {"a mid-game player", "mid_game.json"},
                               {"a late-game player", "late_game.json"}};

TEST(LookPairs, EachButtonIsDimJustWhereItsRuleRefusesAndBrightOneStepOn) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  for (const Player& who : kPlayers) {
    SCOPED_TRACE(who.name);
    // Each player gets a newly booted host, so screens and state do not carry over from the one
    // before.
    auto host = bootToTitle();
    if (who.save) {
      ASSERT_TRUE(loadSave(who.save));
    }
    // The save is read back after loading, so the base is the state the game itself writes. The
    // pairs run from the title without entering the lobby, hence the false.
    playPairs(*host, DataManager::Instance().getSaveJson(), kPairs, false);
  }
}

TEST(LookPairs, TheStageStepsAreDimOnlyWithNoStepChosen) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  for (const Player& who : kPlayers) {
    SCOPED_TRACE(who.name);
    auto host = bootToTitle();
    // The save is loaded in the callback that enterLobby is given. The ASSERT inside leaves only
    // that lambda, not the test.
    ASSERT_TRUE(enterLobby(*host, [&](eng::TestHost&) {
      if (who.save) {
        ASSERT_TRUE(loadSave(who.save));
      }
    }));
    playPairs(*host, DataManager::Instance().getSaveJson(), kStagePairs, true);
  }
}

// At stage 1 going down and at the last stage going up a step is capped: it
// still acts, toasting the cap, clearing the best time and the income record
// and restarting the fight on the same stage.
TEST(LookPairs, ACappedStageStepReadsBrightAndRestartsTheFight) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  const struct {
    const char* name;
    const char* screen;
    const char* button;
    // True starts the case on the last stage, false on stage 1.
    bool top;
    const char* toast;
  } cases[] = {
      {"the lobby's step down", "UILobby", "@UILobby/ContentRoot/BottomPanel/MapChoosePanel/ReduceMapBtn",
       false, "已达最低地图等级"},
      {"the lobby's step up", "UILobby", "@UILobby/ContentRoot/BottomPanel/MapChoosePanel/AddMapBtn", true,
       "已达最大地图等级"},
      {"the map's step down by one", "UIMap", "@UIMap/ContentRoot/ContentPanel/ReduceMapBtn1", false,
       "已达最低地图等级"},
      {"the map's step down by 100000", "UIMap", "@UIMap/ContentRoot/ContentPanel/ReduceMapBtn5", false,
       "已达最低地图等级"},
      {"the map's step up by one", "UIMap", "@UIMap/ContentRoot/ContentPanel/AddMapBtn1", true,
       "已达最大地图等级"},
  };
  auto host = bootToTitle();
  ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) {}));
  const std::string base = DataManager::Instance().getSaveJson();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One host serves all the cases, so each begins by restoring the state captured on entering
    // the lobby.
    ASSERT_TRUE(DataManager::Instance().loadFromJson(base));
    PlyPlayer& p = player();
    // A step size has to be chosen, or the lobby's button would be dim for that reason.
    p.addMapType = 1;
    atStage(p, c.top ? lastStage() : 1);
    // The time and the income below are set to non-zero values so that their reset to 0 can be
    // seen.
    p.choose_map_time = 12;
    p.coinPerSec = eng::BigInt(5000);
    // Moves the running fight to the stage just written into the player, so that both agree before
    // the step is pressed.
    BattleModule::Instance().changeMap(1, p.choose_map_id, p.choose_map_level);
    eng::EventBus::get().broadcast("OnUILobbyRefresh");
    // Lets the fight run for a while. Its time must be above zero, or the later drop would not
    // show a restart.
    host->runFrames(30);
    const bool lobby = std::string(c.screen) == "UILobby";
    if (!lobby) {
      ASSERT_TRUE(open(*host, c.screen));
    }
    const int stage = p.getMapIndex();
    const float fought = BattleModule::Instance().battleTime;
    ASSERT_GT(fought, 0.0f);
    EXPECT_EQ(lookOf(*host, c.button), "bright") << host->look(c.button).value_or("no button");
    clearToasts();
    const std::string before = DataManager::Instance().getSaveJson();
    ASSERT_TRUE(host->press(c.button));
    // No frame is run between the press and these checks, so the toast, the resets and the restart
    // must all happen within the press itself.
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    EXPECT_EQ(p.getMapIndex(), stage);
    EXPECT_EQ(p.choose_map_time, 0);
    EXPECT_EQ(p.coinPerSec, eng::BigInt(0));
    EXPECT_LT(BattleModule::Instance().battleTime, fought) << "the fight restarted";
    EXPECT_NE(DataManager::Instance().getSaveJson(), before);
    if (!lobby) close(*host, c.screen);
  }
}

}  // namespace

namespace {

// A look follows the holdings its rule reads in the very frame they change:
// after a purchase that makes the next one possible, and after a kill that
// pays for a level.
TEST(LookPairs, ALookFollowsTheHoldingsInTheFrameTheyChange) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  {
    SCOPED_TRACE("the divine origin's next star after one is bought");
    auto host = bootToTitle();
    const MstRoleStar& first = *mst().getRoleStar(1);
    const MstRoleStar& second = *mst().getRoleStar(2);
    player().role_star_level = 0;
    // The higher of the two requirements is met from the start, so the second star is dim only
    // because the first is not yet owned.
    player().level = std::max(first.need_level, second.need_level);
    // Holds exactly both prices. If the stars cost 10 and 20, the 30 held drop to 20 after the
    // first purchase, just enough for the second.
    hold(player(), 1, eng::BigInt(first.cost_item_count) + second.cost_item_count);
    hold(player(), kCoin, eng::bigFromInt64(first.cost_coin) + eng::bigFromInt64(second.cost_coin));
    ASSERT_TRUE(open(*host, "UIRoleStar"));
    const std::string next = pathIn(*host, kRoleStar + "|#2|UpgradeBtn");
    EXPECT_EQ(lookOf(*host, next), "dim");
    ASSERT_TRUE(host->press(pathIn(*host, kRoleStar + "|#1|UpgradeBtn")));
    ASSERT_EQ(player().role_star_level, 1);
    // Read straight after the press with no frame run in between, so the look cannot depend on a
    // later refresh.
    EXPECT_EQ(lookOf(*host, next), "bright");
  }
  {
    SCOPED_TRACE("a cultivation row in the frame a kill pays for it");
    auto host = bootToTitle();
    ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) {}));
    // With no levels bought, the row's next price is that of level 1, which is the price read
    // below.
    player().role_property_level_array.clear();
    const eng::BigInt price = mst().getRoleProperty(1)->getCoin(1);
    // One coin short, so the first income of at least one coin brings the holding to the price.
    player().coin = price - 1;
    ASSERT_TRUE(open(*host, "UIPlayer"));
    const std::string row =
        cellPath(*host, "@UIPlayer/ContentRoot/RolePropertyList/RolePropertyListView/RolePropertyListContent",
                 1) +
        "/UpgradeBtn1";
    EXPECT_EQ(lookOf(*host, row), "dim");
    // Stops as soon as the coins suffice, and fails if the limit of 3600 is used up first. The
    // look is then read without running another frame, which ties it to the frame of the payment.
    ASSERT_TRUE(host->runUntil([&] { return player().coin >= price; }, 60 * 60)) << "no kill paid";
    EXPECT_EQ(lookOf(*host, row), "bright");
  }
}

}  // namespace
