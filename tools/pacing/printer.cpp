/*
 * Prints a run's figures to stdout as a space-separated table followed by summary lines, and saves
 * screenshots as files. The values come from the live player state, read at the moment of
 * printing, and from the Tally that the runner fills between calls. start() has to run before
 * summary(), which sets the first values beside the last ones, and minute() resets the per-minute
 * part of the Tally. start() and summary() each run a frame of the game, so both need a live host.
 */
#include "printer.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/app/run_loop.hpp"
#include "engine/core/big_int.hpp"
#include "engine/testing/test_host.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"

namespace {

const std::string kLobby = "@UILobby/ContentRoot/";

const PlyPlayer& player() { return *DataManager::Instance().player; }
double toD(const eng::BigInt& v) { return eng::bigToDouble(v); }

// Monster armour of a main-line stage, as the map builds it.
eng::BigInt stageArmor(int mapId, int level) {
  // Armour is linear in the level: a base of 100 and 20 a level give 160 at level 3. A map id with
  // no row gives 0.
  const MstMap* row = MasterManager::Instance().getMap(mapId);
  return row ? row->base_armor_point + row->armor_point * eng::BigInt(level) : eng::BigInt(0);
}

// The kill chance of a hit in percent, (暴击值 - armour) / 100: the lobby's
// 暴击率 before it is cut at 100 %.
double killChance(const eng::BigInt& armor) {
  // A critical value of 7500 against armour 2500 gives 50. Armour above the value gives 0, while
  // results over 100 are kept, so the table shows how far a stage is outgrown.
  return std::max(0.0, toD(player().getPropertyValue(16) - armor) / 100.0);
}

// Artifacts at level 1 or more (activated).
int artifactsActive() {
  int n = 0;
  for (const auto& [id, a] : player().artifact_array) n += a.level >= 1 ? 1 : 0;
  return n;
}

// The daily tasks the task screen lists, and how many of them are claimed today.
void dailyTasks(int& claimed, int& listed) {
  claimed = listed = 0;
  for (const MstTask* task : MasterManager::Instance().getTaskArrayByTaskType(1)) {
    if (!task) continue;
    ++listed;
    // A task with no record still counts as listed, just not as claimed.
    const PlyTask* record = player().task_array.find(task->id);
    if (record && record->state == 2) ++claimed;
  }
}

// The lobby's health and critical-value rows as the player reads them.
std::string lobbyRows(eng::TestHost& host) {
  // A frame runs before the texts are read, so they can catch up with the player's values; a text
  // that is not found prints as a question mark.
  host.runFrames(1);
  const std::string base = kLobby + "BottomPanel/PropertyPanel/";
  return host.text(base + "HealthPoint").value_or("?") + " " +
         host.text(base + "CriticalDamage").value_or("?");
}

}  // namespace

namespace printer {

void header() {
  // The names stand in the order of the values in minute(), so a column added here needs its value
  // at the same place there.
  std::printf(
      "minute level exp coin diamond chosen_stage best_stage kills purchases largest_gain_minutes "
      "kill_chance best_kill_chance health crit offline_minutes offline_pay_minutes artifacts tasks_claimed "
      "tasks_listed battle_point\n");
}

void start(eng::TestHost& host, Tally& tally) {
  tally.firstHealth = eng::bigToString(player().getPropertyValue(3));
  tally.firstCrit = eng::bigToString(player().getPropertyValue(16));
  tally.firstRows = lobbyRows(host);
}

void minute(int minute, Tally& tally) {
  const PlyPlayer& p = player();
  // A running battle is asked for its own armour; without one the armour is computed from the
  // chosen map and level.
  const eng::BigInt chosenArmor = BattleModule::HasInstance()
                                      ? BattleModule::Instance().getMapArmor()
                                      : stageArmor(p.choose_map_id, p.choose_map_level);
  int claimed = 0, listed = 0;
  dailyTasks(claimed, listed);
  std::printf("%d %d %s %s %s %d %d %d %d %.2f %.2f %.2f %s %s %.2f %.2f %d %d %d %s\n", minute, p.level,
              eng::bigToString(p.exp).c_str(), eng::bigToString(p.coin).c_str(),
              eng::bigToString(p.diamond).c_str(), p.getMapIndex(), p.getMaxMapIndex(),
              p.history_kill_monster, tally.purchases, tally.largest, killChance(chosenArmor),
              killChance(stageArmor(p.pass_max_map_id, p.pass_max_map_level)),
              eng::bigToString(p.getPropertyValue(3)).c_str(),
              eng::bigToString(p.getPropertyValue(16)).c_str(), tally.offlineMinutes, tally.offlinePayMinutes,
              artifactsActive(), claimed, listed, eng::bigToString(p.battle_point).c_str());
  // Redirected stdout is buffered, so without the flush lines would show late or be lost in a
  // crash.
  std::fflush(stdout);
  // purchases is left alone and keeps growing, while these start over. A return made after the
  // line of minute 60 therefore shows up in the line of minute 61.
  tally.largest = 0;
  tally.offlineMinutes = tally.offlinePayMinutes = 0;
}

// <dir>/<player>-s<seed><what>.png of the frame shown now.
static void writeShot(const std::string& shotDir, const char* player, uint64_t seed,
                      const std::string& what) {
  const std::string file = shotDir + "/" + player + "-s" + std::to_string(seed) + what + ".png";
  if (!eng::Runtime::get().screenshot(file))
    std::fprintf(stderr, "glimmerfall-pacing: no screenshot %s\n", file.c_str());
}

void screenshot(const std::string& shotDir, const char* player, uint64_t seed, int minute) {
  static constexpr int kShotMinutes[] = {1, 10, 60, 61, 180, 240, 241, 600};
  // An empty folder name turns screenshots off.
  if (shotDir.empty() ||
      std::find(std::begin(kShotMinutes), std::end(kShotMinutes), minute) == std::end(kShotMinutes))
    return;
  writeShot(shotDir, player, seed, "-m" + std::to_string(minute));
}

void returnScreenshot(const std::string& shotDir, const char* player, uint64_t seed, int returnNumber) {
  if (!shotDir.empty()) writeShot(shotDir, player, seed, "-return" + std::to_string(returnNumber));
}

void summary(eng::TestHost& host, const Tally& tally, int missedTaps) {
  std::printf("# first_level_up_seconds %.2f\n", tally.firstLevelUp);
  std::printf("# first_purchase_seconds %.2f\n", tally.firstPurchase);
  std::printf("# first_battle_point_seconds %.2f\n", tally.firstBattlePoint);
  std::printf("# health_first %s health_last %s\n", tally.firstHealth.c_str(),
              eng::bigToString(player().getPropertyValue(3)).c_str());
  std::printf("# crit_first %s crit_last %s\n", tally.firstCrit.c_str(),
              eng::bigToString(player().getPropertyValue(16)).c_str());
  std::printf("# lobby_rows_first %s\n", tally.firstRows.c_str());
  std::printf("# lobby_rows_last %s\n", lobbyRows(host).c_str());
  std::printf("# missed_taps %d unopened_screens %d\n", missedTaps, tally.unopened);
  std::string used = "# used";
  // uses is a map, so the pairs come out sorted by name, each name followed by its count.
  for (const auto& [what, n] : tally.uses) used += " " + what + " " + std::to_string(n);
  std::printf("%s\n", used.c_str());
  for (const std::string& note : tally.returnNotes) std::printf("# %s\n", note.c_str());
  for (const std::string& note : tally.prizes) std::printf("# %s\n", note.c_str());
}

}  // namespace printer
