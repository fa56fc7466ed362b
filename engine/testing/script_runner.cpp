/*
 * Turns the lines of a test script into calls on a table of named commands and writes what they
 * answer. A line is cut into a command word and the raw rest; the command checks its words, drives
 * the TestHost and answers into a buffer that runLine closes with a newline. A failed command
 * prints an error and the script goes on; a quit sets stopped_, after which further commands are
 * refused. A session class wraps the same runner round a host attached to a loop booted elsewhere.
 */
#include "engine/testing/script_runner.hpp"

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "engine/app/run_loop.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/render/geometry.hpp"
#include "engine/testing/test_host.hpp"

namespace eng {
namespace {

std::vector<std::string> splitWords(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The check on the end pointer refuses trailing text: "12" gives 12, while "12x" fails although
// out already holds 12. An empty word, a leading plus sign and a number too large for a long fail
// too.
bool parseInt(const std::string& s, long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// stof throws when there is no number or it is out of range, which the catch turns into false.
// "1.5s" fails because used is 3 and the size 4; "nan" and "inf" parse but are refused, so callers
// can compare the value with limits.
bool parseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// The text after the first `skip` words of rest.
std::string afterWords(const std::string& rest, int skip) {
  size_t i = 0;
  for (int w = 0; w < skip; ++w) {
    while (i < rest.size() && rest[i] == ' ') ++i;
    while (i < rest.size() && rest[i] != ' ') ++i;
  }
  // One space ends the skipped word and the rest belongs to the text: with skip 1, "Name  hi"
  // gives " hi". When nothing follows, i is the size and the result is empty.
  if (i < rest.size() && rest[i] == ' ') ++i;
  return rest.substr(i);
}

// Texts print on one line.
std::string oneLine(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

}  // namespace

ScriptRunner::ScriptRunner(TestHost& host) : host_(host) {
  registerBuiltins();
  // These come after the built-ins and registerCommand overwrites, so a game can replace a
  // built-in by registering its name again.
  if (GameHooks::get().registerCommands) GameHooks::get().registerCommands(*this);
}

void ScriptRunner::registerCommand(const std::string& name, Command fn) { commands_[name] = std::move(fn); }

void ScriptRunner::registerBuiltins() {
  auto needPath = [](const char* cmd, const std::vector<std::string>& a, std::ostream& out) {
    if (a.empty()) {
      out << "error " << cmd << ": missing path";
      return false;
    }
    return true;
  };

  registerCommand("frames", [](TestHost& h, auto& a, auto&, std::ostream& out) {
    long n = 0;
    // The upper limit is checked before the cast to int below; where long is wider, a larger count
    // would change its value there.
    if (a.size() != 1 || !parseInt(a[0], n) || n < 0 || n > INT_MAX) {
      out << "error frames: expected a whole number of frames";
      return;
    }
    h.runFrames(static_cast<int>(n));
    out << "frames " << n << " = ok";
  });
  registerCommand("seconds", [](TestHost& h, auto& a, auto&, std::ostream& out) {
    float s = 0;
    if (a.size() != 1 || !parseFloat(a[0], s) || s < 0) {
      out << "error seconds: expected a number of seconds";
      return;
    }
    h.runSeconds(s);
    out << "seconds " << a[0] << " = ok";
  });
  registerCommand("stall", [](TestHost& h, auto& a, auto&, std::ostream& out) {
    float s = 0;
    if (a.size() != 1 || !parseFloat(a[0], s) || s < 0) {
      out << "error stall: expected a number of seconds";
      return;
    }
    // The loop stands still as in a frame that does not return: no frame
    // runs, so no quit signal is taken up, until the time is over.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(s));
    Log::info(std::string("stall: this frame is held ") + seconds + " s");
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
    // The frame after the stall takes up what waited, so runLine can see a quit as soon as this
    // command returns.
    h.runFrames(1);
    out << "stall " << a[0] << " = ok";
  });
  registerCommand("press", [needPath](TestHost& h, auto& a, auto&, std::ostream& out) {
    if (!needPath("press", a, out)) return;
    if (const std::string why = h.unreachable(a[0]); !why.empty()) {
      out << "error press " << a[0] << ": " << why;
    } else if (!h.press(a[0])) {
      out << "error press " << a[0] << ": not pressed";
    } else {
      out << "press " << a[0] << " = ok";
    }
  });
  registerCommand("hold", [needPath](TestHost& h, auto& a, auto&, std::ostream& out) {
    if (!needPath("hold", a, out)) return;
    float s = 0;
    if (a.size() != 2 || !parseFloat(a[1], s) || s < 0) {
      out << "error hold: expected PATH SECONDS";
    } else if (const std::string why = h.unreachable(a[0]); !why.empty()) {
      out << "error hold " << a[0] << ": " << why;
    } else if (!h.hold(a[0], s)) {
      out << "error hold " << a[0] << ": not pressed";
    } else {
      out << "hold " << a[0] << " " << a[1] << " = ok";
    }
  });
  registerCommand("type", [needPath](TestHost& h, auto& a, auto& rest, std::ostream& out) {
    if (!needPath("type", a, out)) return;
    // Cut from the raw rest, not joined from the words, so runs of spaces inside the text survive.
    // With nothing after the path an empty text is typed.
    std::string text = afterWords(rest, 1);
    if (const std::string why = h.unreachable(a[0]); !why.empty()) {
      out << "error type " << a[0] << ": " << why;
    } else if (!h.type(a[0], text)) {
      out << "error type " << a[0] << ": not an input";
    } else {
      out << "type " << a[0] << " = ok";
    }
  });
  registerCommand("text", [needPath](TestHost& h, auto& a, auto&, std::ostream& out) {
    if (!needPath("text", a, out)) return;
    // TestHost::text gives the same empty result for a missing object and for one without text;
    // asking first tells the two apart.
    if (!h.exists(a[0])) {
      out << "error text " << a[0] << ": not found";
      return;
    }
    auto t = h.text(a[0]);
    if (!t) {
      out << "error text " << a[0] << ": no text component";
    } else {
      out << "text " << a[0] << " = " << oneLine(*t);
    }
  });
  registerCommand("look", [needPath](TestHost& h, auto& a, auto&, std::ostream& out) {
    if (!needPath("look", a, out)) return;
    if (!h.exists(a[0])) {
      out << "error look " << a[0] << ": not found";
      return;
    }
    auto l = h.look(a[0]);
    if (!l) {
      out << "error look " << a[0] << ": no button";
    } else {
      out << "look " << a[0] << " = " << *l;
    }
  });
  registerCommand("exists", [needPath](TestHost& h, auto& a, auto&, std::ostream& out) {
    if (!needPath("exists", a, out)) return;
    out << "exists " << a[0] << " = " << (h.exists(a[0]) ? "true" : "false");
  });
  registerCommand("active", [needPath](TestHost& h, auto& a, auto&, std::ostream& out) {
    if (!needPath("active", a, out)) return;
    auto v = h.active(a[0]);
    if (!v) {
      out << "error active " << a[0] << ": not found";
    } else {
      out << "active " << a[0] << " = " << (*v ? "true" : "false");
    }
  });
  registerCommand("log", [](TestHost& h, auto&, auto&, std::ostream& out) {
    bool first = true;
    // Levels other than Error print as info. The line break goes before all but the first, since
    // runLine adds the last one.
    for (auto& l : h.logs().take()) {
      if (!first) out << "\n";
      first = false;
      out << "log " << (l.level == LogLevel::Error ? "error " : "info ") << oneLine(l.text);
    }
  });
  registerCommand("misses", [](TestHost& h, auto&, auto&, std::ostream& out) {
    auto m = h.lookupMisses();
    out << "misses = " << m.size();
    for (auto& x : m) out << "\nmiss " << x.base << " | " << x.path << " | " << x.wantedType;
  });
  registerCommand("layout", [](TestHost& h, auto& a, auto&, std::ostream& out) {
    if (!a.empty()) {
      out << "error layout: takes no arguments";
      return;
    }
    auto faults = h.layoutFaults();
    for (auto& f : faults) out << f << "\n";
    out << "layout = " << faults.size();
  });
  registerCommand("tap", [](TestHost& h, auto& a, auto&, std::ostream& out) {
    float x = 0, y = 0;
    // The edges count as inside: 0 and the full width or height pass.
    if (a.size() != 2 || !parseFloat(a[0], x) || !parseFloat(a[1], y)) {
      out << "error tap: expected X Y";
    } else if (x < 0 || y < 0 || x > kCanvasWidth || y > kCanvasHeight) {
      out << "error tap " << a[0] << " " << a[1] << ": outside the 720x1280 canvas";
    } else {
      h.tap(x, y);
      out << "tap " << a[0] << " " << a[1] << " = ok";
    }
  });
  registerCommand("drag", [needPath](TestHost& h, auto& a, auto&, std::ostream& out) {
    if (!needPath("drag", a, out)) return;
    float dx = 0, dy = 0;
    // Unlike press and hold, a drag needs just an active UI node: a covered or scrolled-away one
    // can still be where the stroke starts.
    if (a.size() != 3 || !parseFloat(a[1], dx) || !parseFloat(a[2], dy)) {
      out << "error drag: expected PATH DX DY";
    } else if (!h.exists(a[0])) {
      out << "error drag " << a[0] << ": not found";
    } else if (!h.drag(a[0], dx, dy)) {
      out << "error drag " << a[0] << ": not active or not a UI node";
    } else {
      out << "drag " << a[0] << " " << a[1] << " " << a[2] << " = ok";
    }
  });
  registerCommand("wait-net", [](TestHost& h, auto& a, auto&, std::ostream& out) {
    float s = 10;
    if (a.size() > 1 || (a.size() == 1 && (!parseFloat(a[0], s) || s < 0))) {
      out << "error wait-net: expected nothing or a number of seconds";
      return;
    }
    const bool idle = h.waitNet(s);
    // The number is read again after the wait. Two requests still open print "wait-net = timeout 2
    // pending", which is an answer, not an error line.
    out << "wait-net = " << (idle ? "ok" : "timeout " + std::to_string(h.pendingRequests()) + " pending");
  });
  registerCommand("focus", [](TestHost& h, auto& a, auto&, std::ostream& out) {
    if (a.size() != 1 || (a[0] != "0" && a[0] != "1")) {
      out << "error focus: expected 0 or 1";
      return;
    }
    h.focus(a[0] == "1");
    h.runFrames(1);
    out << "focus " << a[0] << " = ok";
  });
  registerCommand("quit", [this](TestHost& h, auto&, auto&, std::ostream& out) {
    Engine::get().postQuit();
    // The posted quit is taken up in a frame, so one runs before the answer.
    h.runFrames(1);
    stopped_ = true;
    out << "quit = ok";
  });
  registerCommand("screenshot", [](TestHost&, auto& a, auto&, std::ostream& out) {
    if (a.size() != 1) {
      out << "error screenshot: expected FILE";
      return;
    }
    if (Runtime::get().screenshot(a[0])) {
      out << "screenshot " << a[0] << " = ok";
    } else {
      out << "error screenshot " << a[0] << ": not written";
    }
  });
}

bool ScriptRunner::runLine(const std::string& rawLine, std::ostream& out) {
  // runFile reads in binary, so a line from a file with CRLF ends still carries its \r, which
  // would end up in typed text.
  std::string line = rawLine;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line[start] == '#') return !stopped_;
  line = line.substr(start);
  size_t sp = line.find(' ');
  std::string cmd = line.substr(0, sp);
  std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
  auto it = commands_.find(cmd);
  // Asked before the table is, so an unknown word after the quit gets the same answer. The host is
  // asked too, since the game can quit by itself with stopped_ still false.
  if (stopped_ || host_.quitRequested()) {
    // Nothing runs once the game has quit: say so rather than drop the line.
    stopped_ = true;
    out << "error " << cmd << ": the game has quit\n";
  } else if (it == commands_.end()) {
    out << "error unknown command: " << cmd << "\n";
  } else {
    std::ostringstream one;
    it->second(host_, splitWords(rest), rest, one);
    std::string s = one.str();
    if (!s.empty()) out << s << "\n";
    // The command that brought the quit about keeps its own answer; the next one is refused.
    if (host_.quitRequested()) stopped_ = true;
  }
  // Flushed after each command, so the answers so far are out should a later one hang or crash.
  out.flush();
  return !stopped_;
}

// The result of runLine is ignored: commands after the quit still get their error line.
void ScriptRunner::runText(const std::string& text, std::ostream& out) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) runLine(line, out);
}

bool ScriptRunner::runFile(const std::string& path, std::ostream& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  runText(ss.str(), out);
  return true;
}

namespace {

// One host serves the whole session, while each file gets a fresh runner: its stopped_ starts
// false, though a quit the host still reports refuses the commands again.
class AttachedSession : public ScriptSession {
 public:
  explicit AttachedSession(const RunOptions& options) : host_(attachedTo(options)) {}
  bool runFile(const std::string& path, std::ostream& out) override {
    ScriptRunner runner(host_);
    return runner.runFile(path, out);
  }

 private:
  static TestHostOptions attachedTo(const RunOptions& options) {
    TestHostOptions o;
    // Assigns just the RunOptions part; the fields a test host adds are set below. They leave
    // booting, the data folder, the network and stderr to the running binary.
    static_cast<RunOptions&>(o) = options;
    o.attached = true;
    o.boot = false;
    o.tempDataDir = false;
    o.scriptedHttp = false;
    o.quietStderr = false;
    return o;
  }
  TestHost host_;
};

}  // namespace

std::unique_ptr<ScriptSession> makeScriptSession(const RunOptions& options) {
  return std::make_unique<AttachedSession>(options);
}

}  // namespace eng
