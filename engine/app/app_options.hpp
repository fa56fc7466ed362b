#pragma once
// The game binary's command line: one table of options, each row naming what
// it sets. The parser, --help and the manual page's OPTIONS list all walk
// that table.
//
// GNU's forms: a value after '=' or as the next argument (--seed=7, --seed 7).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The frame times --dt takes, in seconds.
inline constexpr double kSmallestDt = 0.0001, kLargestDt = 1;
// The start times --start-time takes: the game's clock is 32-bit seconds, and
// a run whose length its options fix may not carry it past this one.
inline constexpr double kLatestStartTime = 2147483647;
// The most frames --frames and --seconds run.
inline constexpr long kMostFrames = 2147483647;

struct AppArgs {
  bool headless = false;
  std::string script;
  std::string dataDir;
  std::string assetsDir;
  std::string server;
  std::optional<unsigned long long> seed;
  float dt = 1.0f / 60.0f;
  bool dtGiven = false;
  // UNIX seconds a replay's clock starts at: given, the run is a replay
  // (with --seed and --dt, which the parser asks for, and headless).
  std::optional<long long> startTime;
  std::optional<float> seconds;
  std::optional<long> frames;
  std::string screenshot;
  bool help = false;
  bool version = false;
};

// A number option's setter: false with a message in error when the value
// (already a finite number >= 0, whole where the row says so) is out of range.
// `text` is the value as written, for a setter that reads more digits than a
// double holds.
using AppNumberSetter = bool (*)(AppArgs& out, std::string_view text, double value, std::string& error);

// Exactly one of flag, text and number is set.
struct AppOption {
  const char* name;       // without the leading "--"
  char shortName;         // 0: none
  const char* valueName;  // "FILE" in --script=FILE; nullptr for a flag
  const char* help;       // --help's text; '\n' breaks it into lines
  bool AppArgs::*flag;
  std::string AppArgs::*text;
  AppNumberSetter number;
  bool whole;  // a number option that takes whole numbers only
};

std::span<const AppOption> appOptions();

// False with a message in error for an unknown flag or a bad value.
bool parseAppArgs(const std::vector<std::string>& args, AppArgs& out, std::string& error);
const char* appUsage();

}  // namespace eng
