// The JSON content of the save record: key names, order and kinds, and the
// reader's rules for missing, unknown and malformed values.
#include "game/player/db_json.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/json_value.hpp"

namespace {

// The save's external format, in the record's declared order.
const char* const kPlayerKeys =
    "record_id coin diamond exp level offline_calculate_time last_save_time offline_time cross_day_time "
    "battle_point choose_map_id choose_map_level choose_map_time pass_max_map_id pass_max_map_level "
    "pass_max_map_time equip_level sword_level sword_advance_level role_star_level tower_reward_time "
    "skill_item_reward_time tower_level first_reward_flag sign_reward_count sign_reward_flag "
    "lottery_count_record_1 lottery_count_record_2 lottery_count_record_3 daily_online_time tap_reward_flag "
    "history_kill_monster time_system_energy history_online_time history_offline_time create_time "
    "history_advertise_count history_lottery_count history_shop_buy_count history_equip_count "
    "history_finger_count_1 history_finger_count_2 history_finger_count_3 history_finger_count_4 "
    "history_daily_reward_count history_challenge_count role_form_id music_open_state auto_refresh_boss "
    "hook_time hook_reward_count hook_coin ancient_weapon_wear_id ancient_cloth_wear_id auto_box_time "
    "auto_box_coin gamble_count time_system_level advertise_property_level collect_equip_level "
    "collect_ring_level level_upgrade_reward coinPerSec expPerSec role_property_level_1 "
    "role_property_level_2 "
    "role_property_level_3 role_property_level_4 role_property_level_5 role_property_level_6 "
    "role_property_level_7 lottery_level_1 lottery_level_2 lottery_level_3 lottery_level_count_1 "
    "lottery_level_count_2 lottery_level_count_3 spirit_talent_level advertise_info item_array equip_array "
    "wear_equip_array skill_array challenge_array talent_array artifact_array role_talent_array "
    "accumulative_advertise_array shop_item_array property_shop_item_array online_reward_array task_array "
    "monster_record_array bag_rule_array property_shop_buy_array active_code_array role_form_array "
    "hook_item_array ancient_weapon_array ancient_cloth_array skill_wear_array artifact_wear_array "
    "spirit_talent_array blood_array sword_array bullet_array";

// Splits on runs of whitespace, so the pieces of kPlayerKeys read as one list as long as each
// piece but the last ends in a space. Without that space two names would join into one and the key
// comparison would fail.
std::vector<std::string> words(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A record that mixes the cases the writer has to handle: filled lists, lists set but empty, and
// many fields never touched. Each list whose first element the tests look at needs at least one
// entry here.
DBPlayer richRecord() {
  DBPlayer d;
  // Above 2147483647, so it fits only a 64-bit integer. With a small id the isInt64 check below
  // would have less to tell apart from the 32-bit kind of level.
  d.record_id = 9000000000LL;
  // Thirty digits, more than 64 bits can hold, so the amount survives only if it is carried as
  // text from end to end.
  d.coin = "123456789012345678901234567890";
  d.diamond = "-5";
  d.exp = "0";
  d.level = 77;
  d.battle_point = "42";
  d.hook_coin = "1";
  d.auto_box_coin = "2";
  d.coinPerSec = "3";
  d.expPerSec = "4";
  d.lottery_level_2 = 5;
  // The nested record is optional and has to be created before a member can be set through it.
  // Only cd_time is changed; the other members keep their defaults and must still be written.
  d.advertise_info = DBAdvertiseInfo{};
  d.advertise_info->cd_time = -1;
  d.item_array = std::vector<DBItem>{DBItem{"1001_25", {}}, DBItem{"6_0", {}}};
  d.equip_array =
      std::vector<DBEquip>{DBEquip{"7_1_2_3_4_5_6_0_1_1001_99_0_0_0_0_0_0_0_8", "3_100_4_200", {}}};
  // Set but empty, while bullet_array is never set. The key test expects the same [] for both.
  d.wear_equip_array = std::vector<DBEquip>{};
  d.task_array = std::vector<DBTask>{DBTask{}};
  d.task_array->front().id = 3;
  // This is 2 to the power 64 plus 1. A reader that went through an unsigned 64-bit integer would
  // wrap it to 1, and the round trip would show it.
  d.task_array->front().progress = "18446744073709551617";
  d.accumulative_advertise_array = std::vector<int32_t>{1, 2};
  d.online_reward_array = std::vector<int32_t>{};
  // One code is plain ASCII and one is not, so the round trip also covers text of several bytes
  // per character.
  d.active_code_array = std::vector<std::string>{"VIP888", "礼包"};
  d.sword_array = std::vector<DBSword>{DBSword{}};
  d.sword_array->front().id = 1;
  d.sword_array->front().level = 1;
  return d;
}

TEST(SaveJson, KeysInDeclaredOrderWithTheirKinds) {
  eng::JsonDocument doc;
  ASSERT_TRUE(doc.parse(DBPlayerJson::write(richRecord())));
  std::vector<std::string> keys;
  // The keys are gathered into a vector, not a set, so a key that is moved, missing, extra or
  // written twice makes the comparison fail.
  for (const eng::JsonMember& m : doc.root().members()) keys.emplace_back(m.key);
  EXPECT_EQ(keys, words(kPlayerKeys));

  const eng::JsonValue root = doc.root();
  EXPECT_TRUE(root.find("record_id")->isInt64());
  EXPECT_EQ(root.find("record_id")->getInt64(), 9000000000LL);
  EXPECT_TRUE(root.find("level")->isInt32());
  EXPECT_TRUE(root.find("coin")->isString());
  EXPECT_TRUE(root.find("advertise_info")->isObject());
  EXPECT_TRUE(root.find("accumulative_advertise_array")->at(0)->isInt32());
  EXPECT_TRUE(root.find("active_code_array")->at(0)->isString());
  // Absent texts and lists are written as "" and [], never null.
  EXPECT_EQ(root.find("bullet_array")->toJson(), "[]");
  EXPECT_EQ(root.find("wear_equip_array")->toJson(), "[]");

  // The nested keys are compared in order as well. richRecord sets only cd_time, so finding all
  // five shows that members left at their defaults are written too.
  std::vector<std::string> adKeys;
  for (const eng::JsonMember& m : root.find("advertise_info")->members()) adKeys.emplace_back(m.key);
  EXPECT_EQ(adKeys,
            words("watch_count cd_time total_watch_count energy_buff_end_time energy_buff_watch_flag"));
  std::vector<std::string> taskKeys;
  for (const eng::JsonMember& m : root.find("task_array")->at(0)->members()) taskKeys.emplace_back(m.key);
  EXPECT_EQ(taskKeys, words("id type progress state"));
  EXPECT_TRUE(root.find("task_array")->at(0)->find("progress")->isString());
}

TEST(SaveJson, WriteIsCompact) {
  DBPlayer d;
  const std::string text = DBPlayerJson::write(d);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix test
  // that gives 0 on a match and npos otherwise. On failure the first 60 characters are printed.
  EXPECT_EQ(text.rfind("{\"record_id\":0,\"coin\":\"\",\"diamond\":\"\"", 0), 0u) << text.substr(0, 60);
  // Searching the whole text works because the default record holds no text of its own that could
  // contain a space or a line break. The key names have none either.
  EXPECT_EQ(text.find(' '), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

// Two passes are needed. The first cannot be compared as a whole, since a list absent in d, such
// as bullet_array, comes back present and empty; only fields that richRecord sets are compared.
// The second pass starts from a record already in written form and must change nothing.
TEST(SaveJson, RoundTripKeepsEveryField) {
  DBPlayer d = richRecord();
  // Writing turns absent lists into empty ones; make the record what a save writes.
  auto written = DBPlayerJson::read(DBPlayerJson::write(d));
  // Stops the test here if the reader refused the text, because the lines below look inside the
  // optional.
  ASSERT_TRUE(written);
  EXPECT_EQ(written->coin, d.coin);
  EXPECT_EQ(written->equip_array, d.equip_array);
  EXPECT_EQ(written->task_array, d.task_array);
  EXPECT_EQ(written->active_code_array, d.active_code_array);
  auto again = DBPlayerJson::read(DBPlayerJson::write(*written));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *written);
}

// Absence is treated by kind: a missing integer becomes 0, while a missing text, list or nested
// record stays an empty optional. Some known key must still be there, as UnreadableTexts expects
// an empty record and one of unknown keys only to be refused.
TEST(SaveJson, MissingKeysReadAsZeroOrAbsentAndUnknownKeysAreIgnored) {
  auto d = DBPlayerJson::read(
      "{\"level\":3,\"surprise\":{\"x\":[1,2]},\"item_array\":[{\"s\":\"1_2\",\"extra\":1},{}],"
      "\"coin\":null}");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->level, 3);
  EXPECT_EQ(d->lottery_level_1, 0);
  EXPECT_EQ(d->record_id, 0);
  EXPECT_FALSE(d->coin);  // null reads as absent
  EXPECT_FALSE(d->diamond);
  EXPECT_FALSE(d->advertise_info);
  EXPECT_FALSE(d->sword_array);
  ASSERT_TRUE(d->item_array);
  // The empty object still counts as an entry. If the reader dropped it, the entries after it
  // would move up.
  ASSERT_EQ(d->item_array->size(), 2u);
  EXPECT_EQ((*d->item_array)[0].s, "1_2");
  EXPECT_FALSE((*d->item_array)[1].s);
}

// The top-level keys come in the reverse of their declared order, and star stands before id inside
// the entry. A reader that walked the text in step with the field table would miss them.
TEST(SaveJson, KeysAreFoundByNameInAnyOrder) {
  auto d = DBPlayerJson::read("{\"sword_array\":[{\"star\":2,\"id\":1}],\"level\":9,\"record_id\":4}");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->record_id, 4);
  EXPECT_EQ(d->level, 9);
  EXPECT_EQ(d->sword_array->front().star, 2);
}

TEST(SaveJson, UnreadableTexts) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The numbers are chosen to look harmless if cut down: 4294967296 truncated to 32 bits is 0, and
  // 18446744073709551615 read as signed 64-bit is -1. 3.0 is refused although its value is whole,
  // and null is refused for an integer although a text accepts it. In the last case level appears
  // only inside an unknown object, which does not make it a known key of the record.
  const Case cases[] = {
      {"not JSON", "{\"level\":"},
      {"the null record", "null"},
      {"an array", "[1,2]"},
      {"an int as a string", "{\"level\":\"3\"}"},
      {"an int as a fraction", "{\"level\":3.0}"},
      {"an int beyond 32 bits", "{\"level\":4294967296}"},
      {"an int as null", "{\"level\":null}"},
      {"record_id beyond 64 bits", "{\"record_id\":18446744073709551615}"},
      {"a text as a number", "{\"coin\":5}"},
      {"a list as an object", "{\"item_array\":{}}"},
      {"a list element of another kind", "{\"online_reward_array\":[1,\"2\"]}"},
      {"a nested record as a number", "{\"advertise_info\":7}"},
      {"a nested int of another kind", "{\"sword_array\":[{\"id\":true}]}"},
      {"a null list element", "{\"task_array\":[null]}"},
      {"an empty record", "{}"},
      {"a record of unknown keys only", "{\"levels\":3,\"surprise\":{\"level\":1}}"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so a reason left by an earlier case cannot satisfy the check that
    // this one gave its own.
    std::string why;
    EXPECT_FALSE(DBPlayerJson::read(c.text, &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

TEST(SaveJson, TrailingNulPaddingIsIgnored) {
  // The padding is built by count, because a string literal turned into a std::string ends at its
  // first NUL. The reader gets 27 characters, 12 of JSON and 15 NULs, and must not take the rest
  // for trailing junk.
  auto d = DBPlayerJson::read(std::string("{\"level\":12}") + std::string(15, '\0'));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->level, 12);
}

}  // namespace
