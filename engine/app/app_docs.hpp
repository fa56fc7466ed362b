#pragma once
// What the binary reads besides its options, and how it ends: a table each,
// as the options are. --help and the manual page's OPTIONS, ENVIRONMENT and
// EXIT STATUS are made from these (the page at build time, by the
// glimmerfall_manual tool); the README's tables are checked against them.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace eng {

// The statuses the binary ends with. The watchdog's ends are the signal's
// own (the process is killed by it), which a shell reports as 128 + its
// number.
inline constexpr int kExitOk = 0, kExitFailure = 1, kExitUsage = 2, kExitFolderTaken = 3;
inline constexpr int kExitBySighup = 129, kExitBySigint = 130, kExitBySigterm = 143;

// --help's layout: the column where the options' and the variables' texts
// start, the exit statuses' column, and the terminal's width the lines keep
// within.
inline constexpr size_t kHelpColumn = 33, kStatusColumn = 7, kHelpWidth = 79;

struct AppEnvVar {
  const char* names;  // "XDG_DATA_HOME, HOME": variables read together
  const char* help;   // one sentence, which --help wraps
};

struct AppExitStatus {
  int status;
  const char* when;  // one sentence, which --help wraps
};

std::span<const AppEnvVar> appEnvironment();
std::span<const AppExitStatus> appExitStatuses();

// `text` after `left`, its words wrapped to kHelpWidth with every line
// starting at `column`; a `left` that leaves no two spaces before the column
// has the text below it.
std::string helpEntry(std::string left, std::string_view text, size_t column = kHelpColumn);

// --help's "Environment:" and "Exit status:" parts.
std::string environmentHelp();
std::string exitStatusHelp();

// The manual page: `page` with its lines "@OPTIONS@", "@ENVIRONMENT@" and
// "@EXIT_STATUS@" replaced by the tables in roff.
std::string manualPage(std::string_view page);

}  // namespace eng
