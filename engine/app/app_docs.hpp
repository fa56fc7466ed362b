#pragma once
// What the binary reads besides its options, and how it ends: a table each,
// as the options are. --help and the manual page's OPTIONS, ENVIRONMENT and
// EXIT STATUS are made from these (the page at build time, by the
// glimmerfall_manual tool); the README's tables are checked against them.
#include <span>
#include <string>
#include <string_view>

namespace eng {

// The statuses the binary ends with.
inline constexpr int kExitOk = 0, kExitFailure = 1, kExitUsage = 2, kExitFolderTaken = 3;

struct AppEnvVar {
  const char* names;  // "XDG_DATA_HOME, HOME": variables read together
  const char* help;   // one sentence; '\n' breaks it in --help
};

struct AppExitStatus {
  int status;
  const char* when;  // '\n' breaks it in --help
};

std::span<const AppEnvVar> appEnvironment();
std::span<const AppExitStatus> appExitStatuses();

// --help's "Environment:" and "Exit status:" parts, a line an entry.
std::string environmentHelp();
std::string exitStatusHelp();

// The manual page: `page` with its lines "@OPTIONS@", "@ENVIRONMENT@" and
// "@EXIT_STATUS@" replaced by the tables in roff.
std::string manualPage(std::string_view page);

}  // namespace eng
