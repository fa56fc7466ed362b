#include "rules_fixture.hpp"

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

namespace rules_b {
namespace {

Json merged(Json base, const Json& extra) {
  for (auto it = extra.begin(); it != extra.end(); ++it) base[it.key()] = it.value();
  return base;
}

Json defaults(const std::string& table) {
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
              {"boss_attack_rate", 0},
              {"random_reward_array", Json::array()}};
    for (const char* k : {"attack_interval", "attack_speed", "vampire_point", "dodge_point", "critical_rate",
                          "critical_damage", "heal_rate"}) {
      r[k] = 0;
    }
    return r;
  }
  if (table == "MstTalent") {
    return {
        {"id", 1},         {"name", "天赋"}, {"group", 1},       {"floor", 1}, {"pos", 1},
        {"need_point", 0}, {"desc", ""},     {"level_limit", 5}, {"type", 1},  {"property", triple(1, 1, 0)}};
  }
  if (table == "MstRoleTalent") {
    return {{"id", 1},      {"name", "角色天赋"}, {"quality", 1},
            {"weight1", 1}, {"weight2", 1},       {"weight3", 1},
            {"desc", ""},   {"type", 1},          {"property", triple(1, 1, 0)}};
  }
  if (table == "MstSpiritTalent") {
    return {{"id", 1},    {"name", "灵根"}, {"path", ""}, {"level_limit", 3},
            {"desc", ""}, {"type", 1},      {"value", 0}};
  }
  if (table == "MstSpiritTalentPoint") return {{"id", 1}, {"cost_coin", 0}};
  if (table == "MstShop") {
    return {{"id", 1},
            {"order_id", 1},
            {"shop_id", 1},
            {"buy_limit", 0},
            {"cost", element(1, 6000, 10)},
            {"reward", element(1, 1001, 1)}};
  }
  if (table == "MstPropertyShop") {
    return {{"id", 1},
            {"shop_id", 1},
            {"type", 1},
            {"desc", ""},
            {"quality", 1},
            {"buy_limit", 0},
            {"weight", 1},
            {"cost", element(1, 6000, 10)},
            {"reward", triple(1, 1, 0)}};
  }
  if (table == "MstGoldFinger") {
    return {{"id", 1},
            {"name", "金手指"},
            {"path", ""},
            {"cost_item_id", 1001},
            {"cost_count", 1},
            {"cost_coin", 0},
            {"reward_desc", ""},
            {"random_reward_array",
             Json::array({{{"type", 1}, {"model_id", 6000}, {"rate", 10000}, {"count", 7}}})}};
  }
  if (table == "MstLottery") {
    Json r = {{"id", 1},         {"group", 1},      {"lib_type", 1}, {"item_type", 1},
              {"item_id", 1001}, {"item_count", 1}, {"quality", 1}};
    for (int level = 1; level <= 10; ++level) r["weight" + std::to_string(level)] = 1;
    return r;
  }
  if (table == "MstLotteryLevel") return {{"id", 1}, {"need_count", 100}};
  if (table == "MstSign") {
    return {{"id", 1},
            {"desc", ""},
            {"forver_desc", ""},
            {"reward", Json::array()},
            {"forver_reward", Json::array()}};
  }
  if (table == "MstOnlineReward") {
    return {{"id", 1}, {"time", 60}, {"reward_desc", ""}, {"reward_array", Json::array()}};
  }
  if (table == "MstAccumulativeAdvertise") {
    return {{"id", 1}, {"desc", ""}, {"need_count", 1}, {"reward", Json::array()}};
  }
  if (table == "MstParam") return {{"id", 1}, {"first_reward", Json::array()}};
  if (table == "MstTask") {
    return {{"id", 1},    {"task_type", 1},   {"order_id", 0},           {"name", ""},
            {"tips", ""}, {"finish_type", 1}, {"reward", Json::array()}, {"param", {{"param1", 1000}}}};
  }
  ADD_FAILURE() << "no fixture row for " << table;
  return Json::object();
}

// Items every test may pay or grant: the currencies, the talent item, the
// role-talent stones and a few materials.
std::vector<Json> standardItems() {
  std::vector<Json> items;
  for (int id : {6000, 6001, 6003}) items.push_back(row("MstItem", {{"id", id}, {"type", 6}, {"param", 0}}));
  for (int id : {1, 1001, 1002, 1003, 1331, 1332, 1333}) items.push_back(row("MstItem", {{"id", id}}));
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

void RulesTest::SetUp() {
  ReleaseAllSingletons();
  eng::EventBus::get().reset();
  eng::Random::get().clearScript();
  eng::Random::get().seed(11);
  eng::DeviceClock::setFake(static_cast<int64_t>(kNow) * 1000);
  eng::DeviceClock::setFixedZoneOffset(8 * 3600);
  gameClockState().setServerTime(kNow);
  NoticeManager& notices = NoticeManager::Instance();
  notices.isInit = true;
  notices.noticeView = reinterpret_cast<UINoticeView*>(&g_toastMarker);
  notices.noticeArray.clear();
  for (const char* name : {"OnSavePlayerData", "OnUIAdvertiseRefresh", "OnUILobbyRefreshTalent"}) {
    std::string event = name;
    eng::EventBus::get().addListener(event, [this, event] { ++eventCounts_[event]; });
  }
  tables_["MstItem"] = standardItems();
  reloadMaster();
  freshPlayer();
  clearEvents();
  clearToasts();
}

void RulesTest::TearDown() {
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

void RulesTest::table(const std::string& name, std::vector<Json> rows) {
  if (name == "MstItem") {
    std::vector<Json> items = standardItems();
    items.insert(items.end(), rows.begin(), rows.end());
    rows = std::move(items);
  }
  tables_[name] = std::move(rows);
  reloadMaster();
}

void RulesTest::reloadMaster() {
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

PlyPlayer& RulesTest::player() { return *DataManager::Instance().player; }

void RulesTest::freshPlayer() {
  DataManager::Instance().player = std::make_unique<PlyPlayer>(PlyPlayer::Create());
}

std::vector<std::string> RulesTest::toasts() const { return NoticeManager::Instance().noticeArray; }

void RulesTest::clearToasts() { NoticeManager::Instance().noticeArray.clear(); }

int RulesTest::events(const std::string& name) const {
  auto it = eventCounts_.find(name);
  return it == eventCounts_.end() ? 0 : it->second;
}

void RulesTest::clearEvents() { eventCounts_.clear(); }

void RulesTest::script(std::initializer_list<int> values) { eng::Random::get().script(values); }

}  // namespace rules_b

// Equipment drops belong to the equipment rules; until they are linked into
// the game library this stand-in keeps the suite linking (none of these tests
// grants equipment).
[[gnu::weak]] void PlyPlayer::dropEquip(int, const eng::BigInt&) {}
