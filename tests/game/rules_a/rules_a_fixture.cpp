#include "rules_a_fixture.hpp"

#include <optional>
#include <utility>

#include "engine/core/device_clock.hpp"
#include "engine/core/event_bus.hpp"
#include "engine/core/random.hpp"
#include "game/battle/battle_module.hpp"
#include "game/battle/player_object.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/game_clock.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/singleton.hpp"

namespace rules_a {
namespace {

Json merged(Json base, const Json& extra) {
  for (auto it = extra.begin(); it != extra.end(); ++it) base[it.key()] = it.value();
  return base;
}

Json defaults(const std::string& table) {
  const Json none = triple(0, 0, 0);
  if (table == "MstItem") {
    return {{"id", 1},    {"name", "物品"},         {"desc", ""},      {"quality", 1},
            {"type", 1},  {"bag_type", 1},          {"sell_price", 0}, {"max_stack_size", 0},
            {"path", ""}, {"param", {{"value", 0}}}};
  }
  if (table == "MstMap") {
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
  if (table == "MstTask") {
    return {{"id", 1},    {"task_type", 1},   {"order_id", 0},           {"name", ""},
            {"tips", ""}, {"finish_type", 1}, {"reward", Json::array()}, {"param", {{"param1", 1000000}}}};
  }
  if (table == "MstEquipDrop") {
    return {{"id", 1}, {"equip_type", Json::array({1})}, {"quality_pool", Json::array({pair(1, 100)})}};
  }
  if (table == "MstEquipBase") {
    return {{"id", 1},
            {"level", 1},
            {"quality", 1},
            {"sell_coin", 0},
            {"word_count_array", Json::array()},
            {"word_type_array", Json::array()},
            {"advance_word_array", Json::array()}};
  }
  if (table == "MstEquipProperty") {
    return {{"id", 1},
            {"word_id", 1001},
            {"level", 1},
            {"property_value1", 0},
            {"property_value2", 10000},
            {"group_rate_value1", 0},
            {"group_rate_value2", 0}};
  }
  if (table == "MstEquipWord") return {{"id", 1001}, {"property_id", 1}, {"property_type", 1}};
  if (table == "MstEquipModel")
    return {{"id", 1}, {"equip_type", 1}, {"equip_name", "剑"}, {"equip_path", ""}};
  if (table == "MstSword") {
    return {{"id", 1},           {"cost_coin", 0},    {"cost_item", 0},
            {"health_point", 0}, {"attack_point", 0}, {"armor_point", 0}};
  }
  if (table == "MstSkill") {
    return {{"id", 1},
            {"name", "功法"},
            {"skill_desc", ""},
            {"quality", 1},
            {"group", 1},
            {"normal_rate", 0},
            {"normal_level_rate", 0},
            {"cd", 1000},
            {"skill_param_1", 0},
            {"skill_param_2", 0},
            {"skill_param_3", 0}};
  }
  if (table == "MstChipUpgrade") return {{"id", 1}, {"need_chip_count", 1}};
  if (table == "MstArtifact") {
    return {{"id", 1},        {"name", ""}, {"path", ""},       {"quality", 1},           {"upgrade_chip", 1},
            {"cost_item", 0}, {"type", 0},  {"property", none}, {"active_property", none}};
  }
  if (table == "MstAncientWeapon") {
    return {{"id", 1},           {"name", ""},        {"quality", 1},
            {"upgrade_chip", 1}, {"level_limit", 10}, {"property", none}};
  }
  if (table == "MstAncientCloth") {
    return {{"id", 1},
            {"name", ""},
            {"quality", 1},
            {"wear_rate", 0},
            {"wear_level_rate", 0},
            {"normal_rate", 0},
            {"normal_level_rate", 0}};
  }
  if (table == "MstRoleProperty") {
    Json r = {{"id", 1}};
    for (const char* k : {"attack", "health", "attack_speed", "critical_rate", "critical_damage",
                          "double_skill", "three_skill"}) {
      const std::string key = k;
      r[key + "_cost_coin"] = 1.0;
      r[key == "attack" ? "attack_point" : key == "health" ? "health_point" : key] = 1.0;
    }
    return r;
  }
  if (table == "MstRoleForm") {
    return {{"id", 1},        {"name", ""},        {"need_level", 0},   {"path", ""},       {"cost_coin", 0},
            {"cost_item", 0}, {"property1", none}, {"property2", none}, {"property3", none}};
  }
  if (table == "MstRoleStar") {
    return {{"id", 1}, {"need_level", 0}, {"cost_coin", 0}, {"cost_item_count", 0}, {"property", none}};
  }
  if (table == "MstBullet") {
    Json r = {{"id", 1}};
    for (int k = 1; k <= 5; ++k) {
      r["cost_" + std::to_string(k)] = 1;
      r["param_" + std::to_string(k)] = 0;
    }
    return r;
  }
  if (table == "MstTimeSystem") return {{"id", 1}, {"need_time", 0}, {"cost_coin", 0}, {"property", none}};
  if (table == "MstAdvertiseProperty") {
    return {{"id", 1}, {"need_count", 0}, {"cost_item", 0}, {"cost_coin", 0}, {"property", none}};
  }
  if (table == "MstCollect") {
    return {{"id", 1},
            {"type", 1},
            {"level", 1},
            {"name", ""},
            {"need_coin", 0},
            {"base_property_1", 0},
            {"base_property_2", none},
            {"base_property_3", none}};
  }
  ADD_FAILURE() << "no fixture row for " << table;
  return Json::object();
}

std::vector<Json> standardItems() {
  std::vector<Json> items;
  for (int id : {6000, 6001, 6003}) items.push_back(row("MstItem", {{"id", id}, {"type", 6}, {"param", 0}}));
  items.push_back(row("MstItem", {{"id", 1}}));
  for (int id = 1001; id <= 1007; ++id) items.push_back(row("MstItem", {{"id", id}}));
  return items;
}

// The toast screen is not part of these tests: a stand-in registration lets
// queued toasts collect in the manager's queue, which the tests read.
int g_toastMarker = 0;

}  // namespace

Json row(const std::string& table, const Json& overrides) { return merged(defaults(table), overrides); }

Json triple(int type, int id, long long value) {
  return {{"param1", type}, {"param2", id}, {"param3", value}};
}

Json element(int type, int modelId, long long count) {
  return {{"type", type}, {"model_id", modelId}, {"count", count}};
}

Json pair(int id, int value) { return {{"param1", id}, {"param2", value}}; }

void RulesATest::SetUp() {
  ReleaseAllSingletons();
  eng::EventBus::get().reset();
  eng::Random::get().clearScript();
  eng::Random::get().seed(5);
  eng::DeviceClock::setFake(static_cast<int64_t>(kNow) * 1000);
  eng::DeviceClock::setFixedZoneOffset(8 * 3600);
  gameClockState().setServerTime(kNow);
  NoticeManager& notices = NoticeManager::Instance();
  notices.isInit = true;
  notices.noticeView = reinterpret_cast<UINoticeView*>(&g_toastMarker);
  notices.noticeArray.clear();
  for (const char* name : {"OnSavePlayerData"}) {
    std::string event = name;
    eng::EventBus::get().addListener(event, [this, event] { ++eventCounts_[event]; });
  }
  tables_["MstItem"] = standardItems();
  reloadMaster();
  DataManager::Instance().player = std::make_unique<PlyPlayer>(PlyPlayer::Create());
  clearEvents();
  clearToasts();
}

void RulesATest::TearDown() {
  BattleModule::Instance().battlePlayer = nullptr;
  hero_.reset();
  eng::Random::get().clearScript();
  NoticeManager& notices = NoticeManager::Instance();
  notices.noticeArray.clear();
  notices.noticeView = nullptr;
  notices.isInit = false;
  eng::EventBus::get().reset();
  ReleaseAllSingletons();
  gameClockState().reset();
  eng::DeviceClock::setFixedZoneOffset(std::nullopt);
  eng::DeviceClock::clearFake();
}

void RulesATest::table(const std::string& name, std::vector<Json> rows) {
  if (name == "MstItem") {
    std::vector<Json> items = standardItems();
    items.insert(items.end(), rows.begin(), rows.end());
    rows = std::move(items);
  }
  tables_[name] = std::move(rows);
  reloadMaster();
}

void RulesATest::reloadMaster() {
  auto tables = tables_;
  ConfigTextSource source = [tables](const std::string& path) -> std::optional<std::string> {
    std::string name = path.substr(std::string("Config/").size());
    if (name.size() > 6 && name.compare(name.size() - 6, 6, "Config") == 0) name.resize(name.size() - 6);
    auto it = tables.find(name);
    if (it == tables.end()) return std::string("[]");
    Json array = Json::array();
    for (const Json& r : it->second) array.push_back(r);
    return array.dump();
  };
  std::string error;
  ASSERT_TRUE(MasterManager::Instance().load(source, &error)) << error;
}

PlyPlayer& RulesATest::player() { return *DataManager::Instance().player; }

std::vector<std::string> RulesATest::toasts() const { return NoticeManager::Instance().noticeArray; }

void RulesATest::clearToasts() { NoticeManager::Instance().noticeArray.clear(); }

int RulesATest::events(const std::string& name) const {
  auto it = eventCounts_.find(name);
  return it == eventCounts_.end() ? 0 : it->second;
}

void RulesATest::clearEvents() { eventCounts_.clear(); }

void RulesATest::script(std::initializer_list<int> values) { eng::Random::get().script(values); }

PlayerObject& RulesATest::battleHero() {
  if (!hero_) hero_ = std::make_shared<PlayerObject>(nullptr, "");
  BattleModule::Instance().battlePlayer = hero_.get();
  return *hero_;
}

}  // namespace rules_a
