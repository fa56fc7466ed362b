#include "player_fixture.hpp"

#include <memory>
#include <optional>

#include "engine/core/device_clock.hpp"
#include "engine/core/event_bus.hpp"
#include "engine/core/random.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/game_clock.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/singleton.hpp"

namespace player_test {
namespace {

Json stats() {
  return {{"health_point", 0},    {"attack_point", 0},  {"armor_point", 0}, {"attack_interval", 0},
          {"attack_speed", 0},    {"vampire_point", 0}, {"dodge_point", 0}, {"critical_rate", 0},
          {"critical_damage", 0}, {"heal_rate", 0}};
}

Json merged(Json base, const Json& extra) {
  for (auto it = extra.begin(); it != extra.end(); ++it) base[it.key()] = it.value();
  return base;
}

Json defaults(const std::string& table) {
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
    Json s = stats();
    for (const char* k : {"attack_interval", "attack_speed", "vampire_point", "dodge_point", "critical_rate",
                          "critical_damage", "heal_rate"}) {
      r[k] = s[k];
    }
    r["random_reward_array"] = Json::array();
    return r;
  }
  if (table == "MstChallenge") {
    return merged({{"id", 1},
                   {"challenge_id", 1},
                   {"level", 1},
                   {"name", "挑战"},
                   {"path", ""},
                   {"need_map_level", 0},
                   {"limit_count", 1},
                   {"reward_desc", ""},
                   {"monster_id", 1},
                   {"random_reward_array", Json::array()},
                   {"reward_array", Json::array()}},
                  stats());
  }
  if (table == "MstTower")
    return merged({{"id", 1}, {"fire_coin", 0}, {"reward_array", Json::array()}}, stats());
  if (table == "MstEquipLevel") return merged({{"id", 1}, {"need_max_map_id", 0}}, stats());
  if (table == "MstLevel") {
    return {{"id", 0}, {"need_exp", 100}, {"health_point", 0}, {"attack_point", 0}, {"armor_point", 0}};
  }
  if (table == "MstItem") {
    return {{"id", 1},    {"name", "物品"},         {"desc", ""},      {"quality", 1},
            {"type", 1},  {"bag_type", 1},          {"sell_price", 0}, {"max_stack_size", 0},
            {"path", ""}, {"param", {{"value", 0}}}};
  }
  if (table == "MstPropertyShop") {
    return {{"id", 1},
            {"shop_id", 1},
            {"type", 1},
            {"desc", ""},
            {"quality", 1},
            {"buy_limit", 0},
            {"weight", 1},
            {"cost", {{"type", 1}, {"model_id", 6000}, {"count", 1}}},
            {"reward", triple(1, 1, 0)}};
  }
  if (table == "MstTask") {
    return {{"id", 1},    {"task_type", 1},   {"order_id", 0},           {"name", ""},
            {"tips", ""}, {"finish_type", 1}, {"reward", Json::array()}, {"param", {{"param1", 0}}}};
  }
  if (table == "MstRoleProperty") {
    Json r = {{"id", 1}};
    for (const char* k : {"attack", "health", "attack_speed", "critical_rate", "critical_damage",
                          "double_skill", "three_skill"}) {
      r[std::string(k) + "_cost_coin"] = 1.0;
      r[std::string(k) == "attack"   ? "attack_point"
        : std::string(k) == "health" ? "health_point"
                                     : std::string(k)] = 0.0;
    }
    return r;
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
  if (table == "MstEquipWord") return {{"id", 1}, {"property_id", 1}, {"property_type", 1}};
  if (table == "MstEquipModel") return {{"id", 1}, {"equip_type", 1}, {"equip_name", ""}, {"equip_path", ""}};
  if (table == "MstEquipFirstName") return {{"id", 1}, {"first_name", ""}, {"second_name", ""}};
  if (table == "MstCollect") {
    return {{"id", 1},
            {"type", 1},
            {"level", 1},
            {"name", ""},
            {"need_coin", 0},
            {"base_property_1", 0},
            {"base_property_2", triple(0, 0, 0)},
            {"base_property_3", triple(0, 0, 0)}};
  }
  if (table == "MstTimeSystem") {
    return {{"id", 1}, {"need_time", 0}, {"cost_coin", 0}, {"property", triple(0, 0, 0)}};
  }
  if (table == "MstAdvertiseProperty") {
    return {{"id", 1}, {"need_count", 0}, {"cost_item", 0}, {"cost_coin", 0}, {"property", triple(0, 0, 0)}};
  }
  if (table == "MstArtifact") {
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
  ADD_FAILURE() << "no fixture row for " << table;
  return Json::object();
}

// The toast screen is not part of these tests: a stand-in registration lets
// queued toasts collect in the manager's queue, which the tests read.
class ToastCapture {
 public:
  static void enable() {
    NoticeManager& n = NoticeManager::Instance();
    n.isInit = true;
    n.noticeView = reinterpret_cast<UINoticeView*>(&marker_);
    n.noticeArray.clear();
  }
  static void disable() {
    NoticeManager& n = NoticeManager::Instance();
    n.noticeArray.clear();
    n.noticeView = nullptr;
    n.isInit = false;
  }

 private:
  static inline int marker_ = 0;
};

}  // namespace

Json row(const std::string& table, const Json& overrides) { return merged(defaults(table), overrides); }

Json triple(int type, int id, long long value) {
  return {{"param1", type}, {"param2", id}, {"param3", value}};
}

Json element(int type, int modelId, long long count) {
  return {{"type", type}, {"model_id", modelId}, {"count", count}};
}

void PlayerRulesTest::SetUp() {
  ReleaseAllSingletons();
  eng::EventBus::get().reset();
  eng::Random::get().clearScript();
  eng::Random::get().seed(7);
  eng::DeviceClock::setFake(static_cast<int64_t>(kNow) * 1000);
  eng::DeviceClock::setFixedZoneOffset(8 * 3600);
  gameClockState().setServerTime(kNow);
  ToastCapture::enable();
  for (const char* name : {"OnSavePlayerData", "OnUILobbyRefresh"}) {
    std::string event = name;
    eng::EventBus::get().addListener(event, [this, event] { ++eventCounts_[event]; });
  }
  reloadMaster();
  DataManager::Instance().player = std::make_unique<PlyPlayer>(PlyPlayer::Create());
  clearEvents();
}

void PlayerRulesTest::TearDown() {
  eng::Random::get().clearScript();
  ToastCapture::disable();
  eng::EventBus::get().reset();
  ReleaseAllSingletons();
  gameClockState().reset();
  eng::DeviceClock::setFixedZoneOffset(std::nullopt);
  eng::DeviceClock::clearFake();
}

void PlayerRulesTest::table(const std::string& name, std::vector<Json> rows) {
  tables_[name] = std::move(rows);
  reloadMaster();
}

void PlayerRulesTest::reloadMaster() {
  auto tables = tables_;
  ConfigTextSource source = [tables](const std::string& path) -> std::optional<std::string> {
    const std::string prefix = "Config/";
    std::string name = path.substr(prefix.size());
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

void PlayerRulesTest::standardItems() {
  std::vector<Json> items;
  for (int id : {6000, 6001, 6003}) items.push_back(row("MstItem", {{"id", id}, {"type", 6}, {"param", 0}}));
  for (int id = 1001; id <= 1007; ++id) items.push_back(row("MstItem", {{"id", id}, {"type", 1}}));
  table("MstItem", items);
}

void PlayerRulesTest::twoMaps() {
  table("MstMap", {row("MstMap", {{"id", 1}, {"total_level", 0}, {"level_range", 100}}),
                   row("MstMap", {{"id", 2}, {"total_level", 100}, {"level_range", 100}})});
}

PlyPlayer& PlayerRulesTest::player() { return *DataManager::Instance().player; }

std::vector<std::string> PlayerRulesTest::toasts() const { return NoticeManager::Instance().noticeArray; }

void PlayerRulesTest::clearToasts() { NoticeManager::Instance().noticeArray.clear(); }

int PlayerRulesTest::events(const std::string& name) const {
  auto it = eventCounts_.find(name);
  return it == eventCounts_.end() ? 0 : it->second;
}

void PlayerRulesTest::clearEvents() { eventCounts_.clear(); }

}  // namespace player_test

// Equipment drops are rolled by the real equipment rules, so nothing records
// kind-2 elements here any more and the list stays empty.
std::vector<std::pair<int, eng::BigInt>> g_droppedEquip;
