/*
 * Turns the command line into an AppArgs and writes --help's text, both from one table of options.
 * parseAppArgs looks each word up in kOptions, stores flags and texts through member pointers, and
 * hands numbers to a setter that checks the range. Rules that span several options wait for
 * checkTogether, after the last word. The first error stops the parse with one message and may
 * leave the result partly filled. The manual page reads the same table through appOptions.
 */
#include "engine/app/app_options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/app/app_docs.hpp"

namespace eng {
namespace {

// Read from its digits, not through the double: past 2^53 a double would give
// neighbouring seeds one run.
bool setSeed(AppArgs& out, std::string_view text, double, std::string& error) {
  // parseAppArgs has already read the text as a double and refused negative or fractional values;
  // this second reading is for the exact digits.
  unsigned long long seed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (ec == std::errc::result_out_of_range) {
    error = "--seed must be 0 to 18446744073709551615";
    return false;
  }
  // Refuses what the double accepted but plain digits do not cover: for 1e3 the reading stops at
  // the e, so end is not the end of the text.
  if (ec != std::errc() || end != text.data() + text.size()) {
    error = "--seed: not a whole number in digits: " + std::string(text);
    return false;
  }
  out.seed = seed;
  return true;
}

bool setDt(AppArgs& out, std::string_view, double v, std::string& error) {
  // Below a tenth of a millisecond a second of frames never ends (a value as
  // small as 1e-50 is 0 as a float).
  if (v < kSmallestDt || v > kLargestDt) {
    error = "--dt must be 0.0001 to 1 second";
    return false;
  }
  out.dt = static_cast<float>(v);
  // dt has a value even when the option is absent, so this flag alone tells that it was named.
  // checkTogether asks for it with --start-time, and runOptions makes a window step by it.
  out.dtGiven = true;
  return true;
}

// Only the upper bound is left to check, as parseAppArgs has refused negatives and fractions. The
// check must come before the cast, which is undefined for a double out of the integer's range. A
// start of 0 is still a replay, since the optional is then set.
bool setStartTime(AppArgs& out, std::string_view, double v, std::string& error) {
  if (v > kLatestStartTime) {
    error = "--start-time must be 0 to 2147483647 seconds";
    return false;
  }
  out.startTime = static_cast<long long>(v);
  return true;
}

// Past these a count no longer fits the frame counter (--frames 1e30 would
// run none); --seconds is checked against its frames once --dt is known.
bool setSeconds(AppArgs& out, std::string_view, double v, std::string& error) {
  // --dt may come later on the command line, so this is the loosest bound, the one for the longest
  // frame. With --seconds 1e9 it passes here, but at --dt 0.01 checkTogether counts about 1e11
  // frames and refuses it.
  if (v > kMostFrames * kLargestDt) {
    error = "--seconds runs more than " + std::to_string(kMostFrames) + " frames";
    return false;
  }
  out.seconds = static_cast<float>(v);
  return true;
}

bool setFrames(AppArgs& out, std::string_view, double v, std::string& error) {
  if (v > kMostFrames) {
    error = "--frames must be 0 to " + std::to_string(kMostFrames);
    return false;
  }
  // A count of 0 is kept as given: play then runs no frames, where without the option it would run
  // its default.
  out.frames = static_cast<long>(v);
  return true;
}

// Each of the three builders fills one target and leaves the other two null; parseAppArgs picks
// its way of storing by the one that is set.
constexpr AppOption flag(const char* name, char shortName, bool AppArgs::*member, const char* help) {
  return {name, shortName, nullptr, help, member, nullptr, nullptr, false};
}
constexpr AppOption text(const char* name, const char* valueName, std::string AppArgs::*member,
                         const char* help) {
  return {name, 0, valueName, help, nullptr, member, nullptr, false};
}
constexpr AppOption number(const char* name, const char* valueName, AppNumberSetter set, bool whole,
                           const char* help) {
  // With whole set, the parser refuses a fraction before the setter is called.
  return {name, 0, valueName, help, nullptr, nullptr, set, whole};
}

// In the order --help and the manual list them. --help wraps the texts to
// the terminal's width.
constexpr AppOption kOptions[] = {
    flag("headless", 0, &AppArgs::headless, "run without a window"),
    text("script", "FILE", &AppArgs::script, "run a test script, one command a line, then exit"),
    text("data-dir", "DIR", &AppArgs::dataDir, "data folder for saves, preferences and the log"),
    text("assets", "DIR", &AppArgs::assetsDir,
         "the game's data (default: found from the binary's place; an install's ../share/games/glimmerfall)"),
    number("seed", "N", setSeed, true, "seed of the random source, a whole number 0 to 18446744073709551615"),
    number("dt", "SECONDS", setDt, false,
           "fixed frame time: 0.0001 to 1 (default: 1/60 headless, the real time in a window)"),
    number(
        "start-time", "UNIX_SECONDS", setStartTime, true,
        "make a run a replay, headless or in a window (needs --seed and --dt): its clock starts here, moves "
        "by frames x dt and keeps UTC+8; 0 to 2147483647 less the run's length (default: no replay; the "
        "device's clock and time zone)"),
    text("server", "URL", &AppArgs::server, "game server address"),
    number("seconds", "S", setSeconds, false, "run S seconds, then exit"),
    number("frames", "N", setFrames, true, "run N frames (at most 2147483647), then exit"),
    text("screenshot", "FILE", &AppArgs::screenshot, "write a PNG of the last frame before exiting"),
    flag("help", 'h', &AppArgs::help,
         "print the options, the environment variables and the exit statuses, and exit"),
    flag("version", 'V', &AppArgs::version, "print the version and exit"),
};

// The sum counts the targets that are set. The second half ties the value's name to the kind: a
// flag must have none, the others must have one. parseAppArgs relies on this when it calls the
// number setter without a null check.
constexpr bool setsOneThing(const AppOption& o) {
  return (o.flag != nullptr) + (o.text != nullptr) + (o.number != nullptr) == 1 &&
         (o.flag == nullptr) == (o.valueName != nullptr);
}
static_assert(std::all_of(std::begin(kOptions), std::end(kOptions), setsOneThing),
              "each option sets one thing, and only flags go without a value");

// --help's left column: "  -h, --help" or "      --script=FILE".
std::string helpLeft(const AppOption& o) {
  // Both beginnings are 8 characters wide, so the long names line up with or without a short one.
  std::string left = o.shortName ? std::string("  -") + o.shortName + ", --" : std::string("      --");
  left += o.name;
  if (o.valueName) left += std::string("=") + o.valueName;
  return left;
}

// The length helpLeft's result will have, computed at compile time; the two must change together.
// The widest row is start-time=UNIX_SECONDS: 8 + 10 + 1 + 12 = 31, and with two spaces it just
// meets column 33.
constexpr size_t helpLeftWidth(const AppOption& o) {
  return 8 + std::char_traits<char>::length(o.name) +
         (o.valueName ? 1 + std::char_traits<char>::length(o.valueName) : 0);
}
static_assert(std::all_of(std::begin(kOptions), std::end(kOptions),
                          [](const AppOption& o) { return helpLeftWidth(o) + 2 <= kHelpColumn; }),
              "every option leaves two spaces before --help's column of texts");

std::string optionLines() {
  std::string out;
  for (const AppOption& o : kOptions) out += helpEntry(helpLeft(o), o.help);
  return out;
}

// The seconds of the game's clock a run spans, where its options fix them:
// the frames of --frames and --seconds (counted as the run loop counts them),
// or a headless run's one second. A script or a window runs as long as it
// goes on.
std::optional<double> runSpanSeconds(const AppArgs& a) {
  // A script can run any number of frames itself, so even with --frames the span is unknown.
  if (!a.script.empty()) return std::nullopt;
  // The small subtraction absorbs float rounding: 0.3 / 0.1 comes out as about 3.00000007, which
  // would otherwise round up to 4 frames instead of 3.
  const auto framesOf = [&](double seconds) {
    return seconds <= 0 ? 0.0 : std::ceil(seconds / static_cast<double>(a.dt) - 1e-6);
  };
  double frames = 0;
  // The two counts add up, because play runs the frames first and then the seconds.
  if (a.frames) frames += static_cast<double>(*a.frames);
  if (a.seconds) frames += framesOf(static_cast<double>(*a.seconds));
  if (!a.frames && !a.seconds) {
    if (!a.headless) return std::nullopt;
    frames = framesOf(1);
  }
  // Frames times dt can exceed the seconds asked for: 1 s at --dt 0.3 takes 4 frames and spans 1.2
  // s.
  return frames * static_cast<double>(a.dt);
}

// What the options ask together: a replay's start needs the seed and frame
// time that make the run the same each time, and its clock must not pass the
// top of the 32-bit seconds the save keeps times in.
bool checkTogether(const AppArgs& a, std::string& error) {
  // Comes before the return below because it holds for every run, not only a replay. The count is
  // made as in runSpanSeconds.
  if (a.seconds && std::ceil(double(*a.seconds) / a.dt - 1e-6) > kMostFrames) {
    error = "--seconds runs more than " + std::to_string(kMostFrames) + " frames at this --dt";
    return false;
  }
  if (!a.startTime) return true;
  if (!a.seed || !a.dtGiven) {
    error = std::string("--start-time needs ") + (!a.seed && !a.dtGiven ? "--seed and --dt"
                                                  : !a.seed             ? "--seed"
                                                                        : "--dt");
    return false;
  }
  // Without a known span only setStartTime's own bound applies.
  if (const auto span = runSpanSeconds(a)) {
    // A part of a second counts as a whole one. For example --frames 10 --dt 0.5 spans 5 s, so the
    // latest start is 2147483647 - 5 = 2147483642. A run longer than the whole range makes latest
    // negative, and the message then offers no start.
    const long long whole = static_cast<long long>(std::ceil(*span));
    if (*a.startTime + whole > static_cast<long long>(kLatestStartTime)) {
      const long long latest = static_cast<long long>(kLatestStartTime) - whole;
      error = "--start-time " + std::to_string(*a.startTime) + " with a run of " + std::to_string(whole) +
              " s passes 2147483647 (2038-01-19 03:14:07 UTC), where the game's 32-bit clock wraps; " +
              (latest >= 0 ? "this run starts at most at " + std::to_string(latest)
                           : std::string("no start keeps this run before it"));
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const AppOption> appOptions() { return kOptions; }

const char* appUsage() {
  // Built once, on the first call; the returned pointer stays valid because the string is static.
  static const std::string usage =
      "Usage: glimmerfall [OPTION]...\n"
      "The idle action RPG Glimmerfall (texts in Chinese). Without options it opens\n"
      "in a window; there F11 or Alt+Enter switches full screen on and off.\n"
      "\n" +
      optionLines() +
      "A value follows its option after '=' or as the next argument; '--' ends the\n"
      "options (the game takes no other arguments).\n"
      "A headless run without --script, --seconds or --frames runs one second.\n"
      "\n"
      "Data folder: $XDG_DATA_HOME/glimmerfall, or ~/.local/share/glimmerfall when\n"
      "XDG_DATA_HOME is not set: the save, its backup, the preferences, the device's\n"
      "identifier, the login's kept password and its key, the log.\n"
      "\n"
      "Environment:\n" +
      environmentHelp() +
      "\n"
      "Exit status:\n" +
      exitStatusHelp();
  return usage.c_str();
}

// Later options overwrite earlier ones, so the last --seed counts. --help does not end the parse
// either: a bad option after it is still an error.
bool parseAppArgs(const std::vector<std::string>& args, AppArgs& out, std::string& error) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const AppOption* opt = nullptr;
    std::optional<std::string> inlineValue;
    std::string shown;
    if (optionsEnded) {
      // After "--" every word is an operand, and the game takes none.
      error = "unexpected argument '" + a + "'";
      return false;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    if (a.size() > 2 && a.starts_with("--")) {
      const size_t eq = a.find('=');
      // Splits at the first equals sign, so --script=a=b has the value a=b. The name must match in
      // full; a shortened one is not recognized.
      const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      // An equals sign with nothing after it still sets the optional, to an empty string, so the
      // next word is not taken as the value; the empty text is refused further down.
      if (eq != std::string::npos) inlineValue = a.substr(eq + 1);
      for (const AppOption& o : kOptions)
        if (name == o.name) opt = &o;
      shown = "--" + name;
      if (!opt) {
        error = "unrecognized option '" + shown + "'";
        return false;
      }
    } else if (a.size() == 2 && a[0] == '-' && a[1] != '-') {
      // Short options are not combined: -hV is three characters long and falls to the error
      // branch.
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
      // The next word is the value whatever it looks like, even one that begins with a hyphen;
      // advancing i keeps it from being read as an option too.
      v = args[++i];
    } else {
      error = "option '" + shown + "' requires an argument";
      return false;
    }
    if (opt->text) {
      // An empty folder, file or address would quietly be the default.
      if (v.empty()) {
        error = "option '" + shown + "' requires a non-empty argument";
        return false;
      }
      out.*(opt->text) = v;
      continue;
    }
    double d = 0;
    // The whole text must be used up, so 5x fails. Exponents are accepted, and --frames 1e3 means
    // 1000. from_chars also reads inf and nan, hence the finite check.
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(d) || d < 0 ||
        (opt->whole && d != std::floor(d))) {
      error = shown + ": not a valid number: " + v;
      return false;
    }
    // The setter gets the text beside the double, as setSeed needs the digits.
    if (!opt->number(out, v, d, error)) return false;
  }
  // Runs last because options may come in any order.
  return checkTogether(out, error);
}

}  // namespace eng
