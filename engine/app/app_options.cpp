#include "engine/app/app_options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/app/app_docs.hpp"

namespace eng {
namespace {

// What an unsigned 64-bit number holds: 2^64 itself is past it.
constexpr double kSeedEnd = 18446744073709551616.0;

bool setSeed(AppArgs& out, double v, std::string& error) {
  if (v >= kSeedEnd) {
    error = "--seed must be 0 to 18446744073709551615";
    return false;
  }
  out.seed = static_cast<unsigned long long>(v);
  return true;
}

bool setDt(AppArgs& out, double v, std::string& error) {
  // Below a tenth of a millisecond a second of frames never ends (a value as
  // small as 1e-50 is 0 as a float).
  if (v < kSmallestDt || v > kLargestDt) {
    error = "--dt must be 0.0001 to 1 second";
    return false;
  }
  out.dt = static_cast<float>(v);
  out.dtGiven = true;
  return true;
}

bool setStartTime(AppArgs& out, double v, std::string& error) {
  if (v > kLatestStartTime) {
    error = "--start-time must be 0 to 2147483647 seconds";
    return false;
  }
  out.startTime = static_cast<long long>(v);
  return true;
}

// Past these a count no longer fits the frame counter (--frames 1e30 would
// run none); --seconds is checked against its frames once --dt is known.
bool setSeconds(AppArgs& out, double v, std::string& error) {
  if (v > kMostFrames * kLargestDt) {
    error = "--seconds runs more than " + std::to_string(kMostFrames) + " frames";
    return false;
  }
  out.seconds = static_cast<float>(v);
  return true;
}

bool setFrames(AppArgs& out, double v, std::string& error) {
  if (v > kMostFrames) {
    error = "--frames must be 0 to " + std::to_string(kMostFrames);
    return false;
  }
  out.frames = static_cast<long>(v);
  return true;
}

constexpr AppOption flag(const char* name, char shortName, bool AppArgs::*member, const char* help) {
  return {name, shortName, nullptr, help, member, nullptr, nullptr, false};
}
constexpr AppOption text(const char* name, const char* valueName, std::string AppArgs::*member,
                         const char* help) {
  return {name, 0, valueName, help, nullptr, member, nullptr, false};
}
constexpr AppOption number(const char* name, const char* valueName, AppNumberSetter set, bool whole,
                           const char* help) {
  return {name, 0, valueName, help, nullptr, nullptr, set, whole};
}

// In the order --help and the manual list them.
constexpr AppOption kOptions[] = {
    flag("headless", 0, &AppArgs::headless, "run without a window"),
    text("script", "FILE", &AppArgs::script, "run a test script, one command a line, then exit"),
    text("data-dir", "DIR", &AppArgs::dataDir, "data folder for saves, preferences and the log"),
    text("assets", "DIR", &AppArgs::assetsDir,
         "the game's data (default: found from the binary's\n"
         "place; an install's ../share/games/glimmerfall)"),
    number("seed", "N", setSeed, true, "seed of the random source, 0 to 2^64-1"),
    number("dt", "SECONDS", setDt, false,
           "fixed frame time: 0.0001 to 1 (default: 1/60\n"
           "headless, the real time in a window)"),
    number("start-time", "UNIX_SECONDS", setStartTime, true,
           "with --seed and --dt: a replay (headless or in\n"
           "a window), whose clock starts here (default:\n"
           "now) and moves by frames x dt, in UTC+8"),
    text("server", "URL", &AppArgs::server, "game server address"),
    number("seconds", "S", setSeconds, false, "run S seconds, then exit"),
    number("frames", "N", setFrames, true, "run N frames (at most 2147483647), then exit"),
    text("screenshot", "FILE", &AppArgs::screenshot, "write a PNG of the last frame before exiting"),
    flag("help", 'h', &AppArgs::help,
         "print the options, the environment variables\nand the exit statuses, and exit"),
    flag("version", 'V', &AppArgs::version, "print the version and exit"),
};

constexpr bool setsOneThing(const AppOption& o) {
  return (o.flag != nullptr) + (o.text != nullptr) + (o.number != nullptr) == 1 &&
         (o.flag == nullptr) == (o.valueName != nullptr);
}
static_assert(std::all_of(std::begin(kOptions), std::end(kOptions), setsOneThing),
              "each option sets one thing, and only flags go without a value");

// The column where --help's descriptions start.
constexpr size_t kHelpColumn = 26;

std::string optionLines() {
  std::string out;
  for (const AppOption& o : kOptions) {
    std::string left = o.shortName ? std::string("  -") + o.shortName + ", --" : std::string("      --");
    left += o.name;
    if (o.valueName) left += std::string("=") + o.valueName;
    std::string_view help = o.help;
    bool first = true;
    while (true) {
      const size_t nl = help.find('\n');
      std::string line = first ? left : std::string();
      line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
      line += help.substr(0, nl);
      out += line + "\n";
      first = false;
      if (nl == std::string_view::npos) break;
      help.remove_prefix(nl + 1);
    }
  }
  return out;
}

}  // namespace

std::span<const AppOption> appOptions() { return kOptions; }

const char* appUsage() {
  static const std::string usage =
      "Usage: glimmerfall [OPTION]...\n"
      "The idle action RPG Glimmerfall (texts in Chinese). Without options it opens\n"
      "in a window; there F11 or Alt+Enter switches full screen on and off.\n"
      "\n" +
      optionLines() +
      "A value follows its option after '=' or as the next argument.\n"
      "A headless run without --script, --seconds or --frames runs one second.\n"
      "\n"
      "Data folder: $XDG_DATA_HOME/glimmerfall, or ~/.local/share/glimmerfall when\n"
      "XDG_DATA_HOME is not set: the save, its backup, the preferences, the log.\n"
      "\n"
      "Environment:\n" +
      environmentHelp() +
      "\n"
      "Exit status:\n" +
      exitStatusHelp();
  return usage.c_str();
}

bool parseAppArgs(const std::vector<std::string>& args, AppArgs& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const AppOption* opt = nullptr;
    std::optional<std::string> inlineValue;
    std::string shown;
    if (a.size() > 2 && a.starts_with("--")) {
      const size_t eq = a.find('=');
      const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      if (eq != std::string::npos) inlineValue = a.substr(eq + 1);
      for (const AppOption& o : kOptions)
        if (name == o.name) opt = &o;
      shown = "--" + name;
      if (!opt) {
        error = "unrecognized option '" + shown + "'";
        return false;
      }
    } else if (a.size() == 2 && a[0] == '-' && a[1] != '-') {
      for (const AppOption& o : kOptions)
        if (o.shortName == a[1]) opt = &o;
      shown = a;
      if (!opt) {
        error = "invalid option -- '" + a.substr(1) + "'";
        return false;
      }
    } else {
      error = (a.starts_with("-") ? "unrecognized option '" : "unexpected argument '") + a + "'";
      return false;
    }
    if (opt->flag) {
      if (inlineValue) {
        error = "option '" + shown + "' doesn't allow an argument";
        return false;
      }
      out.*(opt->flag) = true;
      continue;
    }
    std::string v;
    if (inlineValue) {
      v = *inlineValue;
    } else if (i + 1 < args.size()) {
      v = args[++i];
    } else {
      error = "option '" + shown + "' requires an argument";
      return false;
    }
    if (opt->text) {
      out.*(opt->text) = v;
      continue;
    }
    double d = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(d) || d < 0 ||
        (opt->whole && d != std::floor(d))) {
      error = shown + ": not a valid number: " + v;
      return false;
    }
    if (!opt->number(out, d, error)) return false;
  }
  if (out.seconds && std::ceil(double(*out.seconds) / out.dt - 1e-6) > kMostFrames) {
    error = "--seconds runs more than " + std::to_string(kMostFrames) + " frames at this --dt";
    return false;
  }
  return true;
}

}  // namespace eng
