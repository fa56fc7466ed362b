// Sign-in, online-time and task lists driven end to end: each claim button's
// three looks, a claim, and what a reopened screen shows.
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/ui/scroll_view.hpp"
#include "stage_test_support.hpp"

using namespace stage_test;

namespace {
// What a player sees of a button: its caption and whether it takes presses. Tests compare both,
// because the three looks share two interactable values: "已领取" and the not-ready captions are both
// dead buttons and differ only in the label.
struct Look {
  std::string label;
  bool interactable;
};

Look lookOf(eng::TestHost& host, const std::string& button) {
  return {host.text(button + "/Text").value_or("<none>"), host.interactable(button).value_or(false)};
}

constexpr const char* kSignContent = "@UISign/ContentRoot/SignList/SignListView/SignListContent";

// Days count from 1, as the cell names do: day 30 gives ".../SignCell30/RewardBtn".
std::string signButton(int day) {
  return std::string(kSignContent) + "/SignCell" + std::to_string(day) + "/RewardBtn";
}

// Collects the captions in child order, using each child's own name for the path. Comparing the
// result with expectedSign therefore checks the number and the order of the cells as well as their
// texts. Missing content gives an empty list, which can't equal the thirty expected labels.
std::vector<std::string> signLabels(eng::TestHost& host) {
  std::vector<std::string> out;
  eng::SceneObject* content = host.find(kSignContent);
  if (!content) return out;
  for (size_t i = 0; i < content->childCount(); ++i)
    out.push_back(host.text(std::string(kSignContent) + "/" + content->child(i)->name() + "/RewardBtn/Text")
                      .value_or("<none>"));
  return out;
}

// Expected labels of 30 days: `claimed` days claimed, then one claimable
// day when `claimable`, the rest not yet.
std::vector<std::string> expectedSign(int claimed, bool claimable) {
  // Example: expectedSign(17, true) gives days 1 to 17 as claimed, day 18 as claimable and days 19
  // to 30 as not yet. With false, day 18 joins the not-yet days.
  std::vector<std::string> out;
  for (int day = 1; day <= 30; ++day)
    out.push_back(day <= claimed ? "已领取" : (day == claimed + 1 && claimable) ? "可领取" : "未领取");
  return out;
}
}  // namespace

TEST(WelfareSignList, CycleLooksForCountAndFlag) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  struct Case {
    int count;
    int flag;
    int claimedShown;
    bool claimable;
  };
  // The count runs on past a cycle and the screen shows it modulo 30: 47 leaves 17 claimed days
  // with day 18 next, and 30 leaves none. Flag 1 means today's reward is already taken, so no day
  // is claimable, whatever the count.
  const Case cases[] = {
      {0, 0, 0, true}, {0, 1, 0, false}, {29, 0, 29, true}, {47, 0, 17, true}, {30, 1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Count and flag are set while the screen is closed, so the labels come from the state at
    // opening.
    player().sign_reward_count = c.count;
    player().sign_reward_flag = c.flag;
    ASSERT_TRUE(open(*host, "UISign"));
    EXPECT_EQ(signLabels(*host), expectedSign(c.claimedShown, c.claimable));
    if (c.claimable) {
      EXPECT_TRUE(lookOf(*host, signButton(c.claimedShown + 1)).interactable);
      // The day after the claimable one must not take a press yet. With 29 claimed that would be
      // day 31, outside the cycle, so day 1 is checked instead; it is already claimed and just as
      // dead.
      EXPECT_FALSE(lookOf(*host, signButton(c.claimedShown + 2 > 30 ? 1 : c.claimedShown + 2)).interactable);
    }
    close(*host, "UISign");
  }
}

TEST(WelfareSignList, ClaimRedrawsThePressedDayOnly) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  struct Case {
    int count;
    int day;
    std::vector<std::string> reopened;
  };
  // Each case claims the next free day. After the first claim a reopened screen shows one claimed
  // day; after the thirtieth it shows a new cycle with nothing claimed. Neither has a claimable
  // day, because the claim set the flag.
  const Case cases[] = {{0, 1, expectedSign(1, false)}, {29, 30, expectedSign(0, false)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    p.sign_reward_count = c.count;
    p.sign_reward_flag = 0;
    ASSERT_TRUE(open(*host, "UISign"));
    EXPECT_EQ(text(*host, std::string(kSignContent) + "/SignCell1/Day"), "第1天");
    if (c.day > 12) {
      // Scrolled down to the end of the cycle, as a player would.
      host->find("@UISign/ContentRoot/SignList")
          ->getComponent<eng::ScrollView>()
          ->setVerticalNormalizedPosition(0);
      // A frame passes between the scroll and the press, so the press is made on the list in its
      // scrolled state.
      host->runFrames(1);
    }
    ASSERT_TRUE(host->press(signButton(c.day)));
    // The stored count isn't wrapped at the end of a cycle: claiming day 30 takes it from 29 to
    // 30. Only the display starts again.
    EXPECT_EQ(p.sign_reward_count, c.count + 1);
    EXPECT_EQ(p.sign_reward_flag, 1);
    // Day 1 after the first claim reads claimed; day 30 after the cycle's last reads not yet at once.
    const Look pressed = lookOf(*host, signButton(c.day));
    EXPECT_EQ(pressed.label, c.day == 30 ? "未领取" : "已领取");
    EXPECT_FALSE(pressed.interactable);
    // A second press is refused: the count stays.
    host->press(signButton(c.day));
    EXPECT_EQ(p.sign_reward_count, c.count + 1);
    close(*host, "UISign");
    ASSERT_TRUE(open(*host, "UISign"));
    EXPECT_EQ(signLabels(*host), c.reopened);
    close(*host, "UISign");
  }

  // The next day (flag cleared by the daily reset) day 2 is claimable again.
  p.sign_reward_count = 1;
  // Count 1 with the flag back at 0 is the state of a player who claimed day 1 and then got a new
  // day.
  p.sign_reward_flag = 0;
  ASSERT_TRUE(open(*host, "UISign"));
  EXPECT_EQ(signLabels(*host), expectedSign(1, true));
}

TEST(WelfareOnlineList, LooksClaimAndSecondTick) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  // Pins the first target at 600 seconds, so the texts below don't depend on the shipped value.
  // This comes before the screen opens and before `row` is fetched, so both see the edited copy.
  editRow(master().MstOnlineRewardDict, 1, [](MstOnlineReward& r) { r.time = 600; });
  const MstOnlineReward* second = master().getOnlineReward(2);
  ASSERT_NE(second, nullptr);
  p.daily_online_time = 615;
  // With no entries stored, no reward counts as claimed, and the looks depend on the online time
  // alone.
  p.online_reward_array.clear();
  ASSERT_TRUE(open(*host, "UIOnlineReward"));
  eng::SceneObject* content =
      host->find("@UIOnlineReward/ContentRoot/OnlineRewardList/OnlineRewardListView/OnlineRewardListContent");
  ASSERT_NE(content, nullptr);
  // The list shows a cell for each master row, reached or not.
  ASSERT_EQ(content->childCount(), master().MstOnlineRewardDict.size());
  const std::string list =
      "@UIOnlineReward/ContentRoot/OnlineRewardList/OnlineRewardListView/OnlineRewardListContent";
  const std::string first = list + "/OnlineRewardCell1";
  // The elapsed time isn't capped at the target: 615 is shown against 600.
  EXPECT_EQ(text(*host, first + "/Time"), "累计在线 615/600 秒");
  const MstOnlineReward* row = master().getOnlineReward(1);
  // The reward line names the first entry of the row's reward array, with its count written out
  // from a big integer.
  EXPECT_EQ(text(*host, first + "/Reward"), "奖励：" +
                                                master().getItemName(row->rewardArray.front().model_id) +
                                                " x" + eng::bigToString(row->rewardArray.front().count));
  Look look = lookOf(*host, first + "/GetRewardBtn");
  EXPECT_EQ(look.label, "可领取");
  EXPECT_TRUE(look.interactable);

  ASSERT_TRUE(host->press(first + "/GetRewardBtn"));
  look = lookOf(*host, first + "/GetRewardBtn");
  EXPECT_EQ(look.label, "已领取");
  EXPECT_FALSE(look.interactable);

  // Not reached yet, then reached: the one-second redraw turns it claimable.
  const std::string other = list + "/OnlineRewardCell2";
  p.daily_online_time = second->time - 1;
  // Slightly more than one second, so a redraw falls after the new online time was set. The screen
  // stays open throughout.
  host->runSeconds(1.05f);
  EXPECT_EQ(lookOf(*host, other + "/GetRewardBtn").label, "未完成");
  EXPECT_FALSE(lookOf(*host, other + "/GetRewardBtn").interactable);
  p.daily_online_time = second->time;
  host->runSeconds(1.05f);
  EXPECT_EQ(lookOf(*host, other + "/GetRewardBtn").label, "可领取");
  // Online seconds keep counting in the lobby; the target stays.
  const std::string time = text(*host, other + "/Time");
  // rfind from position 0 returning 0 means the text starts with this prefix. Prefix and target
  // are checked apart, leaving out the running number between them.
  EXPECT_EQ(time.rfind("累计在线 ", 0), 0u) << time;
  EXPECT_NE(time.find("/" + std::to_string(second->time) + " 秒"), std::string::npos) << time;
}

TEST(WelfareTaskList, ProgressLooksAndClaim) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  // The test needs three different daily tasks, one for each look, hence the minimum size of
  // three.
  std::vector<const MstTask*> daily = master().getTaskArrayByTaskType(1);
  ASSERT_GE(daily.size(), 3u);
  const int done = daily[0]->id, running = daily[1]->id, claimed = daily[2]->id;
  editRow(master().MstTaskDict, done, [](MstTask& t) { t.param.longParam1 = 100; });
  p.task_array.clear();
  // Create takes the progress third and the state fourth: state 1 is shown as claimable here and
  // state 2 as claimed. The `running` task gets no entry at all, which must read as progress 0 and
  // unfinished.
  p.task_array.set(done, PlyTask::Create(done, 1, eng::BigInt(150), 1));
  p.task_array.set(claimed, PlyTask::Create(claimed, 1, eng::BigInt(5), 2));
  ASSERT_TRUE(open(*host, "UITask"));
  eng::SceneObject* content = host->find("@UITask/ContentRoot/TaskList/TaskListView/TaskListContent");
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->childCount(), daily.size());

  auto cellOf = [](int id) {
    return "@UITask/ContentRoot/TaskList/TaskListView/TaskListContent/TaskCell" + std::to_string(id);
  };
  struct Case {
    int id;
    std::string progress;
    const char* label;
    bool interactable;
  };
  // Progress above the target is shown as it is, 150 / 100. The other two targets are read from
  // the master data, since only the first row was edited.
  const Case cases[] = {
      {done, "进度：150 / 100", "可领取", true},
      {running, "进度：0 / " + std::to_string(master().getTask(running)->param.longParam1), "未完成", false},
      {claimed, "进度：5 / " + std::to_string(master().getTask(claimed)->param.longParam1), "已领取", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::string cell = cellOf(c.id);
    EXPECT_EQ(text(*host, cell + "/Tips"), master().getTask(c.id)->tips);
    EXPECT_EQ(text(*host, cell + "/Progress"), c.progress);
    const Look look = lookOf(*host, cell + "/GetRewardBtn");
    EXPECT_EQ(look.label, c.label);
    EXPECT_EQ(look.interactable, c.interactable);
  }

  ASSERT_TRUE(host->press(cellOf(done) + "/GetRewardBtn"));
  // The claim moves the stored entry to state 2, the same state the `claimed` task was seeded
  // with, and the open cell follows without a reopen.
  EXPECT_EQ(p.task_array.find(done)->state, 2);
  EXPECT_EQ(lookOf(*host, cellOf(done) + "/GetRewardBtn").label, "已领取");
  EXPECT_FALSE(lookOf(*host, cellOf(done) + "/GetRewardBtn").interactable);
}
