// The shipped data set, loaded through the real registry: every file loads,
// every reference between tables resolves, and every id the rules rely on is
// there. (tools/check_config.py checks the raw JSON forms.)
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/log/log.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/shell/game_boot.hpp"

namespace {

// The reader handed to MasterManager::load. It turns a bare table path into a file under the
// source tree's assets folder, so the tests do not depend on the working directory. Returns false,
// leaving text untouched, when the file cannot be opened; binary mode keeps the bytes as they are
// on disk.
bool readAsset(const std::string& path, std::string& text) {
  std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/assets/" + path + ".json", std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = std::move(s).str();
  return true;
}

// Loads the tables once for the whole suite and lets each test read them through mm(). The outcome
// of the load is kept in statics, and the tests begin by asserting loaded_ because rows are
// dereferenced further on.
class DataSet : public ::testing::Test {
 protected:
  // Release comes first so that a manager filled by an earlier test in the same process is not
  // reused. The log capture must exist before load runs, and its error lines are copied out
  // because it ends with this function.
  static void SetUpTestSuite() {
    MasterManager::Release();
    eng::LogCapture log;
    std::string error;
    loaded_ = MasterManager::Instance().load(readAsset, &error);
    error_ = error;
    for (const auto& line : log.lines())
      if (line.level == eng::LogLevel::Error) errorLines_.push_back(line.text);
  }
  // Drops the loaded tables so that later suites, such as the boot test at the end, have to load
  // their own.
  static void TearDownTestSuite() { MasterManager::Release(); }

  const MasterManager& mm() const { return MasterManager::Instance(); }

  // Every element (group members included) of a reward or cost list.
  void forEachElement(const std::vector<DropConfigElement>& list,
                      const std::function<void(const DropConfigElement&)>& fn) const {
    for (const auto& e : list) {
      // Type 0 with model 0 marks a group: the entry itself names nothing, so its members are
      // visited in its place. Only one level is opened; a group inside a group would reach fn as
      // type 0 and fail in expectResolves.
      if (e.type == 0 && e.model_id == 0) {
        for (const auto& m : e.groupArray) fn(m);
      } else {
        fn(e);
      }
    }
  }

  // A reward element of kind 1 names an item, of kind 2 an equipment drop.
  void expectResolves(const std::string& where, int32_t type, int32_t modelId) const {
    if (type == 1) {
      EXPECT_NE(mm().getItem(modelId), nullptr) << where << ": item " << modelId;
    } else if (type == 2) {
      EXPECT_NE(mm().getEquipDrop(modelId), nullptr) << where << ": equipment drop " << modelId;
    } else {
      ADD_FAILURE() << where << ": element type " << type;
    }
  }

  void expectListResolves(const std::string& where, const std::vector<DropConfigElement>& list) const {
    forEachElement(list, [&](const DropConfigElement& e) { expectResolves(where, e.type, e.model_id); });
  }

  // Rates inside a group are running totals, not separate shares: 3000, 7000, 10000 passes and
  // 3000, 2000 fails. Equal neighbours pass, as does a total that ends below 10000. Entries
  // without members are skipped.
  void expectGroupRates(const std::string& where, const std::vector<DropConfigElement>& list) const {
    for (const auto& e : list) {
      if (e.groupArray.empty()) continue;
      int32_t last = 0;
      for (const auto& m : e.groupArray) {
        EXPECT_GE(m.rate, last) << where << ": running rate falls";
        last = m.rate;
      }
      EXPECT_LE(last, 10000) << where << ": rates beyond 10000";
    }
  }

  // Checks that ids count up by one from first, relying on the dictionary iterating in ascending
  // order. For 1, 2, 4 it fails at 4, where 3 was expected, and stops there, since each later row
  // would fail for the same gap. An empty table passes.
  template <class T>
  void expectRun(const char* table, const MasterManager::Dict<T>& dict, int32_t first) const {
    int32_t expected = first;
    for (const auto& [id, row] : dict) {
      EXPECT_EQ(id, expected) << table << ": ids are not a run from " << first;
      if (id != expected) return;
      ++expected;
    }
  }

  static bool loaded_;
  static std::string error_;
  static std::vector<std::string> errorLines_;
};

bool DataSet::loaded_ = false;
std::string DataSet::error_;
std::vector<std::string> DataSet::errorLines_;

TEST_F(DataSet, AllFilesLoadWithoutAnErrorLine) {
  ASSERT_TRUE(loaded_) << error_;
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errorLines_.empty()) << errorLines_.front();
  EXPECT_TRUE(mm().isLoaded());
}

TEST_F(DataSet, FixedIdsExist) {
  ASSERT_TRUE(loaded_) << error_;
  const std::vector<int32_t> items = {1,    1001, 1002, 1003, 1004, 1005, 1006,  1007,  1301,  1302,  1303,
                                      1331, 1332, 1333, 6000, 6001, 6003, 11001, 11002, 11003, 11004, 11005};
  for (int32_t id : items) EXPECT_NE(mm().getItem(id), nullptr) << "item " << id;
  struct Case {
    const char* what;
    bool present;
  };
  const Case cases[] = {
      {"map 1", mm().getMap(1) != nullptr},
      {"level 0", mm().getLevel(0) != nullptr},
      {"skill 301001", mm().getSkill(301001) != nullptr},
      {"cloth 201001", mm().getAncientCloth(201001) != nullptr},
      {"equipment drop 1001", mm().getEquipDrop(1001) != nullptr},
      {"base word 1001", mm().getEquipWord(1001) != nullptr},
      {"base word 1002", mm().getEquipWord(1002) != nullptr},
      {"base word 1003", mm().getEquipWord(1003) != nullptr},
      {"param row 1", mm().getParam() != nullptr},
      {"tower floor 1", mm().getTower(1) != nullptr},
      {"equipment trial 1", mm().getEquipLevel(1) != nullptr},
      {"lottery group 1 library 1", mm().getLotteryArrayByGroup(1, 1) != nullptr},
      {"lottery group 1 library 2", mm().getLotteryArrayByGroup(1, 2) != nullptr},
      {"lottery group 1 library 3", mm().getLotteryArrayByGroup(1, 3) != nullptr},
      {"collection type 1", mm().getCollectArray(1) != nullptr},
      {"collection type 2", mm().getCollectArray(2) != nullptr},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.present) << c.what;
  for (int32_t i = 1; i <= 4; ++i) EXPECT_NE(mm().getGoldFinger(i), nullptr) << "gold finger " << i;
  for (int32_t i = 1; i <= 50; ++i) EXPECT_NE(mm().getEquipFirstName(i), nullptr) << "first name " << i;
  for (int32_t i = 1; i <= 100; ++i) EXPECT_NE(mm().getLevelName(i), nullptr) << "level name " << i;
  for (int32_t shop = 1; shop <= 3; ++shop)
    EXPECT_FALSE(mm().getShopArrayByType(shop).empty()) << "shop " << shop;
  for (int32_t type = 1; type <= 6; ++type)
    EXPECT_NE(mm().getRandomEquipModel(type), 0) << "model type " << type;
}

TEST_F(DataSet, CurrenciesAreTheOnlyValueItemsAndItemParamsMatchTheirType) {
  ASSERT_TRUE(loaded_) << error_;
  std::set<int32_t> values;
  // Each item type puts its own demand on the row: 1 needs a positive parameter, 4 a non-empty
  // reward list, 5 a single entry that is a group, and 6 is only collected for the comparison at
  // the end. Other types fail.
  for (const auto& [id, item] : mm().MstItemDict) {
    if (item->type == 6) values.insert(id);
    if (item->type == 1) {
      EXPECT_GT(item->paramValue.value, 0) << "item " << id;
    }
    if (item->type == 4) {
      EXPECT_FALSE(item->rewardArray.empty()) << "packet " << id;
    }
    if (item->type == 5) {
      // Has to be an ASSERT because the next line indexes the first entry. It ends the whole test
      // at the first bad packet.
      ASSERT_EQ(item->rewardArray.size(), 1u) << "random packet " << id;
      EXPECT_FALSE(item->rewardArray[0].groupArray.empty()) << "random packet " << id;
    }
    EXPECT_TRUE(item->type == 1 || item->type == 4 || item->type == 5 || item->type == 6) << "item " << id;
    expectListResolves("item " + std::to_string(id), item->rewardArray);
    expectGroupRates("item " + std::to_string(id), item->rewardArray);
  }
  // Comparing whole sets catches both a missing currency and an extra item of type 6.
  EXPECT_EQ(values, (std::set<int32_t>{6000, 6001, 6003}));
}

TEST_F(DataSet, EveryRewardResolvesAndWelfareRowsHoldAReward) {
  ASSERT_TRUE(loaded_) << error_;
  // Maps, challenges and gold fingers have their running rates checked as well as their
  // references. An empty list passes in this loop; the sign-in, online reward and task loops
  // demand at least one entry.
  for (const auto& [id, r] : mm().MstMapDict) {
    expectListResolves("map " + std::to_string(id), r->rewardArray);
    expectGroupRates("map " + std::to_string(id), r->rewardArray);
  }
  for (const auto& [id, r] : mm().MstChallengeDict) {
    expectListResolves("challenge " + std::to_string(id), r->rewardArray);
    expectGroupRates("challenge " + std::to_string(id), r->rewardArray);
  }
  for (const auto& [id, r] : mm().MstTowerDict)
    expectListResolves("tower " + std::to_string(id), r->rewardArray);
  for (const auto& [id, r] : mm().MstGoldFingerDict) {
    expectListResolves("gold finger " + std::to_string(id), r->rewardArray);
    expectGroupRates("gold finger " + std::to_string(id), r->rewardArray);
    EXPECT_NE(mm().getItem(r->cost_item_id), nullptr) << "gold finger cost " << id;
  }
  for (const auto& [id, r] : mm().MstSignDict) {
    EXPECT_FALSE(r->rewardArray.empty()) << "sign-in day " << id;
    expectListResolves("sign-in " + std::to_string(id), r->rewardArray);
    expectListResolves("sign-in " + std::to_string(id), r->forverRewardArray);
  }
  for (const auto& [id, r] : mm().MstOnlineRewardDict) {
    EXPECT_FALSE(r->rewardArray.empty()) << "online reward " << id;
    expectListResolves("online reward " + std::to_string(id), r->rewardArray);
  }
  for (const auto& [id, r] : mm().MstTaskDict) {
    EXPECT_FALSE(r->rewardArray.empty()) << "task " << id;
    expectListResolves("task " + std::to_string(id), r->rewardArray);
    EXPECT_GT(r->param.longParam1, 0) << "task target " << id;
    EXPECT_TRUE(r->finish_type >= 1 && r->finish_type <= 9) << "task " << id;
  }
  for (const auto& [id, r] : mm().MstAccumulativeAdvertiseDict)
    expectListResolves("ad milestone " + std::to_string(id), r->rewardArray);
  expectListResolves("param 1", mm().getParam()->first_reward);
}

TEST_F(DataSet, ShopLotteryAndCostsNameRealThings) {
  ASSERT_TRUE(loaded_) << error_;
  // Every cost is an item, whatever its element kind says.
  for (const auto& [id, r] : mm().MstShopDict) {
    EXPECT_NE(mm().getItem(r->cost_id), nullptr) << "shop cost " << id;
    expectResolves("shop reward " + std::to_string(id), r->reward_type, r->reward_id);
    EXPECT_GT(r->cost_count, 0) << "shop " << id;
  }
  for (const auto& [id, r] : mm().MstPropertyShopDict) {
    EXPECT_NE(mm().getItem(r->cost_id), nullptr) << "property-shop cost " << id;
    // The type decides how property is read: for 1 it names a battle property by id, otherwise its
    // type field holds a number of hours and the id is not checked.
    if (r->type == 1) {
      EXPECT_TRUE(r->property.id >= 1 && r->property.id <= 38) << "property-shop " << id;
    } else {
      EXPECT_GT(r->property.type, 0) << "income offer hours " << id;
    }
  }
  for (int32_t pool = 1; pool <= 3; ++pool) {
    // A weighted pick needs a total above zero, so an empty pool fails too. The wide sum keeps the
    // added weights from overflowing.
    int64_t weight = 0;
    for (const auto* r : mm().getPropertyShopArrayByType(pool)) weight += r->weight;
    EXPECT_GT(weight, 0) << "property-shop pool " << pool;
  }
  for (const auto& [id, r] : mm().MstLotteryDict)
    expectResolves("lottery " + std::to_string(id), r->item_type, r->item_id);
  EXPECT_LE(mm().MstLotteryLevelDict.size(), 9u);
  for (int32_t lib = 1; lib <= 3; ++lib) {
    const auto* rows = mm().getLotteryArrayByGroup(1, lib);
    ASSERT_NE(rows, nullptr);
    // Runs one level past the table's last row: with 9 rows it covers levels 1 to 10.
    for (int32_t level = 1; level <= static_cast<int32_t>(mm().MstLotteryLevelDict.size()) + 1; ++level) {
      int64_t sum = 0;
      // A row without an entry for this level adds 0, where at() alone would throw. At least one
      // row must carry weight, or the library would have nothing to give at that level.
      for (const auto& [id, r] : *rows)
        sum += r->weight_array.contains(level) ? r->weight_array.at(level) : 0;
      EXPECT_GT(sum, 0) << "library " << lib << " level " << level;
    }
  }
  for (const auto& [id, r] : mm().MstSwordStarDict)
    EXPECT_NE(mm().getItem(r->cost_item_id), nullptr) << "sword star " << id;
  // Chips are looked up by the id of the thing they belong to, so each skill, artifact, weapon and
  // cloth needs an item with the same id.
  for (const auto& [id, r] : mm().MstSkillDict) EXPECT_NE(mm().getItem(id), nullptr) << "skill chips " << id;
  for (const auto& [id, r] : mm().MstArtifactDict)
    EXPECT_NE(mm().getItem(id), nullptr) << "artifact chips " << id;
  for (const auto& [id, r] : mm().MstAncientWeaponDict)
    EXPECT_NE(mm().getItem(id), nullptr) << "weapon chips " << id;
  for (const auto& [id, r] : mm().MstAncientClothDict)
    EXPECT_NE(mm().getItem(id), nullptr) << "cloth chips " << id;
}

TEST_F(DataSet, EquipmentCanBeRolledAtEveryReachableLevel) {
  ASSERT_TRUE(loaded_) << error_;
  std::set<int32_t> qualities;
  // First pass: collects the qualities that at least one drop can give. A quality whose weight is
  // 0 everywhere is left out, so it needs no base row below.
  for (const auto& [id, drop] : mm().MstEquipDropDict) {
    for (int32_t type : drop->equip_type) EXPECT_NE(mm().getRandomEquipModel(type), 0) << "drop " << id;
    for (const auto& p : drop->quality_pool)
      if (p.value > 0) qualities.insert(p.id);
  }
  // equip_level starts at 1 and every trial won raises it by one.
  const int32_t lastLevel = static_cast<int32_t>(mm().MstEquipLevelDict.size()) + 1;
  // Walks each reachable level against each quality: with 10 trials, levels 1 to 11. A trial row
  // added to the table therefore calls for base rows and word properties one level higher as well.
  for (int32_t level = 1; level <= lastLevel; ++level) {
    for (int32_t q : qualities) {
      const auto* base = mm().getEquipBase(level, q);
      ASSERT_NE(base, nullptr) << "base level " << level << " quality " << q;
      EXPECT_GT(base->sell_coin, 0);
      for (const auto* list : {&base->word_type_array, &base->advance_word_array}) {
        int64_t weight = 0;
        for (const auto& p : *list) {
          weight += p.value;
          EXPECT_NE(mm().getEquipWord(p.id), nullptr) << "word " << p.id;
        }
        EXPECT_GT(weight, 0) << "base level " << level << " quality " << q;
      }
    }
    // Needs the full grid of words and levels, not only the words listed by this level's base
    // rows.
    for (const auto& [wordId, word] : mm().MstEquipWordDict)
      EXPECT_NE(mm().getEquipProperty(wordId, level), nullptr) << "word " << wordId << " level " << level;
  }
  for (const auto& [id, word] : mm().MstEquipWordDict)
    EXPECT_TRUE(word->property_id >= 1 && word->property_id <= 38) << "word " << id;
}

TEST_F(DataSet, LevelTablesAreContiguousAndMapsAddUp) {
  ASSERT_TRUE(loaded_) << error_;
  expectRun("map", mm().MstMapDict, 1);
  expectRun("level", mm().MstLevelDict, 0);
  expectRun("tower", mm().MstTowerDict, 1);
  expectRun("equipment trial", mm().MstEquipLevelDict, 1);
  expectRun("sign-in", mm().MstSignDict, 1);
  expectRun("sword", mm().MstSwordDict, 1);
  expectRun("role property", mm().MstRolePropertyDict, 1);
  expectRun("chip upgrade", mm().MstChipUpgradeDict, 1);
  expectRun("spirit point", mm().MstSpiritTalentPointDict, 1);
  expectRun("time system", mm().MstTimeSystemDict, 1);
  expectRun("advertise property", mm().MstAdvertisePropertyDict, 1);
  expectRun("bullet", mm().MstBulletDict, 1);
  expectRun("role star", mm().MstRoleStarDict, 1);
  expectRun("lottery level", mm().MstLotteryLevelDict, 1);
  EXPECT_EQ(mm().MstSignDict.size(), 30u);
  EXPECT_EQ(mm().MstTalentDict.size(), 120u);

  // total_level holds the sum of the ranges of the maps before this one. With ranges of 10 and 15
  // the first three maps must hold 0, 10 and 25, so changing one range shifts each map after it.
  int32_t running = 0;
  for (const auto& [id, map] : mm().MstMapDict) {
    EXPECT_EQ(map->total_level, running) << "map " << id;
    EXPECT_GT(map->level_range, 0) << "map " << id;
    running += map->level_range;
  }
  for (int32_t type : {1, 2}) {
    const auto* levels = mm().getCollectArray(type);
    ASSERT_NE(levels, nullptr);
    int32_t expected = 1;
    for (const auto& [level, row] : *levels) EXPECT_EQ(level, expected++) << "collection type " << type;
  }
  // Every cost and value of a role-property row is read only from a floating
  // number; an integer written by mistake would leave the entry out.
  for (const auto& [id, row] : mm().MstRolePropertyDict) {
    for (int32_t k = 1; k <= 7; ++k) {
      EXPECT_TRUE(row->coinArray.contains(k)) << "role property " << id << " cost " << k;
      EXPECT_TRUE(row->valueArray.contains(k)) << "role property " << id << " value " << k;
    }
  }
  // A floating-only stat written as an integer reads 0; the first maps pay.
  EXPECT_GT(mm().getMap(1)->base_exp, 0);
  EXPECT_GT(mm().getMap(1)->base_coin, 0);
  for (const auto& [id, bullet] : mm().MstBulletDict)
    for (int32_t b = 11001; b <= 11005; ++b)
      EXPECT_TRUE(bullet->costArray.contains(b)) << "bullet level " << id;
}

TEST_F(DataSet, TalentsAndRoleTalentsCanBeDrawn) {
  ASSERT_TRUE(loaded_) << error_;
  // 4 by 10 by 3 gives 120 combinations, the same number as the talent count checked above, so
  // there is no spare row when each combination has its own.
  for (int32_t g = 1; g <= 4; ++g)
    for (int32_t f = 1; f <= 10; ++f)
      for (int32_t p = 1; p <= 3; ++p)
        EXPECT_NE(mm().getTalentByGroup(g, f, p), nullptr) << g << "/" << f << "/" << p;
  int positive[3] = {0, 0, 0};
  for (const auto& [id, rt] : mm().MstRoleTalentDict) {
    // Each comparison adds 1 when true. The columns are counted apart, since a row may carry
    // weight in one and 0 in another, and each column needs at least seven rows above 0.
    positive[0] += rt->weight1 > 0;
    positive[1] += rt->weight2 > 0;
    positive[2] += rt->weight3 > 0;
  }
  for (int i = 0; i < 3; ++i) EXPECT_GE(positive[i], 7) << "weight" << i + 1;
}

TEST_F(DataSet, PropertyIdsAreBattleProperties) {
  ASSERT_TRUE(loaded_) << error_;
  auto check = [](const std::string& where, const MstProperty& p) {
    // A type of 0 or less marks an unused property slot, whose id is not looked at.
    if (p.type > 0) {
      EXPECT_TRUE(p.id >= 1 && p.id <= 38) << where << ": property " << p.id;
    }
  };
  for (const auto& [id, r] : mm().MstArtifactDict) {
    check("artifact " + std::to_string(id), r->property);
    check("artifact " + std::to_string(id), r->active_property);
  }
  for (const auto& [id, r] : mm().MstTimeSystemDict) check("time system " + std::to_string(id), r->property);
  for (const auto& [id, r] : mm().MstAdvertisePropertyDict)
    check("ad track " + std::to_string(id), r->property);
  for (int32_t type : {1, 2})
    for (const auto& [level, r] : *mm().getCollectArray(type)) {
      check("collection " + std::to_string(level), r->base_property_1);
      check("collection " + std::to_string(level), r->base_property_2);
      check("collection " + std::to_string(level), r->base_property_3);
    }
}

// One name per line; blank lines and lines starting with # are skipped. A file that cannot be
// opened gives an empty list, which the size check in the next test turns into a failure.
std::vector<std::string> openedScreenNames() {
  std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/tools/config_src/screen_names.txt");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') names.push_back(line);
  return names;
}

TEST_F(DataSet, EveryOpenedScreenHasARowAndEveryBuiltScreenClassIsNamed) {
  ASSERT_TRUE(loaded_) << error_;
  const auto names = openedScreenNames();
  ASSERT_GT(names.size(), 50u);
  for (const auto& n : names) {
    const UIConfig* row = mm().GetUIConfig(n);
    ASSERT_NE(row, nullptr) << n;
    // View and prefab follow from the screen name: UILobby needs UILobbyView and
    // Prefabs/UI/UILobby. Renaming a screen means changing all three.
    EXPECT_EQ(row->view, n + "View");
    EXPECT_EQ(row->prefab_path, "Prefabs/UI/" + n);
  }
  EXPECT_EQ(mm().GetUIConfig("UILobby")->layer, "BackgroudLayer");
  EXPECT_EQ(mm().GetUIConfig("UINotice")->layer, "TopLayer");

  // Screen classes built so far: each registered UI...View class must be
  // reachable through a row whose view names it.
  installGameHooks();
  std::set<std::string> views;
  for (const auto& [name, row] : mm().uiConfigDict) views.insert(row->view);
  for (const auto& cls : eng::ComponentRegistry::names()) {
    // Longer than 6 leaves out a bare UIView, since prefix and suffix together are 6 letters.
    // UIBaseView is excluded by name. The check runs one way: a row may name a view class that is
    // not registered.
    const bool isScreen =
        cls.size() > 6 && cls.rfind("UI", 0) == 0 && cls.ends_with("View") && cls != "UIBaseView";
    if (isScreen) {
      EXPECT_TRUE(views.contains(cls)) << cls << " has no screen-table row";
    }
  }
}

}  // namespace

namespace {

// Takes the tables through the game's own start instead of readAsset. The capture is opened before
// the boot so that it sees the whole start.
TEST(DataSetBoot, HeadlessStartLoadsTheShippedFilesWithoutAnErrorLine) {
  eng::LogCapture log;
  auto host = bootGameHeadless();
  ASSERT_NE(host, nullptr);
  const MasterManager& mm = MasterManager::Instance();
  // The load may still be running when the boot returns, so the host is run until it is done,
  // within a limit of 200. The ASSERT keeps the row checks below from reading an unfilled manager.
  ASSERT_TRUE(host->runUntil([&] { return mm.isLoaded(); }, 200));
  EXPECT_GE(mm.MstMapDict.size(), 100u);
  EXPECT_NE(mm.GetUIConfig("UILobby"), nullptr);
  for (const auto& line : log.lines()) {
    if (line.level == eng::LogLevel::Error) {
      // Only error lines that mention Config count; other error lines of a headless start are let
      // through.
      EXPECT_EQ(line.text.find("Config"), std::string::npos) << line.text;
    }
  }
  EXPECT_TRUE(log.contains("MasterManager init"));
}

}  // namespace
