// Every daily task can be done with the lobby's own buttons and no server:
// for each finish type the data uses, a player presses through the lobby and
// the tasks of that type make progress.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "game/masterdata/master_manager.hpp"
#include "lobby_support.hpp"

using namespace lobby_test;

namespace {

// Adds up the progress of those tasks of the player whose master row has this finish type. A task
// with no master row is passed over, and a type the player holds no task of gives 0.
eng::BigInt progressOf(int finishType) {
  eng::BigInt sum(0);
  for (const auto& [id, task] : player().task_array)
    if (const MstTask* row = MasterManager::Instance().getTask(id); row && row->finish_type == finishType)
      sum += task.progress;
  return sum;
}

// Opens a screen by its lobby button, presses one of its buttons, closes it.
void through(eng::TestHost& host, const std::string& lobbyButton, const std::string& screen,
             const std::string& button) {
  // A failed ASSERT returns from this helper only, not from the test that called it, so the test
  // still goes on to compare the progress afterwards.
  ASSERT_TRUE(host.press("@UILobby/ContentRoot/" + lobbyButton)) << lobbyButton;
  host.runFrames(2);
  ASSERT_TRUE(screen_support::isOpen(screen)) << screen;
  // An EXPECT, so that a button which cannot be pressed still lets the screen be closed below.
  EXPECT_TRUE(host.press("@" + screen + "/" + button)) << button;
  host.runFrames(2);
  screen_support::close(host, screen);
}

// Finish type to the presses that should advance it. The map is built on the first call and shared
// after that; its functions capture nothing and act on the host they are given.
const std::map<int, std::function<void(eng::TestHost&)>>& lobbyActions() {
  static const std::map<int, std::function<void(eng::TestHost&)>> actions = {
      // Kills pay spirit stones.
      {1, [](eng::TestHost& host) { host.runSeconds(20); }},
      // The sign-in pays 深渊石.
      {2,
       [](eng::TestHost& host) {
         through(host, "TopPanel/OpenSignBtn", "UISign",
                 "ContentRoot/SignList/SignListView/SignListContent/SignCell1/RewardBtn");
       }},
      {3, [](eng::TestHost& host) { host.runSeconds(20); }},
      {4,
       [](eng::TestHost& host) {
         player().diamond = 1000;
         through(host, "TopPanel/OpenLotteryBtn", "UILottery", "ContentRoot/Panel1/LotteryTenBtn");
       }},
      {5,
       [](eng::TestHost& host) {
         through(host, "TopPanel/OpenSignBtn", "UISign",
                 "ContentRoot/SignList/SignListView/SignListContent/SignCell1/RewardBtn");
       }},
      {6,
       [](eng::TestHost& host) {
         // Waits out the time of online reward 1 and two seconds more, so a reward set to 60 is
         // pressed for after 62 seconds.
         host.runSeconds(static_cast<float>(MasterManager::Instance().getOnlineReward(1)->time) + 2.0f);
         through(
             host, "TopPanel/OpenOnlineRewardBtn", "UIOnlineReward",
             "ContentRoot/OnlineRewardList/OnlineRewardListView/OnlineRewardListContent/OnlineRewardCell1/"
             "GetRewardBtn");
       }},
      {7,
       [](eng::TestHost& host) {
         player().coin = eng::BigInt(1000000);
         through(
             host, "BottomPanel/OpenRolePropertyBtn", "UIPlayer",
             "ContentRoot/RolePropertyList/RolePropertyListView/RolePropertyListContent/RolePropertyCell#1/"
             "UpgradeBtn1");
       }},
  };
  return actions;
}

}  // namespace

TEST(TaskButtons, EveryDailyTaskMakesProgressFromTheLobbyWithoutAServer) {
  REQUIRE_LOBBY_DATA();
  std::set<int> types;
  {
    // This host is booted only for the task table to be read; it ends with the block, before the
    // loop boots its own.
    auto host = bootToLobby();
    for (const auto& [id, row] : MasterManager::Instance().MstTaskDict) types.insert(row->finish_type);
  }
  ASSERT_FALSE(types.empty());
  for (int type : types) {
    SCOPED_TRACE("finish type " + std::to_string(type));
    auto action = lobbyActions().find(type);
    // A finish type new to the data stops the test here until lobbyActions() has an entry for it.
    ASSERT_NE(action, lobbyActions().end()) << "no lobby button does what these tasks ask";
    auto host = bootToLobby();
    // Read after the boot, so only what the action itself adds can pass the check.
    const eng::BigInt before = progressOf(type);
    action->second(*host);
    EXPECT_GT(progressOf(type), before);
  }
}
