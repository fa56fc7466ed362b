#pragma once
// The game binary's command line and run loop. game/main.cpp sets the
// GameHooks and calls runApp(argc, argv).
//
// GNU's forms: a value after '=' or as the next argument (--seed=7, --seed 7).
//   --headless          no window (null renderer)
//   --script FILE       run a test script (see script_runner.hpp), then exit
//   --data-dir DIR      the data folder (saves, preferences, logs)
//   --assets DIR        the assets folder (default: findAssetsDir's search, in
//                       runtime.hpp; none found ends the run with status 1)
//   --seed N            seed of the random source
//   --dt SECONDS        fixed frame time of headless runs, kSmallestDt to
//                       kLargestDt (default 1/60; a window runs on the real time)
//   --server URL        game server address (default: the build setting)
//   --seconds S         run S seconds of frames, then exit
//   --frames N          run N frames, then exit
//   --screenshot FILE   write a PNG of the last frame before exiting
//   -V, --version       the game's version
//   -h, --help          the options, data folder, environment and exit statuses
// The exit code is 0 unless the script could not be read, or the game asked
// to quit with a failure status (Platform::requestQuit): 1; 2 for bad
// options (one line saying what is wrong, one pointing to --help); 3 when
// another game already runs on the data folder (this one does not start,
// and touches nothing there).
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The frame times --dt takes, in seconds.
inline constexpr double kSmallestDt = 0.0001, kLargestDt = 1;

struct AppArgs {
  bool headless = false;
  std::string script;
  std::string dataDir;
  std::string assetsDir;
  std::string server;
  std::optional<unsigned long long> seed;
  float dt = 1.0f / 60.0f;
  std::optional<float> seconds;
  std::optional<long> frames;
  std::string screenshot;
  bool help = false;
  bool version = false;
};

// False with a message in error for an unknown flag or a bad value.
bool parseAppArgs(const std::vector<std::string>& args, AppArgs& out, std::string& error);
const char* appUsage();
int runApp(int argc, char** argv);

// Ends the game binary with `status` once runApp has returned. What must
// reach the disk and the streams does (GameHooks::finishWrites, the log's
// queue, stdout), then the process ends without running the destructors of
// static objects: handing a run's memory back piece by piece (the tables
// alone are a few hundred thousand allocations) costs more than the rest of
// the exit. Sanitized builds end the ordinary way, so that their leak check
// still sees everything.
[[noreturn]] void endApp(int status);

}  // namespace eng
