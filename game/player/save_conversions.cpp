// Conversions between the live player with its records and the save record.
// Unpacking a text that does not parse throws SaveFormatError; the data hub
// then drops the whole half-converted player.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/log/log.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/blood_caps.hpp"
#include "game/player/db_fields.hpp"
#include "game/player/db_packed.hpp"
#include "game/player/db_player.hpp"
#include "game/player/db_records.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"

namespace {

// Whole numbers come in within what the game can reach before anything
// computes with them: a hand-edited or damaged save at the edge of int would
// otherwise overflow the first `level + 1`. The bounds lie far above the
// tables (the highest level any of them reaches is the map index, 19 900;
// the highest id 407 005) and far enough below the limits of int that the
// rules' sums and steps stay inside it.
enum class Reach { Level, Id, Count, Moment };

// Numbers brought within reach by the load under way, logged once at its end.
thread_local int t_outOfReach = 0;

// Brings a saved number into the range from 0 to the bound of its kind and counts each correction.
// A level of -3 comes in as 0 and one of 250 000 as 100 000; a value exactly on the bound stays
// and is not counted.
int32_t reach(int32_t value, Reach kind) {
  int32_t most = 0;
  switch (kind) {
    case Reach::Level:
      most = 100'000;
      break;
    case Reach::Id:
      most = 100'000'000;
      break;
    case Reach::Count:
      most = 2'000'000'000;
      break;
    case Reach::Moment:
      // The type's own limit, so for a moment only negative values are changed.
      most = INT32_MAX;
      break;
  }
  if (value >= 0 && value <= most) return value;
  ++t_outOfReach;
  return value < 0 ? 0 : most;
}

// A level the rules never raise past `cap` comes in at the cap.
int32_t reachCap(int32_t value, int32_t cap) {
  // Has no lower bound of its own: the callers pass a value that reach has already raised to at
  // least 0.
  if (value <= cap) return value;
  ++t_outOfReach;
  return cap;
}

// Equipment ids and the player's id counter, which hands them out.
int64_t reachWide(int64_t value) {
  // Half the positive range of 64 bits, so an id counter that comes in at the bound can still be
  // raised about as many times again before it overflows.
  constexpr int64_t kMost = int64_t{1} << 62;
  if (value >= 0 && value <= kMost) return value;
  ++t_outOfReach;
  return value < 0 ? 0 : kMost;
}

// Only an absent text throws here; an empty one is passed on to the parser. The result refers into
// the record, so the record has to outlive its use.
const std::string& requireText(const std::optional<std::string>& text, const char* what) {
  if (!text) throw SaveFormatError(std::string(what) + " is missing");
  return *text;
}

// A big-number text that is present and not empty replaces the field.
void loadBig(const std::optional<std::string>& text, eng::BigInt& field, const char* what) {
  // An absent or empty text leaves the field at the value the player already holds.
  if (text && !text->empty()) field = db_packed::parseBig(*text, what);
}

// For records whose saveToDB is a template, hence the empty angle brackets; the word template
// before the name is needed because the record type depends on a parameter. An empty container
// gives a list that is present but empty, which makes the load clear its container, while an
// absent list would leave it alone.
template <class Key, class Ply, class DB>
void saveList(const eng::OrderedMap<Key, Ply>& container, std::optional<std::vector<DB>>& out) {
  std::vector<DB> list;
  list.reserve(container.size());
  for (const auto& entry : container) list.push_back(entry.second.template saveToDB<>());
  out = std::move(list);
}

// Same, for records whose saveToDB is not a template.
template <class Key, class Ply, class DB>
void saveRecords(const eng::OrderedMap<Key, Ply>& container, std::optional<std::vector<DB>>& out) {
  std::vector<DB> list;
  list.reserve(container.size());
  for (const auto& entry : container) list.push_back(entry.second.saveToDB());
  out = std::move(list);
}

// Fills a container from a saved list, under the key that keyOf picks. The key is taken from the
// converted record and not from the saved element, so it has already been brought within reach and
// agrees with the record's own fields.
template <class Key, class Ply, class DB, class KeyOf>
void loadRecords(const std::optional<std::vector<DB>>& list, eng::OrderedMap<Key, Ply>& container,
                 KeyOf keyOf) {
  // An absent list keeps the container as it is; only a present one, even if empty, replaces the
  // contents.
  if (!list) return;
  container.clear();
  for (const DB& element : *list) {
    Ply record;
    record.LoadFromDB(element);
    const Key key = keyOf(record);
    // A later element with the same key replaces the earlier one in its place.
    container.set(key, std::move(record));
  }
}

// For containers keyed by the record's own id. The cast lets one helper serve keys of different
// integer widths.
template <class Key, class Ply, class DB>
void loadById(const std::optional<std::vector<DB>>& list, eng::OrderedMap<Key, Ply>& container) {
  loadRecords(list, container, [](const Ply& r) { return static_cast<Key>(r.id); });
}

// The player's small saved maps: an id and what it holds (a skill id, a count).
void loadPairs(const std::optional<std::vector<DBIdValuePair>>& list,
               eng::OrderedMap<int, IdValuePair>& container) {
  if (!list) return;
  container.clear();
  for (const DBIdValuePair& element : *list) {
    // The value takes the bound of an id even where it is a count, so a saved count of 150 000 000
    // comes in as 100 000 000. The corrected id serves as both key and field, which keeps the two
    // equal.
    const int32_t id = reach(element.id, Reach::Id);
    container.set(id, IdValuePair::Create(id, reach(element.value, Reach::Id)));
  }
}

// Keeps the order and any duplicates of the saved list; only the single ids are brought within
// reach.
void loadIds(const std::optional<std::vector<int32_t>>& list, std::vector<int>& out) {
  if (!list) return;
  out.clear();
  out.reserve(list->size());
  for (int32_t id : *list) out.push_back(reach(id, Reach::Id));
}

}  // namespace

// ---- owned-thing records ----

DBAdvertiseInfo PlyAdvertiseInfo::saveToDB() const {
  DBAdvertiseInfo db;
  db.watch_count = watch_count;
  db.cd_time = cd_time;
  db.total_watch_count = total_watch_count;
  db.energy_buff_end_time = energy_buff_end_time;
  db.energy_buff_watch_flag = energy_buff_watch_flag;
  return db;
}
void PlyAdvertiseInfo::LoadFromDB(const DBAdvertiseInfo& obj) {
  watch_count = reach(obj.watch_count, Reach::Count);
  cd_time = reach(obj.cd_time, Reach::Moment);
  total_watch_count = reach(obj.total_watch_count, Reach::Count);
  energy_buff_end_time = reach(obj.energy_buff_end_time, Reach::Moment);
  // The flag takes the bound of a level, which removes negative values but does not reduce it to 0
  // or 1.
  energy_buff_watch_flag = reach(obj.energy_buff_watch_flag, Reach::Level);
}

// Writes both conversions for a record that holds nothing but an id and a level. A record that
// gains a further field needs a pair of its own, since a field not named here would be lost with
// the next save.
#define GLIMMER_ID_LEVEL_RECORD(Ply, DB)    \
  DB Ply::saveToDB() const {                \
    DB db;                                  \
    db.id = id;                             \
    db.level = level;                       \
    return db;                              \
  }                                         \
  void Ply::LoadFromDB(const DB& obj) {     \
    id = reach(obj.id, Reach::Id);          \
    level = reach(obj.level, Reach::Level); \
  }

// These loads apply only the general level bound. The tighter limits from the master data follow
// in loadFromData, once the containers are filled.
GLIMMER_ID_LEVEL_RECORD(PlyAncientCloth, DBAncientCloth)
GLIMMER_ID_LEVEL_RECORD(PlyAncientWeapon, DBAncientWeapon)
GLIMMER_ID_LEVEL_RECORD(PlyArtifact, DBArtifact)
GLIMMER_ID_LEVEL_RECORD(PlyBullet, DBBullet)
GLIMMER_ID_LEVEL_RECORD(PlyRoleForm, DBRoleForm)
GLIMMER_ID_LEVEL_RECORD(PlySkill, DBSkill)
GLIMMER_ID_LEVEL_RECORD(PlySpiritTalent, DBSpiritTalent)
GLIMMER_ID_LEVEL_RECORD(PlyTalent, DBTalent)
#undef GLIMMER_ID_LEVEL_RECORD

DBBlood PlyBlood::saveToDB() const {
  DBBlood db;
  db.id = id;
  db.level = level;
  db.star = star;
  return db;
}
void PlyBlood::LoadFromDB(const DBBlood& obj) {
  id = reach(obj.id, Reach::Id);
  // The id has to be read first, because the cap is asked for by the id just brought within reach.
  // With the two lines swapped, the cap of the id held before would apply.
  level = reachCap(reach(obj.level, Reach::Level), bloodLevelCap(id));
  // The same cap that upgradeBloodStarRefusal tests, so a loaded star does not exceed what can be
  // bought.
  star = reachCap(reach(obj.star, Reach::Level), kBloodStarCap);
}

DBSword PlySword::saveToDB() const {
  DBSword db;
  db.id = id;
  db.level = level;
  db.star = star;
  return db;
}
void PlySword::LoadFromDB(const DBSword& obj) {
  id = reach(obj.id, Reach::Id);
  // Only the general bound is applied here; loadFromData later lowers the level to the last row of
  // the sword table.
  level = reach(obj.level, Reach::Level);
  star = reach(obj.star, Reach::Level);
}

DBChallenge PlyChallenge::saveToDB() const {
  DBChallenge db;
  db.id = id;
  db.count = count;
  return db;
}
void PlyChallenge::LoadFromDB(const DBChallenge& obj) {
  id = reach(obj.id, Reach::Id);
  count = reach(obj.count, Reach::Count);
}

DBShopItem PlyShopItem::saveToDB() const {
  DBShopItem db;
  db.id = id;
  db.count = count;
  return db;
}
void PlyShopItem::LoadFromDB(const DBShopItem& obj) {
  id = reach(obj.id, Reach::Id);
  count = reach(obj.count, Reach::Count);
}

DBMonsterRecord PlyMonsterRecord::saveToDB() const {
  DBMonsterRecord db;
  db.id = id;
  db.level = level;
  db.count = count;
  return db;
}
void PlyMonsterRecord::LoadFromDB(const DBMonsterRecord& obj) {
  id = reach(obj.id, Reach::Id);
  level = reach(obj.level, Reach::Level);
  count = reach(obj.count, Reach::Count);
}

DBPropertyShopItem PlyPropertyShopItem::saveToDB() const {
  DBPropertyShopItem db;
  db.id = id;
  db.shop_id = shop_id;
  db.count = count;
  return db;
}
void PlyPropertyShopItem::LoadFromDB(const DBPropertyShopItem& obj) {
  id = reach(obj.id, Reach::Id);
  shop_id = reach(obj.shop_id, Reach::Id);
  count = reach(obj.count, Reach::Count);
}

DBRoleTalent PlyRoleTalent::saveToDB() const {
  DBRoleTalent db;
  db.id = id;
  db.talent_id = talent_id;
  db.new_talent_id = new_talent_id;
  return db;
}
void PlyRoleTalent::LoadFromDB(const DBRoleTalent& obj) {
  id = reach(obj.id, Reach::Id);
  talent_id = reach(obj.talent_id, Reach::Id);
  new_talent_id = reach(obj.new_talent_id, Reach::Id);
}

DBTask PlyTask::saveToDB() const {
  DBTask db;
  db.id = id;
  db.type = type;
  // The progress is a big number and has no fixed width, so it is saved as text while the other
  // fields stay integers.
  db.progress = db_packed::bigText(progress);
  db.state = state;
  return db;
}
void PlyTask::LoadFromDB(const DBTask& obj) {
  id = reach(obj.id, Reach::Id);
  type = reach(obj.type, Reach::Id);
  state = reach(obj.state, Reach::Level);
  // The text is required here: a task without one throws, whereas the player's own big numbers
  // keep their value when their text is absent.
  progress = db_packed::parseBig(requireText(obj.progress, "task progress"), "task progress");
}

DBItem PlyItem::saveToDB() const {
  DBItem db;
  // Id and count share one text. That is why entryId has to read the id from the front of the text
  // for such a record.
  db.s = db_packed::packItem(id, count);
  return db;
}
void PlyItem::LoadFromDB(const DBItem& obj) {
  auto parts = db_packed::unpackItem(requireText(obj.s, "item text"));
  id = reach(parts.id, Reach::Id);
  // Taken over without a bound, since a big number cannot overflow in later sums.
  count = std::move(parts.count);
}

// A copy of a piece of equipment together with the record made from it. saveToDB hands the record
// out again for as long as the piece still equals the copy.
struct PlyEquip::Packed {
  PlyEquip source;
  DBEquip db;
};

DBEquip PlyEquip::saveToDB() const {
  // Packing is skipped while the fields equal those of the last packing. The comparison decides,
  // not a flag, so code that changes a piece need not announce it. A saved field that sameFields
  // did not compare would go out with its old value.
  if (packed_ && packed_->source.sameFields(*this)) return packed_->db;
  auto fresh = std::make_shared<Packed>();
  fresh->source = *this;
  // The copy has brought along the pointer to the previous packing. Without this reset each
  // packing would keep the one before it alive, and the chain would grow with every change.
  fresh->source.packed_.reset();
  fresh->db.s = db_packed::packEquip(*this);
  fresh->db.a = db_packed::packAdvanceWordsOf(advance_property_array);
  // The old packing is replaced and not edited, so another copy of this piece that still shares it
  // keeps a matching pair.
  packed_ = fresh;
  return fresh->db;
}
void PlyEquip::LoadFromDB(const DBEquip& obj) {
  // Unpacks the numbers as they were saved; the walk below brings them within reach before
  // anything computes with them.
  db_packed::unpackEquipInto(requireText(obj.s, "equipment text"), *this);
  auto words = db_packed::unpackAdvanceWords(requireText(obj.a, "equipment advance text"));
  // Every part of the text walks the one field table: the levels and flags
  // within a level's reach, the rest within an id's.
  db_packed::visitEquipParts<PlyEquip>([this](const char* name, auto member) {
    auto& field = this->*member;
    using Field = std::decay_t<decltype(field)>;
    // The type of each part picks its bound when this is compiled: 64-bit parts take the wide one,
    // int parts the one chosen by name. A part of another type passes through unchanged.
    if constexpr (std::is_same_v<Field, int64_t>) {
      field = reachWide(field);
    } else if constexpr (std::is_same_v<Field, int>) {
      const std::string_view part = name;
      // The parts are told apart by their names in the table. A new level or flag has to be added
      // here, or it is let through up to 100 000 000 instead of 100 000.
      const bool levelLike =
          part == "level" || part == "quality" || part == "is_lock" || part == "upgrade_level";
      field = reach(field, levelLike ? Reach::Level : Reach::Id);
    }
  });
  // Runs after the walk, which has already raised a negative level to 0.
  upgrade_level = reachCap(upgrade_level, kUpgradeLevelCap);
  // Appends to the array, which suits the new record that loadRecords makes for each element.
  for (auto& [wordId, value] : words)
    advance_property_array.push_back(IdValuePairBig::Create(reach(wordId, Reach::Id), value));
}

// ---- the player ----

namespace {

// The id an entry of a saved list is known by: its id, or the first part of
// its packed text.
template <class Record>
int64_t entryId(const Record& r) {
  // Decided when this is compiled: a record with an id field gives that, the others are read from
  // their packed text.
  if constexpr (requires { r.id; }) {
    return r.id;
  } else {
    int64_t id = 0;
    // Reads digits up to the first character that is not part of the number. An absent text, or
    // one that does not start with a number, leaves the id at 0.
    if (r.s) std::from_chars(r.s->data(), r.s->data() + r.s->size(), id);
    return id;
  }
}

// The list an entry's later fields are kept under: a piece of equipment moves
// between the bag and the worn list by its id, and its fields go with it.
std::string laterFieldsList(std::string_view key) {
  // A piece with id 57 that was worn at loading and lies in the bag at saving is looked up under
  // equip_array both times, so its later fields are found again.
  return key == "wear_equip_array" ? std::string("equip_array") : std::string(key);
}

// Calls f(key, entries) for each of the record's lists of records.
template <class Player, class F>
void forEachListOfRecords(Player& d, F&& f) {
  // The requires test only asks whether the elements have later_fields and is never run, so an
  // empty or absent list does no harm. Plain fields and lists of bare ids fail the test and are
  // passed over. The record may be const, as in the load, or open to change, as in the save.
  db_fields::visitFields(d, [&](const char* key, auto& field, db_fields::Edition) {
    if constexpr (requires { field->front().later_fields; }) {
      if (field) f(key, *field);
    }
  });
}

}  // namespace

// Builds a complete new record and leaves the player's saved state as it is. A field added to the
// record needs a line here and one in loadFromData; without the first it would be saved with the
// record's default.
DBPlayer PlyPlayer::saveToData() const {
  DBPlayer d;
  d.record_id = record_id;
  d.coin = db_packed::bigText(coin);
  d.diamond = db_packed::bigText(diamond);
  d.exp = db_packed::bigText(exp);
  d.level = level;
  d.offline_calculate_time = offline_calculate_time;
  // The time of this save, not the player's field: the next start measures
  // the time away from it.
  d.last_save_time = CommonUtil::GetCurrentTime();
  d.offline_time = offline_time;
  d.cross_day_time = cross_day_time;
  // The battle point is saved, but the property values behind it are not: recalculate rebuilds
  // those from the levels.
  d.battle_point = db_packed::bigText(battle_point);
  d.choose_map_id = choose_map_id;
  d.choose_map_level = choose_map_level;
  d.choose_map_time = choose_map_time;
  d.pass_max_map_id = pass_max_map_id;
  d.pass_max_map_level = pass_max_map_level;
  d.pass_max_map_time = pass_max_map_time;
  d.equip_level = equip_level;
  d.sword_level = sword_level;
  d.sword_advance_level = sword_advance_level;
  d.role_star_level = role_star_level;
  d.tower_reward_time = tower_reward_time;
  d.skill_item_reward_time = skill_item_reward_time;
  d.tower_level = tower_level;
  d.first_reward_flag = first_reward_flag;
  d.sign_reward_count = sign_reward_count;
  d.sign_reward_flag = sign_reward_flag;
  d.lottery_count_record_1 = lottery_count_record_1;
  d.lottery_count_record_2 = lottery_count_record_2;
  d.lottery_count_record_3 = lottery_count_record_3;
  d.daily_online_time = daily_online_time;
  d.tap_reward_flag = tap_reward_flag;
  d.history_kill_monster = history_kill_monster;
  d.time_system_energy = time_system_energy;
  d.history_online_time = history_online_time;
  d.history_offline_time = history_offline_time;
  d.create_time = create_time;
  d.history_advertise_count = history_advertise_count;
  d.history_lottery_count = history_lottery_count;
  d.history_shop_buy_count = history_shop_buy_count;
  d.history_equip_count = history_equip_count;
  d.history_finger_count_1 = history_finger_count_1;
  d.history_finger_count_2 = history_finger_count_2;
  d.history_finger_count_3 = history_finger_count_3;
  d.history_finger_count_4 = history_finger_count_4;
  d.history_daily_reward_count = history_daily_reward_count;
  d.history_challenge_count = history_challenge_count;
  d.role_form_id = role_form_id;
  d.music_open_state = music_open_state;
  d.auto_refresh_boss = auto_refresh_boss;
  d.hook_time = hook_time;
  d.hook_reward_count = hook_reward_count;
  d.hook_coin = db_packed::bigText(hook_coin);
  d.ancient_weapon_wear_id = ancient_weapon_wear_id;
  d.ancient_cloth_wear_id = ancient_cloth_wear_id;
  d.auto_box_time = auto_box_time;
  d.auto_box_coin = db_packed::bigText(auto_box_coin);
  d.gamble_count = gamble_count;
  d.time_system_level = time_system_level;
  d.advertise_property_level = advertise_property_level;
  d.collect_equip_level = collect_equip_level;
  d.collect_ring_level = collect_ring_level;
  d.level_upgrade_reward = level_upgrade_reward;
  d.coinPerSec = db_packed::bigText(coinPerSec);
  d.expPerSec = db_packed::bigText(expPerSec);

  // Entries under other keys have no place in the record. A missing key
  // (possible only if a rule erased one) saves as 0.
  auto entry = [](const eng::OrderedMap<int, int>& map, int key) {
    // Uses find because the map is const, and indexing would enter a missing key.
    const int* v = map.find(key);
    return v ? *v : 0;
  };
  // The record has one field for each of the keys 1 to 7, the same range that recalculate walks.
  // Another role property would need a field here, a line in the load and a longer loop there.
  d.role_property_level_1 = entry(role_property_level_array, 1);
  d.role_property_level_2 = entry(role_property_level_array, 2);
  d.role_property_level_3 = entry(role_property_level_array, 3);
  d.role_property_level_4 = entry(role_property_level_array, 4);
  d.role_property_level_5 = entry(role_property_level_array, 5);
  d.role_property_level_6 = entry(role_property_level_array, 6);
  d.role_property_level_7 = entry(role_property_level_array, 7);
  d.lottery_level_1 = entry(lottery_level_array, 1);
  d.lottery_level_2 = entry(lottery_level_array, 2);
  d.lottery_level_3 = entry(lottery_level_array, 3);
  d.lottery_level_count_1 = entry(lottery_level_count_array, 1);
  d.lottery_level_count_2 = entry(lottery_level_count_array, 2);
  d.lottery_level_count_3 = entry(lottery_level_count_array, 3);
  d.spirit_talent_level = spirit_talent_level;

  // What loadFromData kept from the loaded record goes back out unchanged.
  d.later_fields = later_fields;
  d.advertise_info = advertise_info.saveToDB();
  // Has to follow the assignment above, which replaces the whole advertise record and would wipe
  // these fields.
  d.advertise_info->later_fields = later_advertise_fields;
  // The lists are built in full first; the later fields of their entries are put back only after
  // the last of them.
  saveRecords(item_array, d.item_array);
  saveRecords(equip_array, d.equip_array);
  saveRecords(wear_equip_array, d.wear_equip_array);
  saveRecords(skill_array, d.skill_array);
  saveRecords(challenge_array, d.challenge_array);
  saveRecords(talent_array, d.talent_array);
  saveRecords(artifact_array, d.artifact_array);
  saveRecords(role_talent_array, d.role_talent_array);
  d.accumulative_advertise_array = accumulative_advertise_array;
  saveRecords(shop_item_array, d.shop_item_array);
  saveRecords(property_shop_item_array, d.property_shop_item_array);
  d.online_reward_array = online_reward_array;
  saveRecords(task_array, d.task_array);
  saveRecords(monster_record_array, d.monster_record_array);
  // Pair records such as these go through saveList, because their saveToDB is a template.
  saveList(bag_rule_array, d.bag_rule_array);
  saveList(property_shop_buy_array, d.property_shop_buy_array);
  d.active_code_array = active_code_array;
  saveRecords(role_form_array, d.role_form_array);
  saveRecords(hook_item_array, d.hook_item_array);
  saveRecords(ancient_weapon_array, d.ancient_weapon_array);
  saveRecords(ancient_cloth_array, d.ancient_cloth_array);
  saveList(skill_wear_array, d.skill_wear_array);
  saveList(artifact_wear_array, d.artifact_wear_array);
  saveRecords(spirit_talent_array, d.spirit_talent_array);
  saveRecords(blood_array, d.blood_array);
  saveRecords(sword_array, d.sword_array);
  saveRecords(bullet_array, d.bullet_array);
  // Gives the entries back the fields that were kept for them at loading. The walk is skipped when
  // none were kept, and an entry that has left its list since then is simply not met.
  if (!later_entry_fields.empty()) {
    forEachListOfRecords(d, [&](const char* key, auto& entries) {
      for (auto& entry : entries) {
        auto it = later_entry_fields.find({laterFieldsList(key), entryId(entry)});
        // Writes into the list of this record only. The packing that a piece of equipment keeps
        // for itself is not touched, since saveToDB returned a copy.
        if (it != later_entry_fields.end()) entry.later_fields = it->second;
      }
    });
  }
  // Every save would hold them again: said once a run.
  static std::atomic<bool> told{false};
  // The count is tested first, so the message is marked as told only when a number was really cut.
  // The exchange lets just one caller log it, even if two saves run at once.
  if (db_packed::takeBigClamped() > 0 && !told.exchange(true))
    eng::Log::error("save: a number of more than " + std::to_string(db_packed::kMaxBigDigits) +
                    " digits is saved as the largest one a save holds");
  return d;
}

void PlyPlayer::loadFromData(const DBPlayer& d) {
  // Starts the count anew. A load that ended in an exception never reached the report at the end
  // and would otherwise leave its corrections to this one.
  t_outOfReach = 0;
  // Takes the wide bound, as equipment ids do, and not the tighter one of ordinary ids.
  record_id = reachWide(d.record_id);
  // The player's level keeps this general bound; none of the table limits further down lowers it.
  level = reach(d.level, Reach::Level);
  offline_calculate_time = reach(d.offline_calculate_time, Reach::Moment);
  last_save_time = reach(d.last_save_time, Reach::Moment);
  // A length of time is bounded like a count, while points in time such as the one above are only
  // kept from being negative.
  offline_time = reach(d.offline_time, Reach::Count);
  cross_day_time = reach(d.cross_day_time, Reach::Moment);
  choose_map_id = reach(d.choose_map_id, Reach::Id);
  choose_map_level = reach(d.choose_map_level, Reach::Level);
  choose_map_time = reach(d.choose_map_time, Reach::Moment);
  pass_max_map_id = reach(d.pass_max_map_id, Reach::Id);
  pass_max_map_level = reach(d.pass_max_map_level, Reach::Level);
  pass_max_map_time = reach(d.pass_max_map_time, Reach::Moment);
  equip_level = reach(d.equip_level, Reach::Level);
  sword_level = reach(d.sword_level, Reach::Level);
  sword_advance_level = reach(d.sword_advance_level, Reach::Level);
  role_star_level = reach(d.role_star_level, Reach::Level);
  tower_reward_time = reach(d.tower_reward_time, Reach::Moment);
  skill_item_reward_time = reach(d.skill_item_reward_time, Reach::Moment);
  tower_level = reach(d.tower_level, Reach::Level);
  // Flags and small states share the bound of a level; this removes negative values but does not
  // test whether the state is a known one.
  first_reward_flag = reach(d.first_reward_flag, Reach::Level);
  sign_reward_count = reach(d.sign_reward_count, Reach::Count);
  sign_reward_flag = reach(d.sign_reward_flag, Reach::Level);
  lottery_count_record_1 = reach(d.lottery_count_record_1, Reach::Count);
  lottery_count_record_2 = reach(d.lottery_count_record_2, Reach::Count);
  lottery_count_record_3 = reach(d.lottery_count_record_3, Reach::Count);
  daily_online_time = reach(d.daily_online_time, Reach::Count);
  tap_reward_flag = reach(d.tap_reward_flag, Reach::Level);
  history_kill_monster = reach(d.history_kill_monster, Reach::Count);
  time_system_energy = reach(d.time_system_energy, Reach::Count);
  history_online_time = reach(d.history_online_time, Reach::Count);
  history_offline_time = reach(d.history_offline_time, Reach::Count);
  create_time = reach(d.create_time, Reach::Moment);
  history_advertise_count = reach(d.history_advertise_count, Reach::Count);
  history_lottery_count = reach(d.history_lottery_count, Reach::Count);
  history_shop_buy_count = reach(d.history_shop_buy_count, Reach::Count);
  history_equip_count = reach(d.history_equip_count, Reach::Count);
  history_finger_count_1 = reach(d.history_finger_count_1, Reach::Count);
  history_finger_count_2 = reach(d.history_finger_count_2, Reach::Count);
  history_finger_count_3 = reach(d.history_finger_count_3, Reach::Count);
  history_finger_count_4 = reach(d.history_finger_count_4, Reach::Count);
  history_daily_reward_count = reach(d.history_daily_reward_count, Reach::Count);
  history_challenge_count = reach(d.history_challenge_count, Reach::Count);
  role_form_id = reach(d.role_form_id, Reach::Id);
  music_open_state = reach(d.music_open_state, Reach::Level);
  auto_refresh_boss = reach(d.auto_refresh_boss, Reach::Level);
  hook_time = reach(d.hook_time, Reach::Moment);
  hook_reward_count = reach(d.hook_reward_count, Reach::Count);
  ancient_weapon_wear_id = reach(d.ancient_weapon_wear_id, Reach::Id);
  ancient_cloth_wear_id = reach(d.ancient_cloth_wear_id, Reach::Id);
  auto_box_time = reach(d.auto_box_time, Reach::Moment);
  gamble_count = reach(d.gamble_count, Reach::Count);
  time_system_level = reach(d.time_system_level, Reach::Level);
  advertise_property_level = reach(d.advertise_property_level, Reach::Level);
  collect_equip_level = reach(d.collect_equip_level, Reach::Level);
  collect_ring_level = reach(d.collect_ring_level, Reach::Level);
  level_upgrade_reward = reach(d.level_upgrade_reward, Reach::Level);
  spirit_talent_level = reach(d.spirit_talent_level, Reach::Level);

  // These keep their present value when the saved text is absent or empty, unlike the integers
  // above, which are always overwritten.
  loadBig(d.coin, coin, "coin");
  loadBig(d.diamond, diamond, "diamond");
  loadBig(d.exp, exp, "exp");
  loadBig(d.battle_point, battle_point, "battle_point");
  loadBig(d.hook_coin, hook_coin, "hook_coin");
  loadBig(d.auto_box_coin, auto_box_coin, "auto_box_coin");
  loadBig(d.coinPerSec, coinPerSec, "coinPerSec");
  loadBig(d.expPerSec, expPerSec, "expPerSec");

  // Always set: a field the stored text lacked gives 0.
  role_property_level_array.set(1, reach(d.role_property_level_1, Reach::Level));
  role_property_level_array.set(2, reach(d.role_property_level_2, Reach::Level));
  role_property_level_array.set(3, reach(d.role_property_level_3, Reach::Level));
  role_property_level_array.set(4, reach(d.role_property_level_4, Reach::Level));
  role_property_level_array.set(5, reach(d.role_property_level_5, Reach::Level));
  role_property_level_array.set(6, reach(d.role_property_level_6, Reach::Level));
  role_property_level_array.set(7, reach(d.role_property_level_7, Reach::Level));
  lottery_level_array.set(1, reach(d.lottery_level_1, Reach::Level));
  lottery_level_array.set(2, reach(d.lottery_level_2, Reach::Level));
  lottery_level_array.set(3, reach(d.lottery_level_3, Reach::Level));
  lottery_level_count_array.set(1, reach(d.lottery_level_count_1, Reach::Count));
  lottery_level_count_array.set(2, reach(d.lottery_level_count_2, Reach::Count));
  lottery_level_count_array.set(3, reach(d.lottery_level_count_3, Reach::Count));

  // Without a saved advertise record the present one stays, while its later fields are emptied
  // below, so that none from an earlier load remain.
  if (d.advertise_info) advertise_info.LoadFromDB(*d.advertise_info);
  later_fields = d.later_fields;
  later_advertise_fields = d.advertise_info ? d.advertise_info->later_fields : DBLaterFields{};
  // Emptied first, or fields from an earlier load could be attached to entries of this player at
  // the next save.
  later_entry_fields.clear();
  // Only entries that carry such fields take a place in the map. The first one met for a list and
  // id is kept, as emplace does not replace, which matters for the bag and the worn list because
  // they share one name.
  forEachListOfRecords(d, [&](const char* key, const auto& entries) {
    for (const auto& entry : entries)
      if (!entry.later_fields.empty())
        later_entry_fields.emplace(std::make_pair(laterFieldsList(key), entryId(entry)), entry.later_fields);
  });

  loadById(d.item_array, item_array);
  loadById(d.equip_array, equip_array);
  // Worn pieces are kept by type and not by id, so there is one for each type; a second saved
  // piece of the same type replaces the first.
  loadRecords(d.wear_equip_array, wear_equip_array, [](const PlyEquip& e) { return e.type; });
  loadById(d.skill_array, skill_array);
  loadById(d.challenge_array, challenge_array);
  loadById(d.talent_array, talent_array);
  loadById(d.artifact_array, artifact_array);
  loadById(d.role_talent_array, role_talent_array);
  loadIds(d.accumulative_advertise_array, accumulative_advertise_array);
  loadById(d.shop_item_array, shop_item_array);
  loadById(d.property_shop_item_array, property_shop_item_array);
  loadIds(d.online_reward_array, online_reward_array);
  loadById(d.task_array, task_array);
  loadById(d.monster_record_array, monster_record_array);
  // Pair lists have their own loader, which bounds both halves as ids.
  loadPairs(d.bag_rule_array, bag_rule_array);
  loadPairs(d.property_shop_buy_array, property_shop_buy_array);
  // Copied as it stands, with no bound applied; an absent list keeps the present one.
  if (d.active_code_array) active_code_array = *d.active_code_array;
  loadById(d.role_form_array, role_form_array);
  loadById(d.hook_item_array, hook_item_array);
  loadById(d.ancient_weapon_array, ancient_weapon_array);
  loadById(d.ancient_cloth_array, ancient_cloth_array);
  loadPairs(d.skill_wear_array, skill_wear_array);
  loadPairs(d.artifact_wear_array, artifact_wear_array);
  loadById(d.spirit_talent_array, spirit_talent_array);
  loadById(d.blood_array, blood_array);
  loadById(d.sword_array, sword_array);
  loadById(d.bullet_array, bullet_array);
  // Levels whose table row names their cap come in within it.
  const MasterManager& master = MasterManager::Instance();
  // The limit belongs to the single talent's row, so it can be applied only now that the ids are
  // known. A talent without a row keeps the general level bound.
  for (auto& [id, talent] : talent_array)
    if (const MstTalent* row = master.getTalent(id)) talent.level = reachCap(talent.level, row->level_limit);
  for (auto& [id, talent] : spirit_talent_array)
    if (const MstSpiritTalent* row = master.getSpiritTalent(id))
      talent.level = reachCap(talent.level, row->level_limit);
  for (auto& [id, weapon] : ancient_weapon_array)
    if (const MstAncientWeapon* row = master.getAncientWeapon(id))
      weapon.level = reachCap(weapon.level, row->level_limit);
  // Levels raised one row at a time (the next level's row must be there)
  // come in at most at their table's last row; a table that did not load
  // bounds nothing.
  const auto lastRow = [](const auto& table) {
    // Takes the largest key, not the number of rows, so gaps and the order of the entries do not
    // matter. An empty table gives 0.
    int32_t last = 0;
    for (const auto& entry : table) last = std::max(last, entry.first);
    return last;
  };
  const auto clampTo = [](int& level, int32_t last) {
    // Without this test an empty table would set every level to 0. With a last row of 60, a saved
    // 75 comes in as 60 and a saved 40 stays.
    if (last > 0) level = reachCap(level, last);
  };
  // A star level at the last row finds no row for the next star, so upgradeRoleStarRefusal turns
  // it away and the track is closed.
  clampTo(role_star_level, lastRow(master.MstRoleStarDict));
  clampTo(tower_level, lastRow(master.MstTowerDict));
  clampTo(time_system_level, lastRow(master.MstTimeSystemDict));
  clampTo(advertise_property_level, lastRow(master.MstAdvertisePropertyDict));
  // This level is bounded by the point table; the single spirit talents have had their own row
  // limits above.
  clampTo(spirit_talent_level, lastRow(master.MstSpiritTalentPointDict));
  for (int type : {1, 2}) {
    int32_t last = 0;
    // Reads the level field of each row instead of its key, which is why lastRow is not used. A
    // collection without rows leaves last at 0, and the saved level then stays.
    if (const auto* rows = master.getCollectArray(type))
      for (const auto& entry : *rows) last = std::max(last, entry.second->level);
    // Both choices are int fields of the player, so the expression yields the field itself and
    // clampTo can lower it in place.
    clampTo(type == 1 ? collect_equip_level : collect_ring_level, last);
  }
  // One row holds the prices and values of all the role properties, so a single last row bounds
  // every type.
  const int32_t propertyRows = lastRow(master.MstRolePropertyDict);
  for (auto& entry : role_property_level_array) clampTo(entry.second, propertyRows);
  // The last row of the table bounds every bullet alike, since a row holds a cost for each id.
  for (auto& entry : bullet_array) clampTo(entry.second.level, lastRow(master.MstBulletDict));
  for (auto& entry : sword_array) clampTo(entry.second.level, lastRow(master.MstSwordDict));
  // Skills and ancient cloths are bounded by this same table, so its last row is looked up once
  // for both loops.
  const int32_t chipRows = lastRow(master.MstChipUpgradeDict);
  for (auto& entry : skill_array) clampTo(entry.second.level, chipRows);
  for (auto& entry : ancient_cloth_array) clampTo(entry.second.level, chipRows);
  // One message for the whole load. The number counts corrections and not fields: a level of 250
  // 000 that is first cut to 100 000 and then to its table's last row adds two.
  if (t_outOfReach > 0)
    eng::Log::error("save: " + std::to_string(t_outOfReach) +
                    " saved numbers lay beyond what the game can reach and were brought within it");
}
