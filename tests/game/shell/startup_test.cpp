#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/app/run_loop.hpp"
#include "engine/core/event_bus.hpp"
#include "engine/platform/app_notices.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/save_store.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/game_launch.hpp"
#include "game/shell/scene_singleton.hpp"
#include "shell_test_support.hpp"

using shell_test::bootToTitle;
using shell_test::indexOf;
using shell_test::texts;

namespace {

TEST(StartUp, ColdStartBringsManagersUpInOrderAndOpensTheTitle) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto lines = texts(host->logs().lines());
  const char* order[] = {"GameLaunch init",    "ObjectPoolManager init", "MasterManager init",
                         "GameConst init",     "DataManager init",       "load json error json is null",
                         "NoticeManager init", "StartNormalLogin ",      "AudioManager init",
                         "GameManager init"};
  int at = 0;
  for (const char* line : order) {
    int found = indexOf(lines, line, at);
    ASSERT_GE(found, 0) << "missing or out of order: \"" << line << "\"";
    at = found + 1;
  }
  // The failed version check fell back to the build's store values.
  EXPECT_EQ(DataManager::Instance().gameInfo.tap_game_id, GameConst::tap_game_id);
  EXPECT_EQ(DataManager::Instance().token, eng::Platform::deviceId());
  EXPECT_TRUE(host->exists("@UIStart/ContentRoot"));
  EXPECT_TRUE(host->exists("@UINotice/ContentRoot/NoticePanel"));
  // The managers made on demand hang under the persistent "Boot"; the launch
  // object that the scene holds stays where it is.
  EXPECT_TRUE(host->exists("Boot/GameManager"));
  EXPECT_TRUE(host->exists("Boot/UIManager"));
  EXPECT_TRUE(host->exists("GameLaunch"));
  EXPECT_FALSE(host->exists("Boot/GameLaunch"));
}

TEST(MainLoop, OneLongFrameGivesOneTickAndDropsTheExcess) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& gm = GameManager::Instance();
  host->runUntil([&] { return gm.secondTimer == 0.0f; });
  int ticks = gm.secondTicks();
  eng::Runtime::get().step(2.5f);
  EXPECT_EQ(gm.secondTicks(), ticks + 1);
  EXPECT_EQ(gm.secondTimer, 0.0f);
}

TEST(MainLoop, SaveRequestsWithinASecondGiveOneSaveAtTheNextTick) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& gm = GameManager::Instance();
  auto& store = eng::Platform::saveStore();
  host->runUntil([&] { return gm.secondTimer == 0.0f; });
  ASSERT_FALSE(store.exists(GameConst::SavePath));
  int saves = gm.savesDone();
  for (int i = 0; i < 3; ++i) {
    eng::EventBus::get().broadcast("OnSavePlayerData");
    host->runFrames(2);
  }
  EXPECT_EQ(gm.savesDone(), saves);  // nothing saved outside the tick
  host->runUntil([&] { return gm.secondTimer == 0.0f; });
  EXPECT_EQ(gm.savesDone(), saves + 1);
  EXPECT_TRUE(DataManager::Instance().flushSaves());
  EXPECT_TRUE(store.exists(GameConst::SavePath));
  host->runSeconds(2.0f);
  EXPECT_EQ(gm.savesDone(), saves + 1);  // no request, no save
}

// A save still being written when a test host goes is finished before the
// host removes its data folder: the folder is gone for good afterwards, not
// made again by a late write. Several rounds: without the wait the write and
// the removal race.
TEST(TestHostData, AHostWithASaveUnderWayLeavesNoFolderBehind) {
  REQUIRE_GAME_DATA();
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    std::string dir;
    bool savedWhileThere = false;
    auto& hooks = eng::GameHooks::get();
    std::function<void()> gameFinish;
    {
      auto host = bootToTitle();
      dir = host->dataDir();
      ASSERT_FALSE(dir.empty());
      gameFinish = hooks.finishWrites;
      hooks.finishWrites = [&] {
        if (gameFinish) gameFinish();
        savedWhileThere = eng::SaveStore(dir).exists(GameConst::SavePath);
      };
      ASSERT_TRUE(DataManager::Instance().save());
    }
    hooks.finishWrites = gameFinish;
    DataManager::Instance().flushSaves();  // whatever might still be under way
    EXPECT_TRUE(savedWhileThere) << "the save was not finished before the run ended";
    EXPECT_FALSE(std::filesystem::exists(dir)) << dir;
  }
}

TEST(MainLoop, LosingAndRegainingFocusGivesOneSave) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& gm = GameManager::Instance();
  host->runUntil([&] { return gm.secondTimer == 0.0f; });
  int saves = gm.savesDone();
  host->focus(false);
  host->runFrames(1);
  host->focus(true);
  host->runFrames(1);
  EXPECT_TRUE(host->logged("OnApplicationFocus False"));
  EXPECT_TRUE(host->logged("OnApplicationFocus True"));
  host->runSeconds(1.1f);
  EXPECT_EQ(gm.savesDone(), saves + 1);
  host->pause(true);
  host->runSeconds(1.1f);
  EXPECT_TRUE(host->logged("OnApplicationPause True"));
  EXPECT_EQ(gm.savesDone(), saves + 1);  // pausing alone requests nothing
}

TEST(MainLoop, ClosingTheWindowSavesOnceBeforeTheEnd) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& gm = GameManager::Instance();
  int saves = gm.savesDone();
  eng::AppNotices::get().quit();
  host->runFrames(1);
  EXPECT_TRUE(host->logged("OnApplicationQuit"));
  EXPECT_EQ(gm.savesDone(), saves + 1);
  EXPECT_TRUE(eng::Platform::saveStore().exists(GameConst::SavePath));
}

TEST(MainLoop, TheClockCountsFrameTimeFromTheServerAnswer) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  DataManager::Instance().setServerTime(1'800'000'000);
  EXPECT_EQ(CommonUtil::GetCurrentTime(), 1'800'000'000);
  host->runSeconds(1.7f);
  EXPECT_EQ(CommonUtil::GetCurrentTime(), 1'800'000'001);
}

TEST(SceneSwitch, SwitchingEntersTheLobbyAfterTheHeldLoad) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  GameManager::Instance().switchScene(1);  // what the title's start button does
  auto& gm = GameManager::Instance();
  EXPECT_FALSE(gm.lobbyScene);
  // Two half-second checks at least, then one more frame.
  host->runSeconds(0.9f);
  EXPECT_FALSE(gm.lobbyScene);
  ASSERT_TRUE(host->runUntil([&] { return gm.lobbyScene != nullptr; }, 200));
  EXPECT_TRUE(gm.lobbyScene->isInit);
  EXPECT_EQ(UIManager::Instance().getUIView("UIStart"), nullptr);
  EXPECT_NE(UIManager::Instance().getUIView("UILobby"), nullptr);
  auto lines = texts(host->logs().lines());
  int create = indexOf(lines, " LobbyScene onCreate");
  int enter = indexOf(lines, " LobbyScene onEnter");
  int complete = indexOf(lines, " LobbyScene onComplete");
  int module = indexOf(lines, "GameModule init");
  ASSERT_GE(create, 0);
  EXPECT_LT(create, enter);
  EXPECT_LT(enter, complete);
  EXPECT_LT(complete, module);
  // The screens, the toasts and the driver survived the load.
  EXPECT_TRUE(host->exists("Map"));
  EXPECT_TRUE(host->exists("@UINotice/ContentRoot/NoticePanel"));
  int ticks = gm.secondTicks();
  host->runSeconds(1.0f);
  EXPECT_GE(gm.secondTicks(), ticks + 1);
  // Save requests survive the scene load (a permanent event).
  int saves = gm.savesDone();
  eng::EventBus::get().broadcast("OnSavePlayerData");
  host->runSeconds(1.1f);
  EXPECT_EQ(gm.savesDone(), saves + 1);
}

TEST(SceneSwitch, GameModuleAsksForTheServerTimeEveryThirtySeconds) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  GameManager::Instance().switchScene(1);  // what the title's start button does
  auto& gm = GameManager::Instance();
  ASSERT_TRUE(host->runUntil([&] { return gm.lobbyScene != nullptr; }, 200));
  host->logs().take();
  host->runSeconds(29.0f);
  EXPECT_FALSE(host->logged("onGetServerTimeFail"));
  host->runSeconds(2.0f);
  EXPECT_TRUE(host->logged("onGetServerTimeFail"));
}

}  // namespace
