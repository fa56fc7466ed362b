// Every screen of the screen table, and every popup a screen shows by one of
// its buttons (detail panels, odds, reward popups), opened for a new player
// and for a mid-game save, with two checks each: the layout check finds no
// text that overflows its rectangle or runs into another text of the screen,
// and no picture the screen asks for is missing.
//
// With GLIMMER_FAULTS_OUT set, every fault found is also written to that file,
// every layout kind included.
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/platform/platform.hpp"
#include "game/masterdata/master_manager.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

// Screens whose buttons leave the game (quit, log in, store pages, a scene
// switch) or change it wholesale (the developer panel): checked as they open,
// their buttons are not pressed.
const std::set<std::string> kNoButtonSweep = {"UIStart",     "UIVersion", "UILogin",
                                              "UILoginTips", "UIGm",      "UISetting"};
// Always open, or the screen everything else lies on.
const std::set<std::string> kNotOpened = {"UINotice", "UILobby"};

std::string fixture(const std::string& name) { return std::string(GLIMMER_FIXTURES_DIR) + "/saves/" + name; }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The layout kinds that fail the sweep, for overlaps only inside one screen.
// Every line found, of any kind, is written to GLIMMER_FAULTS_OUT.
const std::set<std::string> kFailingKinds = {"OVERFLOW", "OVERLAP"};

bool failsSweep(const std::string& line, const std::string& prefix) {
  std::istringstream words(line);
  std::string word, kind;
  words >> word >> kind;
  if (!kFailingKinds.count(kind)) return false;
  while (words >> word)
    if (word.compare(0, prefix.size(), prefix) != 0) return false;
  return true;
}

// "Cell#12" and "Cell#3" are the same template node.
std::string normalized(const std::string& line) {
  static const std::regex kIndex("#[0-9]+");
  return std::regex_replace(line, kIndex, "#*");
}

class Sweep {
 public:
  Sweep(eng::TestHost& host, std::string who) : host_(host), who_(std::move(who)) {}

  // Runs both checks over what one screen shows now: every layout line that
  // names a node of the screen (an overlap with the screen under its mask too).
  void check(const std::string& context, const std::string& screen) {
    const std::string prefix = "@" + screen + "/";
    std::map<std::string, int> counts;
    std::vector<std::string> order;
    for (const std::string& f : host_.layoutFaults()) {
      if (f.find(" " + prefix) == std::string::npos) continue;
      const std::string key = normalized(f);
      if (counts[key]++ == 0) order.push_back(key);
      if (firstSeen_.count(key) == 0) firstSeen_[key] = f;
    }
    // A fault shows once, in the first state of the screen that shows it.
    for (const std::string& key : order)
      if (reported_.insert(screen + " " + key).second)
        add(context, key, counts[key], failsSweep(key, prefix));
    for (const eng::LookupMiss& m : host_.lookupMisses())
      if (m.wantedType == "Sprite" && sprites_.insert(m.path).second)
        add(context, "missing sprite " + m.path, 1, true);
  }

  struct Fault {
    std::string line, detail;
    bool fails;
  };
  const std::vector<Fault>& faults() const { return faults_; }

  // Opens a screen, checks it, then presses each of its buttons once (one per
  // template node) and checks what a press brings up: a new screen, or a
  // panel of the same screen that was hidden.
  void screen(const std::string& name) {
    if (!reopen(name)) {
      add(name, "does not open", 1, true);
      return;
    }
    check(name, name);
    if (kNoButtonSweep.count(name)) {
      // Closed like the others: a screen left open lies under every later one.
      UIManager::Instance().CloseUI(name);
      host_.runFrames(1);
      return;
    }
    for (const std::string& button : buttons(name)) {
      if (!isOpen(name) && !reopen(name)) break;
      if (dirty_ && !reopen(name)) break;
      std::set<std::string> before = openScreens();
      std::set<eng::SceneObject*> shownBefore = shownUnder(name);
      if (!host_.press(button)) continue;
      host_.runFrames(2);
      if (host_.quitRequested()) {
        add(name, "pressing " + button + " quits the game", 1, true);
        return;
      }
      const std::string context = name + " > " + lastStep(button);
      bool opened = false;
      for (const std::string& now : openScreens()) {
        if (before.count(now)) continue;
        opened = true;
        check(context, now);
        UIManager::Instance().CloseUI(now);
      }
      if (opened) {
        host_.runFrames(1);
        dirty_ = true;
        continue;
      }
      if (!isOpen(name)) {
        dirty_ = true;
        continue;
      }
      bool newPanel = false;
      for (eng::SceneObject* o : shownUnder(name)) newPanel = newPanel || !shownBefore.count(o);
      if (newPanel) {
        check(context, name);
        dirty_ = true;
      }
    }
    UIManager::Instance().CloseUI(name);
    host_.runFrames(1);
  }

 private:
  void add(const std::string& context, const std::string& what, int count, bool fails) {
    std::string line = who_ + " | " + context + " | " + what;
    std::string detail = line;
    if (auto it = firstSeen_.find(what); it != firstSeen_.end() && count > 1)
      detail += "  (" + std::to_string(count) + " cells, first " + it->second + ")";
    faults_.push_back({line, detail, fails});
  }

  bool reopen(const std::string& name) {
    if (isOpen(name)) {
      UIManager::Instance().CloseUI(name);
      host_.runFrames(1);
    }
    dirty_ = false;
    return open(host_, name, 3);
  }

  static std::set<std::string> openScreens() {
    std::set<std::string> out;
    for (const auto& [name, view] : UIManager::Instance().uiList)
      if (view.get()) out.insert(name);
    return out;
  }

  // Active nodes under the screen that hold a text of their own.
  std::set<eng::SceneObject*> shownUnder(const std::string& name) {
    std::set<eng::SceneObject*> out;
    eng::SceneObject* root = host_.find("@" + name);
    if (!root) return out;
    std::vector<eng::Text*> texts;
    root->getComponentsInChildren<eng::Text>(texts);
    for (eng::Text* t : texts) out.insert(t->sceneObject());
    return out;
  }

  // One active button per template node; masks and close buttons only close.
  std::vector<std::string> buttons(const std::string& name) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    eng::SceneObject* root = host_.find("@" + name);
    if (!root) return out;
    std::vector<UIScaleButton*> all;
    root->getComponentsInChildren<UIScaleButton>(all);
    for (UIScaleButton* b : all) {
      const std::string& n = b->sceneObject()->name();
      if (n.find("Mask") != std::string::npos || n.find("Close") != std::string::npos) continue;
      std::string path = host_.pathOf(b->sceneObject());
      if (seen.insert(normalized(path)).second) out.push_back(path);
    }
    return out;
  }

  static std::string lastStep(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }

  eng::TestHost& host_;
  std::string who_;
  bool dirty_ = false;
  std::set<std::string> sprites_;
  std::set<std::string> reported_;
  std::map<std::string, std::string> firstSeen_;
  std::vector<Fault> faults_;
};

// Opens every screen for one player and fails on every fault found.
void sweepAll(const std::string& who, const std::string& save) {
  eng::Platform::setUrlOpener([](const std::string&) { return true; });
  eng::LookupMisses::clear();
  auto host = bootToTitle();
  Sweep sweep(*host, who);
  sweep.check("UIStart", "UIStart");
  const bool entered = enterLobby(*host, [&](eng::TestHost&) {
    if (save.empty()) return;
    std::string why;
    ASSERT_TRUE(DataManager::Instance().loadFromJson(readFile(fixture(save)), &why)) << why;
  });
  ASSERT_TRUE(entered) << "the lobby never started";
  sweep.check("UILobby", "UILobby");
  for (const auto& [name, row] : MasterManager::Instance().uiConfigDict) {
    if (kNotOpened.count(name) || name == "UIStart") continue;
    SCOPED_TRACE(name);
    sweep.screen(name);
  }
  eng::Platform::setUrlOpener({});

  if (const char* out = std::getenv("GLIMMER_FAULTS_OUT"); out && *out) {
    std::ofstream f(out, std::ios::app);
    for (const auto& fault : sweep.faults()) f << fault.detail << "\n";
  }
  for (const auto& fault : sweep.faults())
    if (fault.fails) ADD_FAILURE() << fault.detail;
}

TEST(AllScreens, NewPlayerSeesNoLayoutFaultAndNoMissingPicture) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  sweepAll("new player", "");
}

TEST(AllScreens, MidGamePlayerSeesNoLayoutFaultAndNoMissingPicture) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  sweepAll("mid-game", "mid_game.json");
}

}  // namespace
