/*
 * Boots the game once, gives the player progress, then opens and closes sixteen screens in turn on
 * the same host. Lookup misses recorded during an opening are reported one by one under that
 * screen's name, so a single run lists them for the whole set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/ui_runtime.hpp"
#include "game/shell/common_util.hpp"
#include "welfare_test_support.hpp"

using namespace welfare_test;

namespace {

const char* kScreens[] = {"UIPlayer",        "UIDetialProperty", "UIHistoryRecord",        "UITimeSystem",
                          "UIAdvertiseProperty", "UIGm",         "UISetting",              "UIAchievement",
                          "UIMail",          "UIMonsterRecord",  "UIBattleEnd",            "UIAdvertise",
                          "UIAccumulativeAdvertise", "UIDailyReward", "UILevelUpgradeReward", "UIEnergy"};

// Every node and cell child a screen looks for is in its template, so no
// lookup misses; each screen leaves a picture for review.
TEST(WelfareTemplates, EveryScreenFindsAllItsNodes) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  PlyPlayer& p = player();
  p.time_system_level = 2;
  p.advertise_property_level = 1;
  p.advertise_info.watch_count = 3;
  p.accumulative_advertise_array = {1};
  p.level = 12;
  p.level_upgrade_reward = 5;
  p.advertise_info.energy_buff_end_time = CommonUtil::GetCurrentTime() + 3700;
  std::filesystem::create_directories("screenshots");
  for (const char* name : kScreens) {
    SCOPED_TRACE(name);
    // Emptied before each opening, so that a miss is charged to the screen named in the trace and
    // not to an earlier one.
    host->clearLookupMisses();
    ASSERT_TRUE(open(*host, name));
    for (const auto& miss : host->lookupMisses()) ADD_FAILURE() << miss.base << " / " << miss.path;
    EXPECT_TRUE(eng::UiRuntime::screenshot(std::string("screenshots/welfare_") + name + ".png"));
    UIManager::Instance().CloseUI(name);
    // Closing is followed by one frame before the check, so the next screen opens with this one
    // gone.
    host->runFrames(1);
    EXPECT_FALSE(isOpen(name));
  }
}

}  // namespace
