#pragma once
// The registry of every fixed table. Init reads all configuration files once
// at start-up; afterwards the registry only answers lookups. Every dictionary
// enumerates in file order (first insertion); a replaced index entry keeps its
// place. The registry owns every record for the whole run: lookups hand out
// the stored record or dictionary (null when missing), never a copy, except
// the list getters, which build a new list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/masterdata/mst_equip_tables.hpp"
#include "game/masterdata/mst_growth_tables.hpp"
#include "game/masterdata/mst_item_tables.hpp"
#include "game/masterdata/mst_stage_tables.hpp"
#include "game/masterdata/property_totals.hpp"
#include "game/masterdata/ui_config.hpp"
#include "game/shell/singleton.hpp"

class MasterManager : public Singleton<MasterManager> {
 public:
  template <class T>
  using Dict = eng::OrderedMap<int32_t, std::shared_ptr<const T>>;
  template <class T>
  using Dict2 = eng::OrderedMap<int32_t, Dict<T>>;
  template <class T>
  using Dict3 = eng::OrderedMap<int32_t, Dict2<T>>;

  // ---- the 54 dictionaries, in declared order ----
  eng::OrderedMap<std::string, std::shared_ptr<const UIConfig>> uiConfigDict;
  Dict<MstItem> MstItemDict;
  Dict<MstLevel> MstLevelDict;
  Dict<MstAccumulativeAdvertise> MstAccumulativeAdvertiseDict;
  Dict<MstArtifact> MstArtifactDict;
  Dict<MstChallenge> MstChallengeDict;
  Dict<MstGoldFinger> MstGoldFingerDict;
  Dict<MstLottery> MstLotteryDict;
  // group → lib_type → id
  Dict3<MstLottery> MstLotteryDictByGroup;
  Dict<MstMap> MstMapDict;
  Dict<MstMonsterRecord> MstMonsterRecordDict;
  // monster_id → level
  Dict2<MstMonsterRecord> MstMonsterRecordDictByType;
  Dict<MstOnlineReward> MstOnlineRewardDict;
  Dict<MstParam> MstParamDict;
  Dict<MstRoleForm> MstRoleFormDict;
  Dict<MstRoleStar> MstRoleStarDict;
  Dict<MstRoleTalent> MstRoleTalentDict;
  Dict<MstShop> MstShopDict;
  Dict<MstPropertyShop> MstPropertyShopDict;
  Dict<MstSign> MstSignDict;
  Dict<MstSkill> MstSkillDict;
  Dict<MstSkillUpgrade> MstSkillUpgradeDict;
  Dict<MstSkillStar> MstSkillStarDict;
  Dict<MstSwordStar> MstSwordStarDict;
  Dict<MstTalent> MstTalentDict;
  // group → floor → pos
  Dict3<MstTalent> MstTalentDictByGroup;
  Dict<MstTask> MstTaskDict;
  // finish_type → id
  Dict2<MstTask> MstTaskDictByType;
  Dict<MstTower> MstTowerDict;
  Dict<MstEquipDrop> MstEquipDropDict;
  Dict<MstEquipBase> MstEquipBaseDict;
  // level → quality
  Dict2<MstEquipBase> MstEquipBaseDictByLevel;
  Dict<MstEquipFirstName> MstEquipFirstNameDict;
  Dict<MstEquipModel> MstEquipModelDict;
  Dict<MstEquipWord> MstEquipWordDict;
  Dict<MstEquipProperty> MstEquipPropertyDict;
  // word_id → level
  Dict2<MstEquipProperty> MstEquipPropertyDictByLevel;
  Dict<MstEquipUpgrade> MstEquipUpgradeDict;
  Dict<MstLevelName> MstLevelNameDict;
  Dict<MstEquipLevel> MstEquipLevelDict;
  Dict<MstSwordAdvance> MstSwordAdvanceDict;
  Dict<MstRoleProperty> MstRolePropertyDict;
  Dict<MstLotteryLevel> MstLotteryLevelDict;
  Dict<MstChipUpgrade> MstChipUpgradeDict;
  Dict<MstAncientWeapon> MstAncientWeaponDict;
  Dict<MstAncientCloth> MstAncientClothDict;
  Dict<MstSpiritTalent> MstSpiritTalentDict;
  Dict<MstSpiritTalentPoint> MstSpiritTalentPointDict;
  Dict<MstBullet> MstBulletDict;
  Dict<MstTimeSystem> MstTimeSystemDict;
  Dict<MstAdvertiseProperty> MstAdvertisePropertyDict;
  Dict<MstSword> MstSwordDict;
  // sword id → map index the best map must have reached (built in, 1..8)
  eng::OrderedMap<int32_t, int32_t> MstSwordUnlockDict;
  // type → level (no flat table)
  Dict2<MstCollect> MstCollectDictByType;

  // Running property totals of the collections (types 1 and 2) and the two
  // tracks, built by load for the battle-property derivation.
  MstPropertyTrack collectTotals[2];
  MstPropertyTrack timeSystemTotals;
  MstPropertyTrack advertisePropertyTotals;

  // ---- loading ----
  // Logs "MasterManager init" and loads every file through readConfigText. A
  // file that breaks the data model logs one error line (file, row index,
  // key) and leaves the registry empty with isLoaded() false; the start-up
  // then ends the run with a failure status: the game never runs on
  // half-loaded data.
  void Init() override;
  // The load itself. On a broken file: false, the registry left empty, and
  // the error line (also logged) in *error. The start-up load refuses a
  // table without rows, as the data checker does; tests' fixture sets may
  // leave the tables they do not use empty.
  enum class EmptyTables { Allowed, Refused };
  bool load(const ConfigTextSource& source, std::string* error = nullptr,
            EmptyTables emptyTables = EmptyTables::Allowed);
  bool isLoaded() const { return loaded_; }

  // ---- lookups by id (null when missing) ----
  const MstItem* getItem(int32_t id) const;
  const MstLevel* getLevel(int32_t id) const;
  const MstAccumulativeAdvertise* getAccumulativeAdvertise(int32_t id) const;
  const MstArtifact* getArtifact(int32_t id) const;
  const MstChallenge* getChallenge(int32_t id) const;
  const MstGoldFinger* getGoldFinger(int32_t id) const;
  const MstLottery* getLottery(int32_t id) const;
  const MstMap* getMap(int32_t id) const;
  const MstMonsterRecord* getMonsterRecord(int32_t id) const;
  const MstOnlineReward* getOnlineReward(int32_t id) const;
  const MstRoleForm* getRoleForm(int32_t id) const;
  const MstRoleStar* getRoleStar(int32_t id) const;
  const MstRoleTalent* getRoleTalent(int32_t id) const;
  const MstShop* getShop(int32_t id) const;
  const MstPropertyShop* getPropertyShop(int32_t id) const;
  const MstSign* getSign(int32_t id) const;
  const MstSkill* getSkill(int32_t id) const;
  const MstSkillUpgrade* getSkillUpgrade(int32_t id) const;
  const MstSkillStar* getSkillStar(int32_t id) const;
  const MstSwordStar* getSwordStar(int32_t id) const;
  const MstSwordAdvance* getSwordAdvance(int32_t id) const;
  const MstTalent* getTalent(int32_t id) const;
  const MstTask* getTask(int32_t id) const;
  const MstTower* getTower(int32_t id) const;
  const MstEquipDrop* getEquipDrop(int32_t id) const;
  const MstEquipFirstName* getEquipFirstName(int32_t id) const;
  const MstEquipModel* getEquipModel(int32_t id) const;
  const MstEquipWord* getEquipWord(int32_t id) const;
  const MstEquipUpgrade* getEquipUpgradeById(int32_t id) const;
  const MstLevelName* getLevelName(int32_t id) const;
  const MstEquipLevel* getEquipLevel(int32_t id) const;
  const MstRoleProperty* getRoleProperty(int32_t id) const;
  const MstLotteryLevel* getLotteryLevel(int32_t id) const;
  const MstChipUpgrade* getChipUpgrade(int32_t id) const;
  const MstAncientWeapon* getAncientWeapon(int32_t id) const;
  const MstAncientCloth* getAncientCloth(int32_t id) const;
  const MstSpiritTalent* getSpiritTalent(int32_t id) const;
  const MstSpiritTalentPoint* getSpiritTalentPoint(int32_t id) const;
  const MstBullet* getBullet(int32_t id) const;
  const MstTimeSystem* getTimeSystem(int32_t id) const;
  const MstAdvertiseProperty* getAdvertiseProperty(int32_t id) const;
  const MstSword* getSword(int32_t id) const;

  // ---- other lookups ----
  const UIConfig* GetUIConfig(const std::string& name) const;
  // 1 when the item is missing.
  int32_t getItemBagType(int32_t id) const;
  // 1 when the item is missing.
  int32_t getItemQuality(int32_t id) const;
  // "" when the item is missing.
  std::string getItemName(int32_t id) const;
  std::string getItemPath(int32_t id) const;
  // The name in its quality colour ("<color=#RRGGBBAA>name</color>"); "" when
  // the item is missing.
  std::string getItemNameWithColor(int32_t id) const;
  // The row with id 1.
  const MstParam* getParam() const;
  const Dict<MstMap>& getMapArray() const { return MstMapDict; }
  // id → MstLottery of one library, in file order.
  const Dict<MstLottery>* getLotteryArrayByGroup(int32_t group, int32_t libType) const;
  const MstMonsterRecord* getMonsterRecordByIdAndLevel(int32_t monsterId, int32_t level) const;
  // level → MstMonsterRecord.
  const Dict<MstMonsterRecord>* getMonsterRecordArray(int32_t monsterId) const;
  const MstTalent* getTalentByGroup(int32_t group, int32_t floor, int32_t pos) const;
  // id → MstTask of one finish type.
  const Dict<MstTask>* getTaskArrayByFinishType(int32_t finishType) const;
  // New lists in file order; empty when nothing matches.
  std::vector<const MstTask*> getTaskArrayByTaskType(int32_t taskType) const;
  std::vector<const MstShop*> getShopArrayByType(int32_t shopId) const;
  std::vector<const MstPropertyShop*> getPropertyShopArrayByType(int32_t shopId) const;
  const MstEquipBase* getEquipBase(int32_t level, int32_t quality) const;
  const MstEquipProperty* getEquipProperty(int32_t wordId, int32_t level) const;
  // The first row in file order with min_level <= level <= max_level.
  const MstEquipUpgrade* getEquipUpgrade(int32_t level) const;
  // The id of a uniformly drawn model of that equipment type; 0 when the type
  // has no model.
  int32_t getRandomEquipModel(int32_t type) const;
  // level → MstCollect of one type.
  const Dict<MstCollect>* getCollectArray(int32_t type) const;
  const MstCollect* getCollect(int32_t type, int32_t level) const;
  // -1 for a sword without an entry.
  int32_t getSwordUnlockLevel(int32_t swordId) const;
  static int32_t getBaseWordIdByType(int32_t type);
  static std::string getItemQualityPath(int32_t quality);
  static std::string getArtifactQualityPath(int32_t quality);
  static std::string getTalentQualityPath(int32_t quality);

 private:
  void clearAll();
  void buildPropertyTotals();
  bool loaded_ = false;
};
