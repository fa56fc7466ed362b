#pragma once
// Shared set-up of the equipment, shop and lottery screen tests: the real game
// booted headless to its title, a screen opened by name, node reads under it,
// and the toasts on screen and queued.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/core/math.hpp"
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

namespace equip_screens {

inline bool gameDataPresent() {
  return loadConfigText("Config/GameUIConfig").has_value() && loadConfigText("Config/MstItemConfig").has_value();
}

#define REQUIRE_GAME_DATA() \
  if (!equip_screens::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config"

inline PlyPlayer& player() { return *DataManager::Instance().player; }

inline std::unique_ptr<eng::TestHost> bootToTitle() {
  auto host = bootGameHeadless(eng::TestHostOptions{});
  EXPECT_TRUE(host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 200));
  host->runFrames(1);
  return host;
}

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

// Opens the screen, lets its first frame run and forgets earlier toasts.
inline bool open(eng::TestHost& host, const std::string& name) {
  UIManager::Instance().OpenUI(name);
  host.runFrames(2);
  clearToasts();
  return isOpen(name);
}

// Node paths under an open screen.
struct Screen {
  eng::TestHost& host;
  std::string name;
  std::string at(const std::string& path) const { return "@" + name + "/" + path; }
  std::string text(const std::string& path) const { return host.text(at(path)).value_or("<missing>"); }
  bool shown(const std::string& path) const { return host.active(at(path)).value_or(false); }
  bool press(const std::string& path) const {
    const bool ok = host.press(at(path));
    host.runFrames(1);
    return ok;
  }
  // A tap in the screen's top-left corner, outside every popup's content:
  // what a player does to close a popup by its mask.
  void tapOutside() const {
    host.pointerAt(eng::Vec2{12, 12}, true);
    host.runFrames(1);
    host.pointerAt(eng::Vec2{12, 12}, false);
    host.runFrames(2);
  }
  // The children of a list's content node, in order.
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

// Clicks a button of one list cell (cells share their template's name, so a
// path cannot tell them apart), then runs a frame.
inline bool clickCell(eng::TestHost& host, eng::SceneObject* cell, const std::string& button) {
  UIScaleButton* b = UIUtil::FindScaleButton(cell, button);
  const bool ok = b && b->click();
  host.runFrames(1);
  return ok;
}

}  // namespace equip_screens
