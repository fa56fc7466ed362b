/*
 * Holds the tables of environment variables and exit statuses and renders them in two forms:
 * wrapped plain text for --help and roff for the manual page. The plain side goes through
 * helpEntry, which app_options.cpp also uses for its option lines. The roff side is driven by
 * manualPage, which copies a template and swaps its marker lines for tables built from the same
 * strings, so an edited text changes both outputs. No state is kept between calls.
 */
#include "engine/app/app_docs.hpp"

#include <algorithm>
#include <cctype>

#include "engine/app/app_options.hpp"

namespace eng {
namespace {

// Names in one row are separated by a comma and one space exactly: envNames and environmentRoff
// both split there, and a bare comma would leave two names as one. Rows print in this order in
// both outputs.
constexpr AppEnvVar kEnvironment[] = {
    {"XDG_DATA_HOME, HOME",
     "where the data folder is: $XDG_DATA_HOME/glimmerfall, or ~/.local/share/glimmerfall without an "
     "absolute XDG_DATA_HOME"},
    {"GLIMMER_ASSETS", "the game's data, as --assets; set, nothing else is looked for"},
    {"GLIMMER_FONT",
     "the font file to draw text with, its first face (default: the face of the scalable CJK font "
     "fontconfig finds; a character it lacks comes from the first font fontconfig offers that has it)"},
    {"GLIMMER_BOX_DRAWN", "a file each drawn message box writes its texts to (and FILE.png its picture)"},
    {"GLIMMER_DRAW_SHORTCUTS", "0: draw every frame the long way (to compare)"},
    {"GLIMMER_TEXT_ATLAS", "0: draw text without the glyph atlas"},
    {"GLIMMER_TEXT_LAYOUT_CACHE", "0: lay text out anew each frame"},
    {"GLIMMER_SDL_LIBRARY, GLIMMER_TTF_LIBRARY, GLIMMER_IMAGE_LIBRARY, GLIMMER_FONTCONFIG_LIBRARY, "
     "GLIMMER_MIXER_LIBRARY, GLIMMER_CURL_LIBRARY",
     "the library file to open instead of the system's (without SDL2_mixer the game plays silent, without "
     "libcurl offline)"},
    {"GLIMMER_LOCAL_AD_FAIL", "load or play: the stand-in rewarded video fails to load or to play"},
    {"no_proxy, NO_PROXY", "hosts reached without the proxy, besides this machine"},
    {"SDL_VIDEODRIVER",
     "SDL's video driver; one that shows nothing (offscreen, dummy) is used only when named here"},
    {"SDL_RENDER_DRIVER",
     "SDL's renderer for the window (software, opengl): used as named; unset, the game chooses"},
    {"SDL_RENDER_BATCHING", "0: SDL sends each draw call on its own"},
};

// The texts start in lower case and carry no final stop: --help prints them as they are, and
// sentence() adds both for the manual.
constexpr AppExitStatus kExitStatuses[] = {
    {kExitOk,
     "the game ended normally; also when the data folder cannot be made where nothing was there, or "
     "cannot be written: that run plays on unsaved"},
    {kExitFailure,
     "its data cannot be found or read, a script cannot be read, the data folder cannot be read or is in "
     "the way of something, there is no usable display, the display's connection or the window was lost, "
     "or --help or --version could not write its text"},
    {kExitUsage, "bad options, or a number past its option's range"},
    {kExitFolderTaken,
     "another game already runs on the data folder (this one does not start and touches nothing there)"},
    {kExitBySighup,
     "ended by SIGHUP, which the game did not take up within 3 s (its frames were stuck); the last save "
     "is kept"},
    {kExitBySigint,
     "ended by SIGINT (Ctrl+C) while the game hung: a second one 2 s or more after the first, or a first "
     "one it did not take up within 3 s; the last save is kept"},
    {kExitBySigterm, "ended by SIGTERM while the game hung, as for SIGINT; the last save is kept"},
};

}  // namespace

std::string helpEntry(std::string left, std::string_view text, size_t column) {
  std::string out, line = std::move(left);
  // The two spaces may end right at the column: "  129" is 5 wide, and 5 + 2 = 7 still fits
  // kStatusColumn.
  if (line.size() + 2 > column) {
    out += line + "\n";
    line.clear();
  }
  // Pads with spaces and cannot cut anything off, since a longer left part has just been moved to
  // its own line.
  line.resize(column, ' ');
  bool lineHasWord = false;
  while (!text.empty()) {
    const size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // The 1 is the space before the word, so a line may be exactly kHelpWidth wide. A word too
    // long for the width still goes on a line whole: without lineHasWord it would leave an empty
    // line before it.
    if (lineHasWord && line.size() + 1 + word.size() > kHelpWidth) {
      out += line + "\n";
      line.assign(column, ' ');
      lineHasWord = false;
    }
    if (lineHasWord) line += ' ';
    line += word;
    lineHasWord = true;
    // Needed before the step below: npos + 1 wraps to 0, which would remove nothing and repeat the
    // last word for ever.
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  return out + line + "\n";
}

namespace {

// A name list too wide for its column goes on lines of its own.
std::string envNames(std::string_view names) {
  // The last line is returned without a newline. A result that was broken is over 78 characters as
  // a whole, so helpEntry sees it as too wide and puts the text below it.
  std::string out, line = "  ";
  while (!names.empty()) {
    const size_t comma = names.find(", ");
    std::string name(names.substr(0, comma));
    if (comma != std::string_view::npos) name += ",";
    // A size over 2 means a name already follows the indent. The six library names break once:
    // three names make a line of 66, and the fourth with its comma (27) would make it 94.
    if (line.size() > 2 && line.size() + 1 + name.size() > 78) {
      out += line + "\n";
      line = "  ";
    }
    line += (line.size() > 2 ? " " : "") + name;
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 2);
  }
  return out + line;
}

// Plain text as roff: backslashes and hyphens escaped, and no line that a
// leading dot or quote would make a request.
std::string roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    // The roff sequence put in front prints nothing; it only keeps the dot or quote from being the
    // first character of the line.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
    // Only a newline arms the check again, so the dot in ~/.local passes unchanged in mid-line.
    lineStart = c == '\n';
  }
  return out;
}

// --help's text as a sentence: one line, a capital first, a full stop last.
std::string sentence(std::string_view help) {
  std::string s;
  for (char c : help) {
    // A path broken after its slash goes on whole.
    if (c == '\n') {
      if (!s.empty() && s.back() != '/') s += ' ';
    } else {
      s += c;
    }
  }
  // Only ASCII lower case is raised; a text that starts with a digit or a dollar sign stays as it
  // is.
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
  if (!s.empty() && s.back() != '.') s += '.';
  return s;
}

// Each entry is a .TP paragraph: the line after it is the tag, the next one the body. The short
// name is tested first, so a value's name appears only for an option without one; in the table
// only the flags help and version have short names.
std::string optionsRoff() {
  std::string out;
  for (const AppOption& o : appOptions()) {
    out += ".TP\n";
    const std::string name = roff(std::string("--") + o.name);
    if (o.shortName)
      out += ".BR " + roff(std::string("-") + o.shortName) + " \", \" " + name + "\n";
    else if (o.valueName)
      out += ".BI " + name + "= " + o.valueName + "\n";
    else
      out += ".B " + name + "\n";
    out += roff(sentence(o.help)) + "\n";
  }
  return out;
}

std::string environmentRoff() {
  std::string out;
  for (const AppEnvVar& v : kEnvironment) {
    out += ".TP\n";
    std::string_view names = v.names;
    if (names.find(", ") == std::string_view::npos) {
      out += ".B " + roff(names) + "\n";
    } else {
      // .BR sets its arguments in bold and roman by turns, so names come out bold and the
      // separators plain. The separator is quoted because it holds a space, as in .BR
      // XDG_DATA_HOME ", " HOME.
      out += ".BR";
      while (true) {
        const size_t comma = names.find(", ");
        out += " " + roff(names.substr(0, comma));
        // Leaving before the separator is added keeps a comma from following the last name.
        if (comma == std::string_view::npos) break;
        out += " \", \"";
        names.remove_prefix(comma + 2);
      }
      out += "\n";
    }
    out += roff(sentence(v.help)) + "\n";
  }
  return out;
}

std::string exitStatusRoff() {
  std::string out;
  for (const AppExitStatus& e : kExitStatuses)
    out += ".TP\n.B " + std::to_string(e.status) + "\n" + roff(sentence(e.when)) + "\n";
  return out;
}

}  // namespace

// Both spans look into constant tables of static storage, so callers may keep them for the whole
// run.
std::span<const AppEnvVar> appEnvironment() { return kEnvironment; }
std::span<const AppExitStatus> appExitStatuses() { return kExitStatuses; }

std::string environmentHelp() {
  std::string out;
  for (const AppEnvVar& v : kEnvironment) out += helpEntry(envNames(v.names), v.help);
  return out;
}

// Uses the narrow status column, as a status here is at most three digits after its indent.
std::string exitStatusHelp() {
  std::string out;
  for (const AppExitStatus& e : kExitStatuses)
    out += helpEntry("  " + std::to_string(e.status), e.when, kStatusColumn);
  return out;
}

// A marker counts only when it is the whole line; with a trailing space it is copied as text.
// Other lines pass unescaped, because the template is roff already.
std::string manualPage(std::string_view page) {
  std::string out;
  while (!page.empty()) {
    const size_t nl = page.find('\n');
    const std::string_view line = page.substr(0, nl);
    if (line == "@OPTIONS@")
      out += optionsRoff();
    else if (line == "@ENVIRONMENT@")
      out += environmentRoff();
    else if (line == "@EXIT_STATUS@")
      out += exitStatusRoff();
    else
      out += std::string(line) + "\n";
    // A last line without a newline has been given one above. A template that ends in a newline
    // leaves the loop by its condition instead, with no blank line added.
    if (nl == std::string_view::npos) break;
    page.remove_prefix(nl + 1);
  }
  return out;
}

}  // namespace eng
