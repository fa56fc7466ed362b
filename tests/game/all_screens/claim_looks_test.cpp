// The welfare lists' claim buttons, read as the test driver's `look` command
// reads them: each state draws its own picture with its own label, takes a
// press only while claimable, and the kit's disabled picture never covers it.
// And `look` answers for every button of every screen.
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/script_runner.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/ply_task.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

// Each call builds its own runner and stream, so the returned text holds the output of this script
// alone. What carries over from one call to the next is the state of the host and the player.
std::string runScript(eng::TestHost& host, const std::string& script) {
  eng::ScriptRunner runner(host);
  std::ostringstream out;
  runner.runText(script, out);
  return out.str();
}

// The cell's number is appended straight to these paths, with no slash between: kSign +
// "1/RewardBtn" names the button of SignCell1. Sign days and online rewards count from 1, while a
// task cell carries the task's id.
const std::string kSign = "@UISign/ContentRoot/SignList/SignListView/SignListContent/SignCell";
const std::string kOnline =
    "@UIOnlineReward/ContentRoot/OnlineRewardList/OnlineRewardListView/OnlineRewardListContent/"
    "OnlineRewardCell";
const std::string kTask = "@UITask/ContentRoot/TaskList/TaskListView/TaskListContent/TaskCell";
const std::string kSprites = "Images/Sprites/Component/Button/";
const std::string kTaskSprites = "Images/glimmer_fall/ui/";

// `button` is the path of the button itself; the test adds "/Text" to it to read the label.
struct Claim {
  const char* name;
  const char* screen;
  std::string button;
  std::string label;
  std::string look;  // as `look` prints it after "= "
};

TEST(ClaimLooks, EachClaimStateDrawsItsOwnPictureAndLabel) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  PlyPlayer& p = player();
  // Day 1 claimed today: day 2 is not yet due.
  p.sign_reward_count = 1;
  // Count and flag are read together: 1 and 1 give a claimed first day with the second still
  // closed, 0 and 0 further down give a first day that can be claimed.
  p.sign_reward_flag = 1;
  const MstOnlineReward* first = MasterManager::Instance().getOnlineReward(1);
  const MstOnlineReward* second = MasterManager::Instance().getOnlineReward(2);
  const MstOnlineReward* third = MasterManager::Instance().getOnlineReward(3);
  ASSERT_TRUE(first && second && third);
  // Reward 1 is listed as claimed. The online time equals the second reward's time exactly, so
  // this also pins the boundary: reaching the time is enough for reward 2, while reward 3 still
  // counts as unfinished.
  p.online_reward_array = {1};
  p.daily_online_time = second->time;
  const std::vector<const MstTask*> tasks = MasterManager::Instance().getTaskArrayByTaskType(1);
  ASSERT_GE(tasks.size(), 3u);
  // The last argument runs 2, 1, 0 over the three tasks, giving one claimed, one done and one
  // running task, in the order the table below expects them.
  for (int k = 0; k < 3; ++k)
    p.task_array.set(tasks[k]->id, PlyTask::Create(tasks[k]->id, tasks[k]->finish_type, 0, 2 - k));
  const std::string t0 = std::to_string(tasks[0]->id), t1 = std::to_string(tasks[1]->id),
                    t2 = std::to_string(tasks[2]->id);
  // The rows of one screen stand together, and the player's fields are all set before the first
  // screen opens.
  const Claim claims[] = {
      {"a claimed day", "UISign", kSign + "1/RewardBtn", "已领取",
       "disabled " + kSprites + "btn_rectangle_01_n_dark"},
      {"a day not yet due", "UISign", kSign + "2/RewardBtn", "未领取",
       "disabled " + kSprites + "btn_rectangle_01_n_bluegray"},
      {"a claimed online reward", "UIOnlineReward", kOnline + "1/GetRewardBtn", "已领取",
       "disabled " + kSprites + "btn_rectangle_01_n_dark"},
      {"a claimable online reward", "UIOnlineReward", kOnline + "2/GetRewardBtn", "可领取",
       "bright " + kSprites + "btn_rectangle_01_n_green"},
      {"an online reward not reached", "UIOnlineReward", kOnline + "3/GetRewardBtn", "未完成",
       "disabled " + kSprites + "btn_rectangle_01_n_bluegray"},
      {"a claimed task", "UITask", kTask + t0 + "/GetRewardBtn", "已领取",
       "disabled " + kTaskSprites + "common_btn_median_red"},
      {"a done task", "UITask", kTask + t1 + "/GetRewardBtn", "可领取",
       "bright " + kTaskSprites + "common_btn_big_green"},
      {"a running task", "UITask", kTask + t2 + "/GetRewardBtn", "未完成",
       "disabled " + kTaskSprites + "common_btn_big_gold"},
  };
  for (const Claim& c : claims) {
    SCOPED_TRACE(c.name);
    // A screen opens at its first row and stays open for the rows after it.
    if (!isOpen(c.screen)) {
      ASSERT_TRUE(open(*host, c.screen));
    }
    EXPECT_EQ(host->text(c.button + "/Text"), c.label);
    // The whole output is compared: the command echoed, " = ", the state word and the picture's
    // path, so a right state with a wrong picture still fails.
    EXPECT_EQ(runScript(*host, "look " + c.button + "\n"), "look " + c.button + " = " + c.look + "\n");
  }
  // Claiming today's day turns it dark and leaves the next one blue-grey.
  close(*host, "UISign");
  // The fields change while the screen is closed, so that opening it again draws day 1 as
  // claimable.
  p.sign_reward_count = 0;
  p.sign_reward_flag = 0;
  ASSERT_TRUE(open(*host, "UISign"));
  // One script covers the claim from start to end. The frame between the press and the later looks
  // gives the screen time to redraw. Day 2 must stay blue-grey afterwards: claiming day 1 does not
  // open the next day at once.
  EXPECT_EQ(
      runScript(*host, "look " + kSign + "1/RewardBtn\npress " + kSign + "1/RewardBtn\nframes 1\nlook " +
                           kSign + "1/RewardBtn\nlook " + kSign + "2/RewardBtn\n"),
      "look " + kSign + "1/RewardBtn = bright " + kSprites + "btn_rectangle_01_n_green\n" + "press " + kSign +
          "1/RewardBtn = ok\nframes 1 = ok\n" + "look " + kSign + "1/RewardBtn = disabled " + kSprites +
          "btn_rectangle_01_n_dark\n" + "look " + kSign + "2/RewardBtn = disabled " + kSprites +
          "btn_rectangle_01_n_bluegray\n");
}

// The step still restarts the fight there, so it reads as acting.
TEST(ClaimLooks, ANewPlayersStepDownAtStageOneReadsBright) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) {}));
  const std::string down = "@UILobby/ContentRoot/BottomPanel/MapChoosePanel/ReduceMapBtn";
  // Pins the starting point: the bright look below only means something if the new player really
  // stands at stage 1.
  EXPECT_EQ(player().getMapIndex(), 1);
  EXPECT_EQ(runScript(*host, "look " + down + "\n"), "look " + down + " = bright Images/UI/button_red\n");
}

// Every button of every screen of the screen table answers `look`.
TEST(ClaimLooks, LookAnswersForEveryButtonOfEveryScreen) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) {}));
  int read = 0;
  for (const auto& [name, row] : MasterManager::Instance().uiConfigDict) {
    if (name == "UINotice" || name == "UIStart") continue;
    SCOPED_TRACE(name);
    // A screen that was open before the loop reached it is read as it stands and left open at the
    // end.
    const bool wasOpen = isOpen(name);
    // A screen that refuses to open for this player is passed over without a failure; the count at
    // the end keeps such skips from emptying the test.
    if (!wasOpen && !open(*host, name, 3)) continue;
    eng::SceneObject* root = host->find("@" + name);
    ASSERT_NE(root, nullptr);
    std::vector<eng::Button*> buttons;
    root->getComponentsInChildren<eng::Button>(buttons, true);
    for (eng::Button* b : buttons) {
      // The path comes from the button object, so the test also shows that `look` can find a
      // button by the path the host gives for it.
      const std::string path = host->pathOf(b->sceneObject());
      const std::string answer = runScript(*host, "look " + path + "\n");
      // rfind with position 0 matches only at the start of the answer. Any of the three state
      // words will do, and the picture after it is left unchecked.
      EXPECT_TRUE(answer.rfind("look " + path + " = bright ", 0) == 0 ||
                  answer.rfind("look " + path + " = dim ", 0) == 0 ||
                  answer.rfind("look " + path + " = disabled ", 0) == 0)
          << answer;
      ++read;
    }
    if (!wasOpen) close(*host, name);
  }
  // A floor on the buttons read, without which the loop could pass having looked at almost
  // nothing.
  EXPECT_GT(read, 300);
}

}  // namespace
