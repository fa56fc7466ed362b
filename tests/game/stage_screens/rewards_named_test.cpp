// The sign-in, online-time and task cells name the first element of a reward
// alone: every row of the data is claimed through its cell, and whatever the
// cell leaves out must be named by the claim's toasts.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "stage_test_support.hpp"

using namespace stage_test;

namespace {

// One reward screen as the test sees it. A cell's path is content, a slash, the cell prefix and
// the row id, so row 3 of the sign-in list is ".../SignListContent/SignCell3".
struct RewardList {
  const char* screen;
  std::string content;
  const char* cell;
  const char* nameNode;
  const char* namePrefix;
  const char* button;
  // (row id, its reward) of every row the screen lists.
  std::function<std::vector<std::pair<int, std::vector<DropConfigElement>>>()> rows;
  // Puts the player into the state in which the given row can be claimed; it must run before the
  // screen is opened.
  std::function<void(PlyPlayer&, int)> makeClaimable;
};

// Gives the text a cell should show, such as an item's name followed by " x50". An id without an
// item row yields a readable marker, so the comparison fails with the id in it and nothing reads a
// null row.
std::string named(const DropConfigElement& e) {
  const MstItem* item = master().getItem(e.model_id);
  return (item ? item->name : "<no item " + std::to_string(e.model_id) + ">") + " x" +
         eng::bigToString(e.count);
}

// Name and count must both occur in the same toast. An element whose type is not 1, or whose id
// has no item row, counts as unnamed, so a claim that hides one fails the test.
bool toastNames(const DropConfigElement& e) {
  const MstItem* item = master().getItem(e.model_id);
  if (e.type != 1 || !item) return false;
  for (const std::string& t : toasts())
    if (t.find(item->name) != std::string::npos &&
        t.find("x" + eng::bigToString(e.count)) != std::string::npos)
      return true;
  return false;
}

// Built on the first call and kept for the whole run. Master data is read inside the lambdas, not
// while the list is built, so the rows are looked up when the test asks for them.
const std::vector<RewardList>& lists() {
  static const std::vector<RewardList> all = {
      {"UISign", "@UISign/ContentRoot/SignList/SignListView/SignListContent", "SignCell", "RewardName", "",
       "RewardBtn",
       [] {
         std::vector<std::pair<int, std::vector<DropConfigElement>>> out;
         for (const auto& [id, row] : master().MstSignDict) out.emplace_back(id, row->rewardArray);
         return out;
       },
       [](PlyPlayer& p, int day) {
         // For day 3 the count becomes 2 with the flag at 0, which makes the third cell the one to
         // claim.
         p.sign_reward_count = day - 1;
         p.sign_reward_flag = 0;
       }},
      {"UIOnlineReward",
       "@UIOnlineReward/ContentRoot/OnlineRewardList/OnlineRewardListView/OnlineRewardListContent",
       "OnlineRewardCell", "Reward", "奖励：", "GetRewardBtn",
       [] {
         std::vector<std::pair<int, std::vector<DropConfigElement>>> out;
         for (const auto& [id, row] : master().MstOnlineRewardDict) out.emplace_back(id, row->rewardArray);
         return out;
       },
       [](PlyPlayer& p, int id) {
         // The array is emptied so ids left by earlier rows don't count, and the online time is
         // exactly the row's own time, the edge of the condition.
         p.online_reward_array.clear();
         p.daily_online_time = master().getOnlineReward(id)->time;
       }},
      {"UITask", "@UITask/ContentRoot/TaskList/TaskListView/TaskListContent", "TaskCell", "Reward",
       "任务奖励：", "GetRewardBtn",
       [] {
         std::vector<std::pair<int, std::vector<DropConfigElement>>> out;
         for (const MstTask* row : master().getTaskArrayByTaskType(1))
           out.emplace_back(row->id, row->rewardArray);
         return out;
       },
       [](PlyPlayer& p, int id) {
         const MstTask* row = master().getTask(id);
         // Progress equals the row's target and the state is 1, finished but not yet claimed.
         p.task_array.set(id,
                          PlyTask::Create(id, row->finish_type, eng::bigFromInt64(row->param.longParam1), 1));
       }},
  };
  return all;
}

}  // namespace

TEST(RewardsNamed, EachClaimNamesWhatItsCellLeavesOut) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  for (const RewardList& list : lists()) {
    const auto rows = list.rows();
    // An empty table would let the loop below pass without checking a single row.
    ASSERT_FALSE(rows.empty()) << list.screen;
    for (const auto& [id, reward] : rows) {
      SCOPED_TRACE(std::string(list.screen) + " row " + std::to_string(id));
      ASSERT_FALSE(reward.empty());
      list.makeClaimable(p, id);
      ASSERT_TRUE(open(*host, list.screen));
      eng::SceneObject* cell = host->find(list.content + "/" + list.cell + std::to_string(id));
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(screen_support::cellText(cell, list.nameNode), list.namePrefix + named(reward.front()));
      // Cleared right before the click, so a toast from the previous row can't stand in for a
      // missing one.
      clearToasts();
      ASSERT_TRUE(screen_support::clickCell(*host, cell, list.button));
      // Starts at 1 because the cell itself has just been checked for element 0; a reward of one
      // element needs no toast. The message counts from 1.
      for (size_t i = 1; i < reward.size(); ++i)
        EXPECT_TRUE(toastNames(reward[i])) << "element " << i + 1 << " (" << reward[i].type << ", "
                                           << reward[i].model_id << ") is named by no toast";
      close(*host, list.screen);
    }
  }
}
