#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/app/app_docs.hpp"
#include "engine/app/app_main.hpp"
#include "engine/app/run_loop.hpp"
#include "engine/log/log.hpp"
#include "glimmer_settings.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

TEST(AppArgs, ParsesTheFlagsAndRejectsBadValues) {
  AppArgs a;
  std::string err;
  ASSERT_TRUE(parseAppArgs({"--headless", "--seed", "42", "--dt", "0.05", "--seconds", "2.5", "--server",
                            "http://h:1", "--script", "s.txt", "--data-dir", "d", "--assets", "a"},
                           a, err))
      << err;
  EXPECT_TRUE(a.headless);
  EXPECT_EQ(*a.seed, 42u);
  EXPECT_FLOAT_EQ(a.dt, 0.05f);
  EXPECT_FLOAT_EQ(*a.seconds, 2.5f);
  EXPECT_EQ(a.server, "http://h:1");
  EXPECT_EQ(a.script, "s.txt");
  AppArgs slowest;
  ASSERT_TRUE(parseAppArgs({"--dt", "1"}, slowest, err)) << err;
  EXPECT_FLOAT_EQ(slowest.dt, 1.0f);
  // 1e-50 is 0 as a float: a second of such frames would never end.
  for (auto bad : std::vector<std::vector<std::string>>{{"--seed"},
                                                        {"--seed", "x"},
                                                        {"--dt", "0"},
                                                        {"--dt", "1e-50"},
                                                        {"--dt", "1.5"},
                                                        {"--seconds", "-1"},
                                                        {"--frobnicate"},
                                                        {"--frames", "1.5"},
                                                        {"--start-time", "-1"},
                                                        {"--start-time", "2147483648"},
                                                        {"--start-time", "1e30"},
                                                        {"--start-time", "1.5"}}) {
    AppArgs b;
    EXPECT_FALSE(parseAppArgs(bad, b, err)) << bad[0];
  }
}

// GNU's forms: a value after '=' or as the next argument, short -h and -V;
// each refusal says what was wrong in one line.
TEST(AppArgs, TakesGnuFormsAndNamesWhatIsWrong) {
  struct Good {
    std::vector<std::string> args;
    std::function<bool(const AppArgs&)> holds;
  } good[] = {
      {{"--seed=7"}, [](const AppArgs& a) { return a.seed == 7u; }},
      {{"--seed", "7"}, [](const AppArgs& a) { return a.seed == 7u; }},
      {{"--script=a=b.txt"}, [](const AppArgs& a) { return a.script == "a=b.txt"; }},
      {{"--data-dir", "--headless"},
       [](const AppArgs& a) { return a.dataDir == "--headless" && !a.headless; }},
      {{"--dt=0.5", "--frames=3"},
       [](const AppArgs& a) { return a.dt == 0.5f && a.dtGiven && a.frames == 3; }},
      // A replay's clock may reach the top of the save's 32-bit seconds, not pass it.
      {{"--start-time", "2147483646", "--seed", "1", "--dt", "0.5", "--headless"},
       [](const AppArgs& a) { return a.startTime == 2147483646LL; }},
      {{"--start-time=2147483647", "--seed=1", "--dt=0.5", "--frames=0"},
       [](const AppArgs& a) { return a.startTime == 2147483647LL; }},
      {{"--start-time=2147483600", "--seed=1", "--dt=0.5", "--frames=94"},
       [](const AppArgs& a) { return a.startTime == 2147483600LL; }},
      // A script or a window runs as long as it goes on: the README says what
      // a clock past the top does.
      {{"--start-time=2147483647", "--seed=1", "--dt=0.5", "--script=s.txt", "--headless"},
       [](const AppArgs& a) { return a.startTime == 2147483647LL; }},
      {{"--seed=0"}, [](const AppArgs& a) { return a.seed == 0u; }},
      {{"--seed=18446744073709551615"}, [](const AppArgs& a) { return a.seed == 18446744073709551615u; }},
      {{"--seed=9007199254740993"}, [](const AppArgs& a) { return a.seed == 9007199254740993u; }},
      {{"--seed=9007199254740992"}, [](const AppArgs& a) { return a.seed == 9007199254740992u; }},
      {{"--seed=18446744073709551614"}, [](const AppArgs& a) { return a.seed == 18446744073709551614u; }},
      {{"--"}, [](const AppArgs& a) { return !a.headless; }},
      {{"--headless", "--"}, [](const AppArgs& a) { return a.headless; }},
      {{"--frames=3"}, [](const AppArgs& a) { return !a.dtGiven && !a.startTime; }},
      {{"--frames=2147483647"}, [](const AppArgs& a) { return a.frames == 2147483647; }},
      {{"--seconds=40000000", "--dt=1"}, [](const AppArgs& a) { return a.seconds == 40000000.0f; }},
      {{"--seed=18446744073709549568"}, [](const AppArgs& a) { return a.seed == 18446744073709549568u; }},
      {{"-h"}, [](const AppArgs& a) { return a.help; }},
      {{"-V"}, [](const AppArgs& a) { return a.version; }},
      {{"--version"}, [](const AppArgs& a) { return a.version; }},
  };
  for (const Good& c : good) {
    AppArgs a;
    std::string err;
    EXPECT_TRUE(parseAppArgs(c.args, a, err) && c.holds(a)) << c.args[0] << ": " << err;
  }
  struct Bad {
    std::vector<std::string> args;
    const char* error;
  } bad[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--bogus=1"}, "unrecognized option '--bogus'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"-hV"}, "unrecognized option '-hV'"},
      {{"--headless=1"}, "option '--headless' doesn't allow an argument"},
      {{"--seed"}, "option '--seed' requires an argument"},
      {{"--seed=x"}, "--seed: not a valid number: x"},
      {{"--frames=1.5"}, "--frames: not a valid number: 1.5"},
      // Past what the run's counters hold: 1e30 frames once ran none.
      {{"--frames=1e30"}, "--frames must be 0 to 2147483647"},
      {{"--frames=2147483648"}, "--frames must be 0 to 2147483647"},
      {{"--seed=18446744073709551616"}, "--seed must be 0 to 18446744073709551615"},
      {{"--seconds=1e30"}, "--seconds runs more than 2147483647 frames"},
      {{"--seconds=40000000"}, "--seconds runs more than 2147483647 frames at this --dt"},
      {{"stray"}, "unexpected argument 'stray'"},
      // Every seed is its own run: read from its digits, whole, in range.
      {{"--seed=18446744073709551616"}, "--seed must be 0 to 18446744073709551615"},
      {{"--seed=99999999999999999999999"}, "--seed must be 0 to 18446744073709551615"},
      {{"--seed=1e3"}, "--seed: not a whole number in digits: 1e3"},
      {{"--seed=7.0"}, "--seed: not a whole number in digits: 7.0"},
      {{"--seed=-0"}, "--seed: not a whole number in digits: -0"},
      {{"--seed=-1"}, "--seed: not a valid number: -1"},
      {{"--seed=1.5"}, "--seed: not a valid number: 1.5"},
      {{"--seed= 7"}, "--seed: not a valid number:  7"},
      // A replay is asked for whole: its start, its seed and its frame time.
      {{"--start-time=0"}, "--start-time needs --seed and --dt"},
      {{"--start-time=0", "--headless"}, "--start-time needs --seed and --dt"},
      {{"--start-time=0", "--dt=0.5"}, "--start-time needs --seed"},
      {{"--start-time=0", "--seed=1"}, "--start-time needs --dt"},
      {{"--headless", "--seed=1", "--dt=0.5", "--start-time=2147483647"},
       "--start-time 2147483647 with a run of 1 s passes 2147483647 (2038-01-19 03:14:07 UTC), where the "
       "game's 32-bit clock wraps; this run starts at most at 2147483646"},
      {{"--seed=1", "--dt=0.5", "--frames=94", "--start-time=2147483601"},
       "--start-time 2147483601 with a run of 47 s passes 2147483647 (2038-01-19 03:14:07 UTC), where the "
       "game's 32-bit clock wraps; this run starts at most at 2147483600"},
      {{"--seed=1", "--dt=0.25", "--seconds=10", "--frames=3", "--start-time=2147483637"},
       "--start-time 2147483637 with a run of 11 s passes 2147483647 (2038-01-19 03:14:07 UTC), where the "
       "game's 32-bit clock wraps; this run starts at most at 2147483636"},
      {{"--seed=1", "--dt=1", "--frames=2147483647", "--seconds=2", "--start-time=0"},
       "--start-time 0 with a run of 2147483649 s passes 2147483647 (2038-01-19 03:14:07 UTC), where the "
       "game's 32-bit clock wraps; no start keeps this run before it"},
      // "--" ends the options; the game takes no operands.
      {{"--", "--headless"}, "unexpected argument '--headless'"},
      {{"--", "--"}, "unexpected argument '--'"},
      {{"--headless", "--", "x"}, "unexpected argument 'x'"},
      // An empty folder, file or address is no value (it was the default, unsaid).
      {{"--data-dir="}, "option '--data-dir' requires a non-empty argument"},
      {{"--screenshot="}, "option '--screenshot' requires a non-empty argument"},
      {{"--server="}, "option '--server' requires a non-empty argument"},
      {{"--script", ""}, "option '--script' requires a non-empty argument"},
      {{"--assets="}, "option '--assets' requires a non-empty argument"},
  };
  for (const Bad& c : bad) {
    AppArgs a;
    std::string err;
    EXPECT_FALSE(parseAppArgs(c.args, a, err)) << c.args[0];
    EXPECT_EQ(err, c.error);
  }
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const fs::path& sourceDir() {
  static const fs::path dir = fs::path(glimmer_settings::kSourceAssetsDir).parent_path();
  return dir;
}

// The manual page as the build writes it.
std::string manualPage() { return eng::manualPage(readFile(sourceDir() / "dist" / "glimmerfall.6.in")); }

// The part of a manual page from one section heading to the next.
std::string manSection(const std::string& man, const std::string& heading) {
  const size_t at = man.find(".SH " + heading);
  if (at == std::string::npos) return {};
  return man.substr(at, man.find(".SH ", at + 1) - at);
}

// The part of --help from a heading line ("Environment:") to the next blank line.
std::string usageSection(const std::string& heading) {
  const std::string usage = appUsage();
  const size_t at = usage.find("\n" + heading + "\n");
  if (at == std::string::npos) return {};
  const size_t from = at + heading.size() + 2;
  return usage.substr(from, usage.find("\n\n", from) - from);
}

std::string collapseSpaces(const std::string& text) {
  return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

// A bad option: two lines on stderr, nothing on stdout, status 2.
TEST(AppArgs, ABadOptionPrintsWhatIsWrongAndPointsToTheHelp) {
  std::ostringstream err, out;
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  char arg0[] = "glimmerfall", arg1[] = "--bogus";
  char* argv[] = {arg0, arg1, nullptr};
  const int rc = runApp(2, argv);
  std::cerr.rdbuf(oldErr);
  std::cout.rdbuf(oldOut);
  EXPECT_EQ(rc, 2);
  EXPECT_EQ(err.str(),
            "glimmerfall: unrecognized option '--bogus'\nTry 'glimmerfall --help' for more information.\n");
  EXPECT_EQ(out.str(), "");
  std::istringstream lines(appUsage());
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(line.size(), 79u) << "--help's line is wider than a terminal: " << line;
}

// The parser, --help and the manual's OPTIONS all come from the one table:
// the same options, in the same order, with the same value names, and each
// one the parser takes sets what its row says.
TEST(AppArgs, TheTableTheHelpAndTheManualListTheSameOptions) {
  std::vector<std::string> table;
  for (const AppOption& o : appOptions()) {
    std::string entry = o.shortName ? std::string("-") + o.shortName + ", --" : "--";
    entry += o.name;
    if (o.valueName) entry += std::string("=") + o.valueName;
    table.push_back(entry);

    // A replay's start comes with the seed and the frame time it needs.
    const std::vector<std::string> companions = std::string_view(o.name) == "start-time"
                                                    ? std::vector<std::string>{"--seed=1", "--dt=1"}
                                                    : std::vector<std::string>{};
    AppArgs set, untouched;
    std::vector<std::string> args = companions;
    args.push_back(std::string("--") + o.name);
    if (o.valueName) args.push_back("1");
    std::string err;
    ASSERT_TRUE(parseAppArgs(companions, untouched, err)) << err;
    ASSERT_TRUE(parseAppArgs(args, set, err)) << o.name << ": " << err;
    if (o.flag) {
      EXPECT_TRUE(set.*(o.flag)) << o.name;
    }
    if (o.text) {
      EXPECT_EQ(set.*(o.text), "1") << o.name;
    }
    if (o.number) {
      std::string unused;
      ASSERT_TRUE(o.number(untouched, "1", 1, unused)) << o.name;
      AppArgs byName;
      ASSERT_TRUE(parseAppArgs(args, byName, err));
      EXPECT_EQ(byName.seed, untouched.seed) << o.name;
      EXPECT_EQ(byName.dt, untouched.dt) << o.name;
      EXPECT_EQ(byName.seconds, untouched.seconds) << o.name;
      EXPECT_EQ(byName.frames, untouched.frames) << o.name;
      EXPECT_EQ(byName.startTime, untouched.startTime) << o.name;
    }
    if (o.shortName) {
      AppArgs byShort;
      EXPECT_TRUE(parseAppArgs({std::string("-") + o.shortName}, byShort, err) && o.flag && byShort.*(o.flag))
          << o.name;
    }
  }

  std::vector<std::string> help;
  const std::regex helpEntry(R"(^(  -\w, |      )--[a-z-]+(=[A-Z_]+)?)");
  std::istringstream usage(appUsage());
  for (std::string line; std::getline(usage, line);) {
    std::smatch m;
    if (std::regex_search(line, m, helpEntry))
      help.push_back(std::regex_replace(m.str(), std::regex("^ +"), ""));
  }
  EXPECT_EQ(help, table) << "--help lists other options than the table";

  // ".BI \-\-script= FILE" reads "--script=FILE"; ".BR \-h ", " \-\-help" reads "-h, --help".
  std::vector<std::string> manual;
  std::istringstream man(manSection(manualPage(), "OPTIONS"));
  bool afterTp = false;
  for (std::string line; std::getline(man, line);) {
    if (afterTp) {
      line = std::regex_replace(line, std::regex(R"(^\.B[IR]? )"), "");
      line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
      line = std::regex_replace(line, std::regex(R"( ", " )"), ", ");
      line = std::regex_replace(line, std::regex(R"(= )"), "=");
      manual.push_back(line);
    }
    afterTp = line == ".TP";
  }
  EXPECT_EQ(manual, table) << "the manual's OPTIONS list other options than the table";

  // The README's table: "| `--seed=N` | ..." and "| `-V`, `--version` | ...".
  std::vector<std::string> readme;
  const std::string text = readFile(sourceDir() / "README.md");
  const std::regex row(R"(\n\| (`-[^|]+`) \|)");
  for (std::sregex_iterator m(text.begin(), text.end(), row), end; m != end; ++m)
    readme.push_back(std::regex_replace((*m)[1].str(), std::regex("`"), ""));
  EXPECT_EQ(readme, table) << "the README's table of options lists other options than the table";
}

// --help lays each option's text beside it: two spaces or more after the
// option, from one column, its lines within a terminal's width, and all of
// its words.
TEST(AppArgs, TheHelpLaysEachOptionsTextBesideIt) {
  const std::string usage = appUsage();
  const std::string indent(kHelpColumn, ' ');
  for (const AppOption& o : appOptions()) {
    std::string left = o.shortName ? std::string("  -") + o.shortName + ", --" : "      --";
    left += o.name;
    if (o.valueName) left += std::string("=") + o.valueName;
    const size_t at = usage.find("\n" + left + "  ");
    ASSERT_NE(at, std::string::npos) << left << " has no text beside it";
    std::istringstream lines(usage.substr(at + 1));
    std::string line;
    std::getline(lines, line);
    ASSERT_GT(line.size(), kHelpColumn) << line;
    EXPECT_EQ(line.substr(0, kHelpColumn), left + std::string(kHelpColumn - left.size(), ' ')) << line;
    EXPECT_NE(line[kHelpColumn], ' ') << line;
    std::string text = line.substr(kHelpColumn);
    while (std::getline(lines, line) && line.size() > kHelpColumn && line.starts_with(indent) &&
           line[kHelpColumn] != ' ')
      text += " " + line.substr(kHelpColumn);
    EXPECT_EQ(text, o.help) << "--help's text of " << left;
  }
}

// The variables the game reads: through getenv, through a named constant or
// a table row ("GLIMMER_..."), and SDL's hints that the game reads or whose
// effect on it the README describes. --help and the manual's ENVIRONMENT
// name each one, and name nothing the game does not read.
TEST(AppArgs, TheHelpAndTheManualNameEveryVariableTheGameReads) {
  std::set<std::string> read, mentioned;
  const std::regex byGetenv(R"re(getenv\("([A-Za-z_]+)"\))re");
  const std::regex byName(R"re("(GLIMMER_[A-Z_]+)")re");
  const std::regex sdlHintRead(R"(SDL_GetHint\(SDL_HINT_([A-Z_]+)\))");
  const std::regex sdlHintDefault(
      R"(SDL_SetHintWithPriority\(\s*SDL_HINT_([A-Z_]+)\s*,[^;]*SDL_HINT_DEFAULT)");
  const std::regex literal(R"re("([A-Za-z_]+)")re");
  const std::regex sdlHintNamed(R"(SDL_HINT_([A-Z_]+))");
  auto collect = [](const std::string& text, const std::regex& re, std::set<std::string>& into,
                    const std::string& prefix = "") {
    for (std::sregex_iterator m(text.begin(), text.end(), re), end; m != end; ++m)
      into.insert(prefix + (*m)[1].str());
  };
  for (const char* dir : {"engine", "game"})
    for (const auto& f : fs::recursive_directory_iterator(sourceDir() / dir)) {
      if (f.path().extension() != ".cpp" && f.path().extension() != ".hpp") continue;
      const std::string text = readFile(f.path());
      collect(text, byGetenv, read);
      collect(text, byName, read);
      collect(text, sdlHintRead, read, "SDL_");
      collect(text, sdlHintDefault, read, "SDL_");
      collect(text, literal, mentioned);
      collect(text, sdlHintNamed, mentioned, "SDL_");
    }
  const std::string readme = readFile(sourceDir() / "README.md");
  collect(readme, std::regex(R"(`(SDL_[A-Z][A-Z_]+)`)"), read);
  mentioned.insert(read.begin(), read.end());
  EXPECT_GT(read.size(), 15u) << "the source scan found too few variables";
  for (const char* seen :
       {"GLIMMER_DRAW_SHORTCUTS", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_RENDER_BATCHING"})
    EXPECT_TRUE(read.contains(seen)) << "the scan misses " << seen;

  const std::string help = usageSection("Environment:");
  const std::string manEnv = manSection(manualPage(), "ENVIRONMENT");
  ASSERT_FALSE(help.empty()) << "--help has no Environment";
  ASSERT_FALSE(manEnv.empty()) << "the manual page has no ENVIRONMENT";
  for (const std::string& n : read) {
    EXPECT_TRUE(std::regex_search(help, std::regex("\\b" + n + "\\b"))) << "--help does not name " << n;
    EXPECT_TRUE(std::regex_search(manEnv, std::regex("\\b" + n + "\\b")))
        << "the manual's ENVIRONMENT does not name " << n;
  }
  // The table's names are the README's, in the paragraph that lists them.
  std::set<std::string> table, inReadme;
  for (const AppEnvVar& v : appEnvironment()) {
    std::istringstream names(v.names);
    for (std::string n; std::getline(names, n, ',');)
      table.insert(std::regex_replace(n, std::regex(" "), ""));
  }
  const size_t from = readme.find("The environment variables it reads");
  ASSERT_NE(from, std::string::npos) << "the README lists no environment variables";
  const std::string paragraph = readme.substr(from, readme.find("\n\n", from) - from);
  collect(paragraph, std::regex(R"(`([A-Za-z_]+)`)"), inReadme);
  for (const char* notVariable : {"opengl", "software", "load", "play", "man"}) inReadme.erase(notVariable);
  EXPECT_EQ(inReadme, table) << "the README names other variables than the table";
  for (const std::string& n : read) EXPECT_TRUE(table.contains(n)) << "the table does not name " << n;

  // The names column of --help: "  NAME, NAME   what it does".
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 3 || line[2] == ' ') continue;
    std::istringstream names(line.substr(2, line.find("  ", 2) - 2));
    for (std::string n; std::getline(names, n, ',');) {
      n = std::regex_replace(n, std::regex(R"(^\s+|\s+$)"), "");
      if (n.empty()) continue;
      EXPECT_TRUE(mentioned.contains(n)) << "--help names " << n << ", which the game does not read";
    }
  }
}

// The exit statuses: --help's, the manual's and the README's are the table's.
TEST(AppArgs, TheHelpTheManualAndTheReadmeListTheExitStatusesOfTheTable) {
  std::map<std::string, std::string> table;
  for (const AppExitStatus& e : appExitStatuses())
    table[std::to_string(e.status)] = collapseSpaces(std::regex_replace(e.when, std::regex("\n"), " "));
  EXPECT_EQ(table.size(), 7u);
  // The watchdog ends the process by the signal itself: a shell reports 128 + its number.
  for (int bySignal : {128 + SIGHUP, 128 + SIGINT, 128 + SIGTERM})
    EXPECT_TRUE(table.contains(std::to_string(bySignal))) << bySignal;
  const std::string readme = readFile(sourceDir() / "README.md");
  std::map<std::string, std::string> inReadme;
  const std::regex row(R"(\n\| (\d+) \| ([^|]+) \|)");
  for (std::sregex_iterator m(readme.begin(), readme.end(), row), end; m != end; ++m)
    inReadme[(*m)[1]] = collapseSpaces((*m)[2].str());
  EXPECT_EQ(inReadme, table) << "the README's table of exit statuses";

  std::map<std::string, std::string> help;
  std::string current;
  std::istringstream lines(usageSection("Exit status:"));
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, std::regex(R"(  (\d+) +(.*))"))) {
      current = m[1];
      help[current] = m[2];
    } else if (!current.empty()) {
      help[current] += " " + line;
    }
  }
  for (auto& [status, text] : help) text = collapseSpaces(text);
  EXPECT_EQ(help, table) << "--help's exit statuses";
  const std::string man = manSection(manualPage(), "EXIT STATUS");
  for (const auto& [status, text] : table)
    EXPECT_NE(man.find(".B " + status + "\n"), std::string::npos) << status;
}

// The binary ends without the static destructors: what was still on its way
// (the game's last write, queued log lines, buffered script output) must get
// out before, and the status is the run's.
TEST(AppEnd, TheLastWritesTheLogAndTheOutputGetOutAndTheStatusIsKept) {
  const fs::path dir = fs::temp_directory_path() / ("glimmer-app-end-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  EXPECT_EXIT(
      {
        GameHooks::get().finishWrites = [&] { std::ofstream(dir / "save") << "the last save"; };
        std::ofstream out(dir / "stdout");
        std::cout.rdbuf(out.rdbuf());
        std::cout << "text = the last answer";
        Log::info("the last line before the end");
        endApp(7);
      },
      ::testing::ExitedWithCode(7), "the last line before the end");
  auto read = [&](const char* name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read("save"), "the last save");
  EXPECT_EQ(read("stdout"), "text = the last answer");
  fs::remove_all(dir);
}

}  // namespace
