// Every screen of the screen table, every popup a screen shows by one of its
// buttons (detail panels, odds, reward popups) and every popup a button of
// such a popup shows, opened for a new player, a mid-game save and a late
// player whose stacks have grown to 19 digits, with two checks each: the
// layout check finds nothing of any kind (an overlap with the screen showing
// through its mask included), and no picture the screen asks for is missing
// or shown as a stand-in. Every state is checked with a toast standing over
// it: one at the start, the middle and the end of its rise and a special one,
// and every layout line a toast takes part in counts, whichever screen it names.
//
// With GLIMMER_FAULTS_OUT set, every fault found is also written to that file,
// every layout kind included;
// with GLIMMER_SWEEP_SHOTS naming a folder, every state checked is also drawn
// there as a PNG for review ("<player>-<screen> > <button>.png").
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/platform/platform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_runtime.hpp"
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

// The layout kinds that fail the sweep: every kind, an overlap with the screen
// showing through a mask as much as one inside the screen.
const std::set<std::string> kFailingKinds = {"OVERFLOW", "WIDE",     "SMALL", "OUTSIDE", "CLIPPED",
                                             "COVERED",  "CONTRAST", "SPLIT", "OVERLAP"};

bool failsSweep(const std::string& line) {
  std::istringstream words(line);
  std::string word, kind;
  words >> word >> kind;
  return kFailingKinds.count(kind) != 0;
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
  // names a node of the screen (an overlap with the screen under its mask
  // too) or a toast, on whichever screen it names. The screen is checked with
  // a toast at the start, the middle and the end of its rise, and a special
  // one, each in turn over whatever toasts the game shows now.
  void check(const std::string& context, const std::string& screen) {
    for (const Stand stand : {Stand::Start, Stand::Middle, Stand::End, Stand::Special}) {
      const eng::ObjHandle shown = standToast(stand);
      checkWithToasts(context, screen);
      if (eng::SceneObject* obj = shown.get()) eng::SceneObject::destroy(obj);
    }
  }

  // Where nothing else has room, a toast may lie over the open screen's close
  // hint and over a lobby text (not a count) that the popup's mask dims.
  bool toastMayCover(const std::string& line, const std::string& screen) {
    const std::string kind = "layout OVERLAP ";
    if (line.rfind(kind, 0) != 0) return false;
    const std::string paths = line.substr(kind.size());
    const size_t space = paths.find(' ');
    if (space == std::string::npos) return false;
    const std::string a = paths.substr(0, space), b = paths.substr(space + 1);
    const bool aToast = a.rfind("@UINotice/", 0) == 0, bToast = b.rfind("@UINotice/", 0) == 0;
    if (aToast == bToast) return false;
    const std::string& other = aToast ? b : a;
    if (other.size() >= 10 && other.compare(other.size() - 10, 10, "/CloseHint") == 0) return true;
    if (screen == "UILobby" || other.rfind("@UILobby/", 0) != 0) return false;
    const eng::SceneObject* node = host_.find(other);
    const auto* text = node ? node->getComponent<eng::Text>() : nullptr;
    return text && std::none_of(text->text().begin(), text->text().end(),
                                [](char c) { return c >= '0' && c <= '9'; });
  }

  void checkWithToasts(const std::string& context, const std::string& screen) {
    if (const char* dir = std::getenv("GLIMMER_SWEEP_SHOTS"); dir && *dir) {
      std::string file = who_ + "-" + context;
      std::replace(file.begin(), file.end(), ' ', '_');
      std::replace(file.begin(), file.end(), '/', '_');
      eng::UiRuntime::screenshot(std::string(dir) + "/" + file + ".png");
    }
    const std::string prefix = "@" + screen + "/";
    std::map<std::string, int> counts;
    std::vector<std::string> order;
    for (const std::string& f : host_.layoutFaults()) {
      // A toast stands over every screen: whatever it covers counts here.
      if (f.find(" " + prefix) == std::string::npos && f.find(" @UINotice/") == std::string::npos) continue;
      if (toastMayCover(f, screen)) continue;
      const std::string key = normalized(f);
      if (counts[key]++ == 0) order.push_back(key);
      if (firstSeen_.count(key) == 0) firstSeen_[key] = f;
    }
    // A fault shows once, in the first state of the screen that shows it.
    for (const std::string& key : order)
      if (reported_.insert(screen + " " + key).second) add(context, key, counts[key], failsSweep(key));
    for (const eng::LookupMiss& m : host_.lookupMisses()) {
      if (m.wantedType != "Sprite") continue;
      // A stand-in picture names the node that shows it.
      const std::string what =
          "missing sprite " + m.path + (m.base == "Resources" ? "" : " at " + normalized(m.base));
      if (sprites_.insert(what).second) add(context, what, 1, true);
    }
  }

  struct Fault {
    std::string line, detail;
    bool fails;
  };
  const std::vector<Fault>& faults() const { return faults_; }

  // Opens a screen, checks it, then presses each of its buttons once (one per
  // template node) and checks what a press brings up: a new screen, or a
  // panel of the same screen that was hidden. Each popup found so is taken a
  // level further: every button it shows is pressed from a fresh start (the
  // screen opened again, the first button pressed again) and what that brings
  // up is checked too.
  void screen(const std::string& name) {
    if (!reopen(name)) {
      add(name, "does not open", 1, true);
      return;
    }
    check(name, name);
    if (kNoButtonSweep.count(name)) {
      // Closed again, so that the next screen opens over the lobby alone.
      UIManager::Instance().CloseUI(name);
      host_.runFrames(1);
      return;
    }
    const std::set<std::string> baseline = openScreens();
    for (const std::string& first : buttons(name)) {
      if (!fresh(name, baseline)) break;
      const std::string context = name + " > " + lastStep(first);
      bool stop = false;
      const std::vector<Popup> popups = pressAndCheck(name, first, context, stop);
      if (stop) return;
      for (const Popup& popup : popups) {
        if (kNoButtonSweep.count(popup.screen)) continue;
        for (const std::string& second : popup.buttons) {
          if (!fresh(name, baseline)) break;
          if (!host_.press(first)) break;
          host_.runFrames(2);
          if (!isOpen(popup.screen)) break;
          pressAndCheck(popup.screen, second, context + " > " + lastStep(second), stop);
          if (stop) return;
        }
      }
    }
    UIManager::Instance().CloseUI(name);
    host_.runFrames(1);
  }

 private:
  enum class Stand { Start, Middle, End, Special };

  // A gain toast at the start, the middle or the end of its rise, or a
  // special one, put where the game puts it over what shows now.
  static eng::ObjHandle standToast(Stand stand) {
    auto* view = UIManager::Instance().getUIView<UINoticeView>("UINotice");
    if (!view) return {};
    eng::ObjHandle out;
    if (stand == Stand::Special) {
      view->AddSpecialNotice("战力提升");
      if (!view->notices.empty()) out = view->notices.back().node;
    } else {
      view->AddNotice("获得 怨灵碎片x1056");
      if (view->notices.empty()) return {};
      const float start = UINoticeView::kRiseFrom;
      view->notices.back().rise = stand == Stand::Start    ? start
                                  : stand == Stand::Middle ? (start + view->maxY) / 2
                                                           : view->maxY - 1.0f;
      out = view->notices.back().node;
    }
    // As it stands once it has glided to its place.
    view->placeToasts(1.0f);
    return out;
  }

  // A screen a press brought up, or the screen itself when the press showed a
  // panel of its own, with the buttons that came up with it.
  struct Popup {
    std::string screen;
    std::vector<std::string> buttons;
  };

  // Presses one button of an open screen and checks whatever comes up; the
  // popups stay open. `stop` is set when the press ends the game.
  std::vector<Popup> pressAndCheck(const std::string& screen, const std::string& button,
                                   const std::string& context, bool& stop) {
    std::vector<Popup> popups;
    const std::set<std::string> before = openScreens();
    const std::set<eng::SceneObject*> shownBefore = shownUnder(screen);
    const std::vector<std::string> buttonsBefore = buttons(screen);
    if (!host_.press(button)) return popups;
    dirty_ = true;
    host_.runFrames(2);
    if (host_.quitRequested()) {
      add(context, "pressing " + button + " quits the game", 1, true);
      stop = true;
      return popups;
    }
    for (const std::string& now : openScreens()) {
      if (before.count(now)) continue;
      check(context, now);
      popups.push_back({now, buttons(now)});
    }
    if (!popups.empty() || !isOpen(screen)) return popups;
    bool newPanel = false;
    for (eng::SceneObject* o : shownUnder(screen)) newPanel = newPanel || !shownBefore.count(o);
    if (!newPanel) return popups;
    check(context, screen);
    Popup panel{screen, {}};
    for (const std::string& b : buttons(screen))
      if (std::find(buttonsBefore.begin(), buttonsBefore.end(), b) == buttonsBefore.end())
        panel.buttons.push_back(b);
    popups.push_back(std::move(panel));
    return popups;
  }

  // The screen open on its own again (what else a press opened is closed),
  // as it first opened when a press may have changed it.
  bool fresh(const std::string& name, const std::set<std::string>& baseline) {
    bool closed = false;
    for (const std::string& now : openScreens()) {
      if (baseline.count(now)) continue;
      UIManager::Instance().CloseUI(now);
      closed = true;
    }
    if (closed) host_.runFrames(1);
    if (dirty_ || !isOpen(name)) return reopen(name);
    return true;
  }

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

TEST(AllScreens, LatePlayerWithHugeCountsSeesNoLayoutFaultAndNoMissingPicture) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  sweepAll("late player", "late_counts.json");
}

}  // namespace
