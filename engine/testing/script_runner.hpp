#pragma once
// Runs a test script: one command a line, one output line a command (the
// "log" command prints one line per captured log line). Blank lines and lines
// starting with '#' are skipped. Unknown commands and paths that find nothing
// print "error ..." and the run goes on; once the game has quit (the quit
// command, or the game itself), every further command prints "error ...".
//
//   frames N | seconds S | press PATH | hold PATH SECONDS | type PATH TEXT
//   text PATH | exists PATH | active PATH | log | focus 0|1 | quit
//   screenshot FILE | misses | layout | tap X Y | drag PATH DX DY
//   wait-net [SECONDS]
// A game adds commands (open, close, player, ...) with registerCommand.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/run_loop.hpp"

namespace eng {

class TestHost;

class ScriptRunner {
 public:
  // args: the words after the command; rest: everything after the command
  // word, as written. Write exactly one line (without the newline) to out,
  // or several for commands that list things.
  using Command = std::function<void(TestHost& host, const std::vector<std::string>& args,
                                     const std::string& rest, std::ostream& out)>;

  explicit ScriptRunner(TestHost& host);
  void registerCommand(const std::string& name, Command fn);
  bool hasCommand(const std::string& name) const { return commands_.count(name) != 0; }

  // Runs one line; false once the game has quit.
  bool runLine(const std::string& line, std::ostream& out);
  // Runs every line of a script text.
  void runText(const std::string& text, std::ostream& out);
  // Reads and runs a file; false when the file cannot be read.
  bool runFile(const std::string& path, std::ostream& out);
  bool stopped() const { return stopped_; }

 private:
  void registerBuiltins();
  TestHost& host_;
  std::map<std::string, Command> commands_;
  bool stopped_ = false;
};

// The game binary's script session (GameHooks::scriptSession): a host on the
// loop the binary boots with `options`, its log lines kept for the script's
// `log` from the boot on.
std::unique_ptr<ScriptSession> makeScriptSession(const RunOptions& options);

}  // namespace eng
