#pragma once
// The one player: every persistent value of the game, its owned-thing
// containers, and the operations of the player rules. The fields are public:
// the battle, the screens and the save read them directly. The operations are
// spread over one source file per rule area (named in each section below).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/core/ordered_map.hpp"
#include "game/masterdata/shared_records.hpp"
#include "game/player/db_records.hpp"
#include "game/player/ply_advertise_info.hpp"
#include "game/player/ply_ancient_cloth.hpp"
#include "game/player/ply_ancient_weapon.hpp"
#include "game/player/ply_artifact.hpp"
#include "game/player/ply_blood.hpp"
#include "game/player/ply_bullet.hpp"
#include "game/player/ply_challenge.hpp"
#include "game/player/ply_equip.hpp"
#include "game/player/ply_item.hpp"
#include "game/player/ply_monster_record.hpp"
#include "game/player/ply_property.hpp"
#include "game/player/ply_property_shop_item.hpp"
#include "game/player/ply_role_form.hpp"
#include "game/player/ply_role_talent.hpp"
#include "game/player/ply_shop_item.hpp"
#include "game/player/ply_skill.hpp"
#include "game/player/ply_spirit_talent.hpp"
#include "game/player/ply_sword.hpp"
#include "game/player/ply_talent.hpp"
#include "game/player/ply_task.hpp"
#include "game/shell/refusal.hpp"

class DBPlayer;
class MstMap;
struct MapInfo;

class PlyPlayer {
 public:
  // A shop's refusal once its limit is bought: the cell cannot be pressed then.
  static constexpr const char* kNoneLeftToday = "次数不足";
  // ---- fields in declared order; Create gives the new-game values ----
  int64_t record_id = 0;
  eng::BigInt coin;
  eng::BigInt diamond;
  eng::BigInt exp;
  int level = 0;
  int offline_calculate_time = 0;
  int last_save_time = 0;
  int offline_time = 0;
  int cross_day_time = 0;
  eng::BigInt battle_point;
  int choose_map_id = 0;
  int choose_map_level = 0;
  int choose_map_time = 0;
  int pass_max_map_id = 0;
  int pass_max_map_level = 0;
  int pass_max_map_time = 0;
  int equip_level = 0;
  int sword_level = 0;
  int sword_advance_level = 0;
  int role_star_level = 0;
  int tower_reward_time = 0;
  int skill_item_reward_time = 0;
  int tower_level = 0;
  int first_reward_flag = 0;
  int sign_reward_count = 0;
  int sign_reward_flag = 0;
  int lottery_count_record_1 = 0;
  int lottery_count_record_2 = 0;
  int lottery_count_record_3 = 0;
  int daily_online_time = 0;
  int tap_reward_flag = 0;
  int history_kill_monster = 0;
  int time_system_energy = 0;
  int history_online_time = 0;
  int history_offline_time = 0;
  int create_time = 0;
  int history_advertise_count = 0;
  int history_lottery_count = 0;
  int history_shop_buy_count = 0;
  int history_equip_count = 0;
  int history_finger_count_1 = 0;
  int history_finger_count_2 = 0;
  int history_finger_count_3 = 0;
  int history_finger_count_4 = 0;
  int history_challenge_count = 0;
  int history_daily_reward_count = 0;
  int role_form_id = 0;
  int music_open_state = 0;
  int auto_refresh_boss = 0;
  int gamble_count = 0;
  int time_system_level = 0;
  int advertise_property_level = 0;
  int collect_equip_level = 0;
  int collect_ring_level = 0;
  int level_upgrade_reward = 0;
  int auto_box_time = 0;
  eng::BigInt auto_box_coin;
  int hook_time = 0;
  int hook_reward_count = 0;
  eng::BigInt hook_coin;
  eng::OrderedMap<int, PlyItem> hook_item_array;
  eng::BigInt coinPerSec;
  eng::BigInt expPerSec;
  int spirit_talent_level = 0;
  eng::OrderedMap<int, PlySpiritTalent> spirit_talent_array;
  eng::OrderedMap<int, int> role_property_level_array;
  eng::OrderedMap<int, int> lottery_level_array;
  eng::OrderedMap<int, int> lottery_level_count_array;
  int ancient_weapon_wear_id = 0;
  eng::OrderedMap<int, PlyAncientWeapon> ancient_weapon_array;
  int ancient_cloth_wear_id = 0;
  eng::OrderedMap<int, PlyAncientCloth> ancient_cloth_array;
  eng::OrderedMap<int, IdValuePair> skill_wear_array;
  eng::OrderedMap<int, PlySkill> skill_array;
  eng::OrderedMap<int, IdValuePair> artifact_wear_array;
  eng::OrderedMap<int, PlyArtifact> artifact_array;
  eng::OrderedMap<int, IdValuePair> property_shop_buy_array;
  eng::OrderedMap<int, PlyBlood> blood_array;
  PlyAdvertiseInfo advertise_info;
  eng::OrderedMap<int, PlyItem> item_array;
  eng::OrderedMap<int64_t, PlyEquip> equip_array;
  eng::OrderedMap<int, PlyEquip> wear_equip_array;
  eng::OrderedMap<int, PlyChallenge> challenge_array;
  eng::OrderedMap<int, PlyTalent> talent_array;
  eng::OrderedMap<int, PlyRoleTalent> role_talent_array;
  std::vector<int> accumulative_advertise_array;
  eng::OrderedMap<int, PlyShopItem> shop_item_array;
  eng::OrderedMap<int, PlyPropertyShopItem> property_shop_item_array;
  std::vector<int> online_reward_array;
  eng::OrderedMap<int, PlyTask> task_array;
  eng::OrderedMap<int, PlyMonsterRecord> monster_record_array;
  eng::OrderedMap<int, IdValuePair> bag_rule_array;
  std::vector<std::string> active_code_array;
  eng::OrderedMap<int, PlyRoleForm> role_form_array;
  eng::OrderedMap<int, PlyBullet> bullet_array;
  eng::OrderedMap<int, PlySword> sword_array;
  // What the loaded save held that this version does not know, saved back as
  // it was: of the player record, of its advertise_info, and of the entries
  // of its lists by list and entry id (an entry gone since takes its own).
  DBLaterFields later_fields;
  DBLaterFields later_advertise_fields;
  std::map<std::pair<std::string, int64_t>, DBLaterFields> later_entry_fields;
  // Not saved from here on.
  eng::OrderedMap<int, PlyProperty> property_array;
  std::optional<std::string> tmp_active_code;
  std::vector<eng::BigInt> coinPerSecArray;
  std::vector<eng::BigInt> expPerSecArray;
  int perTimer = 0;
  eng::BigInt perCoin;
  eng::BigInt perExp;
  int addMapType = 1;

  // Empty containers, role-property types 1..7 and lottery groups 1..3 at 0.
  // Only Create gives the new-game values.
  PlyPlayer();

  // ---- new game (ply_player.cpp) ----
  static PlyPlayer Create();

  // ---- save conversions (with the save records) ----
  DBPlayer saveToData() const;
  void loadFromData(const DBPlayer& data);

  // ---- battle properties and battle point (property_rules.cpp) ----
  // Rebuilds property_array (ids 1..38) and battle_point from the inputs.
  void recalculate(bool needTips);
  // Type 1 adds to the flat sum of the id, any other type to its rate sum.
  static void addPropertyToVal(int propertyType, int propertyId, const eng::BigInt& addVal,
                               eng::OrderedMap<int, eng::BigInt>& addValByTypeArray,
                               eng::OrderedMap<int, eng::BigInt>& addValByRateArray);
  // A rule's read of a battle property; 0 for an id without an entry.
  eng::BigInt getPropertyValue(int id) const;
  // The same value as a screen shows it; never counted as a rule's read.
  eng::BigInt shownPropertyValue(int id) const;
  // Milliseconds; the battle applies attack speed on top.
  eng::BigInt getAttackInterval() const;
  eng::BigInt getPropertyBattlePoint(int id, const eng::BigInt& value) const;

  // ---- currencies and bag items (currency_rules.cpp) ----
  void addCoin(const eng::BigInt& value);
  void reduceCoin(const eng::BigInt& value);
  void addDiamond(const eng::BigInt& value);
  void reduceDiamond(const eng::BigInt& value);
  // At most one level-up per call.
  void addExp(const eng::BigInt& value);
  void onLevelUpgrade();
  void addItem(int id, const eng::BigInt& count);
  void removeItem(int id, const eng::BigInt& count);
  // 6000 diamonds, 6001 coins, anything else the bag (0 when absent).
  eng::BigInt getItemCount(int id) const;

  // ---- tasks (task_rules.cpp) ----
  // Adds amount to every running task of the finish type, creating records on
  // first use. PlayerModule::doTask forwards here for the data hub's player.
  void doTask(int type, const eng::BigInt& amount);
  Refusal getTaskRewardRefusal(int id) const;
  bool getTaskReward(int id);
  void checkTaskOnCrossDay();
  bool upgradeMonsterRecord(int id);

  // ---- stage progress and battle hand-over (stage_rules.cpp) ----
  Refusal addMapRefusal(int count) const;
  Refusal reduceMapRefusal(int count) const;
  bool addMap(int count);
  bool reduceMap(int count);
  int getMapIndex() const;
  int getMaxMapIndex() const;
  // The map of a global stage index: the highest map id whose total_level
  // lies below it; map 1 when none does.
  static const MstMap* mapOfIndex(int64_t index);
  bool startChallenge(int id);
  Refusal startChallengeRefusal(int id) const;
  Refusal startTowerRefusal() const;
  bool startTower();
  Refusal challengeEquipLevelRefusal() const;
  bool challengeEquipLevel();
  void onMonsterDead(bool isWin, const MapInfo& mapInfo, bool hasRefreshBoss, int monsterConfigId);
  void checkMonsterDeadEvent(int count, int monsterConfigId);

  // ---- equipment and bag (equip_rules.cpp) ----
  // Rolls at most a bag's worth (500) of the pieces; the rest are sold unbuilt
  // at the drop's average price.
  void dropEquip(int equipConfigId, const eng::BigInt& count);
  // At most 500 pieces, whatever the count.
  std::vector<PlyEquip> randomEquip(int equipConfigId, const eng::BigInt& count);
  void addEquip(const PlyEquip& equip);
  void removeEquip(int64_t id);
  // The piece in the bag or the worn set; null when gone. Invalidated by any
  // change of the containers.
  PlyEquip* getEquip(int64_t id);
  bool isEquipInWear(int64_t id) const;
  int getEquipCount() const;
  int getEquipBagLimit() const;
  eng::OrderedMap<int, int> getEquipCountArray() const;
  int64_t generateId();
  bool sellEquip(const std::vector<PlyEquip>& equips);
  bool sellPlayerEquip(const std::vector<int64_t>& ids);
  bool sellPlayerEquip(int64_t id);
  Refusal sellPlayerEquipRefusal(int64_t id) const;
  void lockEquip(int64_t id, int isLock);
  int getBagRule(int quality) const;
  bool setBagRule(int quality, int isOpen);
  Refusal sellAllEquipByRuleRefusal() const;
  bool sellAllEquipByRule();
  bool equipWear(int64_t id);
  bool equipTakeOff(int type);
  Refusal equipUpgradeRefusal(int64_t id) const;
  Refusal equipWashRefusal(int64_t id) const;
  bool equipUpgrade(int64_t id);
  bool equipWash(int64_t id);
  bool usePacketItem(int id, const eng::BigInt& count);

  // ---- swords, skills, artifacts and ancient relics (sword_rules.cpp) ----
  bool unlockSword(int id);
  Refusal unlockSwordRefusal(int id) const;
  Refusal upgradeSwordRefusal(int id) const;
  // Quiet: the screen's press says why.
  Refusal ancientClothWearRefusal(int id) const;
  Refusal upgradeSwordStarRefusal(int id) const;
  Refusal skillUpgradeRefusal(int id) const;
  Refusal skillUpgradeAllRefusal() const;
  // The chips an artifact or ancient weapon level costs from `level`, in
  // 64 bits; the cost lines show this same figure.
  static int64_t levelChipCost(int upgradeChip, int level);
  Refusal upgradeArtifactRefusal(int id) const;
  Refusal ancientWeaponUpgradeRefusal(int id) const;
  Refusal ancientClothUpgradeRefusal(int id) const;
  Refusal ancientClothUpgradeAllRefusal() const;
  bool upgradeSword(int id, int count);
  bool upgradeSwordStar(int id);
  bool skillUpgrade(int id, bool needSync);
  bool skillUpgradeAll();
  bool skillWear(int pos, int id);
  bool upgradeArtifact(int id);
  bool ancientWeaponUpgrade(int id);
  bool ancientWeaponUpgradeAll();
  bool ancientWeaponWear(int id);
  bool ancientClothUpgrade(int id);
  bool ancientClothUpgradeAll();
  bool ancientClothWear(int id);
  int getArtifactLevel() const;
  int getArtifactValue(int type) const;
  int getAncientEquipLevel() const;
  void checkSkillItemReward();

  // ---- role training and upgrade tracks (role_rules.cpp) ----
  Refusal upgradeRolePropertyRefusal(int type) const;
  Refusal unlockRoleFormRefusal(int id) const;
  Refusal upgradeRoleStarRefusal() const;
  Refusal upgradeBloodRefusal(int id) const;
  Refusal resetBloodRefusal() const;
  Refusal upgradeBloodStarRefusal(int id) const;
  Refusal upgradeBulletRefusal(int id) const;
  Refusal upgradeTimeSystemRefusal(int id) const;
  Refusal upgradeAdvertiseProeprtyRefusal(int id) const;
  Refusal buyCollectRefusal(int type, int level) const;
  bool upgradeRoleProperty(int type, int count);
  bool unlockRoleForm(int id);
  bool useRoleForm(int id);
  bool removeRoleForm();
  bool upgradeRoleStar();
  int getBloodTotalLevel() const;
  int getBloodUseLevel() const;
  bool upgradeBlood(int id);
  bool resetBlood();
  eng::BigInt getBloodStarCostCoin(int nextStar) const;
  bool upgradeBloodStar(int id);
  int getBulletValue(int id) const;
  bool upgradeBullet(int id);
  bool upgradeTimeSystem(int id);
  bool upgradeAdvertiseProeprty(int id);
  bool buyCollect(int type, int level);

  // ---- new day, tower output, income windows, offline earnings (player_module.cpp) ----
  void checkOnCrossDay();
  void onCrossDay();
  void checkTowerReward();
  void checkPerSecond();
  void reculateOfflineTime();
  void getOfflineReward();

  // ---- talents, role talents and spirit talents (talent_rules.cpp) ----
  int getMaxTalentPoint() const;
  int getRemainTalentPoint() const;
  int getTalentStudyPointByGroup(int group) const;
  eng::OrderedMap<int, int> getTalentStudyPointByGroupAndFloor(int group) const;
  Refusal studyTalentRefusal(int id) const;
  Refusal resetTalentRefusal() const;
  Refusal upgradeSpiritTalentRefusal() const;
  Refusal resetSpiritTalentRefusal() const;
  Refusal studySpiritTalentRefusal(int id) const;
  bool studyTalent(int id);
  bool resetTalent();
  bool refreshRoleTalent();
  bool refreshRoleTalentByPos(int pos, int type);
  Refusal refreshRoleTalentByPosRefusal(int pos, int type) const;
  bool replaceRoleTalentByPos(int pos);
  bool removeRoleTalentByPos(int pos);
  // Taking or dropping the candidate a reroll drew.
  Refusal roleTalentCandidateRefusal(int pos) const;
  bool upgradeSpiritTalent();
  int getSpiritTalentTotalPoint() const;
  bool studySpiritTalent(int id);
  bool resetSpiritTalent();

  // ---- shops, lottery, gold finger and gamble (shop_rules.cpp; the stock in property_shop_rules.cpp) ----
  void refreshProeprtyShopItem();
  Refusal buyShopItemRefusal(int id, int count) const;
  Refusal buyPropertyShopItemRefusal(int id, int count) const;
  Refusal beginLotteryRefusal(int count) const;
  Refusal buyGoldFingerRewardRefusal(int id, int count) const;
  Refusal startGambleRefusal() const;
  bool buyShopItem(int id, int count);
  bool buyPropertyShopItem(int id, int count);
  // Appends the drawn elements to rewardArray.
  bool beginLottery(int group, int count, std::vector<DropConfigElement>& rewardArray);
  // The diamonds a lottery of count draws costs (10 draws: 900, else 100).
  static int getLotteryPrice(int count) { return count == 10 ? 900 : 100; }
  eng::OrderedMap<int, int> getLotteryWeightArray(int group, int libId, int level) const;
  bool buyGoldFingerReward(int id, int count);
  int getMaxGambleCount() const;
  // The result text; "" when refused.
  std::string startGamble();

  // ---- rewarded actions and welfare rewards (welfare_rules.cpp) ----
  bool getAdvertiseReward(bool isFree);
  bool getHookReward(int rewardRate);
  bool getEnergyBuff();
  bool getAutoBoxReward(int rewardRate);
  void checkHookReward();
  void checkAutoBoxReward();
  Refusal getFirstRewardRefusal() const;
  Refusal getAccumulativeAdvertiseRewardRefusal(int id) const;
  Refusal signRewardRefusal() const;
  Refusal getOnlineRewardRefusal(int id) const;
  Refusal getEnergyBuffRefusal() const;
  Refusal getAutoBoxRewardRefusal() const;
  Refusal getLevelUpgradeRewardRefusal() const;
  Refusal getTapRewardRefusal() const;
  bool getFirstReward();
  bool getAccumulativeAdvertiseReward(int id);
  bool signReward();
  bool getOnlineReward(int id);
  bool getTapReward();
  bool canUseActiveCode(const std::string& code) const;
  void useActiveCode(const std::string& code);
  bool getLevelUpgradeReward();
};
