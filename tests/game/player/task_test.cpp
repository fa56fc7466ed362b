// Task progress, claims and the daily restart.
#include "game/player/player_module.hpp"
#include "player_fixture.hpp"

namespace player_test {
namespace {

// Tasks 11 and 12 share finish type 1 but differ in target and task type, so one event drives
// both. Task states run from 0, in progress, through 1, ready to claim, to 2, claimed.
class TaskTest : public PlayerRulesTest {
 protected:
  void SetUp() override {
    PlayerRulesTest::SetUp();
    standardItems();
    table("MstTask",
          {row("MstTask", {{"id", 11},
                           {"task_type", 1},
                           {"finish_type", 1},
                           {"param", {{"param1", 1000}}},
                           {"reward", {element(1, 6000, 30)}}}),
           row("MstTask", {{"id", 12},
                           {"task_type", 2},
                           {"finish_type", 1},
                           {"param", {{"param1", 500}}},
                           {"reward", {element(1, 1001, 2)}}}),
           row("MstTask", {{"id", 13}, {"task_type", 1}, {"finish_type", 3}, {"param", {{"param1", 0}}}}),
           row("MstTask", {{"id", 14}, {"task_type", 1}, {"finish_type", 2}, {"param", {{"param1", 10}}}})});
    clearEvents();
  }
  const PlyTask& task(int id) { return player().task_array.at(id); }
};

TEST_F(TaskTest, ProgressCapsAtTheTargetAndStopsThere) {
  // The 600 leaves task 11 short of its 1000, while task 12 is cut to its target of 500 and
  // becomes ready.
  PlayerModule::doTask(1, 600, 0);
  ASSERT_EQ(player().task_array.size(), 2u) << "records for every task of the finish type";
  EXPECT_EQ(task(11).progress, 600);
  EXPECT_EQ(task(11).state, 0);
  EXPECT_EQ(task(11).type, 1);
  EXPECT_EQ(task(12).progress, 500);
  EXPECT_EQ(task(12).state, 1);

  // 600 + 600 = 1200 is cut to 1000, and later events leave the finished task alone.
  PlayerModule::doTask(1, 600, 0);
  EXPECT_EQ(task(11).progress, 1000) << "never more than the target";
  EXPECT_EQ(task(11).state, 1);
  PlayerModule::doTask(1, 600, 0);
  EXPECT_EQ(task(11).progress, 1000);

  PlayerModule::doTask(3, 0, 0);
  EXPECT_EQ(task(13).state, 1) << "a target of 0 completes on the first event";

  PlayerModule::doTask(7, 5, 0);
  EXPECT_EQ(player().task_array.size(), 3u) << "a finish type without tasks changes nothing";
  EXPECT_EQ(events("OnSavePlayerData"), 0);
}

TEST_F(TaskTest, ClaimsGrantOnceInStateOne) {
  PlayerModule::doTask(1, 100, 0);
  // Task 11 stands at 100 of 1000, 99 has no row, and 14 has no record yet.
  const struct {
    int id;
    bool claimed;
  } refused[] = {{11, false}, {99, false}, {14, false}};
  for (const auto& c : refused) EXPECT_EQ(player().getTaskReward(c.id), c.claimed) << c.id;
  EXPECT_EQ(player().diamond, 0);

  // addCoin itself feeds finish type 1, so 100 + 900 reaches the target exactly.
  player().addCoin(900);
  ASSERT_EQ(task(11).state, 1);
  EXPECT_TRUE(player().getTaskReward(11));
  EXPECT_EQ(player().diamond, 30);
  EXPECT_EQ(task(11).state, 2);
  // The reward's diamonds created and advanced the diamond task meanwhile.
  EXPECT_EQ(task(14).progress, 10);
  EXPECT_EQ(task(14).state, 1);
  EXPECT_EQ(events("OnSavePlayerData"), 1);

  EXPECT_FALSE(player().getTaskReward(11)) << "claimed once";
  EXPECT_EQ(player().diamond, 30);
  // This call takes a task id as well and claims task 14, whose row lists no reward.
  EXPECT_TRUE(player().upgradeMonsterRecord(14));
  EXPECT_EQ(task(14).state, 2);
}

TEST_F(TaskTest, NewDayRestartsDailyTasksOnly) {
  // One payment completes both tasks, so both can be claimed before the day changes.
  player().addCoin(1000);
  ASSERT_TRUE(player().getTaskReward(11));
  ASSERT_TRUE(player().getTaskReward(12));
  // The record says task type 1 like the daily tasks, but without a row it is left as it was.
  player().task_array.set(77, PlyTask::Create(77, 1, 5, 2));  // no row
  player().checkTaskOnCrossDay();
  // State and progress both return to 0, so the target must be earned again before another claim.
  EXPECT_EQ(task(11).state, 0);
  EXPECT_EQ(task(11).progress, 0);
  EXPECT_EQ(task(12).state, 2) << "task type 2 stays claimed";
  EXPECT_EQ(task(12).progress, 500);
  EXPECT_EQ(task(77).state, 2);
}

}  // namespace
}  // namespace player_test
