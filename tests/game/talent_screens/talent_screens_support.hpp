#pragma once
// Shared set-up of the talent, role-talent, spirit-talent, role-form and
// role-star screen tests: the game booted headless to its title, a screen
// opened by name, node reads under it and the toasts shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace talent_screens {

inline bool gameDataPresent() {
  return loadConfigText("Config/GameUIConfig").has_value() && loadConfigText("Config/MstTalentConfig").has_value();
}

inline PlyPlayer& player() { return *DataManager::Instance().player; }

inline void clearToasts() {
  NoticeManager::Instance().noticeArray.clear();
  NoticeManager::Instance().clearAll();
}

// Toasts on screen (oldest first), then the queued ones.
inline std::vector<std::string> toasts() {
  std::vector<std::string> out;
  if (auto* view = UIManager::Instance().getUIView<UINoticeView>("UINotice"))
    for (const auto& h : view->noticeArray)
      if (auto* obj = h.get())
        if (auto* t = obj->find("Text")) out.push_back(t->getComponent<eng::Text>()->text());
  for (const auto& t : NoticeManager::Instance().noticeArray) out.push_back(t);
  return out;
}

inline bool isOpen(const std::string& name) { return UIManager::Instance().getUIView(name) != nullptr; }

struct Screen {
  eng::TestHost& host;
  std::string name;
  std::string at(const std::string& path) const { return "@" + name + "/" + path; }
  std::string text(const std::string& path) const { return host.text(at(path)).value_or("<missing>"); }
  bool shown(const std::string& path) const { return host.active(at(path)).value_or(false); }
  eng::Color color(const std::string& path) const { return host.color(at(path)).value_or(eng::Color{0, 0, 0, 0}); }
  bool press(const std::string& path) const {
    const bool ok = host.press(at(path));
    host.runFrames(1);
    return ok;
  }
  // Clicks a button even where another node covers its middle (a mask
  // behind a popup's board), then runs a frame.
  bool click(const std::string& path) const {
    eng::SceneObject* obj = host.find(at(path));
    UIScaleButton* b = obj ? obj->getComponent<UIScaleButton>() : nullptr;
    const bool ok = b && b->click();
    host.runFrames(1);
    return ok;
  }
  std::vector<eng::SceneObject*> cells(const std::string& contentPath) const {
    std::vector<eng::SceneObject*> out;
    if (eng::SceneObject* content = host.find(at(contentPath)))
      for (eng::SceneObject* c : content->children()) out.push_back(c);
    return out;
  }
};

inline std::string cellText(eng::SceneObject* cell, const std::string& child) {
  eng::SceneObject* obj = cell ? cell->find(child) : nullptr;
  auto* t = obj ? obj->getComponent<eng::Text>() : nullptr;
  return t ? t->text() : "<missing>";
}

inline bool cellShown(eng::SceneObject* cell, const std::string& child) {
  eng::SceneObject* obj = cell ? cell->find(child) : nullptr;
  return obj && obj->activeSelf();
}

// Cells share their template's name, so a button of one cell is clicked directly.
inline bool clickCell(eng::TestHost& host, eng::SceneObject* cell, const std::string& button) {
  UIScaleButton* b = button.empty() ? (cell ? cell->getComponent<UIScaleButton>() : nullptr)
                                    : UIUtil::FindScaleButton(cell, button);
  const bool ok = b && b->click();
  host.runFrames(1);
  return ok;
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
    host = bootGameHeadless(eng::TestHostOptions{});
    ASSERT_TRUE(host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 200));
    host->runFrames(1);
  }
  // Opens the screen, lets its first frame run and forgets earlier toasts.
  Screen open(const std::string& name) {
    UIManager::Instance().OpenUI(name);
    host->runFrames(2);
    clearToasts();
    EXPECT_TRUE(isOpen(name)) << name;
    return Screen{*host, name};
  }
  std::unique_ptr<eng::TestHost> host;
};

}  // namespace talent_screens
