/*
 * Runs real saves and loads against files in a throwaway folder, and builds the players and
 * damaged texts that go through them. SavePipeline owns that folder, pins the clocks to one
 * instant and remakes the managers in restart(), so that a test can save, restart and look at what
 * was loaded. SaveFaults adds faults of the file layer, which outlast a fixture object and so have
 * to be cleared at its end. The free helpers fill a player, compare two maps entry by entry, and
 * wrap JSON text in the sealed and quoted form that the slot file holds.
 */
#pragma once
// The local save from the data hub down to the file, run as the game runs it:
// each test a new run of the game (every manager made again, the shipped
// tables loaded) on a data folder of its own.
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

namespace save_pipeline {

// In seconds. SetUp() multiplies it by 1000 for the device clock, and 1765000000000 no longer fits
// 32 bits, so the type has to stay 64 bits wide.
inline constexpr int64_t kServerTime = 1765000000;

class SavePipeline : public ::testing::Test {
 protected:
  // The order matters: the folder and the fake clock are in place before restart(false) makes the
  // managers, and the platform is reset before it is given the new data folder. The managers are
  // made without Init(), so a test can still put files in the folder before the first load.
  void SetUp() override {
    // The process id keeps parallel runs apart and the test name keeps the tests of one process
    // apart. An old folder of the same name is removed first, since process ids come round again.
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
  // Undoes SetUp() with the managers going first, while the platform settings, the fake clock and
  // the folder they were made with are still there.
  void TearDown() override {
    ReleaseAllSingletons();
    eng::Platform::resetForTests();
    eng::DeviceClock::clearFake();
    eng::Log::setStderrEnabled(true);
    fs::remove_all(dir_);
  }

  // A new run of the game: every manager made again, the clock set, the save loaded.
  DataManager& restart(bool init = true) {
    // Both managers are dropped before a new one is made, so what the new DataManager knows of the
    // save comes from the files. A reference or player pointer taken from an earlier restart()
    // must not be used after this; copy what has to be compared.
    DataManager::Release();
    SaveManager::Release();
    gameClockState().reset();
    // The shipped tables, so that the new-game player and the derivation are
    // the real ones; they stay loaded across restarts.
    if (!MasterManager::Instance().isLoaded()) {
      std::string error;
      EXPECT_TRUE(MasterManager::Instance().load(readConfigText, &error)) << error;
    }
    // The server time is set before Init(), because Init() is what loads the save. With init false
    // the returned manager has loaded nothing yet.
    DataManager& dm = DataManager::Instance();
    dm.setServerTime(kServerTime);
    if (init) dm.Init();
    return dm;
  }

  fs::path slotPath() const { return dir_ / GameConst::SavePath; }
  // The temporary stream is closed at the end of the statement, so the bytes are in the file when
  // the call returns. An existing slot is cut to nothing first, and zero bytes inside the string
  // are written like others.
  void writeSlotFile(const std::string& bytes) { std::ofstream(slotPath(), std::ios::binary) << bytes; }
  // A file that does not exist reads as an empty string, so a test that must tell a missing file
  // from an empty one has to ask fs::exists as well.
  static std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The bare sealed text, as loadFromCloud() takes it. The slot file has quotes around it;
  // validEnvelopeOf() adds them.
  static std::string sealed(const std::string& json) {
    return *Crypto::aesEncode(json, GameConst::GameUrlKey1, GameConst::GameUrlIv);
  }
  // Sorted because a directory is listed in no fixed order. A name sorts before the same name with
  // an ending added, so a file set aside comes before its own ".bak" companion.
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().find(".unreadable") != std::string::npos) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
};

// Neighbouring arguments get different values, so two fields swapped on the way to the file and
// back show up in sameEquip(). The first big value needs more than 64 bits and the second is
// negative; an empty word list is allowed.
inline PlyEquip makeEquip(int64_t id, int type, std::vector<IdValuePairBig> words) {
  return PlyEquip::Create(id, type, 40, static_cast<int>(words.size()), 3000 + type, 3100 + type, 7, 8, 1, 12,
                          1001, eng::BigInt("123456789012345678901234"), 2, 2001, eng::BigInt(-9), 3, 2002,
                          eng::BigInt(77), 4, std::move(words));
}

// Fills every kind of record and every scalar with a value unlike its new-game one.
inline void makeRich(PlyPlayer& p) {
  // Too large for 32 bits, so a conversion that narrows the id is caught.
  p.record_id = 5000000000LL;
  // This is 2 to the power 128, plus 1: a detour through a 128-bit integer or a double would lose
  // the last digit.
  p.coin = eng::BigInt("340282366920938463463374607431768211457");  // beyond 64 bits
  p.diamond = eng::BigInt("-12");
  p.exp = eng::BigInt("98765432109876543210");
  p.level = 321;
  // From here most scalars count upwards, so that a value stored under its neighbour's name
  // differs from what was put in. Give a new field a number of its own too.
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
  // set() hands back the stored entry, so the level is written into the map itself and not into a
  // copy. The same form is used for other records below.
  p.spirit_talent_array.set(3, PlySpiritTalent::Create(3)).level = 4;
  // Key k holds 100 + k, so key 7 holds 107; the lottery maps use 200 and 300 in the same way. An
  // entry under the wrong key is then recognisable by its value.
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
  // 2 to the power 64, the first count that an unsigned 64-bit integer cannot hold. Its key 6 is
  // added after 1001, so the keys do not go in by size.
  p.item_array.set(6, PlyItem::Create(6, eng::BigInt("18446744073709551616")));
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
  p.accumulative_advertise_array = {3, 1, 2};
  p.shop_item_array.set(2, PlyShopItem::Create(2, 7));
  // A new-game player may already have entries here from the tables; they are cleared so that the
  // map holds just the one set below.
  p.property_shop_item_array.clear();
  p.property_shop_item_array.set(1, PlyPropertyShopItem::Create(1, 101, 2));
  p.online_reward_array = {5, 4};
  p.task_array.set(9, PlyTask::Create(9, 3, eng::BigInt("123456789012345678901"), 1));
  p.task_array.set(4, PlyTask::Create(4, 1, eng::BigInt(0), 2));
  p.monster_record_array.set(501, PlyMonsterRecord::Create(501, 0, 99));
  p.bag_rule_array.set(3, IdValuePair::Create(3, 1));
  // The second code is multi-byte UTF-8, so text that is not plain ASCII makes the round trip as
  // well.
  p.active_code_array = {"VIP888", "新春礼包"};
  p.role_form_array.set(2, PlyRoleForm::Create(2)).level = 1;
  p.bullet_array.set(11003, PlyBullet::Create(11003)).level = 4;
  PlySword& sword = p.sword_array.set(2, PlySword::Create(2));
  sword.level = 12;
  sword.star = 3;
}

template <class K, class V, class Eq>
void expectSameMap(const eng::OrderedMap<K, V>& a, const eng::OrderedMap<K, V>& b, Eq eq, const char* what) {
  // The assertion leaves this helper when the sizes differ, which keeps entryAt() within the
  // shorter map. It does not end the calling test, which goes on with its next check.
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a.entryAt(i).first, b.entryAt(i).first) << what << " entry " << i;
    EXPECT_TRUE(eq(a.entryAt(i).second, b.entryAt(i).second)) << what << " entry " << i;
  }
}

// Compares the fields one by one, so a field added to PlyEquip must be added here too, or its loss
// in a save would pass this check.
inline bool sameEquip(const PlyEquip& a, const PlyEquip& b) {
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

class SaveFaults : public SavePipeline {
 protected:
  void TearDown() override {
    // The fault is cleared before the base class releases the managers, and would otherwise still
    // be in force for the next test of the process.
    eng::file_io::injectFault(eng::file_io::Fault::None);
    SavePipeline::TearDown();
  }
  // A fresh folder whose slot and backup both hold a level-5 player; returns
  // the backup's bytes.
  std::string twoGoodSaves() {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    DataManager& dm = restart();
    dm.player->level = 5;
    // The first save makes the slot; the second moves that state to the backup and writes the slot
    // again. Each flush finishes one write before the next is asked for. These are EXPECT checks
    // because ASSERT cannot be used in a function that returns a value.
    for (int save = 0; save < 2; ++save) {
      EXPECT_TRUE(dm.save());
      EXPECT_TRUE(dm.flushSaves());
    }
    return readFile(dir_ / (std::string(GameConst::SavePath) + ".bak"));
  }
  // The error lines logged so far by the capture.
  static std::vector<std::string> errors(const eng::LogCapture& logs) {
    std::vector<std::string> out;
    for (const auto& l : logs.lines())
      if (l.level == eng::LogLevel::Error) out.push_back(l.text);
    return out;
  }
};

// bytes is a plain function pointer, so a case is built when a test calls it and not at program
// start; its lambda therefore cannot capture anything.
struct CorruptCase {
  const char* name;
  std::string (*bytes)();
};

inline std::string validEnvelopeOf(const std::string& json) {
  return "\"" + *Crypto::aesEncode(json, GameConst::GameUrlKey1, GameConst::GameUrlIv) + "\"";
}

// The cases fail at different depths: some in the stored text or its sealing, others in JSON that
// unseals well but is no acceptable record. A new case needs the outer layers intact if it is to
// reach the inner ones.
inline const CorruptCase kCorruptCases[] = {
    {"not Base64", [] { return std::string("\"this is not base64\""); }},
    {"another key",
     [] {
       return "\"" + *Crypto::aesEncode("{\"level\":3}", std::string(32, 'x'), GameConst::GameUrlIv) + "\"";
     }},
    {"not JSON", [] { return validEnvelopeOf("level=3"); }},
    {"the null record", [] { return validEnvelopeOf("null"); }},
    {"an equipment text of 18 parts",
     [] {
       // The equipment text has 18 parts, one fewer than the 19 that a readable piece has.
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
       return validEnvelopeOf("{\"level\":3,\"item_array\":[{\"s\":\"1001_" + std::string(100000, '9') +
                              "\"}]}");
     }},
};

// A full save written by the game with one field taken out or set to null.
inline std::string fullSaveWith(const std::string& key, const char* value) {
  // Works on the text, not on a parser, so that everything but the chosen field stays exactly as
  // the game writes it. The key is searched with its opening quote, so "level" does not match
  // inside "equip_level".
  DBPlayer record;
  record.level = 9;
  std::string json = DBPlayerJson::write(record);
  const std::string quoted = "\"" + key + "\":";
  const size_t at = json.find(quoted);
  EXPECT_NE(at, std::string::npos) << key;
  size_t end = at + quoted.size();
  int depth = 0;
  // Finds the end of the value: a comma inside [ ] or { } is at depth 1 or more and is passed
  // over, while a closing brace at depth 0 is the record's own, met after the last key. Quotes are
  // not tracked, so the value must not hold brackets or commas inside a text.
  for (; end < json.size(); ++end) {
    const char c = json[end];
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) break;
  }
  if (value) return json.substr(0, at + quoted.size()) + value + json.substr(end);
  // Taking "a" out of {"a":1,"b":2} cuts from the key through its following comma and leaves
  // {"b":2}. Taking out "b" finds the closing brace instead, so the cut starts one character
  // earlier, at the comma, and leaves {"a":1}.
  const size_t from = json[end] == ',' ? at : at - 1;  // the comma before the last key
  return json.substr(0, from) + json.substr(json[end] == ',' ? end + 1 : end);
}

}  // namespace save_pipeline
