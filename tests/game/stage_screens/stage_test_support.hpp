#pragma once
// Shared set-up of the stage and welfare list screens' end-to-end tests: the
// real game booted headless into the lobby (where the battle runs), screens
// opened by name, buttons pressed through the driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/runtime.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/config_source.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/lobby/ui_map_view.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"

namespace stage_test {

inline bool gameDataPresent() {
  return loadConfigText("Config/GameUIConfig").has_value() &&
         loadConfigText("Config/MstItemConfig").has_value();
}

#define REQUIRE_GAME_DATA() \
  if (!stage_test::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config"

inline std::unique_ptr<eng::TestHost> bootToLobby() {
  installGameHooks();
  // The stage screens come with the game's own registration; registering them
  // again here keeps these tests independent of where that call lives.
  auto& hooks = eng::GameHooks::get();
  auto previous = hooks.registerComponents;
  hooks.registerComponents = [previous] {
    if (previous) previous();
    registerStageScreenComponents();
  };
  eng::TestHostOptions options;
  options.boot = false;
  auto host = std::make_unique<eng::TestHost>(options);
  host->boot();
  EXPECT_TRUE(host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 400));
  GameManager::Instance().switchScene(1);
  const bool lobby = host->runUntil(
      [] {
        auto& gm = GameManager::Instance();
        return gm.lobbyScene != nullptr && gm.lobbyScene->isInit;
      },
      400);
  EXPECT_TRUE(lobby) << "the lobby never started";
  host->runFrames(2);
  return host;
}

inline PlyPlayer& player() { return *DataManager::Instance().player; }
inline MasterManager& master() { return MasterManager::Instance(); }

inline bool isOpen(const std::string& name) { return UIManager::Instance().getUIView(name) != nullptr; }

// Opens a screen and runs its first frame.
inline bool open(eng::TestHost& host, const std::string& name) {
  UIManager::Instance().OpenUI(name);
  host.runFrames(2);
  return isOpen(name);
}

inline void close(eng::TestHost& host, const std::string& name) {
  UIManager::Instance().CloseUI(name);
  host.runFrames(1);
}

// A press beside every popup board: what a player does to close a popup.
inline void pressBeside(eng::TestHost& host) {
  host.pointerAt({8, 8}, true);
  host.runFrames(1);
  host.pointerAt({8, 8}, false);
  host.runFrames(2);
}

inline std::string text(eng::TestHost& host, const std::string& path) {
  return host.text(path).value_or("<none>");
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

inline int countToast(const std::string& text) {
  int n = 0;
  for (const auto& t : toasts())
    if (t == text) ++n;
  return n;
}

inline void clearToasts() {
  NoticeManager::Instance().noticeArray.clear();
  NoticeManager::Instance().clearAll();
}

// A master row replaced by an edited copy of itself.
template <class T, class Edit>
void editRow(MasterManager::Dict<T>& dict, int id, Edit edit) {
  const std::shared_ptr<const T>* row = dict.find(id);
  ASSERT_NE(row, nullptr) << "no row " << id;
  auto copy = std::make_shared<T>(**row);
  edit(*copy);
  dict.set(id, copy);
}

}  // namespace stage_test
