// Every button of every screen of the screen table, pressed as its look
// promises, for a new, a mid-game and a late-game player: the buttons each
// screen shows when it opens, then those of the detail panels and second-level
// panels its presses open. A button bound to its rule reads bright exactly
// when its press changes the save or the screen, and dim when its rule
// refuses: its press then shows the rule's toast (or nothing) and changes
// only what the rule makes before its checks. No other bright press is only
// refused, that is, it never shows a toast while changing nothing a player
// sees or keeps (the save, a screen opening or closing, a text or picture). A selection tab pressed again
// changes nothing and says nothing: that is not a refusal. A restarted fight
// is a change the player sees.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/device_clock.hpp"
#include "engine/core/event_bus.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/sdks.hpp"
#include "engine/ui/image.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/bound_button.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

// Screens whose buttons leave the game or change it wholesale (log in, quit,
// store pages, the developer panel), and the always-open toast layer.
const std::set<std::string> kNotPressed = {"UIStart", "UIVersion", "UILogin", "UILoginTips",
                                           "UIGm",    "UISetting", "UINotice"};
// A page the press opened outside the game (the store's, a community's).
bool gUrlOpened = false;

// The store's pages open here: a press that opens one acts.
struct OpenedStore : eng::StoreProvider {
  void openReviewPage(const std::string&, Done done) override {
    gUrlOpened = true;
    if (done) done(true);
  }
  void openUpdatePage(const std::string&, const std::string&, Done done) override {
    gUrlOpened = true;
    if (done) done(true);
  }
};

// Presses deep: a screen, its detail panel, a panel that one opens.
constexpr size_t kPanelDepth = 2;

std::set<std::string> openScreens() {
  std::set<std::string> out;
  for (const auto& [name, view] : UIManager::Instance().uiList)
    if (view.get()) out.insert(name);
  return out;
}

void closeAll(eng::TestHost& host) {
  for (const std::string& s : openScreens())
    if (s != "UINotice" && s != "UILobby") UIManager::Instance().CloseUI(s);
  host.runFrames(1);
}

// What the player sees: every shown text and picture outside the toasts
// (each node by its address: one made again reads as a change).
std::string shownState(eng::TestHost& host) {
  std::string out;
  eng::SceneObject* root = host.find("UIRoot");
  if (!root) return out;
  eng::SceneObject* notice = host.find("@UINotice");
  auto inNotice = [notice](eng::SceneObject* o) {
    for (; o; o = o->parent())
      if (o == notice) return true;
    return false;
  };
  std::vector<eng::Text*> texts;
  root->getComponentsInChildren<eng::Text>(texts);
  for (eng::Text* t : texts)
    if (!inNotice(t->sceneObject()))
      out += std::to_string(reinterpret_cast<uintptr_t>(t)) + "=" + t->text() + "\n";
  std::vector<eng::Image*> images;
  root->getComponentsInChildren<eng::Image>(images);
  for (eng::Image* i : images)
    if (!inNotice(i->sceneObject()))
      out += std::to_string(reinterpret_cast<uintptr_t>(i)) + ":" + i->drawnSpritePath() + ":" +
             std::to_string(i->fillAmount()) + "\n";
  return out;
}

// One cell of a list stands for its siblings.
std::string family(std::string path) {
  for (size_t hash; (hash = path.find('#')) != std::string::npos;) {
    const size_t end = path.find('/', hash);
    path.erase(hash, end == std::string::npos ? std::string::npos : end - hash);
  }
  return path;
}

// Whether a player reaches the button now; one in a list is reached by
// scrolling the list to it.
bool reachable(eng::TestHost& host, const std::string& path) {
  const std::string why = host.unreachable(path);
  return why.empty() || why == "scrolled out of view";
}

// The buttons a player can press on the screen now, one of each family (one
// in sight where there is one).
std::vector<std::string> buttonsOf(eng::TestHost& host, const std::string& screen) {
  std::vector<std::string> out;
  eng::SceneObject* root = host.find("@" + screen);
  if (!root) return out;
  std::vector<UIScaleButton*> all;
  root->getComponentsInChildren<UIScaleButton>(all);
  std::map<std::string, size_t> at;
  std::set<std::string> inSight;
  for (UIScaleButton* b : all) {
    const std::string path = host.pathOf(b->sceneObject());
    const std::string kin = family(path);
    if (inSight.count(kin)) continue;
    const std::string why = host.unreachable(path);
    if (!why.empty() && why != "scrolled out of view") continue;
    if (why.empty()) inSight.insert(kin);
    const auto [it, fresh] = at.emplace(kin, out.size());
    if (fresh)
      out.push_back(path);
    else if (why.empty())
      out[it->second] = path;
  }
  return out;
}

// A press as a player makes it, the list scrolled to the button first.
bool pressAt(eng::TestHost& host, const std::string& path) {
  if (host.unreachable(path).empty()) return host.press(path);
  eng::SceneObject* obj = host.find(path);
  auto* button = obj ? obj->getComponent<eng::Button>() : nullptr;
  if (!button || !reachable(host, path)) return false;
  button->click();
  host.runFrames(1);
  return true;
}

// The save as kept: the stamp of its writing, which follows the clock, left out.
std::string keptSave() {
  std::string save = DataManager::Instance().getSaveJson();
  const std::string key = "\"last_save_time\":";
  const size_t at = save.find(key);
  if (at != std::string::npos) save.erase(at, save.find_first_of(",}", at) - at);
  return save;
}

BoundButton* boundAt(eng::TestHost& host, const std::string& path) {
  eng::SceneObject* obj = host.find(path);
  return obj ? obj->getComponent<BoundButton>() : nullptr;
}

struct Walk {
  eng::TestHost& host;
  std::string who;
  std::string base;  // the player's save, loaded again before every press
  std::vector<std::string>& faults;
  bool lobby = false;      // the fight runs: the save changes by itself
  bool untouched = false;  // the last press changed nothing: no need to reach its state again

  // The player as saved, the screen open (or the lobby alone) and the
  // presses of `prefix` made; false when a press no longer reaches.
  bool reach(const std::string& screen, const std::vector<std::string>& prefix) {
    if (!DataManager::Instance().loadFromJson(base)) return false;
    closeAll(host);
    if (lobby) {
      eng::EventBus::get().broadcast("OnUILobbyRefresh");
      host.runFrames(1);
    } else if (!open(host, screen, 3)) {
      return false;
    }
    for (const std::string& p : prefix)
      if (!pressAt(host, p)) return false;
    host.runFrames(1);
    return true;
  }

  void fault(const std::string& button, const std::string& what) {
    faults.push_back(who + " | " + button + " " + what);
  }

  // Presses the button; true when the press only opened more of the same
  // screen (a panel) with buttons not yet walked, changing nothing kept.
  bool check(const std::string& screen, const std::string& button, const std::set<std::string>& seen) {
    const std::string look = host.look(button).value_or("");
    untouched = true;
    if (look.rfind("disabled", 0) == 0) return false;
    const bool bright = look.rfind("bright", 0) == 0;
    BoundButton* bound = boundAt(host, button);
    const Refusal refusal = bound ? bound->refusal() : Refusal::none();
    const std::vector<std::string> buttons0 = buttonsOf(host, screen);
    const std::string save0 = keptSave();
    const std::set<std::string> screens0 = openScreens();
    const std::string shown0 = shownState(host);
    // A fight long under way, so that a restart shows as its clock going back.
    constexpr float kFought = 1000.0f;
    BattleModule::Instance().battleTime = kFought;
    clearToasts();
    gUrlOpened = false;
    pressAt(host, button);
    host.runFrames(1);
    const bool saved = keptSave() != save0;
    const bool restarted = BattleModule::Instance().battleTime < kFought;
    const bool screensMoved = openScreens() != screens0;
    const bool moved = screensMoved || gUrlOpened || restarted || shownState(host) != shown0;
    const std::vector<std::string> said = toasts();
    untouched = !saved && !moved;
    if (bound) {
      if (bright == static_cast<bool>(refusal))
        fault(button, "reads " + look.substr(0, look.find(' ')) + " while its rule " +
                          (refusal ? "refuses: " + refusal.toast : std::string("lets it act")));
      if (refusal) {
        const std::vector<std::string> toast =
            refusal.toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{refusal.toast};
        if (said != toast) fault(button, "is refused and says " + (said.empty() ? "nothing" : said.front()));
        if (screensMoved) fault(button, "is refused and still changes the game");
        if (saved && !lobby && !screensMoved) {
          // What the rule makes before its checks (a record at level 0, a
          // counter at 0) is made by the first refused press; a second one
          // changes nothing more.
          const std::string made = keptSave();
          clearToasts();
          pressAt(host, button);
          host.runFrames(1);
          if (keptSave() != made) fault(button, "is refused and still changes the game");
        }
      } else if (!saved && !moved) {
        fault(button, "is bright and its press changes nothing" + (said.empty() ? "" : ": " + said.front()));
      }
    } else if (bright && !saved && !moved && !said.empty()) {
      fault(button, "is bright and only says " + said.front());
    }
    if (bound || saved || screensMoved) return false;
    for (const std::string& b : buttonsOf(host, screen))
      if (!seen.count(family(b)) && std::find(buttons0.begin(), buttons0.end(), b) == buttons0.end())
        return true;
    return false;
  }

  // Every button the screen shows, then those its panels show.
  void screen(const std::string& name) {
    std::set<std::string> seen;
    std::deque<std::vector<std::string>> states{{}};
    while (!states.empty()) {
      const std::vector<std::string> prefix = states.front();
      states.pop_front();
      if (!reach(name, prefix)) continue;
      bool fresh = true;
      for (const std::string& button : buttonsOf(host, name)) {
        if (seen.count(family(button))) continue;
        if (!fresh && !reach(name, prefix)) break;
        fresh = false;
        if (!host.exists(button) || !reachable(host, button)) continue;
        if (lobby && !boundAt(host, button)) continue;
        seen.insert(family(button));
        if (check(name, button, seen) && prefix.size() < kPanelDepth) {
          std::vector<std::string> deeper = prefix;
          deeper.push_back(button);
          states.push_back(deeper);
        }
        fresh = untouched;
      }
    }
  }
};

void walkEveryScreen(const char* save) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  eng::Platform::setUrlOpener([](const std::string&) { return gUrlOpened = true; });
  std::vector<std::string> faults;
  {
    auto host = bootToTitle();
    eng::Sdks::setStore(std::make_unique<OpenedStore>());
    if (save) {
      ASSERT_TRUE(loadSave(save));
    }
    Walk walk{*host, save ? save : "new", DataManager::Instance().getSaveJson(), faults};
    for (const auto& [name, row] : MasterManager::Instance().uiConfigDict)
      if (!kNotPressed.count(name) && name != "UILobby") walk.screen(name);
  }
  {
    // The lobby's own bound buttons, with the fight running under them.
    auto host = bootToTitle();
    ASSERT_TRUE(enterLobby(*host, [&](eng::TestHost&) {
      if (save) {
        ASSERT_TRUE(loadSave(save));
      }
    }));
    Walk walk{*host, save ? save : "new", DataManager::Instance().getSaveJson(), faults, true};
    walk.screen("UILobby");
  }
  eng::Platform::setUrlOpener({});
  eng::Sdks::setStore(nullptr);
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// Every shown bound button reads its rule's check now: bright exactly when
// nothing refuses. A claim button draws its look itself and is pressable
// exactly when it may claim.
void checkLooks(eng::TestHost& host, const std::string& when, std::vector<std::string>& faults) {
  for (BoundButton* b : BoundButton::Live()) {
    eng::SceneObject* obj = b->sceneObject();
    if (b->isDestroyed() || !obj || obj->isDestroyed() || !obj->activeInHierarchy() || !b->button()) continue;
    const std::string path = host.pathOf(obj);
    const std::string look = host.look(path).value_or("");
    const Refusal refusal = b->refusal();
    if ((look.rfind("bright", 0) == 0) == static_cast<bool>(refusal))
      faults.push_back(when + " | " + path + " reads " + look.substr(0, look.find(' ')) + " while its rule " +
                       (refusal ? "refuses: " + refusal.toast : std::string("lets it act")));
  }
}

// The shown bound buttons whose rules let them act now.
int allowedNow() {
  int n = 0;
  for (BoundButton* b : BoundButton::Live()) {
    eng::SceneObject* obj = b->sceneObject();
    if (!b->isDestroyed() && obj && obj->activeInHierarchy() && !b->refusal()) ++n;
  }
  return n;
}

// Holds one spirit stone less than the least that lets one more shown button
// act, where spirit stones do.
void holdJustShort(PlyPlayer& p) {
  const int base = allowedNow();
  int64_t lo = 0, hi = int64_t{1} << 60;
  p.coin = eng::bigFromInt64(hi);
  if (allowedNow() <= base) {
    p.coin = 0;
    return;
  }
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    p.coin = eng::bigFromInt64(mid);
    (allowedNow() > base ? hi : lo) = mid;
  }
  p.coin = eng::bigFromInt64(hi - 1);
}

// Frames until `happened`, at most `frames`; the looks read in the frame it happens.
bool playUntil(eng::TestHost& host, int frames, const std::function<bool()>& happened) {
  for (int i = 0; i < frames; ++i) {
    host.runFrames(1);
    if (happened()) return true;
  }
  return false;
}

// Every screen left open over the fight while play changes what its rules
// read: a kill that pays, the tower paying, the day turning at midnight and a
// press. In the frame each lands every shown bound button reads its rule.
void playEveryScreen(const char* save) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  std::vector<std::string> faults;
  auto host = bootToTitle();
  ASSERT_TRUE(enterLobby(*host, [&](eng::TestHost&) {
    if (save) {
      ASSERT_TRUE(loadSave(save));
    }
  }));
  const std::string base = DataManager::Instance().getSaveJson();
  const std::string who = save ? save : "new";
  int kills = 0, towers = 0, days = 0, presses = 0;
  for (const auto& [name, row] : MasterManager::Instance().uiConfigDict) {
    if (kNotPressed.count(name) || name == "UILobby") continue;
    ASSERT_TRUE(DataManager::Instance().loadFromJson(base));
    closeAll(*host);
    if (!open(*host, name, 3)) continue;
    PlyPlayer& p = player();
    const std::string at = who + " | " + name + " open, ";
    // A kill that pays, the spirit stones held one short of the cheapest
    // price the screen shows, so that the kill turns a look.
    holdJustShort(p);
    const eng::BigInt coins = p.coin;
    if (playUntil(*host, 60 * 20, [&] { return player().coin != coins; })) {
      ++kills;
      checkLooks(*host, at + "after a kill", faults);
    }
    // The tower's output falling due at the next second.
    if (!MasterManager::Instance().getTower(p.tower_level)) p.tower_level = 1;
    const int32_t due = CommonUtil::GetCurrentTime() - 300;
    p.tower_reward_time = due;
    if (playUntil(*host, 90, [&] { return player().tower_reward_time != due; })) {
      ++towers;
      checkLooks(*host, at + "after the tower paid", faults);
    }
    // The day turning at the device's next local midnight, a second away.
    const int32_t now = CommonUtil::GetCurrentTime();
    const int64_t midnight = eng::DeviceClock::localMidnight(now) + 86400;
    DataManager::Instance().setServerTime(midnight - 1);
    p.cross_day_time = static_cast<int32_t>(midnight + 1);
    if (playUntil(*host, 60 * 4,
                  [&] { return player().cross_day_time != static_cast<int32_t>(midnight + 1); })) {
      ++days;
      checkLooks(*host, at + "after the new day", faults);
    }
    // A press of the first bright bound button that keeps the screen open.
    for (BoundButton* b : BoundButton::Live()) {
      eng::SceneObject* obj = b->sceneObject();
      if (!obj || !obj->activeInHierarchy() || !b->button()) continue;
      const std::string path = host->pathOf(obj);
      if (path.rfind("@" + name + "/", 0) != 0 || host->look(path).value_or("").rfind("bright", 0) != 0)
        continue;
      if (!host->unreachable(path).empty()) continue;
      host->press(path);
      host->runFrames(1);
      ++presses;
      if (isOpen(name)) checkLooks(*host, at + "after pressing " + path, faults);
      break;
    }
  }
  closeAll(*host);
  // The play reached its states: a walk that waits for nothing checks nothing.
  EXPECT_GT(kills, 0);
  EXPECT_GT(towers, 0);
  EXPECT_GT(days, 0);
  EXPECT_GT(presses, 0);
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST(BrightPresses, EveryButtonOfANewPlayerLooksWhatItsPressDoes) { walkEveryScreen(nullptr); }
TEST(BrightPresses, EveryButtonOfAMidGamePlayerLooksWhatItsPressDoes) { walkEveryScreen("mid_game.json"); }
TEST(BrightPresses, EveryButtonOfALateGamePlayerLooksWhatItsPressDoes) { walkEveryScreen("late_game.json"); }

TEST(BrightPresses, ANewPlayersLooksFollowPlayWithEachScreenOpen) { playEveryScreen(nullptr); }
TEST(BrightPresses, AMidGamePlayersLooksFollowPlayWithEachScreenOpen) { playEveryScreen("mid_game.json"); }
TEST(BrightPresses, ALateGamePlayersLooksFollowPlayWithEachScreenOpen) { playEveryScreen("late_game.json"); }

}  // namespace
