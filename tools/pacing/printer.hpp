#pragma once
// The program's output: the header, one line per game minute, screenshots at
// a few minutes and the summary lines ("# ...") after the table.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {
class TestHost;
}  // namespace eng

// What a run counts for its output.
struct Tally {
  double largest = 0;  // the largest gain of the minute, in minutes of income
  int purchases = 0;
  double firstLevelUp = -1, firstPurchase = -1;
  // The second of the first press after which the battle point is above 0.
  double firstBattlePoint = -1;
  std::string firstHealth, firstCrit, firstRows;
  double offlineMinutes = 0, offlinePayMinutes = 0;  // the minute's return, when there was one
  std::vector<std::string> returnNotes;
  std::vector<std::string> prizes;  // claims that paid 灵石 or 经验, in minutes of live income
  int unopened = 0;                 // lobby taps that opened nothing (something covered the button)
  std::map<std::string, int> uses;  // presses that changed something, by screen and button
};

namespace printer {

void header();
// Notes the lobby's first rows in the tally.
void start(eng::TestHost& host, Tally& tally);
// Prints the minute's line and clears the tally's per-minute figures.
void minute(int minute, Tally& tally);
void screenshot(const std::string& shotDir, const char* player, uint64_t seed, int minute);
// The 离线收益 screen of a return, before it is confirmed: <player>-s<seed>-return<N>.png.
void returnScreenshot(const std::string& shotDir, const char* player, uint64_t seed, int returnNumber);
void summary(eng::TestHost& host, const Tally& tally, int missedTaps);

}  // namespace printer
