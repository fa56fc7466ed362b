// Every button of every screen of the screen table, pressed once for a new, a
// mid-game and a late-game player, as its look promises: a bright press is
// never only refused, that is, it never shows a toast while changing nothing
// a player sees or keeps (the save, a screen opening or closing, a text or
// picture). A selection tab pressed again changes nothing and says nothing:
// that is not a refusal. A restarted fight is a change the player sees.
#include <set>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "engine/ui/image.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

// Screens whose buttons leave the game or change it wholesale (log in, quit,
// store pages, the developer panel), and the always-open toast layer.
const std::set<std::string> kNotPressed = {"UIStart", "UIVersion", "UILogin", "UILoginTips",
                                           "UIGm",    "UISetting", "UINotice"};

std::set<std::string> openScreens() {
  std::set<std::string> out;
  for (const auto& [name, view] : UIManager::Instance().uiList)
    if (view.get()) out.insert(name);
  return out;
}

// What the player sees: every shown text and picture outside the toasts.
std::string shownState(eng::TestHost& host) {
  std::string out;
  eng::SceneObject* root = host.find("UIRoot");
  if (!root) return out;
  std::vector<eng::Text*> texts;
  root->getComponentsInChildren<eng::Text>(texts);
  for (eng::Text* t : texts) {
    const std::string path = host.pathOf(t->sceneObject());
    if (path.find("UINotice") == std::string::npos) out += path + "=" + t->text() + "\n";
  }
  std::vector<eng::Image*> images;
  root->getComponentsInChildren<eng::Image>(images);
  for (eng::Image* i : images) {
    const std::string path = host.pathOf(i->sceneObject());
    if (path.find("UINotice") == std::string::npos)
      out += path + ":" + i->drawnSpritePath() + ":" + std::to_string(i->fillAmount()) + "\n";
  }
  return out;
}

std::vector<std::string> buttonsOf(eng::TestHost& host, const std::string& screen) {
  std::vector<std::string> out;
  eng::SceneObject* root = host.find("@" + screen);
  if (!root) return out;
  std::vector<UIScaleButton*> all;
  root->getComponentsInChildren<UIScaleButton>(all);
  std::set<std::string> seen;
  for (UIScaleButton* b : all) {
    std::string path = host.pathOf(b->sceneObject());
    // One cell of a list stands for its siblings.
    std::string node = path;
    for (size_t hash; (hash = node.find('#')) != std::string::npos;) {
      const size_t end = node.find('/', hash);
      node.erase(hash, end == std::string::npos ? std::string::npos : end - hash);
    }
    if (seen.insert(node).second) out.push_back(path);
  }
  return out;
}

void pressEverything(const char* save, std::vector<std::string>& faults) {
  eng::Platform::setUrlOpener([](const std::string&) { return true; });
  auto host = bootToTitle();
  if (save) {
    ASSERT_TRUE(loadSave(save));
  }
  const std::string base = DataManager::Instance().getSaveJson();
  for (const auto& [name, row] : MasterManager::Instance().uiConfigDict) {
    if (kNotPressed.count(name) || name == "UILobby") continue;
    ASSERT_TRUE(DataManager::Instance().loadFromJson(base));
    if (!open(*host, name, 3)) continue;
    const std::vector<std::string> buttons = buttonsOf(*host, name);
    for (const std::string& button : buttons) {
      ASSERT_TRUE(DataManager::Instance().loadFromJson(base));
      for (const std::string& s : openScreens())
        if (s != "UINotice") UIManager::Instance().CloseUI(s);
      host->runFrames(1);
      if (!open(*host, name, 3)) break;
      if (!host->exists(button) || !host->unreachable(button).empty()) continue;
      const std::string look = host->look(button).value_or("");
      if (look.rfind("disabled", 0) == 0) continue;
      const bool bright = look.rfind("bright", 0) == 0;
      const std::string save0 = DataManager::Instance().getSaveJson();
      const std::set<std::string> screens0 = openScreens();
      const std::string shown0 = shownState(*host);
      // A fight long under way, so that a restart shows as its clock going back.
      constexpr float kFought = 1000.0f;
      BattleModule::Instance().battleTime = kFought;
      clearToasts();
      host->press(button);
      host->runFrames(2);
      const bool saved = DataManager::Instance().getSaveJson() != save0;
      const bool restarted = BattleModule::Instance().battleTime < kFought;
      const bool moved = openScreens() != screens0 || shownState(*host) != shown0 || restarted;
      const std::vector<std::string> said = toasts();
      if (bright && !saved && !moved && !said.empty())
        faults.push_back(std::string(save ? save : "new") + " | " + button + " is bright and only says " +
                         said.front());
    }
    for (const std::string& s : openScreens())
      if (s != "UINotice") UIManager::Instance().CloseUI(s);
    host->runFrames(1);
  }
  eng::Platform::setUrlOpener({});
}

TEST(BrightPresses, NoBrightPressOnAnyScreenIsOnlyRefused) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  std::vector<std::string> faults;
  for (const char* save : {static_cast<const char*>(nullptr), "mid_game.json", "late_game.json"}) {
    SCOPED_TRACE(save ? save : "a new player");
    pressEverything(save, faults);
  }
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
