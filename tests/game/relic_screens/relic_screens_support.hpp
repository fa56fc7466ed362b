#pragma once
// Shared set-up of the property-shop, artifact, collection and ancient
// equipment screen tests: the real game booted headless to its title, a
// screen opened by name, node reads under it and the toasts shown or queued.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/image.hpp"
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

namespace relic {

inline bool gameDataPresent() {
  return loadConfigText("Config/GameUIConfig").has_value() &&
         loadConfigText("Config/MstItemConfig").has_value();
}

inline PlyPlayer& player() { return *DataManager::Instance().player; }

inline void clearToasts() {
  NoticeManager::Instance().noticeArray.clear();
  NoticeManager::Instance().clearAll();
}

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

class RelicScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
    host = bootGameHeadless(eng::TestHostOptions{});
    ASSERT_TRUE(host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 200));
    host->runFrames(1);
  }

  // Opens the screen, lets its first frame run and forgets earlier toasts.
  bool open(const std::string& name) {
    UIManager::Instance().OpenUI(name);
    host->runFrames(2);
    clearToasts();
    return isOpen(name);
  }
  void close(const std::string& name) {
    UIManager::Instance().CloseUI(name);
    host->runFrames(1);
  }

  std::string text(const std::string& screen, const std::string& path) {
    return host->text("@" + screen + "/" + path).value_or("<missing>");
  }
  bool shown(const std::string& screen, const std::string& path) {
    return host->active("@" + screen + "/" + path).value_or(false);
  }
  bool press(const std::string& screen, const std::string& path) {
    const bool ok = host->press("@" + screen + "/" + path);
    host->runFrames(1);
    return ok;
  }
  // A tap in the top-left corner, outside every panel: how a player closes a
  // screen or popup by its mask.
  void tapOutside() {
    host->pointerAt(eng::Vec2{12, 12}, true);
    host->runFrames(1);
    host->pointerAt(eng::Vec2{12, 12}, false);
    host->runFrames(2);
  }
  std::vector<eng::SceneObject*> cells(const std::string& screen, const std::string& contentPath) {
    std::vector<eng::SceneObject*> out;
    if (eng::SceneObject* content = host->find("@" + screen + "/" + contentPath))
      for (eng::SceneObject* c : content->children()) out.push_back(c);
    return out;
  }
  bool clickCell(eng::SceneObject* cell, const std::string& button) {
    UIScaleButton* b = UIUtil::FindScaleButton(cell, button);
    const bool ok = b && b->click();
    host->runFrames(1);
    return ok;
  }

  std::unique_ptr<eng::TestHost> host;
};

inline std::string cellText(eng::SceneObject* cell, const std::string& child) {
  auto* t = UIUtil::FindText(cell, child);
  return t ? t->text() : "<missing>";
}

inline bool cellShown(eng::SceneObject* cell, const std::string& child) {
  eng::SceneObject* obj = cell ? cell->find(child) : nullptr;
  return obj && obj->activeSelf();
}

}  // namespace relic
