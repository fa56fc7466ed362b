// The local save from the data hub down to the file: a rich player survives a
// restart field by field, an unreadable slot is set aside instead of being
// overwritten, a failed write keeps the old save, and a process killed while
// saving always leaves a complete save behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/device_clock.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/preference_store.hpp"
#include "engine/platform/save_store.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/crypto.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/db_json.hpp"
#include "game/player/db_packed.hpp"
#include "game/player/db_player.hpp"
#include "game/player/ply_player.hpp"
#include "game/player/save_manager.hpp"
#include "game/shell/game_clock.hpp"
#include "game/shell/singleton.hpp"

namespace fs = std::filesystem;

namespace {

// Seconds; the fake device clock gets the same instant in milliseconds. The save stamp expected
// after a restart is counted from this value.
constexpr int64_t kServerTime = 1765000000;

class SavePipeline : public ::testing::Test {
 protected:
  // Leaves a test with an empty folder and managers that have loaded nothing. Files written before
  // the test's first restart() are thus what that restart finds.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("glimmer-save-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::Log::setStderrEnabled(false);
    eng::DeviceClock::setFake(kServerTime * 1000);
    eng::Platform::resetForTests();
    eng::Platform::setDataDir(dir_.string());
    restart(false);
  }
  // The managers are released while their data folder still exists, and the folder is deleted
  // last.
  void TearDown() override {
    ReleaseAllSingletons();
    eng::Platform::resetForTests();
    eng::DeviceClock::clearFake();
    eng::Log::setStderrEnabled(true);
    fs::remove_all(dir_);
  }

  // A new run of the game: every manager made again, the clock set, the save loaded.
  DataManager& restart(bool init = true) {
    // Stands for ending the process and starting it again, so nothing of the player survives
    // except through the files. The old managers are released here: references to them, and to
    // their player, end with this call.
    DataManager::Release();
    SaveManager::Release();
    gameClockState().reset();
    // The shipped tables, so that the new-game player and the derivation are
    // the real ones; they stay loaded across restarts.
    if (!MasterManager::Instance().isLoaded()) {
      std::string error;
      EXPECT_TRUE(MasterManager::Instance().load(readConfigText, &error)) << error;
    }
    DataManager& dm = DataManager::Instance();
    dm.setServerTime(kServerTime);
    // Init() does the loading and sets what lastLoadResult() reports, so it has to come after the
    // clock is set.
    if (init) dm.Init();
    return dm;
  }

  fs::path slotPath() const { return dir_ / GameConst::SavePath; }
  void writeSlotFile(const std::string& bytes) { std::ofstream(slotPath(), std::ios::binary) << bytes; }
  // Gives the raw bytes, for byte-for-byte comparison. An unopened or missing file gives an empty
  // string and no error.
  static std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string sealed(const std::string& json) {
    return *Crypto::aesEncode(json, GameConst::GameUrlKey1, GameConst::GameUrlIv);
  }
  // Matches by a part of the name, so a backup set aside beside a slot is counted as well. Sorting
  // puts the slot's file before its ".bak".
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().find(".unreadable") != std::string::npos) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
};

// The type goes into two of the numbers (type 2 gives 3002 and 3102), so pieces of different types
// differ in more than their id.
PlyEquip makeEquip(int64_t id, int type, std::vector<IdValuePairBig> words) {
  return PlyEquip::Create(id, type, 40, static_cast<int>(words.size()), 3000 + type, 3100 + type, 7, 8, 1, 12,
                          1001, eng::BigInt("123456789012345678901234"), 2, 2001, eng::BigInt(-9), 3, 2002,
                          eng::BigInt(77), 4, std::move(words));
}

// Fills every kind of record and every scalar with a value unlike its new-game one.
void makeRich(PlyPlayer& p) {
  // A value here has to differ from the new-game one: a field lost in the save falls back to its
  // default after a restart, and equal values would hide that.
  p.record_id = 5000000000LL;
  p.coin = eng::BigInt("340282366920938463463374607431768211457");  // beyond 64 bits
  p.diamond = eng::BigInt("-12");
  p.exp = eng::BigInt("98765432109876543210");
  p.level = 321;
  p.offline_calculate_time = 11;
  p.offline_time = 12;
  p.cross_day_time = 13;
  p.choose_map_id = 14;
  p.choose_map_level = 15;
  p.choose_map_time = 16;
  p.pass_max_map_id = 17;
  p.pass_max_map_level = 18;
  p.pass_max_map_time = 19;
  p.equip_level = 20;
  p.sword_level = 21;
  p.sword_advance_level = 22;
  p.role_star_level = 23;
  p.tower_reward_time = 24;
  p.skill_item_reward_time = 25;
  p.tower_level = 26;
  p.first_reward_flag = 2;
  p.sign_reward_count = 27;
  p.sign_reward_flag = 1;
  p.lottery_count_record_1 = 28;
  p.lottery_count_record_2 = 29;
  p.lottery_count_record_3 = 30;
  p.daily_online_time = 31;
  p.tap_reward_flag = 2;
  // Close to the top of a signed 32-bit integer, which ends at 2147483647.
  p.history_kill_monster = 2000000000;
  p.time_system_energy = 33;
  p.history_online_time = 34;
  p.history_offline_time = 35;
  p.create_time = 36;
  p.history_advertise_count = 37;
  p.history_lottery_count = 38;
  p.history_shop_buy_count = 39;
  p.history_equip_count = 40;
  p.history_finger_count_1 = 41;
  p.history_finger_count_2 = 42;
  p.history_finger_count_3 = 43;
  p.history_finger_count_4 = 44;
  p.history_challenge_count = 45;
  p.history_daily_reward_count = 46;
  p.role_form_id = 47;
  p.music_open_state = 1;
  p.auto_refresh_boss = 0;
  p.gamble_count = 48;
  p.time_system_level = 49;
  p.advertise_property_level = 50;
  p.collect_equip_level = 51;
  p.collect_ring_level = 52;
  p.level_upgrade_reward = 53;
  p.auto_box_time = 54;
  p.auto_box_coin = eng::BigInt("55555555555555555555555");
  p.hook_time = 56;
  p.hook_reward_count = 57;
  p.hook_coin = eng::BigInt(58);
  p.hook_item_array.set(1001, PlyItem::Create(1001, eng::BigInt(59)));
  p.coinPerSec = eng::BigInt(60);
  p.expPerSec = eng::BigInt(61);
  p.spirit_talent_level = 62;
  p.spirit_talent_array.set(3, PlySpiritTalent::Create(3)).level = 4;
  for (int k = 1; k <= 7; ++k) p.role_property_level_array.set(k, 100 + k);
  for (int k = 1; k <= 3; ++k) {
    p.lottery_level_array.set(k, 200 + k);
    p.lottery_level_count_array.set(k, 300 + k);
  }
  p.ancient_weapon_wear_id = 101001;
  p.ancient_weapon_array.set(101001, PlyAncientWeapon::Create(101001)).level = 5;
  p.ancient_cloth_wear_id = 201001;
  p.ancient_cloth_array.set(201001, PlyAncientCloth::Create(201001)).level = 6;
  p.skill_wear_array.set(1, IdValuePair::Create(1, 301001));
  // An entry whose value is 0 must come back as an entry, and not be dropped as if it were absent.
  p.skill_wear_array.set(2, IdValuePair::Create(2, 0));
  p.skill_array.set(301001, PlySkill::Create(301001)).level = 7;
  p.artifact_wear_array.set(1, IdValuePair::Create(1, 401));
  p.artifact_array.set(401, PlyArtifact::Create(401, 8));
  p.property_shop_buy_array.set(12, IdValuePair::Create(12, 3));
  PlyBlood& blood = p.blood_array.set(2, PlyBlood::Create(2));
  blood.level = 9;
  blood.star = 10;
  p.advertise_info.watch_count = 1;
  p.advertise_info.cd_time = 2;
  p.advertise_info.total_watch_count = 3;
  p.advertise_info.energy_buff_end_time = 4;
  p.advertise_info.energy_buff_watch_flag = 1;
  p.item_array.set(1001, PlyItem::Create(1001, eng::BigInt(25)));
  p.item_array.set(6, PlyItem::Create(6, eng::BigInt("18446744073709551616")));
  // Three words, among them one beyond 64 bits and one negative; piece 78 below has none, so the
  // empty list is stored too.
  p.equip_array.set(77, makeEquip(77, 2,
                                  {IdValuePairBig::Create(5, eng::BigInt(500)),
                                   IdValuePairBig::Create(6, eng::BigInt("99999999999999999999999")),
                                   IdValuePairBig::Create(7, eng::BigInt(-1))}));
  p.equip_array.set(78, makeEquip(78, 3, {}));
  p.wear_equip_array.set(1, makeEquip(70, 1, {IdValuePairBig::Create(9, eng::BigInt(90))}));
  p.wear_equip_array.set(6, makeEquip(71, 6, {}));
  p.challenge_array.set(2, PlyChallenge::Create(2)).count = 3;
  p.talent_array.set(11, PlyTalent::Create(11, 4));
  p.role_talent_array.set(1, PlyRoleTalent::Create(1, 5)).new_talent_id = 6;
  // Deliberately not in rising order: the lists are compared as they stand, so sorting them on the
  // way would fail the test.
  p.accumulative_advertise_array = {3, 1, 2};
  p.shop_item_array.set(2, PlyShopItem::Create(2, 7));
  p.property_shop_item_array.clear();
  p.property_shop_item_array.set(1, PlyPropertyShopItem::Create(1, 101, 2));
  p.online_reward_array = {5, 4};
  p.task_array.set(9, PlyTask::Create(9, 3, eng::BigInt("123456789012345678901"), 1));
  p.task_array.set(4, PlyTask::Create(4, 1, eng::BigInt(0), 2));
  p.monster_record_array.set(501, PlyMonsterRecord::Create(501, 0, 99));
  p.bag_rule_array.set(3, IdValuePair::Create(3, 1));
  p.active_code_array = {"VIP888", "新春礼包"};
  p.role_form_array.set(2, PlyRoleForm::Create(2)).level = 1;
  p.bullet_array.set(11003, PlyBullet::Create(11003)).level = 4;
  PlySword& sword = p.sword_array.set(2, PlySword::Create(2));
  sword.level = 12;
  sword.star = 3;
}

template <class K, class V, class Eq>
void expectSameMap(const eng::OrderedMap<K, V>& a, const eng::OrderedMap<K, V>& b, Eq eq, const char* what) {
  // Stops the comparison before entryAt() could run past the shorter map. Entries are then matched
  // by position, so a changed order fails as surely as a changed value.
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a.entryAt(i).first, b.entryAt(i).first) << what << " entry " << i;
    EXPECT_TRUE(eq(a.entryAt(i).second, b.entryAt(i).second)) << what << " entry " << i;
  }
}

bool sameEquip(const PlyEquip& a, const PlyEquip& b) {
  return a.id == b.id && a.type == b.type && a.level == b.level && a.quality == b.quality &&
         a.model_id == b.model_id && a.img_id == b.img_id && a.first_name_id == b.first_name_id &&
         a.second_name_id == b.second_name_id && a.is_lock == b.is_lock &&
         a.upgrade_level == b.upgrade_level && a.base_word_id == b.base_word_id &&
         a.base_word_value == b.base_word_value && a.base_word_group == b.base_word_group &&
         a.extra_word_id_1 == b.extra_word_id_1 && a.extra_word_value_1 == b.extra_word_value_1 &&
         a.extra_word_group_1 == b.extra_word_group_1 && a.extra_word_id_2 == b.extra_word_id_2 &&
         a.extra_word_value_2 == b.extra_word_value_2 && a.extra_word_group_2 == b.extra_word_group_2 &&
         a.advance_property_array == b.advance_property_array;
}

TEST_F(SavePipeline, RichPlayerComesBackFieldByFieldAfterARestart) {
  DataManager& dm = restart();
  makeRich(*dm.player);
  // The load derives values from the saved fields again. Deriving them here first makes the copy
  // below comparable with what comes back.
  dm.player->recalculate(false);
  // A full copy and not a reference, since the restart below releases the manager that holds this
  // player.
  const PlyPlayer before = *dm.player;
  // The game clock moves on by 7.9 seconds and the save is stamped with whole seconds, so the
  // stamp expected below is the server time plus 7. The save is not flushed here, so a restart has
  // to find a save that was merely asked for.
  gameClockState().addSystemDeltaTime(7.9f);
  ASSERT_TRUE(dm.save());

  DataManager& again = restart();
  ASSERT_EQ(again.lastLoadResult(), DataManager::LoadResult::Loaded);
  const PlyPlayer& after = *again.player;

  // The save's own time stamp, not the player's field.
  EXPECT_EQ(after.last_save_time, kServerTime + 7);
  // Every other saved field, compared through the record, then the places
  // where a symmetric slip in the conversions would hide.
  DBPlayer expected = before.saveToData();
  // Both sides go through the same conversion, so a field that saveToData() left out would be
  // missing on both and still compare equal. The direct checks on the players further down are
  // there for that.
  DBPlayer actual = after.saveToData();
  expected.last_save_time = actual.last_save_time = 0;
  expected.battle_point = actual.battle_point = std::string("derived");  // derived again after the load
  EXPECT_EQ(DBPlayerJson::write(actual), DBPlayerJson::write(expected));

  // Derived again from the same inputs, the battle point comes back too.
  EXPECT_EQ(after.battle_point, before.battle_point);
  EXPECT_EQ(after.coin, before.coin);
  EXPECT_EQ(after.exp, before.exp);
  EXPECT_EQ(after.diamond, eng::BigInt(-12));
  EXPECT_EQ(after.auto_box_coin, before.auto_box_coin);
  EXPECT_EQ(after.record_id, 5000000000LL);
  EXPECT_EQ(after.history_daily_reward_count, 46);
  EXPECT_EQ(after.history_challenge_count, 45);
  expectSameMap(after.equip_array, before.equip_array, sameEquip, "equip_array");
  expectSameMap(after.wear_equip_array, before.wear_equip_array, sameEquip, "wear_equip_array");
  auto sameItem = [](const PlyItem& a, const PlyItem& b) { return a.id == b.id && a.count == b.count; };
  expectSameMap(after.item_array, before.item_array, sameItem, "item_array");
  expectSameMap(after.hook_item_array, before.hook_item_array, sameItem, "hook_item_array");
  expectSameMap(
      after.task_array, before.task_array,
      [](const PlyTask& a, const PlyTask& b) {
        return a.id == b.id && a.type == b.type && a.progress == b.progress && a.state == b.state;
      },
      "task_array");
  auto samePair = [](const IdValuePair& a, const IdValuePair& b) { return a == b; };
  expectSameMap(after.skill_wear_array, before.skill_wear_array, samePair, "skill_wear_array");
  expectSameMap(after.bag_rule_array, before.bag_rule_array, samePair, "bag_rule_array");
  expectSameMap(
      after.role_talent_array, before.role_talent_array,
      [](const PlyRoleTalent& a, const PlyRoleTalent& b) {
        return a.id == b.id && a.talent_id == b.talent_id && a.new_talent_id == b.new_talent_id;
      },
      "role_talent_array");
  expectSameMap(
      after.sword_array, before.sword_array,
      [](const PlySword& a, const PlySword& b) {
        return a.id == b.id && a.level == b.level && a.star == b.star;
      },
      "sword_array");
  // Set as 100 + 7 by makeRich(); the lottery count below is 300 + 3.
  EXPECT_EQ(after.role_property_level_array.at(7), 107);
  EXPECT_EQ(after.lottery_level_count_array.at(3), 303);
  EXPECT_EQ(after.advertise_info.energy_buff_end_time, 4);
  EXPECT_EQ(after.active_code_array, before.active_code_array);
  EXPECT_EQ(after.accumulative_advertise_array, before.accumulative_advertise_array);
  // Fields without a place in the save start over.
  EXPECT_EQ(after.addMapType, 1);
  EXPECT_EQ(after.perTimer, 0);
  EXPECT_FALSE(after.tmp_active_code);
  EXPECT_EQ(after.property_array.size(), before.property_array.size());
}

TEST_F(SavePipeline, SaveSealedByAStandardToolLoads) {
  // Zero-padded content sealed with `openssl enc -aes-256-cbc -nopad` under the
  // default key and vector, then Base64: the same envelope from another writer.
  if (std::string(GameConst::GameUrlKey1) != "6c3f1a9e0b7d4e2f8a5c9d1b3e7f0a24" ||
      std::string(GameConst::GameUrlIv) != "g7f2k9m4p1x8c3v6")
    GTEST_SKIP() << "built with other cipher settings";
  // The text is valid for one key and vector, hence the skip above in a build with others.
  // Changing either setting calls for a newly sealed text.
  const std::string sealedText =
      "Jl2UStdfq2qppz93h1B3MjH42IMrXuwWhH65Q1/qVruu7fMvyMC/Zhk+ckqMhDk5rhh9r2v5hjF7dXSn3OARa/"
      "8g473TGi3JsbQm5m7SZA/"
      "O0ett3oVxz0jEmpYuoWebfuKYCgkfFTQy2syizb72fsE86FOfFcUWiytOaFkx0DVuING7jPkO21WjL7I0M6cTK5DK0vbzuRG+"
      "zAvMOAhgaIb8hcNxrWL48tDk5GDOVsbDpfbn4rhGUtdE/ppXRhYdtlP17rJeELNsoO+xf0B+iilN9SG1TxlHPR7dus69iPU=";
  // A record of a few fields is no slot this game wrote (every one of its
  // saves holds every field): as the slot it is damaged; from the server it
  // loads.
  writeSlotFile("\xEF\xBB\xBF\"" + sealedText + "\"");
  DataManager& dm = restart();
  // The slot text has a byte order mark and quotes around it, the cloud text has neither. The slot
  // is refused for its missing fields, while loadFromCloud() takes the same record and fills the
  // gaps.
  EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Unreadable);
  ASSERT_TRUE(dm.loadFromCloud(sealedText));
  const PlyPlayer& p = *dm.player;
  EXPECT_EQ(p.level, 3);
  EXPECT_EQ(p.coin, 12);
  EXPECT_EQ(p.item_array.at(1001).count, 25);
  // An assertion, because the next line indexes the list and must not run on an empty one.
  ASSERT_EQ(p.equip_array.at(1).advance_property_array.size(), 1u);
  EXPECT_EQ(p.equip_array.at(1).advance_property_array[0].value, 6);
  EXPECT_EQ(p.task_array.at(1).progress, 5);
  EXPECT_EQ(p.advertise_info.cd_time, 4);
}

TEST_F(SavePipeline, FirstStartWithoutASave) {
  // The capture starts before the restart, as the lines looked for are logged during Init().
  eng::LogCapture logs;
  DataManager& dm = restart();
  EXPECT_TRUE(logs.contains("DataManager init"));
  EXPECT_TRUE(logs.contains("load json error json is null"));
  EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Missing);
  EXPECT_EQ(dm.player->level, 0);
  // Starting a new game writes nothing by itself; the slot appears after a save has been asked for
  // and flushed.
  EXPECT_FALSE(fs::exists(slotPath()));
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  EXPECT_TRUE(fs::exists(slotPath()));
  // The file holds the value as a JSON string.
  const std::string file = readFile(slotPath());
  EXPECT_EQ(file, "\"" + dm.getSaveContent() + "\"");
}

TEST_F(SavePipeline, NewPlayerSavedAtOnce) {
  DataManager& dm = restart();
  // Reads the JSON that a save would hold, without touching the disk, so the new-game values are
  // checked as the file would carry them.
  auto record = DBPlayerJson::read(dm.getSaveJson());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->record_id, 1);
  EXPECT_EQ(record->coin, "0");
  EXPECT_EQ(record->diamond, "0");
  EXPECT_EQ(record->exp, "0");
  EXPECT_EQ(record->level, 0);
  EXPECT_EQ(record->choose_map_id, 1);
  EXPECT_EQ(record->choose_map_level, 1);
  EXPECT_EQ(record->pass_max_map_id, 1);
  EXPECT_EQ(record->pass_max_map_level, 1);
  EXPECT_EQ(record->equip_level, 1);
  EXPECT_EQ(record->auto_refresh_boss, 1);
  EXPECT_EQ(record->lottery_level_1, 1);
  EXPECT_EQ(record->lottery_level_3, 1);
  EXPECT_EQ(record->lottery_level_count_1, 0);
  EXPECT_EQ(record->role_property_level_7, 0);
  EXPECT_EQ(record->advertise_info, DBAdvertiseInfo{});
  // The size is asserted before front() is used, which would be undefined on an empty list.
  ASSERT_EQ(record->sword_array->size(), 1u);
  EXPECT_EQ(record->sword_array->front().id, 1);
  EXPECT_EQ(record->sword_array->front().level, 1);
  EXPECT_EQ(record->sword_array->front().star, 0);
  // The number of entries comes from the tables, so it is compared with the player and not with a
  // fixed number.
  EXPECT_EQ(record->property_shop_item_array->size(), dm.player->property_shop_item_array.size());
  EXPECT_TRUE(record->item_array->empty());
  EXPECT_TRUE(record->equip_array->empty());
  EXPECT_TRUE(record->active_code_array->empty());
}

TEST_F(SavePipeline, MissingKeysOfAForeignText) {
  DataManager& dm = restart();
  // No lottery_level_1, no coin, no sword list; an empty item list; an item
  // text of the id alone; two worn pieces of one type.
  const std::string a = "1_1_1_1_1_1_1_0_0_1001_10_0_0_0_0_0_0_0_2";
  // In both texts the first part is the id, the second the type and the third the level. Both have
  // type 1 and so compete for the same worn place; this one, with id 2 and level 5, comes later in
  // the list.
  const std::string b = "2_1_5_1_1_1_1_0_0_1001_20_0_0_0_0_0_0_0_2";
  const std::string json =
      "{\"level\":5,\"lottery_level_2\":4,\"item_array\":[{\"s\":\"1001\"}],"
      "\"wear_equip_array\":[{\"s\":\"" +
      a + "\",\"a\":\"\"},{\"s\":\"" + b + "\",\"a\":\"\"}]}";
  std::string why;
  // Loading a text directly tolerates missing keys, unlike loading the slot, where a missing field
  // counts as damage.
  ASSERT_TRUE(dm.loadFromJson(json, &why)) << why;
  const PlyPlayer& p = *dm.player;
  EXPECT_EQ(p.level, 5);
  EXPECT_EQ(p.lottery_level_array.at(1), 0);  // a missing int overrides the new-game 1
  EXPECT_EQ(p.lottery_level_array.at(2), 4);
  // Like the lottery level, a missing map id becomes 0, although a new game starts with 1.
  EXPECT_EQ(p.choose_map_id, 0);
  EXPECT_EQ(p.coin, 0);
  EXPECT_EQ(p.sword_array.size(), 1u);  // a missing list keeps the new-game sword
  // The item text "1001" has no count part, which reads as a count of 0 and is not an error.
  EXPECT_EQ(p.item_array.at(1001).count, 0);
  ASSERT_EQ(p.wear_equip_array.size(), 1u);
  EXPECT_EQ(p.wear_equip_array.at(1).id, 2);  // the later one is worn
  EXPECT_EQ(p.wear_equip_array.at(1).level, 5);
}

TEST_F(SavePipeline, MissingBigTextKeepsTheNewGameValue) {
  DataManager& dm = restart();
  // Planted so that a load which built on the current player would show: the text below has no
  // coin, and 5 would then still be there.
  dm.player->coin = 5;
  // A fresh player is the base: its coin is 0 whatever the old player had,
  // and a present but empty text keeps it too.
  ASSERT_TRUE(dm.loadFromJson("{\"diamond\":\"\",\"exp\":\"17\"}"));
  EXPECT_EQ(dm.player->coin, 0);
  EXPECT_EQ(dm.player->diamond, 0);
  EXPECT_EQ(dm.player->exp, 17);
}

// The case is a function without captures, so the large texts and the sealing are made when the
// loop reaches them.
struct CorruptCase {
  const char* name;
  std::string (*bytes)();
};

// Gives a slot file that is sound on the outside whatever the JSON is, so a refusal has to come
// from the record and not from the sealing.
std::string validEnvelopeOf(const std::string& json) {
  return "\"" + *Crypto::aesEncode(json, GameConst::GameUrlKey1, GameConst::GameUrlIv) + "\"";
}

// Each entry has to be refused by a start of the game, with the bytes left as they are. No backup
// exists when these are used, so the outcome is Unreadable rather than LoadedBackup.
const CorruptCase kCorruptCases[] = {
    {"not Base64", [] { return std::string("\"this is not base64\""); }},
    {"another key",
     [] {
       // Well formed but sealed with a different key of 32 characters, so unsealing with the
       // game's key cannot give the record.
       return "\"" + *Crypto::aesEncode("{\"level\":3}", std::string(32, 'x'), GameConst::GameUrlIv) + "\"";
     }},
    {"not JSON", [] { return validEnvelopeOf("level=3"); }},
    {"the null record", [] { return validEnvelopeOf("null"); }},
    {"an equipment text of 18 parts",
     [] {
       // Counting the parts between underscores gives 18; the readable texts in the test of
       // missing keys have 19.
       return validEnvelopeOf(
           "{\"level\":3,\"equip_array\":[{\"s\":\"1_1_1_1_1_1_1_0_0_1001_10_0_0_0_0_0_0_0\",\"a\":\"\"}]}");
     }},
    {"a task without progress", [] { return validEnvelopeOf("{\"level\":3,\"task_array\":[{\"id\":1}]}"); }},
    {"a coin that is not decimal", [] { return validEnvelopeOf("{\"level\":3,\"coin\":\"12a\"}"); }},
    {"a value of the wrong kind", [] { return validEnvelopeOf("{\"level\":\"3\"}"); }},
    {"a file that is not a stored text", [] { return std::string("\x01\x02garbage", 9); }},
    {"a torn file", [] { return validEnvelopeOf("{\"level\":3}").substr(0, 20); }},
    {"an empty record", [] { return validEnvelopeOf("{}"); }},
    {"a record of unknown keys only", [] { return validEnvelopeOf("{\"levels\":3,\"Coin\":\"5\"}"); }},
    {"a coin of ten mebibytes of digits",
     [] { return validEnvelopeOf("{\"level\":3,\"coin\":\"" + std::string(10 << 20, '7') + "\"}"); }},
    {"an item count of a hundred thousand digits",
     [] {
       // The text is the item id, an underscore and 100000 nines, so the length limit is met
       // inside a packed text and not in a field of its own.
       return validEnvelopeOf("{\"level\":3,\"item_array\":[{\"s\":\"1001_" + std::string(100000, '9') +
                              "\"}]}");
     }},
};

TEST_F(SavePipeline, UnreadableSlotIsSetAsideWithItsBytesAndTheGameStartsFresh) {
  for (const CorruptCase& c : kCorruptCases) {
    SCOPED_TRACE(c.name);
    // Files set aside by the case before are removed, so the count of one below belongs to this
    // case. A round writes the slot once after setting the old one aside, so no backup builds up
    // between cases either.
    for (const auto& p : asideFiles()) fs::remove(p);
    const std::string original = c.bytes();
    writeSlotFile(original);
    eng::LogCapture logs;
    DataManager& dm = restart();
    EXPECT_TRUE(logs.contains("load data error player is null"));
    EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Unreadable);
    EXPECT_EQ(dm.player->level, 0);
    EXPECT_EQ(dm.player->sword_array.size(), 1u);
    // Nothing is moved or written until the first save.
    EXPECT_EQ(readFile(slotPath()), original);
    EXPECT_TRUE(asideFiles().empty());

    // There is no flush before the folder is looked at, so the old slot has to be set aside by the
    // time save() returns, not later with the write.
    ASSERT_TRUE(dm.save());
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), original);
    EXPECT_TRUE(logs.contains("unreadable save set aside as " + aside[0].string()));
    // The next start loads the new save.
    EXPECT_EQ(restart().lastLoadResult(), DataManager::LoadResult::Loaded);
  }
}

TEST_F(SavePipeline, ASecondUnreadableSlotNeverReplacesAnEarlierOne) {
  writeSlotFile("\"first broken\"");
  restart().save();
  // The write has to be finished before the next line plants a new broken slot, or it could
  // replace the planted bytes.
  DataManager::Instance().flushSaves();
  writeSlotFile("\"second broken\"");
  restart().save();
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 2u);
  // Which file got which name is not part of the rule, so the contents are compared as a set.
  std::set<std::string> contents = {readFile(aside[0]), readFile(aside[1])};
  EXPECT_EQ(contents, (std::set<std::string>{"\"first broken\"", "\"second broken\""}));
}

TEST_F(SavePipeline, ASlotThatCannotBeMovedIsReportedAndSavingGoesOn) {
  // A folder in the slot's place can be neither read, moved by a link, nor replaced.
  fs::create_directories(slotPath() / "inside");
  eng::LogCapture logs;
  DataManager& dm = restart();
  EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Unreadable);
  // save() tells that the request was taken; whether the bytes reached the file is what
  // flushSaves() answers. Here the first succeeds and the second fails.
  EXPECT_TRUE(dm.save());
  EXPECT_FALSE(dm.flushSaves());
  EXPECT_TRUE(logs.contains("unreadable save could not be set aside; saving goes on"));
  bool writeTried = false;
  for (const auto& line : logs.lines())
    writeTried = writeTried || line.text.find("the save could not be written") != std::string::npos;
  EXPECT_TRUE(writeTried);
  // The folder and what is in it must still be there after the failed move and the failed write.
  EXPECT_TRUE(fs::exists(slotPath() / "inside"));
}

TEST_F(SavePipeline, FailedWriteKeepsTheOldSaveAndTheNextRequestTriesAgain) {
  DataManager& dm = restart();
  dm.player->level = 3;
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  // The bytes of the level-3 save, which have to stay in the slot through the failed write of
  // level 4.
  const std::string good = readFile(slotPath());

  // A read-only folder makes the write fail.
  eng::file_io::injectFault(eng::file_io::Fault::ReadOnlyFolder);
  dm.player->level = 4;
  eng::LogCapture logs;
  EXPECT_TRUE(dm.save());
  EXPECT_FALSE(dm.flushSaves());
  EXPECT_EQ(readFile(slotPath()), good);
  bool errorLogged = false;
  // The loop has two jobs: to find the error line, and to check in every captured line that
  // neither the start of the sealed content nor the key was logged.
  for (const auto& line : logs.lines()) {
    if (line.level == eng::LogLevel::Error && line.text.find("could not be written") != std::string::npos)
      errorLogged = true;
    // Never the content or the key.
    EXPECT_EQ(line.text.find(dm.getSaveContent().substr(0, 16)), std::string::npos);
    EXPECT_EQ(line.text.find(GameConst::GameUrlKey1), std::string::npos);
  }
  EXPECT_TRUE(errorLogged);

  eng::file_io::injectFault(eng::file_io::Fault::None);
  // The level is not set again: this request writes the player as it is now, so the 4 that failed
  // before is what the restart finds.
  EXPECT_TRUE(dm.save());
  EXPECT_TRUE(dm.flushSaves());
  EXPECT_EQ(restart().player->level, 4);
}

TEST_F(SavePipeline, CloudLoadReplacesThePlayerOnlyWhenItDecodes) {
  DataManager& dm = restart();
  dm.player->level = 9;
  eng::LogCapture logs;
  // The first refusal is a text that cannot be unsealed. The second, below, unseals well but holds
  // an equipment text of two parts; both must leave level 9 in place, so the new player is put in
  // after the whole text is read.
  EXPECT_FALSE(dm.loadFromCloud("not a save"));
  EXPECT_TRUE(logs.contains("load data error player is null"));
  EXPECT_EQ(dm.player->level, 9);
  EXPECT_FALSE(dm.loadFromCloud(sealed("{\"equip_array\":[{\"s\":\"1_2\",\"a\":\"\"}]}")));
  EXPECT_EQ(dm.player->level, 9);

  // A partial record is fine from the cloud: the fields given are taken and the missing sword list
  // keeps the new-game sword.
  EXPECT_TRUE(dm.loadFromCloud(sealed("{\"level\":12,\"lottery_level_1\":2}")));
  EXPECT_EQ(dm.player->level, 12);
  EXPECT_EQ(dm.player->sword_array.size(), 1u);
}

TEST_F(SavePipeline, NewSaveGivesANewGamePlayerAndWritesNothing) {
  DataManager& dm = restart();
  dm.player->level = 30;
  // Replaces the player in memory alone. An existing slot would stay until the next save.
  dm.createNewSave();
  EXPECT_EQ(dm.player->level, 0);
  EXPECT_FALSE(fs::exists(slotPath()));
}

TEST_F(SavePipeline, KilledWhileSavingAlwaysLeavesACompleteSave) {
  DataManager& dm = restart();
  ASSERT_TRUE(dm.save());
  // The child must not fork in the middle of the parent's write.
  ASSERT_TRUE(dm.flushSaves());
  // The fixed seed repeats the same waits in each run, though the moment a kill hits still depends
  // on the scheduler.
  std::mt19937 rng(12345);
  // Below any real count, because the first child may be killed before it has saved and the count
  // is then still 0.
  int lastSeen = -1;
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    // The child works on a copy of the parent's memory but on the same folder, so what it saved
    // reaches the parent through the files alone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Save as fast as possible; the counters of one save always agree.
      PlyPlayer& p = *DataManager::Instance().player;
      for (int i = 0; i < 200000; ++i) {
        p.history_kill_monster += 1;
        // Ties two fields together: a count of 3 goes with a coin of 3000. A file mixed from two
        // saves would break that relation even if it could be read.
        p.coin = eng::BigInt(p.history_kill_monster) * 1000;
        DataManager::Instance().save();
      }
      ::_exit(0);
    }
    ::usleep(std::uniform_int_distribution<int>(200, 6000)(rng));
    ::kill(child, SIGKILL);
    // The child is waited for before the restart, so it has ended and can no longer write while
    // the parent reads.
    int status = 0;
    ::waitpid(child, &status, 0);

    // The restart also gives the next child the state just loaded to count on from, which is why
    // the count must not fall from one round to the next.
    DataManager& next = restart();
    ASSERT_EQ(next.lastLoadResult(), DataManager::LoadResult::Loaded) << "round " << round;
    const PlyPlayer& p = *next.player;
    EXPECT_EQ(p.coin, eng::BigInt(p.history_kill_monster) * 1000) << "round " << round;
    EXPECT_GE(p.history_kill_monster, lastSeen) << "round " << round;
    lastSeen = p.history_kill_monster;
  }
  // Without this the test would pass even if each child had been killed before its first save took
  // effect.
  EXPECT_GT(lastSeen, 0);
}

}  // namespace

namespace {

class SaveFaults : public SavePipeline {
 protected:
  void TearDown() override {
    // The injected fault belongs to the file layer and not to this object, so it has to be taken
    // back before the managers are released and before another test starts.
    eng::file_io::injectFault(eng::file_io::Fault::None);
    SavePipeline::TearDown();
  }
  // A fresh folder whose slot and backup both hold a level-5 player; returns
  // the backup's bytes.
  std::string twoGoodSaves() {
    // Starting from an empty folder makes the result independent of the case before, including the
    // files it set aside.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    DataManager& dm = restart();
    dm.player->level = 5;
    // Two saves are needed because the backup is the state of the save before. Both rounds store
    // level 5, so a load from either file gives the same level.
    for (int save = 0; save < 2; ++save) {
      EXPECT_TRUE(dm.save());
      EXPECT_TRUE(dm.flushSaves());
    }
    return readFile(dir_ / (std::string(GameConst::SavePath) + ".bak"));
  }
  // The error lines logged so far by the capture.
  static std::vector<std::string> errors(const eng::LogCapture& logs) {
    // Keeps the order of logging, so that tests can compare the whole list of messages and not
    // just look for one.
    std::vector<std::string> out;
    for (const auto& l : logs.lines())
      if (l.level == eng::LogLevel::Error) out.push_back(l.text);
    return out;
  }
};

TEST_F(SaveFaults, AWriteThatFailsAtTheFileLayerKeepsTheOldSlotLogsOnceAndIsRetried) {
  const struct {
    const char* name;
    eng::file_io::Fault fault;
    const char* cause;
  } cases[] = {
      {"disk full", eng::file_io::Fault::DiskFull, "No space left on device"},
      {"read-only folder", eng::file_io::Fault::ReadOnlyFolder, "Read-only file system"},
      {"a write that stops part-way", eng::file_io::Fault::ShortWrite, "No space left on device"},
      {"the flush to disk fails", eng::file_io::Fault::SyncFails, "Input/output error"},
  };
  // Two good saves first, so that both the slot and the backup exist and can be checked for
  // staying unchanged.
  DataManager& dm = restart();
  int level = 1;
  dm.player->level = level;
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string good = readFile(slotPath());
    const std::string goodBackup = readFile(dir_ / (std::string(GameConst::SavePath) + ".bak"));
    eng::file_io::injectFault(c.fault);
    // A level that must not reach the disk: if a failed write got through after all, it would show
    // as 101 or more.
    dm.player->level = level + 100;
    eng::LogCapture logs;
    ASSERT_TRUE(dm.save());
    EXPECT_FALSE(dm.flushSaves());
    EXPECT_EQ(readFile(slotPath()), good);
    EXPECT_EQ(readFile(dir_ / (std::string(GameConst::SavePath) + ".bak")), goodBackup);
    // The unfinished temporary file is cleaned up after the failure as well, also when part of it
    // had been written.
    EXPECT_FALSE(fs::exists(dir_ / (std::string(GameConst::SavePath) + ".tmp")));
    const auto lines = errors(logs);
    // Exactly one error line for the failure, asserted before the line is read. The text names the
    // cause, which differs from case to case.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("save data error: the save could not be written (") + c.cause +
                            "); the previous save is kept");

    // The next request, with the disk back, writes the newest state.
    eng::file_io::injectFault(eng::file_io::Fault::None);
    // Goes on from the last good level, not from the one that failed: starting at 1, the four
    // cases end at level 5.
    dm.player->level = ++level;
    ASSERT_TRUE(dm.save());
    EXPECT_TRUE(dm.flushSaves());
    EXPECT_NE(readFile(slotPath()), good);
  }
  EXPECT_EQ(restart().player->level, level);
}

TEST_F(SaveFaults, ADiskThatKeepsFailingIsLoggedWhenSavingStartsFailingAndWhenItWorksAgain) {
  using eng::file_io::Fault;
  const std::string full =
      "save data error: the save could not be written (No space left on device); "
      "the previous save is kept";
  const std::string readOnly =
      "save data error: the save could not be written (Read-only file system); "
      "the previous save is kept";
  // errors lists what should be logged over the whole case, and failed is the total of the runs,
  // which the message on recovery has to give.
  const struct {
    const char* name;
    std::vector<std::pair<Fault, int>> runs;  // a fault and how many saves it fails in a row
    std::vector<std::string> errors;
    int failed;
  } cases[] = {
      {"one failed save", {{Fault::DiskFull, 1}}, {full}, 1},
      {"a disk full for 40 saves", {{Fault::DiskFull, 40}}, {full}, 40},
      {"full, then read-only", {{Fault::DiskFull, 12}, {Fault::ReadOnlyFolder, 8}}, {full, readOnly}, 20},
  };
  DataManager& dm = restart();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::LogCapture logs;
    // An error is logged when saving begins to fail and again when the cause changes, not per
    // attempt: 12 saves on a full disk and 8 in a read-only folder give two lines and a count of
    // 20.
    for (const auto& [fault, saves] : c.runs) {
      eng::file_io::injectFault(fault);
      for (int i = 0; i < saves; ++i) {
        dm.player->level += 1;
        ASSERT_TRUE(dm.save());
        EXPECT_FALSE(dm.flushSaves());
      }
    }
    EXPECT_EQ(errors(logs), c.errors);
    eng::file_io::injectFault(Fault::None);
    dm.player->level += 1;
    ASSERT_TRUE(dm.save());
    EXPECT_TRUE(dm.flushSaves());
    // The number runs over all causes since the last good save, and the wording changes for a
    // single attempt.
    const std::string back = "save data: saving works again after " + std::to_string(c.failed) +
                             (c.failed == 1 ? " failed attempt" : " failed attempts");
    int backLines = 0;
    for (const auto& l : logs.lines()) backLines += l.text == back;
    EXPECT_EQ(backLines, 1);
    // Counts lines of any level, so the recovery line is the one thing logged besides the errors.
    EXPECT_EQ(logs.lines().size(), c.errors.size() + 1);
    // The next good save says nothing more.
    ASSERT_TRUE(dm.save());
    EXPECT_TRUE(dm.flushSaves());
    EXPECT_EQ(logs.lines().size(), c.errors.size() + 1);
  }
  // Read before the restart, which releases the manager dm refers to. With one step for each
  // failed save and one for the first good save, the three cases take the level from 0 to 64.
  const int level = dm.player->level;
  EXPECT_EQ(restart().player->level, level);
}

TEST_F(SaveFaults, AnUnreadableSlotLoadsTheBackupBesideIt) {
  DataManager& dm = restart();
  dm.player->level = 5;
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  // The second save turns the first into the backup: the slot now holds level 6 and the backup
  // level 5. Finding 5 after the restart thus proves which file was read.
  dm.player->level = 6;
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  const std::string backup = (dir_ / (std::string(GameConst::SavePath) + ".bak")).string();
  // An opening quote without a closing one, so the slot is not even a complete stored text.
  writeSlotFile("\"torn");

  eng::LogCapture logs;
  DataManager& next = restart();
  EXPECT_EQ(next.lastLoadResult(), DataManager::LoadResult::LoadedBackup);
  EXPECT_EQ(next.player->level, 5);
  EXPECT_TRUE(logs.contains("save loaded from the backup " + backup));
  // The broken slot is still set aside, with its bytes, before the next write.
  EXPECT_EQ(readFile(slotPath()), "\"torn");
  next.player->level = 7;
  ASSERT_TRUE(next.save());
  ASSERT_TRUE(next.flushSaves());
  // The slot set aside, and beside it the backup it was loaded from.
  const auto aside = asideFiles();
  // Setting aside covers two files when the backup was loaded: the broken slot and a copy of that
  // backup under the same name with ".bak" added.
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_EQ(readFile(aside[0]), "\"torn");
  EXPECT_EQ(aside[1].string(), aside[0].string() + ".bak");
  EXPECT_EQ(restart().player->level, 7);
}

TEST_F(SaveFaults, ARecordThatIsNoSaveLoadsTheBackupWhichLaterSavesKeep) {
  const struct {
    const char* name;
    std::string json;
  } cases[] = {
      {"an empty record", "{}"},
      {"unknown keys only", "{\"surprise\":{\"level\":3},\"levels\":[1]}"},
      {"a coin of ten mebibytes of digits", "{\"level\":3,\"coin\":\"" + std::string(10 << 20, '1') + "\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes a new folder for the case, so that the two files set aside further down are its own.
    const std::string goodBackup = twoGoodSaves();
    writeSlotFile(validEnvelopeOf(c.json));

    DataManager& next = restart();
    EXPECT_EQ(next.lastLoadResult(), DataManager::LoadResult::LoadedBackup);
    EXPECT_EQ(next.player->level, 5);
    // Two saves later the good save is still the slot's content, not a new game.
    ASSERT_TRUE(next.save());
    ASSERT_TRUE(next.flushSaves());
    ASSERT_TRUE(next.save());
    ASSERT_TRUE(next.flushSaves());
    EXPECT_EQ(restart().player->level, 5);
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    // The sorted order puts the damaged slot first and the backup that was loaded second, both
    // with their bytes unchanged.
    EXPECT_EQ(readFile(aside[0]), validEnvelopeOf(c.json));
    EXPECT_EQ(readFile(aside[1]), goodBackup);
  }
}

// A full save written by the game with one field taken out or set to null.
std::string fullSaveWith(const std::string& key, const char* value) {
  // A record written by the game's own writer is the base, so the field named by key is the one
  // thing that differs from a sound save.
  DBPlayer record;
  record.level = 9;
  std::string json = DBPlayerJson::write(record);
  const std::string quoted = "\"" + key + "\":";
  const size_t at = json.find(quoted);
  EXPECT_NE(at, std::string::npos) << key;
  size_t end = at + quoted.size();
  int depth = 0;
  // Walks from the first character of the value to the first comma or closing bracket outside any
  // nesting. In [1,2] the inner comma is at depth 1 and does not end the value.
  for (; end < json.size(); ++end) {
    const char c = json[end];
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) break;
  }
  // With a value given, the key stays and only what follows it is replaced: "coin":"0" becomes
  // "coin":null.
  if (value) return json.substr(0, at + quoted.size()) + value + json.substr(end);
  // One comma must go with the field, or the JSON would be broken and the test would meet a syntax
  // error instead of a missing field. For a middle field it is the comma after, for the last field
  // the one before.
  const size_t from = json[end] == ',' ? at : at - 1;  // the comma before the last key
  return json.substr(0, from) + json.substr(json[end] == ',' ? end + 1 : end);
}

TEST_F(SaveFaults, ARecordWithNullOrMissingFieldsIsDamagedAndTheBackupStaysAsItIs) {
  const struct {
    const char* name;
    std::string json;
  } cases[] = {
      {"a null coin alone", "{\"coin\":null}"},
      {"a null item list alone", "{\"item_array\":null}"},
      {"a level alone", "{\"level\":0}"},
      {"a record id alone", "{\"record_id\":101}"},
      {"nulls only", "{\"coin\":null,\"level\":null,\"advertise_info\":null}"},
      {"a whole save with a null coin", fullSaveWith("coin", "null")},
      {"a whole save with a null level", fullSaveWith("level", "null")},
      {"a whole save with a null list", fullSaveWith("sword_array", "null")},
      {"a whole save without its coin", fullSaveWith("coin", nullptr)},
      {"a whole save without its last list", fullSaveWith("bullet_array", nullptr)},
  };
  const fs::path bak = dir_ / (std::string(GameConst::SavePath) + ".bak");
  // Null and missing are treated alike, and a single sound field such as a level of 0 is not
  // enough: the slot has to hold every field, or the backup is loaded.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string goodBackup = twoGoodSaves();
    writeSlotFile(validEnvelopeOf(c.json));

    eng::LogCapture logs;
    DataManager& next = restart();
    EXPECT_EQ(next.lastLoadResult(), DataManager::LoadResult::LoadedBackup);
    EXPECT_EQ(next.player->level, 5);
    // Several saves later the backup is still the good save, byte for byte.
    for (int save = 0; save < 4; ++save) {
      // The four saves store levels 5, 6, 7 and 8, so the last restart has to find 8 in the slot
      // while the backup stays at the earlier level 5.
      next.player->level = 5 + save;
      ASSERT_TRUE(next.save());
      ASSERT_TRUE(next.flushSaves());
    }
    EXPECT_EQ(readFile(bak), goodBackup);
    EXPECT_EQ(restart().player->level, 8);
  }
}

TEST_F(SaveFaults, ABackupWhoseSlotIsGoneOutlivesTheNewGamesSaves) {
  const fs::path bak = dir_ / (std::string(GameConst::SavePath) + ".bak");
  const std::string goodBackup = twoGoodSaves();
  // Only the slot is removed. A missing slot counts as a first start and the backup is not loaded,
  // but it must not be overwritten either.
  fs::remove(slotPath());
  DataManager& next = restart();
  EXPECT_EQ(next.lastLoadResult(), DataManager::LoadResult::Missing);
  // In a normal run the second save would already put the new game's first one into the backup;
  // three saves show that this does not happen here.
  for (int save = 0; save < 3; ++save) {
    ASSERT_TRUE(next.save());
    ASSERT_TRUE(next.flushSaves());
  }
  EXPECT_EQ(readFile(bak), goodBackup);
}

TEST_F(SavePipeline, AnUpgradeLevelAboveItsCapLoadsAtTheCap) {
  // The levels run from modest to absurd, and the expected value is worked out from the constant,
  // so a changed cap does not need a new list.
  for (int upgrade : {19, 20, 21, 30, 100000}) {
    SCOPED_TRACE(upgrade);
    DataManager& dm = restart();
    PlyEquip piece = makeEquip(77, 2, {});
    piece.upgrade_level = upgrade;
    dm.player->equip_array.clear();
    dm.player->equip_array.set(77, piece);
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
    eng::LogCapture logs;
    DataManager& next = restart();
    ASSERT_EQ(next.lastLoadResult(), DataManager::LoadResult::Loaded);
    EXPECT_EQ(next.player->equip_array.at(77).upgrade_level, std::min(upgrade, kUpgradeLevelCap));
    // The message has to appear when a level was cut and stay away when it was not, so a level
    // exactly at the cap counts as normal.
    EXPECT_EQ(logs.contains("beyond what the game can reach"), upgrade > kUpgradeLevelCap);
  }
}

TEST_F(SavePipeline, LevelsAboveTheCapsOfTheirTableRowsLoadAtTheCaps) {
  const MasterManager& master = MasterManager::Instance();
  // The caps are read from the loaded tables, which keeps the test valid when they change. The
  // rows with these ids have to exist, as the pointers are used unchecked.
  const int talentCap = master.getTalent(1)->level_limit;
  const int spiritCap = master.getSpiritTalent(1)->level_limit;
  const int weaponCap = master.getAncientWeapon(101001)->level_limit;
  // 0 puts the level exactly at the cap, where it must stay as it is; 1 and 25 put it above, where
  // it has to come back cut to the same cap.
  for (int above : {0, 1, 25}) {
    SCOPED_TRACE(above);
    DataManager& dm = restart();
    dm.player->talent_array.set(1, PlyTalent::Create(1, talentCap + above));
    dm.player->spirit_talent_array.set(1, PlySpiritTalent::Create(1)).level = spiritCap + above;
    dm.player->ancient_weapon_array.set(101001, PlyAncientWeapon::Create(101001)).level = weaponCap + above;
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
    const PlyPlayer& p = *restart().player;
    EXPECT_EQ(p.talent_array.at(1).level, talentCap);
    EXPECT_EQ(p.spirit_talent_array.at(1).level, spiritCap);
    EXPECT_EQ(p.ancient_weapon_array.at(101001).level, weaponCap);
  }
}

TEST_F(SavePipeline, ABloodlineAboveItsCapsLoadsAtThem) {
  // The caps depend on the kind, and level and star are cut separately: for kind 3 a level of 101
  // becomes 100 while its star stays 30, and for kind 6 both 5000s become 100.
  const struct {
    int kind, level, star, wantLevel, wantStar;
  } cases[] = {
      {1, 99999, 100, 99999, 100}, {2, 100000, 101, 99999, 100}, {3, 100, 30, 100, 30},
      {3, 101, 30, 100, 30},       {6, 5000, 5000, 100, 100},
  };
  for (const auto& c : cases) {
    // Puts kind and level into one number for the failure message: kind 3 at level 101 shows as
    // 3000101.
    SCOPED_TRACE(c.kind * 1000000 + c.level);
    DataManager& dm = restart();
    PlyBlood& blood = dm.player->blood_array.set(c.kind, PlyBlood::Create(c.kind));
    blood.level = c.level;
    blood.star = c.star;
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
    const PlyBlood& loaded = restart().player->blood_array.at(c.kind);
    EXPECT_EQ(loaded.level, c.wantLevel);
    EXPECT_EQ(loaded.star, c.wantStar);
  }
}

TEST_F(SavePipeline, ANumberLongerThanASaveHoldsIsSavedAsTheLargestOneThatLoads) {
  DataManager& dm = restart();
  eng::LogCapture logs;
  // The largest number with as many digits as a save may hold, all nines. A longer one is cut to
  // this, with its sign kept, so that the slot stays loadable.
  const eng::BigInt most(std::string(db_packed::kMaxBigDigits, '9'));
  const eng::BigInt huge(std::string(1500, '8'));
  dm.player->coin = huge;
  dm.player->diamond = -huge;
  dm.player->item_array.set(1001, PlyItem::Create(1001, huge));
  dm.player->equip_array.clear();
  dm.player->equip_array.set(77, makeEquip(77, 2, {IdValuePairBig::Create(9, huge)}));
  // Four numbers are too long and each is saved twice, yet the message is expected once: it is not
  // repeated per number or per save.
  for (int save = 0; save < 2; ++save) {
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
  }
  int said = 0;
  for (const auto& l : logs.lines())
    said += l.text.find("digits is saved as the largest") != std::string::npos;
  EXPECT_EQ(said, 1) << "said once";
  DataManager& next = restart();
  ASSERT_EQ(next.lastLoadResult(), DataManager::LoadResult::Loaded) << "the slot loads";
  EXPECT_EQ(next.player->coin, most);
  EXPECT_EQ(next.player->diamond, -most);
  EXPECT_EQ(next.player->item_array.at(1001).count, most);
  EXPECT_EQ(next.player->equip_array.at(77).advance_property_array.at(0).value, most);
}

TEST_F(SaveFaults, AWholeSaveWithUnknownKeysAndEveryFieldLoads) {
  DBPlayer record;
  record.level = 9;
  std::string json = DBPlayerJson::write(record);
  // Inserted right after the opening brace, with a trailing comma before the first real key. An
  // unknown key may even be null, while a null in a known field makes the record damaged.
  json.insert(1, "\"later_field\":null,\"other\":[1],");
  writeSlotFile(validEnvelopeOf(json));
  DataManager& dm = restart();
  EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Loaded);
  EXPECT_EQ(dm.player->level, 9);
}

TEST_F(SaveFaults, BothSlotAndBackupUnreadableStartANewGame) {
  writeSlotFile("\"torn");
  // The backup is planted directly, since the game itself would not write such a file. It must
  // differ from a readable save but still be left alone.
  std::ofstream(dir_ / (std::string(GameConst::SavePath) + ".bak"), std::ios::binary) << "garbage";
  eng::LogCapture logs;
  DataManager& dm = restart();
  EXPECT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Unreadable);
  EXPECT_EQ(dm.player->level, 0);
  EXPECT_TRUE(logs.contains("save backup not loaded (no readable backup); a new game starts"));
  // The new game's saves leave the backup as it was: it may be all that is left.
  for (int save = 0; save < 3; ++save) {
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
  }
  EXPECT_EQ(readFile(dir_ / (std::string(GameConst::SavePath) + ".bak")), "garbage");
}

TEST_F(SaveFaults, TheDataFolderAndEveryFileInItAreTheOwnersOnly) {
  // With no mask the system takes no permission away, so the strict modes below have to come from
  // the code that creates the files. The mask holds for the whole process and is put back before
  // the checks.
  const mode_t old = ::umask(0);
  // Neither folder exists yet, so creating them is part of what is tested. They lie under dir_ and
  // are deleted with it, but slotPath() does not point there.
  const fs::path data = dir_ / "fresh" / "glimmerfall";
  eng::Platform::setDataDir(data.string());
  DataManager& dm = restart();
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  // The second save is there to make the backup file, whose mode is checked as well.
  ASSERT_TRUE(dm.save());
  ASSERT_TRUE(dm.flushSaves());
  ASSERT_TRUE(eng::Platform::preferences().set("volume", "1"));
  ASSERT_TRUE(eng::Log::openFileSink((data / "glimmerfall.log").string()));
  eng::Log::info("a line");
  eng::Log::closeFileSink();
  ::umask(old);
  // Keeps the permission bits alone, without the file type, so the result compares directly with
  // an octal mode.
  auto modeOf = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
  };
  EXPECT_EQ(modeOf(data), 0700u);
  for (const char* name : {GameConst::SavePath, "preferences.json", "glimmerfall.log"})
    EXPECT_EQ(modeOf(data / name), 0600u) << name;
  EXPECT_EQ(modeOf(data / (std::string(GameConst::SavePath) + ".bak")), 0600u);
}

TEST_F(SaveFaults, AFolderAtATemporaryOrBackupNameIsMovedAsideOnceAndSavesAndBackupsGoOn) {
  const std::string slot = GameConst::SavePath;
  for (const std::string& name : {slot + ".tmp", slot + ".bak.tmp", slot + ".bak"}) {
    SCOPED_TRACE(name);
    fs::remove_all(dir_);
    // Creates a folder under the very name of a file that saving needs; the file inside it makes
    // it non-empty and shows later whether the contents were kept.
    fs::create_directories(dir_ / name);
    std::ofstream(dir_ / name / "kept") << "someone's file";
    DataManager& dm = restart();
    eng::LogCapture logs;
    int level = 0;
    for (int save = 0; save < 3; ++save) {
      dm.player->level = ++level;
      ASSERT_TRUE(dm.save());
      EXPECT_TRUE(dm.flushSaves());
    }
    const auto lines = errors(logs);
    // Three saves but one error line: once the folder is out of the way, later saves meet no
    // obstacle and must not report it again.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "file: a folder stood at " + (dir_ / name).string() +
                            ", where a file is written; it was moved to " + (dir_ / name).string() +
                            ".folder-aside");
    EXPECT_EQ(readFile(dir_ / (name + ".folder-aside") / "kept"), "someone's file");
    EXPECT_FALSE(fs::exists(dir_ / (slot + ".tmp")));
    EXPECT_FALSE(fs::exists(dir_ / (slot + ".bak.tmp")));
    ASSERT_TRUE(fs::is_regular_file(dir_ / (slot + ".bak")));
    // The backup is the save before the last.
    writeSlotFile("\"torn");
    // The three saves stored levels 1, 2 and 3, so the slot had 3 and the backup has 2. With the
    // slot torn, the restart has to give 2.
    EXPECT_EQ(restart().player->level, level - 1);
  }
}

TEST_F(SaveFaults, AStaleTemporaryNameIsRemovedAndALinkThereNeverWrittenThrough) {
  const fs::path tmp = dir_ / (std::string(GameConst::SavePath) + ".tmp");
  const fs::path victim = dir_ / "victim";
  // plant is a std::function because the lambdas capture the paths of this test, which a plain
  // function pointer could not do.
  const struct {
    const char* name;
    std::function<void()> plant;
  } cases[] = {
      {"a link to another file", [&] { fs::create_symlink(victim, tmp); }},
      {"a link to nothing", [&] { fs::create_symlink(dir_ / "nowhere", tmp); }},
      {"a file left by a killed write", [&] { std::ofstream(tmp) << "half a sa"; }},
  };
  int level = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataManager& dm = restart();
    // Written anew in each round, so that a change made through the link in one case is not
    // carried into the next.
    std::ofstream(victim) << "keep me";
    // Planted after the restart, so the save and not the load is what meets the stale name.
    c.plant();
    eng::LogCapture logs;
    for (int save = 0; save < 2; ++save) {
      dm.player->level = ++level;
      ASSERT_TRUE(dm.save());
      EXPECT_TRUE(dm.flushSaves());
    }
    EXPECT_EQ(readFile(victim), "keep me");
    // Opening a link to nothing for writing would create its target, so this file appearing would
    // mean that the link was followed.
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    // symlink_status() looks at the link itself. Asking for the path directly would follow it, and
    // a dangling link would wrongly pass as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
    EXPECT_TRUE(errors(logs).empty());
    EXPECT_EQ(restart().player->level, level);
  }
}

}  // namespace
