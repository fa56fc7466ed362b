// Slots written by earlier versions of the game, kept as the game wrote them
// (cipher, Base64, JSON string and all) under tests/fixtures/save_corpus/
// <version>/, each beside the record it holds: every later
// build loads each one with every stored field equal. A field a later version
// adds is absent from all of them and must take its default.
#include "game/player/db_fields.hpp"

// A made-up later version's record: today's fields and two added after them.
struct LaterPlayer : DBPlayer {
  int32_t later_count = 7;
  std::optional<std::string> later_text;
};

namespace db_fields {
template <class R, class F>
requires std::is_same_v<std::remove_const_t<R>, LaterPlayer>
void visitFields(R& r, F&& f) {
  visitFields(static_cast<std::conditional_t<std::is_const_v<R>, const DBPlayer&, DBPlayer&>>(r), f);
  f("later_count", r.later_count, Edition{1, 1, 0});
  f("later_text", r.later_text, Edition{1, 1, 0});
}
}  // namespace db_fields

#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/json_text.hpp"
#include "engine/testing/test_host.hpp"
#include "game/player/db_json_read.hpp"
#include "game/shell/common_util.hpp"
#include "save_pipeline_fixture.hpp"
#include "support/screen_support.hpp"

namespace {

using namespace save_pipeline;
using nlohmann::json;

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct CorpusSlot {
  std::string name;
  fs::path slot, expected;
};

std::vector<CorpusSlot> corpus() {
  std::vector<CorpusSlot> out;
  for (const auto& edition : fs::directory_iterator(GLIMMER_SOURCE_DIR "/tests/fixtures/save_corpus"))
    for (const auto& e : fs::directory_iterator(edition.path()))
      if (e.path().extension() == ".slot") {
        fs::path expected = e.path();
        expected.replace_extension(".json");
        out.push_back(
            {edition.path().filename().string() + "/" + e.path().stem().string(), e.path(), expected});
      }
  std::sort(out.begin(), out.end(), [](const CorpusSlot& a, const CorpusSlot& b) { return a.name < b.name; });
  return out;
}

// What the loaded player holds, read from its own fields and shaped as the
// stored record, so that the comparison below never goes through the save
// conversions: a slip made alike in loading and saving shows here. A field
// that a slot of the corpus stores must be read here too (the comparison
// names it otherwise). Equipment is packed by its own record conversion.
json heldByPlayer(const PlyPlayer& p) {
  json out = json::object();
  const auto big = [](const eng::BigInt& v) { return eng::bigToString(v); };
#define GLIMMER_HELD(name) out[#name] = p.name
#define GLIMMER_HELD_BIG(name) out[#name] = big(p.name)
  GLIMMER_HELD(record_id);
  GLIMMER_HELD_BIG(coin);
  GLIMMER_HELD_BIG(diamond);
  GLIMMER_HELD_BIG(exp);
  GLIMMER_HELD(level);
  GLIMMER_HELD(offline_calculate_time);
  GLIMMER_HELD(last_save_time);
  GLIMMER_HELD(offline_time);
  GLIMMER_HELD(cross_day_time);
  GLIMMER_HELD_BIG(battle_point);
  GLIMMER_HELD(choose_map_id);
  GLIMMER_HELD(choose_map_level);
  GLIMMER_HELD(choose_map_time);
  GLIMMER_HELD(pass_max_map_id);
  GLIMMER_HELD(pass_max_map_level);
  GLIMMER_HELD(pass_max_map_time);
  GLIMMER_HELD(equip_level);
  GLIMMER_HELD(sword_level);
  GLIMMER_HELD(sword_advance_level);
  GLIMMER_HELD(role_star_level);
  GLIMMER_HELD(tower_reward_time);
  GLIMMER_HELD(skill_item_reward_time);
  GLIMMER_HELD(tower_level);
  GLIMMER_HELD(first_reward_flag);
  GLIMMER_HELD(sign_reward_count);
  GLIMMER_HELD(sign_reward_flag);
  GLIMMER_HELD(lottery_count_record_1);
  GLIMMER_HELD(lottery_count_record_2);
  GLIMMER_HELD(lottery_count_record_3);
  GLIMMER_HELD(daily_online_time);
  GLIMMER_HELD(tap_reward_flag);
  GLIMMER_HELD(history_kill_monster);
  GLIMMER_HELD(time_system_energy);
  GLIMMER_HELD(history_online_time);
  GLIMMER_HELD(history_offline_time);
  GLIMMER_HELD(create_time);
  GLIMMER_HELD(history_advertise_count);
  GLIMMER_HELD(history_lottery_count);
  GLIMMER_HELD(history_shop_buy_count);
  GLIMMER_HELD(history_equip_count);
  GLIMMER_HELD(history_finger_count_1);
  GLIMMER_HELD(history_finger_count_2);
  GLIMMER_HELD(history_finger_count_3);
  GLIMMER_HELD(history_finger_count_4);
  GLIMMER_HELD(history_daily_reward_count);
  GLIMMER_HELD(history_challenge_count);
  GLIMMER_HELD(role_form_id);
  GLIMMER_HELD(music_open_state);
  GLIMMER_HELD(auto_refresh_boss);
  GLIMMER_HELD(hook_time);
  GLIMMER_HELD(hook_reward_count);
  GLIMMER_HELD_BIG(hook_coin);
  GLIMMER_HELD(ancient_weapon_wear_id);
  GLIMMER_HELD(ancient_cloth_wear_id);
  GLIMMER_HELD(auto_box_time);
  GLIMMER_HELD_BIG(auto_box_coin);
  GLIMMER_HELD(gamble_count);
  GLIMMER_HELD(time_system_level);
  GLIMMER_HELD(advertise_property_level);
  GLIMMER_HELD(collect_equip_level);
  GLIMMER_HELD(collect_ring_level);
  GLIMMER_HELD(level_upgrade_reward);
  GLIMMER_HELD_BIG(coinPerSec);
  GLIMMER_HELD_BIG(expPerSec);
  GLIMMER_HELD(spirit_talent_level);
  GLIMMER_HELD(accumulative_advertise_array);
  GLIMMER_HELD(online_reward_array);
  GLIMMER_HELD(active_code_array);
#undef GLIMMER_HELD
#undef GLIMMER_HELD_BIG
  const auto entry = [](const eng::OrderedMap<int, int>& map, int key) {
    const int* v = map.find(key);
    return v ? json(*v) : json();
  };
  for (int i = 1; i <= 7; ++i)
    out["role_property_level_" + std::to_string(i)] = entry(p.role_property_level_array, i);
  for (int i = 1; i <= 3; ++i) {
    out["lottery_level_" + std::to_string(i)] = entry(p.lottery_level_array, i);
    out["lottery_level_count_" + std::to_string(i)] = entry(p.lottery_level_count_array, i);
  }
  const PlyAdvertiseInfo& ad = p.advertise_info;
  out["advertise_info"] = {{"watch_count", ad.watch_count},
                           {"cd_time", ad.cd_time},
                           {"total_watch_count", ad.total_watch_count},
                           {"energy_buff_end_time", ad.energy_buff_end_time},
                           {"energy_buff_watch_flag", ad.energy_buff_watch_flag}};
  // Each entry of a map as the stored record lists it, in the map's order.
  const auto list = [](const auto& map, auto shape) {
    json rows = json::array();
    for (const auto& [key, value] : map) rows.push_back(shape(value));
    return rows;
  };
  const auto idLevel = [](const auto& v) { return json{{"id", v.id}, {"level", v.level}}; };
  const auto idValue = [](const IdValuePair& v) { return json{{"id", v.id}, {"value", v.value}}; };
  const auto idLevelStar = [](const auto& v) {
    return json{{"id", v.id}, {"level", v.level}, {"star", v.star}};
  };
  const auto packedItem = [&](const PlyItem& v) {
    return json{{"s", std::to_string(v.id) + "_" + big(v.count)}};
  };
  const auto equip = [](const PlyEquip& v) {
    const DBEquip db = v.saveToDB();
    return json{{"s", db.s.value_or("")}, {"a", db.a.value_or("")}};
  };
  out["item_array"] = list(p.item_array, packedItem);
  out["equip_array"] = list(p.equip_array, equip);
  out["wear_equip_array"] = list(p.wear_equip_array, equip);
  out["skill_array"] = list(p.skill_array, idLevel);
  out["challenge_array"] = list(p.challenge_array, [](const PlyChallenge& v) {
    return json{{"id", v.id}, {"count", v.count}};
  });
  out["talent_array"] = list(p.talent_array, idLevel);
  out["artifact_array"] = list(p.artifact_array, idLevel);
  out["role_talent_array"] = list(p.role_talent_array, [](const PlyRoleTalent& v) {
    return json{{"id", v.id}, {"talent_id", v.talent_id}, {"new_talent_id", v.new_talent_id}};
  });
  out["shop_item_array"] = list(p.shop_item_array, [](const PlyShopItem& v) {
    return json{{"id", v.id}, {"count", v.count}};
  });
  out["property_shop_item_array"] = list(p.property_shop_item_array, [](const PlyPropertyShopItem& v) {
    return json{{"id", v.id}, {"shop_id", v.shop_id}, {"count", v.count}};
  });
  out["task_array"] = list(p.task_array, [&](const PlyTask& v) {
    return json{{"id", v.id}, {"type", v.type}, {"progress", big(v.progress)}, {"state", v.state}};
  });
  out["monster_record_array"] = list(p.monster_record_array, [](const PlyMonsterRecord& v) {
    return json{{"id", v.id}, {"level", v.level}, {"count", v.count}};
  });
  out["bag_rule_array"] = list(p.bag_rule_array, idValue);
  out["property_shop_buy_array"] = list(p.property_shop_buy_array, idValue);
  out["role_form_array"] = list(p.role_form_array, idLevel);
  out["hook_item_array"] = list(p.hook_item_array, packedItem);
  out["ancient_weapon_array"] = list(p.ancient_weapon_array, idLevel);
  out["ancient_cloth_array"] = list(p.ancient_cloth_array, idLevel);
  out["skill_wear_array"] = list(p.skill_wear_array, idValue);
  out["artifact_wear_array"] = list(p.artifact_wear_array, idValue);
  out["spirit_talent_array"] = list(p.spirit_talent_array, idLevel);
  out["blood_array"] = list(p.blood_array, idLevelStar);
  out["sword_array"] = list(p.sword_array, idLevelStar);
  out["bullet_array"] = list(p.bullet_array, idLevel);
  return out;
}

// Every key the stored record has, at any depth, holds the same value in the
// loaded one; keys only the loaded one has (fields added since) are not
// looked at.
void expectStoredFieldsEqual(const json& stored, const json& loaded, const std::string& path) {
  if (stored.is_object()) {
    ASSERT_TRUE(loaded.is_object()) << path;
    for (const auto& [key, value] : stored.items()) {
      ASSERT_TRUE(loaded.contains(key)) << path << "." << key;
      expectStoredFieldsEqual(value, loaded[key], path + "." + key);
    }
  } else if (stored.is_array()) {
    ASSERT_TRUE(loaded.is_array()) << path;
    ASSERT_EQ(stored.size(), loaded.size()) << path;
    for (size_t i = 0; i < stored.size(); ++i)
      expectStoredFieldsEqual(stored[i], loaded[i], path + "[" + std::to_string(i) + "]");
  } else {
    EXPECT_EQ(stored, loaded) << path;
  }
}

TEST_F(SavePipeline, EverySlotOfTheCorpusLoadsWithEveryStoredFieldEqual) {
  const auto slots = corpus();
  ASSERT_GE(slots.size(), 4u);
  for (const CorpusSlot& c : slots) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string bytes = readFile(c.slot);
    writeSlotFile(bytes);
    eng::LogCapture logs;
    DataManager& dm = restart();
    ASSERT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Loaded);
    EXPECT_FALSE(logs.contains("beyond what the game can reach"));
    json stored = json::parse(readFile(c.expected));
    // A save is stamped with the moment it is written.
    EXPECT_EQ(dm.player->last_save_time, stored["last_save_time"].get<int>());
    stored.erase("last_save_time");
    // The battle point is derived again from the tables at every load, so a
    // later data set gives it another value.
    stored.erase("battle_point");
    expectStoredFieldsEqual(stored, heldByPlayer(*dm.player), "");
    EXPECT_EQ(readFile(slotPath()), bytes) << "loading wrote the slot";
  }
}

// The slot check of a build that has added fields: the corpus loads, the new
// fields take their defaults, and a slot lacking a field of the first
// version is still damaged.
TEST(SaveEditions, AFieldOfALaterVersionIsNotRequiredOfTheSavesWrittenBeforeIt) {
  const auto read = [](const std::string& content, std::string* why) {
    return db_json_read::readSaveRecord<LaterPlayer>(content, why, DBPlayerJson::Fields::EverySaveField);
  };
  for (const CorpusSlot& c : corpus()) {
    SCOPED_TRACE(c.name);
    const auto text = eng::json_text::decodeString(fileText(c.slot));
    ASSERT_TRUE(text.has_value());
    const auto content = Crypto::aesDecode(*text, GameConst::GameUrlKey1, GameConst::GameUrlIv);
    ASSERT_TRUE(content.has_value());
    std::string why;
    const auto record = read(*content, &why);
    ASSERT_TRUE(record.has_value()) << why;
    EXPECT_EQ(record->later_count, 7);
    EXPECT_FALSE(record->later_text.has_value());
    expectStoredFieldsEqual(json::parse(fileText(c.expected)), json::parse(DBPlayerJson::write(*record)), "");

    // Every field a slot of the first version stores is one every save
    // holds: without any one of them the slot is damaged.
    if (c.name.rfind("1.0.0/", 0) == 0) {
      const json whole = json::parse(*content);
      for (const auto& [key, value] : whole.items()) {
        json without = whole;
        without.erase(key);
        why.clear();
        EXPECT_FALSE(read(without.dump(), &why).has_value()) << "without " << key;
        EXPECT_EQ(why, "the record lacks the field " + key + " that every save holds");
      }
    }

    json withLater = json::parse(*content);
    withLater["later_count"] = 40;
    withLater["later_text"] = "kept";
    const auto later = read(withLater.dump(), &why);
    ASSERT_TRUE(later.has_value()) << why;
    EXPECT_EQ(later->later_count, 40);
    EXPECT_EQ(later->later_text, "kept");
  }
}

}  // namespace

namespace {

using namespace save_pipeline;
using nlohmann::json;

std::string slotContent(const fs::path& slot) {
  const auto text = eng::json_text::decodeString(fileText(slot));
  if (!text) return {};
  return Crypto::aesDecode(*text, GameConst::GameUrlKey1, GameConst::GameUrlIv).value_or(std::string());
}

// A 1.0.0 slot that a later version has saved over: fields this version does
// not know, at the top and inside advertise_info, come back in every save
// exactly as they were stored, however the player has moved on.
TEST_F(SavePipeline, FieldsOfALaterVersionAreWrittenBackAtEverySave) {
  const fs::path source = GLIMMER_SOURCE_DIR "/tests/fixtures/save_corpus/1.0.0/mid_game.slot";
  json record = json::parse(slotContent(source));
  ASSERT_TRUE(record.is_object());
  const std::string petsText =
      R"([{"id":3,"name":"小火龙","skills":[1,2.5,null]},{"id":4,"name":"\"冰\"\n"}])";
  const std::string seasonText = R"({"n":2,"big":9007199254740993,"flag":true})";
  record["later_pet_array"] = json::parse(petsText);
  record["later_season"] = json::parse(seasonText);
  record["advertise_info"]["later_bonus_time"] = 1797000123;
  ASSERT_FALSE(record["skill_array"].empty());
  ASSERT_GE(record["item_array"].size(), 2u);
  record["skill_array"][0]["later_star"] = 3;
  record["item_array"][1]["later_lock"] = json::parse(R"({"by":"玩家","at":[1,2]})");
  const int skillId = record["skill_array"][0]["id"].get<int>();
  const std::string itemText = record["item_array"][1]["s"].get<std::string>();
  writeSlotFile(validEnvelopeOf(record.dump()));

  DataManager& dm = restart();
  ASSERT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Loaded);
  const int level = dm.player->level;
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    dm.player->level += 1;
    dm.player->coin = dm.player->coin + eng::BigInt(1000 * save);
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
    const std::string savedText = slotContent(slotPath());
    const json saved = json::parse(savedText);
    EXPECT_EQ(saved["level"], level + save) << "the save is this run's";
    EXPECT_EQ(saved["later_pet_array"].dump(), json::parse(petsText).dump());
    EXPECT_EQ(saved["later_season"].dump(), json::parse(seasonText).dump());
    EXPECT_EQ(saved["advertise_info"]["later_bonus_time"], 1797000123);
    // Entries of lists keep theirs, found again by their ids.
    int skillsWithIt = 0, itemsWithIt = 0;
    for (const json& skill : saved["skill_array"])
      if (skill.contains("later_star")) {
        ++skillsWithIt;
        EXPECT_EQ(skill["id"], skillId);
        EXPECT_EQ(skill["later_star"], 3);
      }
    for (const json& item : saved["item_array"])
      if (item.contains("later_lock")) {
        ++itemsWithIt;
        EXPECT_EQ(item["s"].get<std::string>().substr(0, itemText.find('_')),
                  itemText.substr(0, itemText.find('_')));
        EXPECT_EQ(item["later_lock"].dump(), json::parse(R"({"by":"玩家","at":[1,2]})").dump());
      }
    EXPECT_EQ(skillsWithIt, 1);
    EXPECT_EQ(itemsWithIt, 1);
    // Every stored key and every field of this version, each once.
    json keys = record;
    keys.update(json::parse(DBPlayerJson::write(DBPlayer{})));
    eng::JsonDocument members;
    ASSERT_TRUE(members.parse(savedText));
    EXPECT_EQ(members.root().size(), keys.size()) << "no field lost, none written twice";
  }
  // And the next run, which loads that save, still holds them.
  DataManager& again = restart();
  ASSERT_EQ(again.lastLoadResult(), DataManager::LoadResult::Loaded);
  const json reloaded = json::parse(again.getSaveJson());
  EXPECT_EQ(reloaded["later_season"].dump(), json::parse(seasonText).dump());
  EXPECT_EQ(reloaded["advertise_info"]["later_bonus_time"], 1797000123);
}

// The members of the first entry of `list` whose packed text starts with
// "<id>_", as JSON texts by key.
std::map<std::string, std::string> entryMembers(const std::string& savedText, const char* list, int id) {
  std::map<std::string, std::string> out;
  eng::JsonDocument doc;
  if (!doc.parse(savedText, eng::JsonDocument::Numbers::AnySize)) return out;
  for (eng::JsonValue entry : doc.root().find(list)->elements()) {
    const auto s = entry.find("s")->getString();
    if (!s || s->substr(0, s->find('_')) != std::to_string(id)) continue;
    for (const eng::JsonMember& m : entry.members()) out[std::string(m.key)] = m.value.toJson();
    break;
  }
  return out;
}

// A later version's numbers beyond 64 bits or in another form than the
// compact one (-0, 1e-400, 1.50), at the top, inside a kept object and on
// pieces of equipment, load and come back as written; the piece worn and the
// one it replaced carry their later fields from one list to the other. A
// field of this version holding such a number is refused by name.
TEST_F(SavePipeline, NumbersOfAnySizeAndEquipmentsLaterFieldsAreKeptAcrossAWear) {
  const fs::path source = GLIMMER_SOURCE_DIR "/tests/fixtures/save_corpus/1.0.0/mid_game.slot";
  const std::string huge = std::string(1, '9') + std::string(399, '7');
  std::string text = slotContent(source);
  ASSERT_EQ(text.front(), '{');
  // The bag's piece 4 is of the worn piece 1's type: wearing 4 puts 1 back.
  const std::string bagPiece = R"({"s":"4_5_)";
  const std::string wornPiece = R"({"s":"1_5_)";
  ASSERT_NE(text.find(bagPiece), std::string::npos);
  ASSERT_NE(text.find(wornPiece), std::string::npos);
  text.insert(text.find(bagPiece) + 1, R"("later_gem":-)" + huge + ",");
  text.insert(text.find(wornPiece) + 1, R"("later_soul":{"power":)" + huge + R"(e5,"at":[1e400]},)");
  text.insert(1, R"("later_total":)" + huge + ",");
  // Numbers of this size in another form than the compact one.
  const std::string forms = "[-0,1e-400,1.50,-0.0,0e0,100E-2,2.5e+3,123456789012345678901]";
  text.insert(1, R"("later_forms":)" + forms + ",");
  // Numbers inside a text, past escaped quotes and backslashes, are text.
  const std::string quoted = R"("a \"-0\" \\ 1.50 \\\"1e-400")";
  text.insert(1, R"("later_text":)" + quoted + ",");
  writeSlotFile(validEnvelopeOf(text));

  DataManager& dm = restart();
  ASSERT_EQ(dm.lastLoadResult(), DataManager::LoadResult::Loaded);
  ASSERT_TRUE(dm.player->equipWear(4));
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
    const std::string savedText = slotContent(slotPath());
    eng::JsonDocument saved;
    ASSERT_TRUE(saved.parse(savedText, eng::JsonDocument::Numbers::AnySize));
    EXPECT_EQ(saved.root().find("later_total")->toJson(), huge);
    EXPECT_EQ(saved.root().find("later_total")->kind(), eng::JsonKind::BigNumber);
    EXPECT_EQ(saved.root().find("later_forms")->toJson(), forms);
    EXPECT_EQ(saved.root().find("later_text")->toJson(), quoted);
    EXPECT_EQ(entryMembers(savedText, "wear_equip_array", 4)["later_gem"], "-" + huge) << "worn now";
    EXPECT_EQ(entryMembers(savedText, "equip_array", 1)["later_soul"],
              R"({"power":)" + huge + R"(e5,"at":[1e400]})")
        << "back in the bag";
    EXPECT_TRUE(entryMembers(savedText, "equip_array", 4).empty()) << "piece 4 is worn, not in the bag";
  }

  std::string refused = slotContent(source);
  refused.replace(refused.find(R"("level":150)"), 11, R"("level":)" + huge);
  std::string why;
  EXPECT_FALSE(DBPlayerJson::read(refused, &why).has_value());
  EXPECT_EQ(why, "level: expected a 32-bit integer, found big number");
}

}  // namespace

namespace {

using nlohmann::json;

// Each corpus slot, found in the data folder at a cold start, is the player
// the lobby shows: its level and its diamonds as the slot stores them.
TEST(SaveCorpusLobby, EachSlotIsThePlayerTheLobbyShows) {
  if (!screen_support::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  for (const CorpusSlot& c : corpus()) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::temp_directory_path() / ("glimmer-corpus-lobby-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(c.slot, dir / GameConst::SavePath);
    const json stored = json::parse(fileText(c.expected));
    eng::TestHostOptions options;
    options.dataDir = dir.string();
    options.tempDataDir = false;
    auto host = screen_support::bootToTitle(options);
    ASSERT_TRUE(screen_support::enterLobby(*host, [](eng::TestHost&) {}));
    EXPECT_EQ(host->text("@UILobby/ContentRoot/BottomPanel/PropertyPanel/PlayerLevel"),
              "<color=#A45000>等级：</color>" + std::to_string(stored["level"].get<int>()));
    EXPECT_EQ(host->text("@UILobby/ContentRoot/TopPanel/PlayerDiamond"),
              CommonUtil::FormatNumber(eng::BigInt(stored["diamond"].get<std::string>())));
    host.reset();
    ReleaseAllSingletons();
    fs::remove_all(dir);
  }
}

}  // namespace
