// glimmerfall-pacing: plays the real game headless for a number of game
// minutes and prints one line per minute, so that the data set's pace can be
// read (and checked) from a real run rather than from a model of it.
//
//   glimmerfall-pacing [--minutes N] [--seed S] [--player greedy|stage-only|idle|returner]
//                      [--shots DIR]
//
// The players act every 30 game seconds by tapping the lobby's buttons and
// the screens they open where they are drawn:
//   greedy      claims what the sign-in, online-time, task and level-up reward
//               screens offer, spends spirit stones on the cheapest affordable
//               role property (修炼, 升10级 when ten levels are affordable) or
//               collection volume (收藏), spends the bloodline points, raises
//               the artifacts whose chips are there (法宝), spends 深渊石 in the
//               property shop and on ten-draws of the lottery (抽奖), and steps
//               the stage like a person (see GreedyPlayer::stepStage);
//   returner    the greedy player, away for 12 hours at minutes 60 and 240:
//               the game quits, the clock moves on, and at the next start a
//               server answers the title's requests, so the offline earnings
//               are counted and paid;
//   stage-only  only steps up one stage when it stands on its best stage;
//   idle        does nothing.
// There are no ads and, but for the returner's returns, no server. Frames are
// 1/16 s and the clock starts at 20:00, so a game midnight (a new day) comes
// four hours in; a run is exactly repeatable for a seed. A few summary lines
// ("# ...") follow the table. With --shots, PNGs of the screen at minutes 1,
// 10, 60, 61, 180, 240, 241 and 600 go into DIR.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "players.hpp"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: glimmerfall-pacing [--minutes N] [--seed S] "
               "[--player greedy|stage-only|idle|returner] [--shots DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  PaceOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string v = argv[++i];
    char* end = nullptr;
    if (a == "--minutes") {
      long n = std::strtol(v.c_str(), &end, 10);
      if (*end || n < 1 || n > 100000) return usage();
      options.minutes = static_cast<int>(n);
    } else if (a == "--seed") {
      unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      if (*end) return usage();
      options.seed = n;
    } else if (a == "--shots") {
      options.shotDir = v;
    } else if (a == "--player") {
      if (v == "greedy")
        options.kind = Kind::greedy;
      else if (v == "stage-only")
        options.kind = Kind::stageOnly;
      else if (v == "idle")
        options.kind = Kind::idle;
      else if (v == "returner")
        options.kind = Kind::returner;
      else
        return usage();
    } else {
      return usage();
    }
  }
  return Runner(options, makePlayer(options.kind)).run();
}
