/*
 * Builds small JSON rows for the master data tables and runs tests on them with a fake clock, a
 * seeded random generator and a newly created player. A test takes a row of neutral values,
 * overrides what it cares about and hands the rows over by table name; the fixture keeps them in a
 * map and reloads the master data from memory. Singletons, event bus, clock and generator are
 * shared by the whole process, so set-up resets them before use and tear-down puts them back.
 */
#include "support/table_fixture.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "engine/core/device_clock.hpp"
#include "engine/core/event_bus.hpp"
#include "engine/core/random.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/game_clock.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/singleton.hpp"

namespace table_fixture {
namespace {

// The toast screen is not part of these tests: a stand-in registration lets
// queued toasts collect in the manager's queue, which the tests read.
int g_toastMarker = 0;

}  // namespace

// The merge is shallow: a key in `extra` replaces the whole value in `base`. Overriding "param" of
// an item row with {"other": 5} therefore drops its "value" key. `base` is taken by value, so the
// caller's row stays unchanged.
Json merged(Json base, const Json& extra) {
  for (auto it = extra.begin(); it != extra.end(); ++it) base[it.key()] = it.value();
  return base;
}

Json triple(int type, int id, long long value) {
  return {{"param1", type}, {"param2", id}, {"param3", value}};
}

Json element(int type, int modelId, long long count) {
  return {{"type", type}, {"model_id", modelId}, {"count", count}};
}

Json pair(int id, int value) { return {{"param1", id}, {"param2", value}}; }

Json itemRow() {
  return {{"id", 1},    {"name", "物品"},         {"desc", ""},      {"quality", 1},
          {"type", 1},  {"bag_type", 1},          {"sell_price", 0}, {"max_stack_size", 0},
          {"path", ""}, {"param", {{"value", 0}}}};
}

Json mapRow() {
  Json r = {{"id", 1},
            {"map_name", "地图"},
            {"total_level", 0},
            {"level_range", 100},
            {"base_exp", 0.0},
            {"add_exp", 0.0},
            {"base_coin", 0.0},
            {"add_coin", 0.0},
            {"base_skill_item", 0},
            {"add_skill_item", 0},
            {"reward_desc", ""},
            {"base_health_point", 0.0},
            {"health_point", 0.0},
            {"base_attack_point", 0.0},
            {"attack_point", 0.0},
            {"base_armor_point", 0.0},
            {"armor_point", 0.0},
            {"boss_health_rate", 0},
            {"boss_attack_rate", 0}};
  for (const char* k : {"attack_interval", "attack_speed", "vampire_point", "dodge_point", "critical_rate",
                        "critical_damage", "heal_rate"}) {
    r[k] = 0;
  }
  r["random_reward_array"] = Json::array();
  return r;
}

Json taskRow(long long param1) {
  return {{"id", 1},    {"task_type", 1},   {"order_id", 0},           {"name", ""},
          {"tips", ""}, {"finish_type", 1}, {"reward", Json::array()}, {"param", {{"param1", param1}}}};
}

Json propertyShopRow(long long costCount) {
  return {{"id", 1},
          {"shop_id", 1},
          {"type", 1},
          {"desc", ""},
          {"quality", 1},
          {"buy_limit", 0},
          {"weight", 1},
          {"cost", element(1, 6000, costCount)},
          {"reward", triple(1, 1, 0)}};
}

Json rolePropertyRow(double value) {
  Json r = {{"id", 1}};
  for (const char* k : {"attack", "health", "attack_speed", "critical_rate", "critical_damage",
                        "double_skill", "three_skill"}) {
    // The cost key always uses the plain name, but attack and health store their value under a
    // "_point" key. With value 5, "attack" gives attack_cost_coin 1 and attack_point 5, while
    // "attack_speed" gives attack_speed_cost_coin 1 and attack_speed 5.
    const std::string key = k;
    r[key + "_cost_coin"] = 1.0;
    r[key == "attack" ? "attack_point" : key == "health" ? "health_point" : key] = value;
  }
  return r;
}

Json equipBaseRow() {
  return {{"id", 1},
          {"level", 1},
          {"quality", 1},
          {"sell_coin", 0},
          {"word_count_array", Json::array()},
          {"word_type_array", Json::array()},
          {"advance_word_array", Json::array()}};
}

Json equipWordRow(int id) { return {{"id", id}, {"property_id", 1}, {"property_type", 1}}; }

Json equipModelRow(const std::string& name) {
  return {{"id", 1}, {"equip_type", 1}, {"equip_name", name}, {"equip_path", ""}};
}

Json collectRow() {
  return {{"id", 1},
          {"type", 1},
          {"level", 1},
          {"name", ""},
          {"need_coin", 0},
          {"base_property_1", 0},
          {"base_property_2", triple(0, 0, 0)},
          {"base_property_3", triple(0, 0, 0)}};
}

Json timeSystemRow() {
  return {{"id", 1}, {"need_time", 0}, {"cost_coin", 0}, {"property", triple(0, 0, 0)}};
}

Json advertisePropertyRow() {
  return {{"id", 1}, {"need_count", 0}, {"cost_item", 0}, {"cost_coin", 0}, {"property", triple(0, 0, 0)}};
}

Json artifactRow() {
  return {{"id", 1},
          {"name", ""},
          {"path", ""},
          {"quality", 1},
          {"upgrade_chip", 1},
          {"cost_item", 0},
          {"type", 0},
          {"property", triple(0, 0, 0)},
          {"active_property", triple(0, 0, 0)}};
}

TableTest::TableTest(uint64_t seed, std::vector<std::string> countedEvents)
    : seed_(seed), countedEvents_(std::move(countedEvents)) {}

// The order matters: singletons and listeners left from before go first, the clock and seed are
// fixed before any data loads, and the player is created once the tables are in.
void TableTest::SetUp() {
  ReleaseAllSingletons();
  eng::EventBus::get().reset();
  eng::Random::get().clearScript();
  eng::Random::get().seed(seed_);
  // kNow is in seconds and the fake clock gets it times 1000; widening to 64 bits first keeps the
  // product from overflowing a narrower type.
  eng::DeviceClock::setFake(static_cast<int64_t>(kNow) * 1000);
  eng::DeviceClock::setFixedZoneOffset(8 * 3600);
  gameClockState().setServerTime(kNow);
  NoticeManager& notices = NoticeManager::Instance();
  notices.isInit = true;
  // Only a non-null marker: it points at an int, so nothing may dereference it as a view.
  notices.noticeView = reinterpret_cast<UINoticeView*>(&g_toastMarker);
  notices.noticeArray.clear();
  for (const std::string& event : countedEvents_) {
    // The listener holds its own copy of the name but also `this`, so the bus must be reset before
    // the fixture is destroyed.
    eng::EventBus::get().addListener(event, [this, event] { ++eventCounts_[event]; });
  }
  std::vector<Json> items = baseItems();
  if (!items.empty()) tables_["MstItem"] = std::move(items);
  reloadMaster();
  freshPlayer();
  // Events and toasts caused by the set-up itself are dropped, so a test counts from zero.
  clearEvents();
  clearToasts();
}

void TableTest::TearDown() {
  eng::Random::get().clearScript();
  NoticeManager& notices = NoticeManager::Instance();
  notices.noticeArray.clear();
  // The marker goes before the singletons are released, so no code run by the release can find it.
  notices.noticeView = nullptr;
  notices.isInit = false;
  eng::EventBus::get().reset();
  ReleaseAllSingletons();
  gameClockState().reset();
  eng::DeviceClock::setFixedZoneOffset(std::nullopt);
  eng::DeviceClock::clearFake();
}

// Replaces the rows given earlier under this name, then reloads every table. For MstItem the base
// items are put in front again, so a test lists only its additional items.
void TableTest::table(const std::string& name, std::vector<Json> rows) {
  if (name == "MstItem") {
    std::vector<Json> items = baseItems();
    items.insert(items.end(), rows.begin(), rows.end());
    rows = std::move(items);
  }
  tables_[name] = std::move(rows);
  reloadMaster();
}

void TableTest::reloadMaster() {
  auto tables = tables_;
  // The source owns a copy of the tables, so it stays valid apart from the fixture's map.
  ConfigTextSource source = [tables](const std::string& path, std::string& text) {
    // Turns a path into a table name: "Config/MstItemConfig" loses its first 7 characters, then
    // the 6 of the suffix, leaving "MstItem". The prefix is not compared, so paths must begin with
    // it.
    std::string name = path.substr(std::string("Config/").size());
    if (name.size() > 6 && name.compare(name.size() - 6, 6, "Config") == 0) name.resize(name.size() - 6);
    auto it = tables.find(name);
    // A table the test never gave reads as an empty array and counts as loaded, so tests need to
    // supply only the tables they use.
    if (it == tables.end()) {
      text = "[]";
      return true;
    }
    Json array = Json::array();
    for (const Json& r : it->second) array.push_back(r);
    text = array.dump();
    return true;
  };
  std::string error;
  ASSERT_TRUE(MasterManager::Instance().load(source, &error)) << error;
}

PlyPlayer& TableTest::player() { return *DataManager::Instance().player; }

// Replaces the player object, so a reference taken from player() before this call must be fetched
// again.
void TableTest::freshPlayer() {
  DataManager::Instance().player = std::make_unique<PlyPlayer>(PlyPlayer::Create());
}

std::vector<std::string> TableTest::toasts() const {
  const auto& queued = NoticeManager::Instance().noticeArray;
  return {queued.begin(), queued.end()};
}

void TableTest::clearToasts() { NoticeManager::Instance().noticeArray.clear(); }

int TableTest::events(const std::string& name) const {
  // Looks up without inserting; a name that never fired and one that was not listed for counting
  // both give 0.
  auto it = eventCounts_.find(name);
  return it == eventCounts_.end() ? 0 : it->second;
}

// Only the counts go; the listeners stay subscribed and count on from zero.
void TableTest::clearEvents() { eventCounts_.clear(); }

void TableTest::script(std::initializer_list<int> values) { eng::Random::get().script(values); }

}  // namespace table_fixture
