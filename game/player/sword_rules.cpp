// Flying swords, skills, artifacts, ancient weapons and ancient cloths: their
// unlocks, level and star upgrades, wearing, level sums, and the timed
// skill-item payout.
#include <cstdint>
#include <vector>

#include "engine/core/event_bus.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/consume_module.hpp"
#include "game/player/drop_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"

namespace {

// kSwordItem is paid together with coins for sword levels, kStarItem pays for stars, and
// kSkillItem is what the timed payout adds.
constexpr int kSwordItem = 1001;
constexpr int kStarItem = 1002;
constexpr int kSkillItem = 1;
// The star check is star >= kStarCap, so 200 is the highest star and the last step, from 199,
// costs 200 star items.
constexpr int kStarCap = 200;
// In the same unit as CommonUtil::GetCurrentTime, since it is compared with a difference of two
// such times.
constexpr int kSkillItemPeriod = 10;
// Skill and ancient cloth upgrades report to the same task, one count per successful upgrade
// however many levels it bought.
constexpr int kChipUpgradeTask = 8;

void toast(const char* text) { NoticeManager::Instance().addMessage(text); }
void broadcast(const char* event) { eng::EventBus::get().broadcast(event); }

// The hero keeps copies of the sword count and two properties; it exists only
// while the battle runs.
void syncBattlePlayer() {
  if (const auto& hero = BattleModule::Instance().battlePlayer) hero->syncSkill();
}

// Pays the checked costs in one go; costs of 0 are left out so that a free
// step never depends on the catalogue row of its item.
bool payChecked(PlyPlayer& player, const std::vector<ConsumeModule::Cost>& costs) {
  std::vector<ConsumeModule::Cost> due;
  for (const ConsumeModule::Cost& c : costs) {
    if (c.count > 0) due.push_back(c);
  }
  // With nothing due the step counts as paid. Callers raise levels or create the upgraded record
  // after a true result, so a failed payment leaves the level as it was.
  return due.empty() || ConsumeModule::payCosts(player, due);
}

// Levels that the held chips buy on the shared chip curve from level `from`:
// (levels, chips).
std::pair<int, eng::BigInt> chipLevels(const PlyPlayer& player, int chipItem, int from) {
  const MasterManager& master = MasterManager::Instance();
  const eng::BigInt held = player.getItemCount(chipItem);
  eng::BigInt sum = 0;
  int k = 0;
  // The row of a level holds the price of reaching it, so the walk starts at from + 1, and a
  // missing row marks the end of the curve.
  while (const MstChipUpgrade* row = master.getChipUpgrade(from + k + 1)) {
    // Whole levels are bought and the rest of the chips stays with the player. From level 3 with
    // 25 chips and prices of 10 and 20 for levels 4 and 5, the result is (1, 10). Holding exactly
    // the sum is enough.
    if (held < sum + row->need_chip_count) break;
    sum += row->need_chip_count;
    ++k;
  }
  return {k, sum};
}

}  // namespace

Refusal PlyPlayer::unlockSwordRefusal(int id) const {
  // An owned sword is turned away here, so a second unlock cannot put a levelled sword back to
  // level 1.
  if (sword_array.contains(id)) return Refusal::silently();
  const int unlockLevel = MasterManager::Instance().getSwordUnlockLevel(id);
  if (unlockLevel < 0) return Refusal::silently();
  // Both sides count stages across maps: getMaxMapIndex adds the levels before the furthest map to
  // the level passed on it, so this is not a comparison of map ids.
  if (getMaxMapIndex() < unlockLevel) return Refusal::because("条件不满足");
  return Refusal::none();
}

bool PlyPlayer::unlockSword(int id) {
  if (refuse(unlockSwordRefusal(id))) return false;
  PlySword sword = PlySword::Create(id);
  sword.level = 1;
  sword_array.set(id, sword);
  recalculate(true);
  broadcast("OnSavePlayerData");
  // Comes after the sword is stored and the properties are recalculated, because the hero copies
  // both.
  syncBattlePlayer();
  return true;
}

// The first level decides: a press that buys at least one acts.
Refusal PlyPlayer::upgradeSwordRefusal(int id) const {
  const PlySword* sword = sword_array.find(id);
  if (!sword) return Refusal::silently();
  // The row of the next level holds its price; when there is none, the sword is at the end of the
  // table and the press is refused without a toast.
  const MstSword* row = MasterManager::Instance().getSword(sword->level + 1);
  if (!row) return Refusal::silently();
  // Coins are tested before items, so a player short of both is told about the coins.
  if (coin < row->cost_coin) return Refusal::because("货币不足");
  if (getItemCount(kSwordItem) < row->cost_item) return Refusal::because("材料不足");
  return Refusal::none();
}

// Plans up to count levels first and pays for them once at the end. Running short midway is still
// a success: with count 10 and coins for 3 levels, the player gets a toast, 3 levels and a true
// result.
bool PlyPlayer::upgradeSword(int id, int count) {
  if (refuse(upgradeSwordRefusal(id))) return false;
  PlySword* sword = sword_array.find(id);
  const MasterManager& master = MasterManager::Instance();
  const int from = sword->level;
  eng::BigInt coinTotal = 0;
  eng::BigInt itemTotal = 0;
  int k = 0;
  // The body runs before count is tested, so a count of 0 or less still buys one level.
  do {
    const MstSword* row = master.getSword(from + k + 1);
    if (!row) break;
    // The balance does not change while planning, so it has to cover the total planned so far plus
    // the next price. The item test below works the same way.
    if (coin < coinTotal + row->cost_coin) {
      toast("货币不足");
      break;
    }
    if (getItemCount(kSwordItem) < itemTotal + row->cost_item) {
      toast("材料不足");
      break;
    }
    coinTotal += row->cost_coin;
    itemTotal += row->cost_item;
    ++k;
  } while (k < count);
  if (k == 0) return false;
  // 6001 is the item id under which coins are paid. Both totals go into one payment, and no level
  // has changed yet if it fails.
  if (!payChecked(*this, {{6001, coinTotal, "货币不足"}, {kSwordItem, itemTotal, "材料不足"}})) return false;
  // Looked up again by id, so that the write does not rely on the pointer taken before the
  // payment.
  sword_array.at(id).level = from + k;
  recalculate(true);
  broadcast("OnSavePlayerData");
  return true;
}

Refusal PlyPlayer::upgradeSwordStarRefusal(int id) const {
  const PlySword* sword = sword_array.find(id);
  if (!sword || sword->star >= kStarCap) return Refusal::silently();
  // The price of a star is its own number: going from star 4 to star 5 takes 5 items.
  if (getItemCount(kStarItem) < sword->star + 1) return Refusal::because("材料不足");
  return Refusal::none();
}

bool PlyPlayer::upgradeSwordStar(int id) {
  if (refuse(upgradeSwordStarRefusal(id))) return false;
  const PlySword* sword = sword_array.find(id);
  const int cost = sword->star + 1;
  if (!ConsumeModule::payCost(*this, kStarItem, cost, "材料不足")) return false;
  sword_array.at(id).star += 1;
  recalculate(true);
  broadcast("OnSavePlayerData");
  return true;
}

// Chip tracks show no toast: without the chips for a level a press does nothing.
Refusal PlyPlayer::skillUpgradeRefusal(int id) const {
  // The skill id is also the item id of its chips. A skill not owned counts as level 0, so its
  // first upgrade is what unlocks it.
  if (!MasterManager::Instance().getSkill(id)) return Refusal::silently();
  const PlySkill* owned = skill_array.find(id);
  if (chipLevels(*this, id, owned ? owned->level : 0).first == 0) return Refusal::silently();
  return Refusal::none();
}

Refusal PlyPlayer::skillUpgradeAllRefusal() const {
  // An empty refusal tests as false, so the search ends at the first skill that could gain a
  // level.
  for (const auto& [id, row] : MasterManager::Instance().MstSkillDict)
    if (!skillUpgradeRefusal(id)) return Refusal::none();
  return Refusal::silently();
}

// Buys as many levels as the held chips allow in one press. Passing needSync as false leaves the
// hero update to the caller, which skillUpgradeAll uses to do it once at the end.
bool PlyPlayer::skillUpgrade(int id, bool needSync) {
  if (refuse(skillUpgradeRefusal(id))) return false;
  const PlySkill* owned = skill_array.find(id);
  const int from = owned ? owned->level : 0;
  // Same inputs as in the refusal check just passed, so k is at least 1 here.
  const auto [k, chips] = chipLevels(*this, id, from);
  if (!payChecked(*this, {{id, chips, "材料不足"}})) return false;
  // Created after the payment, so a failed one leaves no record of a skill that was never bought.
  if (!skill_array.contains(id)) skill_array.set(id, PlySkill::Create(id));
  skill_array.at(id).level = from + k;
  recalculate(true);
  broadcast("OnSavePlayerData");
  doTask(kChipUpgradeTask, 1);
  if (needSync) syncBattlePlayer();
  return true;
}

bool PlyPlayer::skillUpgradeAll() {
  // The ids are copied first, so the upgrades, with their recalculations and broadcasts, do not
  // run inside a walk over the table. Skills that cannot be upgraded are skipped, and the result
  // is true even if none was.
  std::vector<int> ids;
  for (const auto& [id, row] : MasterManager::Instance().MstSkillDict) ids.push_back(id);
  for (int id : ids) skillUpgrade(id, false);
  syncBattlePlayer();
  return true;
}

bool PlyPlayer::skillWear(int pos, int id) {
  if (!skill_array.contains(id)) return false;
  // Empties the slot that held this skill, so it is worn in one place at most: moving skill 7 from
  // slot 1 to slot 3 leaves 0 in slot 1. This must come before the set below, or wearing a skill
  // in its present slot would clear it.
  for (auto& [slot, entry] : skill_wear_array) {
    if (entry.value == id) entry.value = 0;
  }
  skill_wear_array.set(pos, IdValuePair::Create(pos, id));
  recalculate(true);
  broadcast("OnSavePlayerData");
  return true;
}

// 64-bit: a chip price times a level can pass 32 bits.
int64_t PlyPlayer::levelChipCost(int upgradeChip, int level) {
  // Takes the current level and gives the price of the next one: at 5 chips per level, level 0
  // pays 5 and level 3 pays 20. Both operands are widened before the arithmetic.
  return static_cast<int64_t>(upgradeChip) * (static_cast<int64_t>(level) + 1);
}

Refusal PlyPlayer::upgradeArtifactRefusal(int id) const {
  const MstArtifact* row = MasterManager::Instance().getArtifact(id);
  if (!row) return Refusal::silently();
  const PlyArtifact* owned = artifact_array.find(id);
  // The artifact id is also its chip item id. An artifact not owned counts as level 0, so the
  // first purchase costs upgrade_chip once. No level limit applies.
  const int64_t cost = levelChipCost(row->upgrade_chip, owned ? owned->level : 0);
  if (getItemCount(id) < eng::bigFromInt64(cost)) return Refusal::because("材料不足");
  return Refusal::none();
}

bool PlyPlayer::upgradeArtifact(int id) {
  if (refuse(upgradeArtifactRefusal(id))) return false;
  const MstArtifact* row = MasterManager::Instance().getArtifact(id);
  const PlyArtifact* owned = artifact_array.find(id);
  const int level = owned ? owned->level : 0;
  const int64_t cost = levelChipCost(row->upgrade_chip, level);
  if (!payChecked(*this, {{id, eng::bigFromInt64(cost), "材料不足"}})) return false;
  // Writes a whole new record, which covers both the first purchase and a later level.
  artifact_array.set(id, PlyArtifact::Create(id, level + 1));
  recalculate(true);
  syncBattlePlayer();
  broadcast("OnSavePlayerData");
  return true;
}

Refusal PlyPlayer::ancientWeaponUpgradeRefusal(int id) const {
  const MstAncientWeapon* row = MasterManager::Instance().getAncientWeapon(id);
  if (!row) return Refusal::silently();
  const PlyAncientWeapon* owned = ancient_weapon_array.find(id);
  // Without a record, the level that a new one would start with is used, so this check agrees with
  // ancientWeaponUpgrade, which creates the record before asking.
  const int level = owned ? owned->level : PlyAncientWeapon::Create(id).level;
  // Tested before the chips, so a weapon at its limit reports that even when the chips are missing
  // too.
  if (level >= row->level_limit) return Refusal::because("已达最大等级");
  if (getItemCount(id) < eng::bigFromInt64(levelChipCost(row->upgrade_chip, level)))
    return Refusal::because("材料不足");
  return Refusal::none();
}

bool PlyPlayer::ancientWeaponUpgrade(int id) {
  const MstAncientWeapon* row = MasterManager::Instance().getAncientWeapon(id);
  // An unknown id has to leave here, before the record is created.
  if (!row) return false;
  // The record comes with the first attempt and stays even when refused.
  if (!ancient_weapon_array.contains(id)) ancient_weapon_array.set(id, PlyAncientWeapon::Create(id));
  if (refuse(ancientWeaponUpgradeRefusal(id))) return false;
  const int level = ancient_weapon_array.at(id).level;
  const int64_t cost = levelChipCost(row->upgrade_chip, level);
  if (!payChecked(*this, {{id, eng::bigFromInt64(cost), "材料不足"}})) return false;
  ancient_weapon_array.at(id).level = level + 1;
  recalculate(true);
  syncBattlePlayer();
  broadcast("OnSavePlayerData");
  return true;
}

bool PlyPlayer::ancientWeaponUpgradeAll() { return true; }

bool PlyPlayer::ancientWeaponWear(int id) {
  // Choosing the weapon already worn changes nothing and returns false, which spares a
  // recalculation and a save.
  if (!ancient_weapon_array.contains(id) || ancient_weapon_wear_id == id) return false;
  ancient_weapon_wear_id = id;
  recalculate(true);
  broadcast("OnSavePlayerData");
  return true;
}

Refusal PlyPlayer::ancientClothUpgradeRefusal(int id) const {
  if (!MasterManager::Instance().getAncientCloth(id)) return Refusal::silently();
  const PlyAncientCloth* owned = ancient_cloth_array.find(id);
  // Cloths use the same chip curve as skills, with the cloth id as the chip item and level 0 for a
  // cloth not owned.
  if (chipLevels(*this, id, owned ? owned->level : 0).first == 0) return Refusal::silently();
  return Refusal::none();
}

Refusal PlyPlayer::ancientClothUpgradeAllRefusal() const {
  for (const auto& [id, row] : MasterManager::Instance().MstAncientClothDict)
    if (!ancientClothUpgradeRefusal(id)) return Refusal::none();
  return Refusal::silently();
}

bool PlyPlayer::ancientClothUpgrade(int id) {
  if (refuse(ancientClothUpgradeRefusal(id))) return false;
  const PlyAncientCloth* owned = ancient_cloth_array.find(id);
  const int from = owned ? owned->level : 0;
  // Spends chips on as many levels as they cover, not just one; the level is written after the
  // payment succeeds.
  const auto [k, chips] = chipLevels(*this, id, from);
  if (!payChecked(*this, {{id, chips, "材料不足"}})) return false;
  if (!ancient_cloth_array.contains(id)) ancient_cloth_array.set(id, PlyAncientCloth::Create(id));
  ancient_cloth_array.at(id).level = from + k;
  recalculate(true);
  doTask(kChipUpgradeTask, 1);
  broadcast("OnSavePlayerData");
  return true;
}

bool PlyPlayer::ancientClothUpgradeAll() {
  // Ids are copied before upgrading, as in skillUpgradeAll, and the result is true even when no
  // cloth gained a level.
  std::vector<int> ids;
  for (const auto& [id, row] : MasterManager::Instance().MstAncientClothDict) ids.push_back(id);
  for (int id : ids) ancientClothUpgrade(id);
  return true;
}

Refusal PlyPlayer::ancientClothWearRefusal(int id) const {
  // Tested before ownership, so the cloth already worn gets its own message.
  if (ancient_cloth_wear_id == id) return Refusal::because("已装备");
  if (!ancient_cloth_array.contains(id)) return Refusal::because("未解锁");
  return Refusal::none();
}

bool PlyPlayer::ancientClothWear(int id) {
  if (ancientClothWearRefusal(id)) return false;
  ancient_cloth_wear_id = id;
  recalculate(true);
  broadcast("OnSavePlayerData");
  return true;
}

int PlyPlayer::getArtifactLevel() const {
  int64_t sum = 0;
  for (const auto& [id, artifact] : artifact_array) sum += artifact.level;
  // Summed in 64 bits and then capped to the int range, so large levels cannot wrap the total.
  return eng::saturateToInt32(eng::bigFromInt64(sum));
}

int PlyPlayer::getArtifactValue(int /*type*/) const { return 0; }

int PlyPlayer::getAncientEquipLevel() const {
  // Counts owned weapons and cloths together, whether worn or not.
  int64_t sum = 0;
  for (const auto& [id, weapon] : ancient_weapon_array) sum += weapon.level;
  for (const auto& [id, cloth] : ancient_cloth_array) sum += cloth.level;
  return eng::saturateToInt32(eng::bigFromInt64(sum));
}

// Pays for the whole periods since the last stamp, at a rate set by the furthest passed stage.
// Without such a stage it returns before touching the stamp, so no time builds up until there is
// one.
void PlyPlayer::checkSkillItemReward() {
  int mapId = pass_max_map_id;
  int mapLevel = pass_max_map_level;
  const MasterManager& master = MasterManager::Instance();
  // Level 0 means nothing is passed on this map yet, so the last level of the map before it sets
  // the rate: map 3 at level 0 pays as map 2 at its level_range.
  if (mapLevel == 0) {
    mapId -= 1;
    if (mapId < 1) return;
    const MstMap* previous = master.getMap(mapId);
    if (!previous) return;
    mapLevel = previous->level_range;
  }
  const MstMap* map = master.getMap(mapId);
  if (!map) return;

  const int64_t stamp = skill_item_reward_time;
  const int64_t now = CommonUtil::GetCurrentTime();
  // The first call starts the clock and pays nothing, since there is no earlier time to count
  // from.
  if (stamp <= 0) {
    skill_item_reward_time = static_cast<int>(now);
    broadcast("OnSavePlayerData");
    return;
  }
  // Also stops a clock that was set back: the difference is then negative, and the stamp stays as
  // it is.
  if (now - stamp < kSkillItemPeriod) return;
  const int64_t periods = (now - stamp) / kSkillItemPeriod;
  // Moves the stamp by whole periods rather than to now, so the remainder counts next time. With
  // stamp 100 and now 137, 3 periods are paid, the stamp becomes 130 and 7 carry over.
  skill_item_reward_time = static_cast<int>(stamp + kSkillItemPeriod * periods);
  // Exact arithmetic: a long absence must not wrap the payout.
  const eng::BigInt amount = eng::bigFromInt64(periods) * (eng::bigFromInt64(map->base_skill_item) +
                                                           eng::bigFromInt64(mapLevel) * map->add_skill_item);
  // A zero amount skips the drop, but the stamp has already moved and is saved below.
  if (amount > 0) DropModule::dropOne(*this, 1, kSkillItem, amount);
  broadcast("OnSavePlayerData");
}
