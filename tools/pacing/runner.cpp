/*
 * Runs the real game frame by frame under a test host and measures how a player gets on. run()
 * makes a temporary data folder, starts a session and loops over single frames, handing out turns
 * and printing minutes as the played frames reach their marks. Turns call back into the runner
 * through the press and screen methods, which tap the game and record changes in tally_. played_
 * is the clock for all of this and advances only in countFrames(), while returnAfter() swaps the
 * session but keeps the folder and the tallies.
 */
#include "runner.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/big_int.hpp"
#include "engine/core/device_clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/net/http_client.hpp"
#include "engine/testing/test_host.hpp"
#include "game/battle/battle_module.hpp"
#include "game/battle/player_object.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/lobby/ui_offline_view.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"

namespace {

constexpr int kFramesPerAct = 30 * Runner::kFramesPerSecond;
// 2026-01-01 20:00 at UTC+8: the first game midnight comes four hours in.
constexpr int64_t kStartMillis = 1767196800000LL + 20LL * 3600 * 1000;
constexpr int kStepStages[] = {1, 10, 100, 1000, 10000};

const std::string kLobby = "@UILobby/ContentRoot/";
const std::string kMapPanel = kLobby + "BottomPanel/MapChoosePanel/";

PlyPlayer& player() { return *DataManager::Instance().player; }
double toD(const eng::BigInt& v) { return eng::bigToDouble(v); }
bool isOpen(const char* screen) { return UIManager::Instance().getUIView(screen) != nullptr; }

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

Runner::Runner(PaceOptions options, std::unique_ptr<Player> player)
    : options_(std::move(options)), player_(std::move(player)) {}

Runner::~Runner() {
  // The host goes first, as it works in the folder deleted below. The error_code form keeps a
  // failed delete from throwing out of the destructor.
  host_.reset();
  if (!dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

// ---------------------------------------------------------------- sessions

bool Runner::startSession(int64_t clockMillis, bool serverAnswers) {
  host_.reset();
  hostRef_ = nullptr;
  eng::TestHostOptions o;
  o.seed = options_.seed;
  o.dt = kFrame;
  o.captureLogs = false;
  o.fakeClockMillis = clockMillis;
  // Each session gets the same folder, so a restart finds what the last session saved.
  o.dataDir = dataDir_;
  o.tempDataDir = false;
  o.boot = false;
  host_ = std::make_unique<eng::TestHost>(o);
  // touch_ was built from hostRef_ once, with the runner, so the pointer has to follow each new
  // host.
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
  // Play is counted from here, which leaves the boot, title and loading frames out of played_.
  engineFrames_ = eng::Engine::get().frameCount();
  // A lost fight is seen as the hero falling; the next frame restarts it.
  eng::Engine::get().addEndOfFrameHook([this, wasDead = false]() mutable {
    const PlayerObject* hero = BattleModule::HasInstance() ? BattleModule::Instance().battlePlayer : nullptr;
    const bool dead = hero && hero->isDead;
    // Only the change from alive to dead counts, so a hero lying dead for several frames is one
    // loss.
    if (dead && !wasDead) ++losses_;
    wasDead = dead;
  });
  return true;
}

void Runner::quitSession() {
  // The quit is only posted, so one frame runs to carry it out. The host object stays until the
  // next startSession or the destructor.
  eng::Engine::get().postQuit();
  host_->runFrames(1);
}

void Runner::countFrames() {
  // Adds the engine frames since the last call, including those run inside taps: 500 after 480
  // adds 20. startSession sets a new base for each session.
  const uint64_t now = eng::Engine::get().frameCount();
  played_ += static_cast<int64_t>(now - engineFrames_);
  engineFrames_ = now;
}

// Turns the offline reward into minutes of the income measured before the quit. False means the
// new session did not start; a missing offline screen is no failure and is noted with zeros.
bool Runner::returnAfter(int64_t awayMillis) {
  double coinRate = 0, expRate = 0;
  ledger_.sameStageRates(coinRate, expRate);
  const int levelBefore = player().level;
  const int64_t quitAt = eng::DeviceClock::utcMillis();
  quitSession();
  if (!startSession(quitAt + awayMillis, true)) return false;
  auto* screen = UIManager::Instance().getUIView<UIOfflineView>("UIOffline");
  double expMinutes = 0, coinMinutes = 0, paidMinutes = 0;
  if (screen) {
    // The reward is read and photographed before the confirm tap. A rewardTime of 43200 seconds is
    // 720 minutes, and 3000 experience at 10 a minute is worth 300.
    paidMinutes = screen->rewardTime / 60.0;
    if (expRate > 0) expMinutes = toD(screen->rewardExp) / expRate;
    if (coinRate > 0) coinMinutes = toD(screen->rewardCoin) / coinRate;
    printer::returnScreenshot(options_.shotDir, player_->name(), options_.seed, ++returns_);
    touch_.tap("@UIOffline/ContentRoot/ConfirmBtn");
  }
  tally_.offlineMinutes = paidMinutes;
  // The lower of the two is reported, so it is 0 when either rate is not above 0.
  tally_.offlinePayMinutes = std::min(expMinutes, coinMinutes);
  tally_.largest = std::max({tally_.largest, expMinutes, coinMinutes});
  char note[200];
  std::snprintf(note, sizeof note,
                "return away_minutes %d offline_minutes %.2f exp_pay_minutes %.2f "
                "coin_pay_minutes %.2f level_before %d level_after %d",
                static_cast<int>(awayMillis / 60000), paidMinutes, expMinutes, coinMinutes, levelBefore,
                player().level);
  tally_.returnNotes.push_back(note);
  countFrames();
  ledger_.openStretch(played_);
  return true;
}

// ---------------------------------------------------------------- presses

// A signature of the owned state that any successful press moves.
std::string Runner::progress() const {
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

// Compares the owned state before and after the tap and records the use only when they differ. A
// null button, one without a scene object and a failed tap give false and leave the tally alone.
bool Runner::press(UIScaleButton* button, bool purchase) {
  if (!button || !button->sceneObject()) return false;
  const Holdings before = ledger_.holdings();
  const std::string mark = progress();
  // Named before the tap: a purchase may rebuild the list that holds it.
  const std::string use = useName(button->sceneObject());
  if (!touch_.tap(button) || progress() == mark) return false;
  const Holdings after = ledger_.holdings();
  tally_.largest = std::max(tally_.largest, ledger_.worth(before, after));
  if (!purchase) notePrize(use, after.coin - before.coin, after.exp - before.exp);
  ++tally_.uses[use];
  if (purchase) {
    ++tally_.purchases;
    // played_ stands still during a turn, so the presses of one turn share its time: a turn at
    // frame 480 gives 30.00 seconds.
    if (tally_.firstPurchase < 0) tally_.firstPurchase = static_cast<double>(played_) * kFrame;
  }
  if (tally_.firstBattlePoint < 0 && DataManager::Instance().player->battle_point > 0)
    tally_.firstBattlePoint = static_cast<double>(played_) * kFrame;
  return true;
}

// A claim that paid spirit stones or experience, in minutes of the live
// income. The frame a tap runs pays a small part of a minute; a prize
// pays far more.
void Runner::notePrize(const std::string& use, double coin, double exp) {
  double coinRate = 0, expRate = 0;
  ledger_.lastMinuteRates(coinRate, expRate);
  const struct {
    const char* what;
    double paid, rate;
  } kinds[] = {{"coin", coin, coinRate}, {"exp", exp, expRate}};
  // At 100 coins a minute, a payment of 19 is skipped as ordinary income and one of 250 is noted
  // as 2.50 minutes. Skipping rates of 0 or less keeps the division valid.
  for (const auto& k : kinds) {
    if (k.rate <= 0 || k.paid < 0.2 * k.rate) continue;
    char note[200];
    std::snprintf(note, sizeof note, "prize %s minute %.2f %s minutes %.2f", k.what,
                  static_cast<double>(played_) / kFramesPerMinute, use.c_str(), k.paid / k.rate);
    tally_.prizes.push_back(note);
  }
}

bool Runner::pressNode(const std::string& path, bool purchase) {
  eng::SceneObject* node = host_->find(path);
  return node && press(node->getComponent<UIScaleButton>(), purchase);
}

// A button by its screen and name, for the count of presses that did something.
std::string Runner::useName(const eng::SceneObject* button) const {
  const std::string path = host_->pathOf(button);
  return path.substr(0, path.find('/')) + "/" + button->name();
}

void Runner::pressStep(int type, bool up) {
  // type has to be 1 to 5, as it also indexes kStepStages. The step size is tapped only when
  // another one is selected.
  if (player().addMapType != type) touch_.tap(kMapPanel + "ChooseMapTypeBtn" + std::to_string(type));
  // progress() holds no stage number, so a step is judged by the map index instead; if that stays
  // put, nothing is counted.
  const int before = player().getMapIndex();
  touch_.tap(kMapPanel + (up ? "AddMapBtn" : "ReduceMapBtn"));
  if (player().getMapIndex() != before)
    ++tally_.uses[std::string(up ? "升" : "降") + std::to_string(kStepStages[type - 1]) + "关"];
}

// ---------------------------------------------------------------- screens

bool Runner::openFromLobby(const char* button, const char* screen) {
  // A screen that did not open within the tap gets one more frame before it counts as unopened.
  if (touch_.tap(kLobby + button) && !isOpen(screen)) host_->runFrames(1);
  if (isOpen(screen)) return true;
  ++tally_.unopened;
  return false;
}

void Runner::closeTop(const char* screen) {
  if (!isOpen(screen)) return;
  touch_.tapBeside();
  if (!isOpen(screen)) return;
  static bool warned = false;
  if (!warned) std::fprintf(stderr, "glimmerfall-pacing: a tap beside %s did not close it\n", screen);
  warned = true;
  UIManager::Instance().CloseUI(screen);
  host_->runFrames(1);
}

void Runner::closeStrayScreens() {
  if (isOpen("UIOffline")) touch_.tap("@UIOffline/ContentRoot/ConfirmBtn");
  // The names are copied first, because closing a screen can change uiList while it is being
  // walked.
  std::vector<std::string> open;
  for (const auto& [name, view] : UIManager::Instance().uiList)
    if (view.get() && name != "UILobby" && name != "UINotice") open.push_back(name);
  for (const std::string& name : open) closeTop(name.c_str());
}

// ---------------------------------------------------------------- the run

int Runner::run() {
  // mkdtemp writes the final name over the X's in this string. dataDir_ is set only once that
  // worked, so the destructor deletes only a folder made here.
  std::string tmpl = (std::filesystem::temp_directory_path() / "glimmer-pacing-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::fprintf(stderr, "glimmerfall-pacing: no temporary folder\n");
    return 1;
  }
  dataDir_ = tmpl;
  if (!startSession(kStartMillis, false)) return 1;
  ledger_.begin();
  printer::header();
  printer::start(*host_, tally_);
  countFrames();
  // Frames spent on reading the first lobby rows are dropped, so minute 0 starts here.
  played_ = 0;
  player_->begin(*this);
  ledger_.openStretch(0);
  int64_t nextAct = kFramesPerAct, nextMinute = kFramesPerMinute;
  for (int minute = 0; minute < options_.minutes;) {
    host_->runFrames(1);
    countFrames();
    if (tally_.firstLevelUp < 0 && player().level > 0)
      tally_.firstLevelUp = static_cast<double>(played_) * kFrame;
    if (played_ >= nextAct) {
      // The stretch is closed before the turn and reopened after it, so the ledger measures the
      // play between turns.
      ledger_.closeStretch(played_, kFrame);
      player_->turn(*this);
      countFrames();
      ledger_.openStretch(played_);
      // The marks move by a fixed amount: a turn due at 480 that ends at frame 500 is still
      // followed by one at 960.
      nextAct += kFramesPerAct;
    }
    // When both fall due on the same frame the turn has already run, so its presses are in this
    // line.
    if (played_ >= nextMinute) {
      ++minute;
      printer::minute(minute, tally_);
      printer::screenshot(options_.shotDir, player_->name(), options_.seed, minute);
      nextMinute += kFramesPerMinute;
      // afterMinute may restart the game, so host() can be a new object from here on. A failed
      // restart ends the run without the summary.
      if (!player_->afterMinute(*this, minute, options_.minutes)) return 1;
    }
  }
  printer::summary(*host_, tally_, touch_.misses());
  quitSession();
  return 0;
}
