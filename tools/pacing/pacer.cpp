/*
 * Plays a simulated player through the real game without a display and prints one row of figures
 * for each minute of play. The run advances frame by frame. Every 30 seconds it closes a stretch
 * of battle income, then, unless the player is idle, lets it claim, spend and change stage through
 * taps. A press counts only if the player's state changed, and its worth is put in minutes of
 * recent income. The returner also quits at set minutes and starts a second session on the same
 * data folder with a later clock. The running totals live in the Pacer, so they outlast a session.
 */
#include "pacer.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/big_int.hpp"
#include "engine/core/device_clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/net/http_client.hpp"
#include "engine/testing/runtime.hpp"
#include "engine/testing/test_host.hpp"
#include "game/battle/battle_module.hpp"
#include "game/battle/player_object.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/artifact_cell.hpp"
#include "game/screens/growth/collect_equip_cell.hpp"
#include "game/screens/growth/property_shop_item_cell.hpp"
#include "game/screens/growth/ui_artifact_view.hpp"
#include "game/screens/growth/ui_collect_view.hpp"
#include "game/screens/growth/ui_property_shop_view.hpp"
#include "game/screens/lobby/online_reward_cell.hpp"
#include "game/screens/lobby/sign_cell.hpp"
#include "game/screens/lobby/task_cell.hpp"
#include "game/screens/lobby/ui_offline_view.hpp"
#include "game/screens/lobby/ui_online_reward_view.hpp"
#include "game/screens/lobby/ui_player_view.hpp"
#include "game/screens/lobby/ui_sign_view.hpp"
#include "game/screens/lobby/ui_task_view.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"

namespace {

// A sixteenth is exact in binary floating point, so frame counts multiplied by it give exact
// seconds: 480 frames are 30.0 seconds.
constexpr float kFrame = 1.0f / 16.0f;
constexpr int kFramesPerSecond = 16;
constexpr int kFramesPerAct = 30 * kFramesPerSecond;
constexpr int kFramesPerMinute = 60 * kFramesPerSecond;
// 2026-01-01 20:00 at UTC+8: the first game midnight comes four hours in.
constexpr int64_t kStartMillis = 1767196800000LL + 20LL * 3600 * 1000;
constexpr int64_t kAwayMillis = 12LL * 3600 * 1000;
constexpr int kReturnMinutes[] = {60, 240};
// Stages moved by each step button, read as type - 1: type 3 moves 100 stages.
constexpr int kStepStages[] = {1, 10, 100, 1000, 10000};

const std::string kLobby = "@UILobby/ContentRoot/";
const std::string kMapPanel = kLobby + "BottomPanel/MapChoosePanel/";

PlyPlayer& player() { return *DataManager::Instance().player; }
const MasterManager& master() { return MasterManager::Instance(); }
// Doubles are precise enough for rates and price comparisons; the printed amounts go through
// bigToString instead and keep all their digits.
double toD(const eng::BigInt& v) { return eng::bigToDouble(v); }
bool isOpen(const char* screen) { return UIManager::Instance().getUIView(screen) != nullptr; }

// Monster armour of a main-line stage, as the map builds it.
eng::BigInt stageArmor(int mapId, int level) {
  // An unknown map gives zero armour instead of failing.
  const MstMap* row = master().getMap(mapId);
  return row ? row->base_armor_point + row->armor_point * eng::BigInt(level) : eng::BigInt(0);
}

// The kill chance of a hit in percent, (暴击值 - armour) / 100: the lobby's
// 暴击率 before it is cut at 100 %.
double killChance(const eng::BigInt& armor) {
  // Floored at zero but not capped, so a value of 25000 against armour of 5000 gives 200 and shows
  // how far the player is past certainty.
  return std::max(0.0, toD(player().getPropertyValue(16) - armor) / 100.0);
}

// The time here is in seconds, while sessions are started with milliseconds; startSession divides
// by 1000 before calling.
std::string gameInfoReply(int64_t now) {
  return R"({"open_ad":0,"open_ad_ios":0,"topon_app_id":"","topon_app_key":"","topon_app_placement":"",)"
         R"("qq_state":0,"qq_state_ios":0,"qq_url":"","is_gm":0,"tapad_percent":0,"tap_score_state":0,)"
         R"("tap_score_map_id":0,"ios_active_code":0,"server_time":)" +
         std::to_string(now) + "}";
}

std::string adInfoReply() {
  return R"({"code":0,"uid":"1","flag":0,"advertise_count":0,"watch_time":0,"total_watch_count":0,)"
         R"("energy_time":0,"advertise_coin":0,"name":"","coin":0,"next_source_time_1":0,)"
         R"("next_source_time_2":0,"next_source_time_3":0,"next_source_time_4":0,"history_win_count":0,)"
         R"("history_lose_count":0,"buy_hero_count_1":0,"buy_hero_count_2":0,"buy_hero_count_3":0})";
}

}  // namespace

Pacer::Pacer(PaceOptions options) : options_(options) {}

Pacer::~Pacer() {
  // The host goes first because it was given the data folder, which must not vanish while a
  // session still uses it.
  host_.reset();
  if (!dataDir_.empty()) {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dataDir_, ec);
  }
}

// ---------------------------------------------------------------- sessions

bool Pacer::startSession(int64_t clockMillis, bool serverAnswers) {
  // The old host is destroyed before the new one is built, so two never exist side by side.
  host_.reset();
  hostRef_ = nullptr;
  eng::TestHostOptions o;
  o.seed = options_.seed;
  o.dt = kFrame;
  o.captureLogs = false;
  o.clockMillis = clockMillis;
  // Each session gets the same folder, which is how what one session saved is there for the next.
  o.dataDir = dataDir_;
  o.tempDataDir = false;
  o.boot = false;
  host_ = std::make_unique<eng::TestHost>(o);
  // touch_ was constructed from hostRef_ before any host existed, so the pointer has to be set
  // before the first tap below.
  hostRef_ = host_.get();
  if (!bootGameHeadless(*host_)) return false;
  if (serverAnswers) {
    // The title's three requests, answered by a server whose clock is the
    // device's: the last reply lets the game count the time away.
    const int64_t now = clockMillis / 1000;
    auto text = [](std::string body) { return eng::ScriptedTransport::text(std::move(body)); };
    host_->http().reply("gameinfo/", text(gameInfoReply(now)));
    host_->http().reply("getAdInfo/", text(adInfoReply()));
    host_->http().reply("gettime/", text(R"({"time":)" + std::to_string(now) + "}"));
  }
  if (!host_->runUntil([] { return isOpen("UIStart"); }, 2000)) {
    std::fprintf(stderr, "glimmerfall-pacing: the title screen never opened\n");
    return false;
  }
  // A person looks at the title for a second before tapping it.
  host_->runFrames(kFramesPerSecond);
  if (!touch_.tap("@UIStart/ContentRoot/StartGameBtn")) {
    std::fprintf(stderr, "glimmerfall-pacing: no start button on the title\n");
    return false;
  }
  if (!host_->runUntil(
          [] {
            auto& gm = GameManager::Instance();
            return gm.lobbyScene != nullptr && gm.lobbyScene->isInit;
          },
          2000)) {
    std::fprintf(stderr, "glimmerfall-pacing: the lobby never started\n");
    return false;
  }
  host_->runFrames(1);
  // Taking the baseline here leaves the boot, the title and the loading of the lobby out of the
  // played time.
  engineFrames_ = eng::Engine::get().frameCount();
  // A lost fight is seen as the hero falling; the next frame restarts it.
  eng::Engine::get().addEndOfFrameHook([this, wasDead = false]() mutable {
    const PlayerObject* hero = BattleModule::HasInstance() ? BattleModule::Instance().battlePlayer : nullptr;
    const bool dead = hero && hero->isDead;
    if (dead && !wasDead) ++losses_;
    wasDead = dead;
  });
  return true;
}

void Pacer::quitSession() {
  eng::Engine::get().postQuit();
  // The quit is only posted above; running a frame gives the engine the chance to act on it.
  host_->runFrames(1);
}

// Adds the frames run since the last call, so it can be called at any point without counting a
// frame twice. Frames that taps use up during a turn are thereby counted as play too.
void Pacer::countFrames() {
  const uint64_t now = eng::Engine::get().frameCount();
  played_ += static_cast<int64_t>(now - engineFrames_);
  engineFrames_ = now;
}

// Leaves the game, comes back awayMillis later and measures the offline reward in minutes of live
// income. A reward of 12000 experience at 100 a minute is worth 120 minutes.
bool Pacer::returnAfter(int64_t awayMillis) {
  double coinRate = 0, expRate = 0;
  // Rates, level and clock are read before the quit, since they describe the session that is about
  // to end.
  sameStageRates(coinRate, expRate);
  const int levelBefore = player().level;
  const int64_t quitAt = eng::DeviceClock::utcMillis();
  quitSession();
  if (!startSession(quitAt + awayMillis, true)) return false;
  // The reward is read from the open screen before the tap on its confirm button. If no such
  // screen opened, all the minutes stay zero.
  auto* screen = UIManager::Instance().getUIView<UIOfflineView>("UIOffline");
  double expMinutes = 0, coinMinutes = 0, paidMinutes = 0;
  if (screen) {
    paidMinutes = screen->rewardTime / 60.0;
    if (expRate > 0) expMinutes = toD(screen->rewardExp) / expRate;
    if (coinRate > 0) coinMinutes = toD(screen->rewardCoin) / coinRate;
    touch_.tap("@UIOffline/ContentRoot/ConfirmBtn");
  }
  offlineMinutes_ = paidMinutes;
  // The smaller of the two is reported as the pay, so it is zero when either the coin or the
  // experience rate is zero; largest_ takes the greater one.
  offlinePayMinutes_ = std::min(expMinutes, coinMinutes);
  largest_ = std::max({largest_, expMinutes, coinMinutes});
  char note[200];
  std::snprintf(note, sizeof note,
                "return away_minutes %d offline_minutes %.2f exp_pay_minutes %.2f "
                "coin_pay_minutes %.2f level_before %d level_after %d",
                static_cast<int>(awayMillis / 60000), paidMinutes, expMinutes, coinMinutes, levelBefore,
                player().level);
  returnNotes_.push_back(note);
  countFrames();
  // A new stretch starts after the reward was collected; otherwise the offline gain would pass for
  // battle income and inflate the rates.
  stretchStart_ = holdings();
  stretchFrame_ = played_;
  return true;
}

// ---------------------------------------------------------------- reading the player

Holdings Pacer::holdings() const {
  const PlyPlayer& p = player();
  Holdings h;
  h.coin = toD(p.coin);
  h.diamond = toD(p.diamond);
  const int lv = std::clamp(p.level, 0, static_cast<int>(expBefore_.size()) - 1);
  // Experience is a total over all levels, so it does not drop at a level-up. If the first two
  // levels need 100 and 200, level 1 with 50 experience gives 100 + 50 = 150.
  h.exp = expBefore_.empty() ? 0 : expBefore_[static_cast<size_t>(lv)] + toD(p.exp);
  for (const auto& [id, item] : p.item_array) h.items[id] = toD(item.count);
  // Worn and unworn pieces are added together, so putting a piece on does not look like a loss.
  h.equipment = static_cast<int>(p.equip_array.size() + p.wear_equip_array.size());
  return h;
}

// A signature of the owned state that any successful press moves.
std::string Pacer::progress() const {
  const PlyPlayer& p = player();
  std::string s = eng::bigToString(p.coin) + "/" + eng::bigToString(p.diamond) + "/" +
                  eng::bigToString(p.exp) + "/" + std::to_string(p.level) + "/" +
                  std::to_string(p.getBloodUseLevel()) + "/" + std::to_string(p.collect_equip_level) + "/" +
                  std::to_string(p.collect_ring_level) + "/" + std::to_string(p.level_upgrade_reward);
  for (const auto& [id, lv] : p.role_property_level_array) s += "/" + std::to_string(lv);
  for (const auto& [id, a] : p.artifact_array) s += "/" + std::to_string(a.level);
  for (const auto& [id, e] : p.property_shop_item_array) s += "/" + std::to_string(e.count);
  for (const auto& [id, item] : p.item_array) s += "/" + eng::bigToString(item.count);
  return s;
}

// Income per minute of the last minute of battle (or what there is of it).
void Pacer::lastMinuteRates(double& coin, double& exp) const {
  double c = 0, e = 0, seconds = 0;
  // Takes the last two stretches, or fewer early on. Their real seconds are summed because a
  // turn's taps shorten the stretch after it: 50 frames of taps leave 430 frames, or 26.875
  // seconds.
  for (size_t i = stretches_.size() > 2 ? stretches_.size() - 2 : 0; i < stretches_.size(); ++i)
    c += stretches_[i].coin, e += stretches_[i].exp, seconds += stretches_[i].seconds;
  coin = seconds > 0 ? c * 60.0 / seconds : 0;
  exp = seconds > 0 ? e * 60.0 / seconds : 0;
}

// Income per minute of the last stretches fought on the stage of the last
// one (at most two minutes of them).
void Pacer::sameStageRates(double& coin, double& exp) const {
  double c = 0, e = 0, seconds = 0;
  const int stage = stretches_.empty() ? 0 : stretches_.back().stage;
  // Walks back from the newest stretch, at most four, and stops at the first with another stage. A
  // stretch in which the stage changed carries -1, so it does not mix with those of a real stage.
  for (size_t i = stretches_.size(), n = 0; i-- > 0 && n < 4 && stretches_[i].stage == stage; ++n)
    c += stretches_[i].coin, e += stretches_[i].exp, seconds += stretches_[i].seconds;
  coin = seconds > 0 ? c * 60.0 / seconds : 0;
  exp = seconds > 0 ? e * 60.0 / seconds : 0;
}

// Worth of a change in minutes of live income: its gains or its costs in
// spirit stones by the shops' prices, or the experience it paid.
double Pacer::worth(const Holdings& before, const Holdings& after) const {
  double gained = 0, lost = 0;
  prices_->change(before, after, gained, lost);
  double w = 0, cr = 0, er = 0;
  lastMinuteRates(cr, er);
  // A purchase has both a gain and a cost; taking the larger counts the trade once. A cost of 500
  // at 100 a minute is 5 minutes. With no income yet, that part stays zero.
  if (cr > 0) w = std::max(gained, lost) / cr;
  if (er > 0 && after.exp > before.exp) w = std::max(w, (after.exp - before.exp) / er);
  return w;
}

// Taps a button and returns true only if the signature from progress() changed, whatever the tap
// itself reported. The buying loops rely on the false to stop, so a button that does nothing
// cannot hold them.
bool Pacer::press(UIScaleButton* button, bool purchase) {
  if (!button || !button->sceneObject()) return false;
  const Holdings before = holdings();
  const std::string mark = progress();
  // Named before the tap: a purchase may rebuild the list that holds it.
  const std::string use = useName(button->sceneObject());
  if (!touch_.tap(button) || progress() == mark) return false;
  largest_ = std::max(largest_, worth(before, holdings()));
  ++uses_[use];
  if (purchase) {
    ++purchases_;
    // played_ was last brought up to date before the turn began, so the time noted is that of the
    // turn's start.
    if (firstPurchase_ < 0) firstPurchase_ = static_cast<double>(played_) * kFrame;
  }
  return true;
}

bool Pacer::pressNode(const std::string& path, bool purchase) {
  eng::SceneObject* node = host_->find(path);
  // A missing button component comes through as null, which press() turns down.
  return node && press(node->getComponent<UIScaleButton>(), purchase);
}

// ---------------------------------------------------------------- screens

bool Pacer::openFromLobby(const char* button, const char* screen) {
  if (touch_.tap(kLobby + button) && !isOpen(screen)) host_->runFrames(1);
  if (isOpen(screen)) return true;
  ++unopened_;
  return false;
}

// Does nothing when the screen is not open, so callers can use it even after a failed
// openFromLobby. If the tap beside does not close the screen, it is closed directly, as a leftover
// screen could cover the lobby buttons needed next.
void Pacer::closeTop(const char* screen) {
  if (!isOpen(screen)) return;
  touch_.tapBeside();
  if (!isOpen(screen)) return;
  static bool warned = false;
  if (!warned) std::fprintf(stderr, "glimmerfall-pacing: a tap beside %s did not close it\n", screen);
  warned = true;
  UIManager::Instance().CloseUI(screen);
  host_->runFrames(1);
}

// Whatever the game opened by itself since the last turn.
void Pacer::closeStrayScreens() {
  // The offline reward is confirmed by its own button before the general closing below.
  if (isOpen("UIOffline")) touch_.tap("@UIOffline/ContentRoot/ConfirmBtn");
  // The names are copied first because closing a screen may change uiList while it is being
  // walked.
  std::vector<std::string> open;
  for (const auto& [name, view] : UIManager::Instance().uiList)
    if (view.get() && name != "UILobby" && name != "UINotice") open.push_back(name);
  for (const std::string& name : open) closeTop(name.c_str());
}

// ---------------------------------------------------------------- the greedy turn

void Pacer::claimWelfare() {
  if (openFromLobby("TopPanel/OpenSignBtn", "UISign"))
    if (auto* v = UIManager::Instance().getUIView<UISignView>("UISign"))
      for (size_t i = 0; i < v->SignList.size(); ++i) press(v->SignList[i]->RewardBtn, false);
  closeTop("UISign");
  if (openFromLobby("TopPanel/OpenOnlineRewardBtn", "UIOnlineReward"))
    if (auto* v = UIManager::Instance().getUIView<UIOnlineRewardView>("UIOnlineReward"))
      for (size_t i = 0; i < v->OnlineRewardList.size(); ++i)
        press(v->OnlineRewardList[i]->GetRewardBtn, false);
  closeTop("UIOnlineReward");
  if (openFromLobby("TopPanel/OpenTaskBtn", "UITask"))
    if (auto* v = UIManager::Instance().getUIView<UITaskView>("UITask"))
      for (size_t i = 0; i < v->TaskList.size(); ++i) press(v->TaskList[i]->GetRewardBtn, false);
  closeTop("UITask");
  // The screen is opened only while a level reward is outstanding, and one press is made per turn.
  if (player().level_upgrade_reward < player().level &&
      openFromLobby("BottomPanel/PropertyPanel/OpenLevelUpgradeRewardBtn", "UILevelUpgradeReward"))
    pressNode("@UILevelUpgradeReward/ContentRoot/GetRewardBtn", false);
  closeTop("UILevelUpgradeReward");
}

// Spirit stones go to the cheapest affordable buy of the role properties
// (修炼, ten levels at once when the ten are affordable) and the collections
// (收集), one screen at a time, until nothing is affordable.
void Pacer::spendSpiritStones() {
  enum class Where { none, roles, collect };
  // Finds the lowest price the player can pay now and hands back its price and key: a property id
  // from 1 to 7, or a collection type, 1 or 2. It reads the player afresh on each call, so it can
  // be asked again after every purchase. On equal prices the earlier candidate stays.
  auto cheapest = [](double& price, int& key) {
    const PlyPlayer& p = player();
    Where where = Where::none;
    price = 0;
    for (int id = 1; id <= 7; ++id) {
      const int* owned = p.role_property_level_array.find(id);
      // A property with no entry yet counts as level 0, so the row looked up is level 1.
      const MstRoleProperty* next = master().getRoleProperty((owned ? *owned : 0) + 1);
      if (!next) continue;
      const double c = toD(next->getCoin(id));
      // A price of zero or less is no offer here; taken as a price, it would always win as the
      // cheapest.
      if (c <= 0 || c > toD(p.coin)) continue;
      if (where == Where::none || c < price) where = Where::roles, price = c, key = id;
    }
    for (int type = 1; type <= 2; ++type) {
      const int owned = type == 2 ? p.collect_ring_level : p.collect_equip_level;
      const MstCollect* next = master().getCollect(type, owned + 1);
      if (!next) continue;
      const double c = toD(next->need_coin);
      if (c > toD(p.coin)) continue;
      if (where == Where::none || c < price) where = Where::collect, price = c, key = type;
    }
    return where;
  };
  for (int guard = 0; guard < 200; ++guard) {
    double price = 0;
    int key = 0;
    const Where where = cheapest(price, key);
    if (where == Where::none) break;
    bool bought = false;
    if (where == Where::roles && openFromLobby("BottomPanel/OpenRolePropertyBtn", "UIPlayer")) {
      auto* v = UIManager::Instance().getUIView<UIPlayerView>("UIPlayer");
      // The screen stays open as long as a role property is the cheapest buy. Once a collection is
      // cheaper the loop ends, the screen closes and the outer loop opens the other one.
      for (int n = 0; v && n < 1000 && cheapest(price, key) == Where::roles; ++n) {
        RolePropertyCell* cell = nullptr;
        // The cell is looked up for every purchase, since the last one may have rebuilt the list
        // and left an old pointer dangling.
        for (auto& c : v->RolePropertyList)
          if (c->id == key) cell = c.get();
        if (!cell) break;
        const int* owned = player().role_property_level_array.find(key);
        double ten = 0;
        for (int k = 1; k <= 10; ++k)
          if (const MstRoleProperty* row = master().getRoleProperty((owned ? *owned : 0) + k))
            ten += std::max(0.0, toD(row->getCoin(key)));
        // If the next ten levels cost 1000 together, 1200 stones press UpgradeBtn2 and 900 press
        // UpgradeBtn1.
        const bool tenAtOnce = ten > 0 && ten <= toD(player().coin);
        if (!press(tenAtOnce ? cell->UpgradeBtn2 : cell->UpgradeBtn1, true)) break;
        bought = true;
      }
      closeTop("UIPlayer");
    } else if (where == Where::collect && openFromLobby("BottomPanel/OpenCollectBtn", "UICollect")) {
      auto* v = UIManager::Instance().getUIView<UICollectView>("UICollect");
      for (int n = 0; v && n < 1000 && cheapest(price, key) == Where::collect; ++n) {
        const int level = (key == 2 ? player().collect_ring_level : player().collect_equip_level) + 1;
        CollectEquipCell* cell = nullptr;
        for (auto& base : key == 2 ? v->CollectRingList : v->CollectEquipList)
          if (auto* c = dynamic_cast<CollectEquipCell*>(base.get()); c && c->level == level) cell = c;
        // The list shows a few volumes ahead; past them the screen opens again.
        if (!cell || !press(cell->BuyBtn, true)) break;
        bought = true;
      }
      closeTop("UICollect");
    }
    // Without this, a screen that will not open or a button without effect would be tried again up
    // to 200 times.
    if (!bought) break;
  }
}

void Pacer::spendBloodline() {
  if (player().level - player().getBloodUseLevel() <= 0) return;
  if (!openFromLobby("BottomPanel/PropertyPanel/OpenBloodBtn", "UIBlood")) return;
  // Goes on while levels are unspent. Six presses in a row without effect mean that each of the
  // six buttons was tried, so the loop gives up.
  for (int idle = 0, guard = 0; guard < 10000 && idle < 6 && player().level - player().getBloodUseLevel() > 0;
       ++guard) {
    // Cycles 1 to 6 and back to 1. The counter is kept between turns, so the next turn goes on
    // where this one stopped and the levels are spread evenly.
    const int k = bloodNext_ % 6 + 1;
    ++bloodNext_;
    idle = pressNode("@UIBlood/ContentRoot/Blood" + std::to_string(k) + "/UpgradeBtn", false) ? 0 : idle + 1;
  }
  closeTop("UIBlood");
}

// Activates or raises every artifact whose chips are there.
void Pacer::upgradeArtifacts() {
  auto ready = [](int id) {
    const MstArtifact* row = master().getArtifact(id);
    if (!row) return false;
    const PlyArtifact* owned = player().artifact_array.find(id);
    // The chips needed grow with the level: with upgrade_chip 10, an artifact not yet owned needs
    // 10 and one at level 3 needs 40.
    const int64_t need = static_cast<int64_t>(row->upgrade_chip) * ((owned ? owned->level : 0) + 1);
    return player().getItemCount(id) >= eng::bigFromInt64(need);
  };
  bool any = false;
  // Readiness is checked from the data first, so the screen is not opened for nothing.
  for (const auto& [id, row] : master().MstArtifactDict) any = any || ready(id);
  if (!any || !openFromLobby("BottomPanel/OpenArtifactBtn", "UIArtifact")) return;
  auto* v = UIManager::Instance().getUIView<UIArtifactView>("UIArtifact");
  for (size_t i = 0; v && i < v->ArtifactList.size(); ++i) {
    auto* cell = dynamic_cast<ArtifactCell*>(v->ArtifactList[i].get());
    if (!cell || !ready(cell->id) || !touch_.tap(cell->ClickBtn)) continue;
    // Raises the same artifact until its chips run out or a press has no effect; the work is all
    // in the condition, so the body is empty.
    for (int n = 0;
         n < 100 && ready(cell->id) &&
         pressNode("@UIArtifact/ContentRoot/ArtifactDetialPanel/ArtifactDetialContent/UpgradeBtn", true);
         ++n) {
    }
    // Beside the detail panel: it closes and the list stays.
    touch_.tapBeside();
  }
  closeTop("UIArtifact");
}

void Pacer::buyPropertyShop() {
  if (!openFromLobby("BottomPanel/OpenPropertyShopBtn", "UIPropertyShop")) return;
  auto* view = UIManager::Instance().getUIView<UIPropertyShopView>("UIPropertyShop");
  for (int guard = 0; view && guard < 100; ++guard) {
    bool bought = false;
    for (auto& base : view->PropertyShopItemList) {
      auto* cell = dynamic_cast<PropertyShopItemCell*>(base.get());
      if (!cell) continue;
      const PlyPropertyShopItem* entry = player().property_shop_item_array.find(cell->itemId);
      const MstPropertyShop* row = entry ? master().getPropertyShop(entry->shop_id) : nullptr;
      // A buy_limit of zero or less means no limit.
      if (!row || (row->buy_limit > 0 && entry->count >= row->buy_limit)) continue;
      if (player().getItemCount(row->cost_id) < eng::BigInt(static_cast<long>(row->cost_count))) continue;
      // A purchase rebuilds the list: look again from the top.
      if (press(cell->BuyBtn, true)) {
        bought = true;
        break;
      }
    }
    // A full pass without a purchase ends the loop; a cell whose press failed was simply passed
    // over.
    if (!bought) break;
  }
  closeTop("UIPropertyShop");
}

// 深渊石 left after the property shop go to the lottery: ten draws at once
// while they pay for them, single draws with the rest.
void Pacer::drawLottery() {
  if (toD(player().diamond) < 100) return;
  if (!openFromLobby("TopPanel/OpenLotteryBtn", "UILottery")) return;
  for (int n = 0; n < 50 && toD(player().diamond) >= 100; ++n) {
    // With 900 or more LotteryThreeBtn is pressed, with 100 to 899 LotteryTenBtn. The choice is
    // made again before every draw.
    const char* button = toD(player().diamond) >= 900 ? "LotteryThreeBtn" : "LotteryTenBtn";
    if (!pressNode(std::string("@UILottery/ContentRoot/Panel1/") + button, true)) break;
    // The result is ignored on purpose: the draw has already been counted, and only a failed draw
    // button ends the loop.
    pressNode("@UILottery/ContentRoot/RewardPanel/RewardPanelContent/GetRewardBtn", false);
  }
  closeTop("UILottery");
}

void Pacer::pressStep(int type, bool up) {
  // The step type has to be chosen first, as the add and reduce buttons are shared by all the
  // types.
  if (player().addMapType != type) touch_.tap(kMapPanel + "ChooseMapTypeBtn" + std::to_string(type));
  const int before = player().getMapIndex();
  touch_.tap(kMapPanel + (up ? "AddMapBtn" : "ReduceMapBtn"));
  // Only a real change of stage is counted. These taps do not go through press(), so they affect
  // neither the purchases nor the largest gain.
  if (player().getMapIndex() != before)
    ++uses_[std::string(up ? "升" : "降") + std::to_string(kStepStages[type - 1]) + "关"];
}

// A button by its screen and name, for the count of presses that did something.
std::string Pacer::useName(const eng::SceneObject* button) const {
  const std::string path = host_->pathOf(button);
  // Keeps the part before the first slash and the button's own name, so the six UpgradeBtn under
  // Blood1 to Blood6 share one count.
  return path.substr(0, path.find('/')) + "/" + button->name();
}

// The greedy player steps like a person: up by the step in use while it wins,
// and up to the next larger step after a few wins in a row; a loss (the game
// itself puts a lost fight back on the best passed stage) sends it back to
// the next smaller step, one stage down when it lost on that stage itself,
// and makes it wait twice as long (at most three minutes) before it tries the
// larger step again.
// The stage-only player steps up by one whenever it stands on its best stage.
void Pacer::stepStage() {
  PlyPlayer& p = player();
  const int now = p.getMapIndex(), best = p.getMaxMapIndex();
  // A loss shows either as a stage lower than the last turn left it or as a hero's death since
  // then; the second catches a fall that did not move the stage.
  const bool lost = now < lastStage_ || losses_ > lossesSeen_;
  lossesSeen_ = losses_;
  if (options_.kind == Kind::stageOnly) {
    if (now == best) pressStep(1, true);
  } else if (!holdSteps_) {
    if (lost) {
      if (lastUpType_ > 0) {
        int& need = winsBefore_[static_cast<size_t>(lastUpType_)];
        // The wait doubles from 2 to 4 and then stops at 6 turns, which at 30 seconds a turn makes
        // the three minutes.
        need = std::min(kMostWins, need * 2);
        stepType_ = std::max(1, lastUpType_ - 1);
      }
      winsAtStep_ = 0;
      lastUpType_ = 0;
      // The stage was already passed and still lost, so the player goes one lower. After a loss on
      // a new stage the game's own step back is enough.
      if (lastStage_ <= lastBest_ && now > 1) pressStep(1, false);
    } else if (now <= best) {
      if (lastUpType_ > 0) winsBefore_[static_cast<size_t>(lastUpType_)] = kFirstWins;
      ++winsAtStep_;
      // Starting at step 1, the first winning turn climbs 1 stage and the second switches to step
      // 2 and climbs 10. If that is lost, the wait for step 2 becomes 4, so three more winning
      // turns use step 1 and the fourth tries 10 again.
      if (stepType_ < 5 && winsAtStep_ >= winsBefore_[static_cast<size_t>(stepType_ + 1)]) {
        ++stepType_;
        winsAtStep_ = 0;
      }
      pressStep(stepType_, true);
      lastUpType_ = stepType_;
    }
  }
  // Read again after the presses, so the player's own step down is not taken for a loss on the
  // next turn.
  lastStage_ = p.getMapIndex();
  lastBest_ = p.getMaxMapIndex();
}

void Pacer::act() {
  closeStrayScreens();
  if (options_.kind == Kind::greedy || options_.kind == Kind::returner) {
    NoticeManager::Instance().noticeArray.clear();
    // Rewards are claimed first so they can be spent in the same turn, and the stage step comes
    // last, with the new strength in place.
    claimWelfare();
    spendSpiritStones();
    spendBloodline();
    upgradeArtifacts();
    buyPropertyShop();
    drawLottery();
  }
  stepStage();
  NoticeManager::Instance().noticeArray.clear();
}

// ---------------------------------------------------------------- output

void Pacer::printMinute(int minute) {
  const PlyPlayer& p = player();
  // The live battle's armour is used when there is a battle; otherwise it is worked out from the
  // chosen map and level.
  const eng::BigInt chosenArmor = BattleModule::HasInstance()
                                      ? BattleModule::Instance().getMapArmor()
                                      : stageArmor(p.choose_map_id, p.choose_map_level);
  // The values follow the column names printed at the start of run(), so a change in one needs the
  // same change in the other.
  std::printf("%d %d %s %s %s %d %d %d %d %.2f %.2f %.2f %s %s %.2f %.2f\n", minute, p.level,
              eng::bigToString(p.exp).c_str(), eng::bigToString(p.coin).c_str(),
              eng::bigToString(p.diamond).c_str(), p.getMapIndex(), p.getMaxMapIndex(),
              p.history_kill_monster, purchases_, largest_, killChance(chosenArmor),
              killChance(stageArmor(p.pass_max_map_id, p.pass_max_map_level)),
              eng::bigToString(p.getPropertyValue(3)).c_str(),
              eng::bigToString(p.getPropertyValue(16)).c_str(), offlineMinutes_, offlinePayMinutes_);
  std::fflush(stdout);
  // The largest gain and the offline minutes belong to a single row and start over; purchases_
  // runs on as a total.
  largest_ = 0;
  offlineMinutes_ = offlinePayMinutes_ = 0;
}

void Pacer::screenshot(int minute) {
  static constexpr int kShotMinutes[] = {1, 10, 60, 61, 180, 240, 241, 600};
  if (options_.shotDir.empty() ||
      std::find(std::begin(kShotMinutes), std::end(kShotMinutes), minute) == std::end(kShotMinutes))
    return;
  // Indexed by the value of Kind, so the order must match the enum. Seed 7 at minute 10 gives
  // greedy-s7-m10.png.
  static const char* const kNames[] = {"greedy", "stage-only", "idle", "returner"};
  const std::string file = options_.shotDir + "/" + kNames[static_cast<int>(options_.kind)] + "-s" +
                           std::to_string(options_.seed) + "-m" + std::to_string(minute) + ".png";
  if (!eng::Runtime::get().screenshot(file))
    std::fprintf(stderr, "glimmerfall-pacing: no screenshot %s\n", file.c_str());
}

// The lobby's health and critical-value rows as the player reads them.
static std::string lobbyRows(eng::TestHost& host) {
  // One frame lets the labels catch up with the player's state before they are read.
  host.runFrames(1);
  const std::string base = kLobby + "BottomPanel/PropertyPanel/";
  return host.text(base + "HealthPoint").value_or("?") + " " +
         host.text(base + "CriticalDamage").value_or("?");
}

void Pacer::printSummary() {
  // The leading # sets these lines apart from the rows of the table. A first time of -1.00 means
  // it never happened.
  std::printf("# first_level_up_seconds %.2f\n", firstLevelUp_);
  std::printf("# first_purchase_seconds %.2f\n", firstPurchase_);
  std::printf("# health_first %s health_last %s\n", firstHealth_.c_str(),
              eng::bigToString(player().getPropertyValue(3)).c_str());
  std::printf("# crit_first %s crit_last %s\n", firstCrit_.c_str(),
              eng::bigToString(player().getPropertyValue(16)).c_str());
  std::printf("# lobby_rows_first %s\n", firstRows_.c_str());
  std::printf("# lobby_rows_last %s\n", lobbyRows(*host_).c_str());
  std::printf("# missed_taps %d unopened_screens %d\n", touch_.misses(), unopened_);
  std::string used = "# used";
  for (const auto& [what, n] : uses_) used += " " + what + " " + std::to_string(n);
  std::printf("%s\n", used.c_str());
  for (const std::string& note : returnNotes_) std::printf("# %s\n", note.c_str());
}

// ---------------------------------------------------------------- the run

int Pacer::run() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "glimmer-pacing-XXXXXX").string();
  // mkdtemp writes the final name into tmpl. dataDir_ is set only after it succeeds, so the
  // destructor removes only a folder this run created.
  if (!mkdtemp(tmpl.data())) {
    std::fprintf(stderr, "glimmerfall-pacing: no temporary folder\n");
    return 1;
  }
  dataDir_ = tmpl;
  if (!startSession(kStartMillis, false)) return 1;
  prices_ = std::make_unique<Prices>();
  double sum = 0;
  // Needs of 100 and 200 for levels 0 and 1 give the sums 0, 100 and 300. The last sum is added
  // after the loop, for a player who has passed the final row.
  for (int n = 0;; ++n) {
    const MstLevel* row = master().getLevel(n);
    if (!row) break;
    expBefore_.push_back(sum);
    sum += toD(row->need_exp);
  }
  expBefore_.push_back(sum);

  std::printf(
      "minute level exp coin diamond chosen_stage best_stage kills purchases largest_gain_minutes "
      "kill_chance best_kill_chance health crit offline_minutes offline_pay_minutes\n");
  firstHealth_ = eng::bigToString(player().getPropertyValue(3));
  firstCrit_ = eng::bigToString(player().getPropertyValue(16));
  firstRows_ = lobbyRows(*host_);
  // Moves the frame baseline up to now before the played time is set to zero, so the frames used
  // so far are not added later.
  countFrames();
  played_ = 0;
  lastStage_ = lastBest_ = player().getMapIndex();
  stretchStart_ = holdings();
  stretchFrame_ = 0;
  int64_t nextAct = kFramesPerAct, nextMinute = kFramesPerMinute;
  int stretchStage = player().getMapIndex();
  for (int minute = 0; minute < options_.minutes;) {
    host_->runFrames(1);
    countFrames();
    if (firstLevelUp_ < 0 && player().level > 0) firstLevelUp_ = static_cast<double>(played_) * kFrame;
    // The taps of a turn can carry played_ past a mark, hence >= and not ==. The marks themselves
    // move by a fixed amount, so turns do not drift.
    if (played_ >= nextAct) {
      const Holdings now = holdings();
      const int stage = player().getMapIndex();
      // The stretch is closed before the turn and the next one starts after it, so what the turn
      // claims or spends is not taken for battle income. A drop is cut off at zero.
      stretches_.push_back(
          {std::max(0.0, now.coin - stretchStart_.coin), std::max(0.0, now.exp - stretchStart_.exp),
           static_cast<double>(played_ - stretchFrame_) * kFrame, stage == stretchStage ? stage : -1});
      // A person about to leave stops climbing a little before.
      holdSteps_ = false;
      if (options_.kind == Kind::returner)
        for (int m : kReturnMinutes) {
          const double ahead = m - static_cast<double>(played_) / kFramesPerMinute;
          // For the return at minute 60 the steps are held from the turn at 58 through the one at
          // 60. That gives the four stretches in between the chance to be on one stage, as
          // sameStageRates wants them.
          holdSteps_ = holdSteps_ || (ahead > -0.5 && ahead <= 2.0);
        }
      if (options_.kind != Kind::idle) act();
      countFrames();
      stretchStart_ = holdings();
      stretchFrame_ = played_;
      stretchStage = player().getMapIndex();
      nextAct += kFramesPerAct;
    }
    if (played_ >= nextMinute) {
      ++minute;
      printMinute(minute);
      screenshot(minute);
      nextMinute += kFramesPerMinute;
      // The row for this minute is already printed, so the offline figures of a return at 60
      // appear in row 61. A return due at the very last minute is skipped: with 180 minutes only
      // the one at 60 takes place.
      if (options_.kind == Kind::returner &&
          std::find(std::begin(kReturnMinutes), std::end(kReturnMinutes), minute) !=
              std::end(kReturnMinutes) &&
          minute < options_.minutes) {
        if (!returnAfter(kAwayMillis)) return 1;
        // The new session may stand on another stage, and the old value would mark the next
        // stretch as mixed.
        stretchStage = player().getMapIndex();
      }
    }
  }
  // The summary reads the player and the lobby's labels, so it has to come before the quit.
  printSummary();
  quitSession();
  return 0;
}
