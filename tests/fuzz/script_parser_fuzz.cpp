// libFuzzer target over the script runner's parser, with the game's own
// commands, on the real game booted headless. Commands that would touch
// files or stop the run are replaced; long runs are left out (a script may
// ask for as many frames as it likes, a fuzz input may not).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/script_runner.hpp"
#include "engine/testing/test_host.hpp"
#include "game/shell/game_boot.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

std::unique_ptr<eng::TestHost>& host() {
  static std::unique_ptr<eng::TestHost> h;
  return h;
}

std::unique_ptr<eng::ScriptRunner>& runner() {
  static std::unique_ptr<eng::ScriptRunner> r;
  return r;
}

// frames N with N of at most two digits, seconds and hold with one.
bool shortRun(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return true;
  const size_t limit = words[0] == "frames" ? 2 : (words[0] == "seconds" || words[0] == "hold") ? 1 : 0;
  if (limit == 0) return true;
  for (size_t i = 1; i < words.size(); ++i)
    if (words[i].size() > limit && (words[0] != "hold" || i > 1)) return false;
  return true;
}

// The host is made before the statics that hold it, so that at exit they go
// (and the game's objects with them) before the engine's own statics.
void boot() {
  eng::TestHostOptions o;
  o.assetsDir = GLIMMER_FUZZ_ASSETS;
  host() = bootGameHeadless(o);
  host()->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 400);
  runner() = std::make_unique<eng::ScriptRunner>(*host());
  auto inert = [](const char* name) {
    return [name](eng::TestHost&, const std::vector<std::string>&, const std::string&, std::ostream& out) {
      out << name << " = skipped";
    };
  };
  for (const char* name : {"screenshot", "quit", "player-load"}) runner()->registerCommand(name, inert(name));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  boot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string kept;
  std::istringstream lines(input);
  for (std::string line; std::getline(lines, line);)
    if (shortRun(line)) kept += line + "\n";
  std::ostringstream out;
  runner()->runText(kept, out);
  host()->logs().clear();
  // A button that quits the game (an exit button) ends that run: the next
  // input starts on a fresh one instead of on a stopped game.
  if (host()->quitRequested()) {
    runner().reset();
    host().reset();
    boot();
  }
  return 0;
}
