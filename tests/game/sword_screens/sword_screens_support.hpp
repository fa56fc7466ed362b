#pragma once
// Shared set-up of the sword, bloodline, bullet and skill screen tests: the
// real game booted headless to its title, a screen opened by name, node reads
// under it, cell reads and the toasts shown.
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
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace sword_screens {

inline bool gameDataPresent() {
  return loadConfigText("Config/GameUIConfig").has_value() && loadConfigText("Config/MstItemConfig").has_value();
}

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

inline std::vector<std::string> toasts() {
  std::vector<std::string> out;
  if (auto* view = UIManager::Instance().getUIView<UINoticeView>("UINotice"))
    for (const auto& h : view->noticeArray)
      if (auto* obj = h.get())
        if (auto* t = obj->find("Text")) out.push_back(t->getComponent<eng::Text>()->text());
  for (const auto& t : NoticeManager::Instance().noticeArray) out.push_back(t);
  return out;
}

inline void setItem(int id, long count) {
  player().item_array.set(id, PlyItem::Create(id, eng::BigInt(count)));
}

// Sets the best map index the unlock rules read.
inline void setBestMapIndex(int index) {
  const auto& maps = MasterManager::Instance().MstMapDict;
  ASSERT_FALSE(maps.empty());
  const auto& first = maps.begin()->second;
  player().pass_max_map_id = first->id;
  player().pass_max_map_level = index - first->total_level;
  ASSERT_EQ(player().getMaxMapIndex(), index);
}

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
  // A tap in the top-left corner, outside every popup's content: how a
  // player closes a popup by its mask.
  void tapOutside() const {
    host.pointerAt(eng::Vec2{12, 12}, true);
    host.runFrames(1);
    host.pointerAt(eng::Vec2{12, 12}, false);
    host.runFrames(2);
  }
  std::vector<eng::SceneObject*> cells(const std::string& contentPath) const {
    std::vector<eng::SceneObject*> out;
    if (eng::SceneObject* content = host.find(at(contentPath)))
      for (eng::SceneObject* c : content->children()) out.push_back(c);
    return out;
  }
};

// Opens the screen, lets its first frame run and forgets earlier toasts.
inline Screen open(eng::TestHost& host, const std::string& name) {
  UIManager::Instance().OpenUI(name);
  host.runFrames(2);
  clearToasts();
  EXPECT_NE(UIManager::Instance().getUIView(name), nullptr) << name;
  return Screen{host, name};
}

inline std::string cellText(eng::SceneObject* cell, const std::string& child) {
  eng::SceneObject* obj = cell ? cell->find(child) : nullptr;
  auto* t = obj ? obj->getComponent<eng::Text>() : nullptr;
  return t ? t->text() : "<missing>";
}

inline bool cellShown(eng::SceneObject* cell, const std::string& child) {
  eng::SceneObject* obj = cell ? cell->find(child) : nullptr;
  return obj && obj->activeSelf();
}

inline bool clickCell(eng::TestHost& host, eng::SceneObject* cell, const std::string& button) {
  UIScaleButton* b = UIUtil::FindScaleButton(cell, button);
  const bool ok = b && b->click();
  host.runFrames(1);
  return ok;
}

class SwordScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
    host = bootToTitle();
  }
  std::unique_ptr<eng::TestHost> host;
};

}  // namespace sword_screens
