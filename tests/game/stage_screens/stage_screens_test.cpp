// Map level, treasure box, activity hub, challenge and tower screens driven
// end to end: open by name, press, read.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/big_int.hpp"
#include "engine/platform/rewarded_video.hpp"
#include "engine/render/color.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/net/channel_manager.hpp"
#include "game/screens/lobby/ui_challenge_view.hpp"
#include "game/shell/common_util.hpp"
#include "stage_test_support.hpp"

using namespace stage_test;

namespace {
// Prefix of the map screen's node paths. It is wrapped in std::string where a name is appended,
// since two C strings can't be joined with a plus.
constexpr const char* kMap = "@UIMap/ContentRoot/ContentPanel/";

// Takes the largest key, so it doesn't depend on the table's iteration order. An empty table gives
// 0.
int lastMapId() {
  int last = 0;
  for (const auto& [id, row] : master().MstMapDict) last = std::max(last, id);
  return last;
}
}  // namespace

TEST(StageMapScreen, ShowsTheChosenLevelItsPayAndTheTrial) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  // Pay grows with the level inside the map: base plus level times the added amount. At level 3
  // that is 10 + 3 * 2 = 16 experience and 7 + 3 * 100 = 307 coins, the figures expected below.
  // Fixing the row here keeps them independent of the shipped data.
  editRow(master().MstMapDict, 2, [](MstMap& m) {
    m.base_exp = 10;
    m.add_exp = 2;
    m.base_coin = 7;
    m.add_coin = 100;
    m.reward_desc = "经验、灵石、装备";
  });
  editRow(master().MstEquipLevelDict, 5, [](MstEquipLevel& e) { e.need_max_map_id = 300; });
  p.choose_map_id = 2;
  p.choose_map_level = 3;
  p.coinPerSec = eng::BigInt(12345678);
  p.expPerSec = eng::BigInt(250);
  p.equip_level = 5;
  ASSERT_TRUE(open(*host, "UIMap"));

  // The caption counts levels across all maps, so the chosen level 3 is added to the map's
  // total_level.
  const int total = master().getMap(2)->total_level;
  EXPECT_EQ(text(*host, std::string(kMap) + "NowMapIndex"), "第" + std::to_string(total + 3) + "关");
  EXPECT_EQ(text(*host, std::string(kMap) + "NowMapRewardDesc"), "关卡掉落：经验、灵石、装备");
  EXPECT_EQ(text(*host, std::string(kMap) + "NowMapRewardExp"), "怪物经验：16");
  EXPECT_EQ(text(*host, std::string(kMap) + "NowMapRewardCoin"),
            "怪物灵石：" + CommonUtil::FormatNumber(eng::BigInt(307)));
  // 12345678 is shown in units of ten thousand, 1234.5678 of them. The test pins the leading 1234
  // and the unit and leaves the decimals to the formatter; the 250 further down is small enough to
  // appear in full.
  const std::string perCoin = text(*host, std::string(kMap) + "PerCoinReward");
  EXPECT_EQ(perCoin.rfind("预估灵石收益：1234", 0), 0u) << perCoin;
  EXPECT_NE(perCoin.find("万"), std::string::npos) << perCoin;
  EXPECT_EQ(text(*host, std::string(kMap) + "PerExpReward"), "预估经验收益：250/每分钟");
  EXPECT_EQ(text(*host, std::string(kMap) + "EquipLevel"), "5级");
  EXPECT_EQ(text(*host, std::string(kMap) + "EquipChallengeNeedLevel"), "通关300关解锁");

  // No trial row: the need line says so, the press gives the rule's toast and the screen stays.
  p.equip_level = 100000;
  // The screen is already open, so a little over a second must pass for its refresh to pick up the
  // new equip level.
  host->runSeconds(1.1f);
  EXPECT_EQ(text(*host, std::string(kMap) + "EquipChallengeNeedLevel"), "已达最大等级");
  clearToasts();
  ASSERT_TRUE(host->press(std::string(kMap) + "EquipChallengeBtn"));
  EXPECT_EQ(countToast("已达最大等级"), 1);
  EXPECT_TRUE(isOpen("UIMap"));
}

TEST(StageMapScreen, MovesResetTheIncomeAndStopAtTheEnds) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  p.choose_map_id = 1;
  p.choose_map_level = 1;
  // Both incomes start above zero, otherwise the reset to 0 after a move couldn't be seen.
  p.coinPerSec = eng::BigInt(5000);
  p.expPerSec = eng::BigInt(6000);
  ASSERT_TRUE(open(*host, "UIMap"));
  const int before = p.getMapIndex();

  // This button moves ten levels ahead. The captions are read right after the press with no time
  // run, so the press itself has to update them.
  ASSERT_TRUE(host->press(std::string(kMap) + "AddMapBtn2"));
  EXPECT_EQ(p.getMapIndex(), before + 10);
  EXPECT_EQ(text(*host, std::string(kMap) + "NowMapIndex"), "第" + std::to_string(before + 10) + "关");
  EXPECT_EQ(text(*host, std::string(kMap) + "PerExpReward"), "预估经验收益：0/每分钟");
  EXPECT_EQ(text(*host, std::string(kMap) + "PerCoinReward"), "预估灵石收益：0/每分钟");

  struct Case {
    const char* button;
    const char* toast;
  };
  // Button 6 takes a step larger than the room left in either direction. The low end is tried from
  // where the previous press left the player, and the high end from a position set just before its
  // press.
  for (const Case& c : {Case{"ReduceMapBtn6", "已达最低地图等级"}, Case{"AddMapBtn6", "已达最大地图等级"}}) {
    SCOPED_TRACE(c.button);
    clearToasts();
    if (std::string(c.button) == "AddMapBtn6") {
      // Level 1 of the last map leaves levels above it, so the checks after the loop can tell a
      // move to the very end from a press that changed nothing.
      p.choose_map_id = lastMapId();
      p.choose_map_level = 1;
    }
    ASSERT_TRUE(host->press(std::string(kMap) + c.button));
    EXPECT_EQ(countToast(c.toast), 1);
  }
  // A step past the end isn't dropped: the player lands on the last map's highest level, and the
  // caption shows total_level plus level_range.
  const MstMap* last = master().getMap(lastMapId());
  EXPECT_EQ(p.choose_map_id, lastMapId());
  EXPECT_EQ(p.choose_map_level, last->level_range);
  EXPECT_EQ(text(*host, std::string(kMap) + "NowMapIndex"),
            "第" + std::to_string(last->total_level + last->level_range) + "关");
}

TEST(StageMapScreen, TrialStartClosesTheScreenWithItsToast) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  p.equip_level = 1;
  // The requirement is a level count. With the passed map set to 1, the passed level alone is
  // measured against it, so need - 1 is refused and need is accepted.
  const int need = master().getEquipLevel(1)->need_max_map_id;
  p.pass_max_map_id = 1;
  p.pass_max_map_level = need - 1;  // one short
  ASSERT_TRUE(open(*host, "UIMap"));
  clearToasts();
  ASSERT_TRUE(host->press(std::string(kMap) + "EquipChallengeBtn"));
  EXPECT_EQ(countToast("条件不满足"), 1);
  EXPECT_TRUE(isOpen("UIMap"));

  p.pass_max_map_level = need;
  // The screen stayed open after the refusal, so the same button is pressed again without
  // reopening; the new level is read at the press.
  ASSERT_TRUE(host->press(std::string(kMap) + "EquipChallengeBtn"));
  host->runFrames(1);
  EXPECT_EQ(countToast("发起挑战"), 1);
  EXPECT_FALSE(isOpen("UIMap"));
  ASSERT_NE(BattleModule::Instance().map, nullptr);
  // The map type tells the kinds of battle apart: 4 for this trial, 2 for a challenge and 3 for
  // the tower in the tests below.
  EXPECT_EQ(BattleModule::Instance().map->mapInfo.mapType, 4);
}

TEST(StageTreasureBox, CountdownAndPayOut) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  struct Case {
    int startedAgo;  // -1: the box never started (the caption still has a value)
    const char* shown;
  };
  // The box runs for 600 seconds. Started 60 seconds ago it has 540 left, shown as 00:09:00; at
  // 700 seconds the time is over and the caption stays at zero instead of going negative. A stamp
  // of 0 means not started.
  for (const Case& c : {Case{-1, "未开始"}, Case{0, "00:10:00"}, Case{700, "00:00:00"}, Case{60, "00:09:00"}}) {
    SCOPED_TRACE(c.startedAgo);
    // The stamp is written while the screen is closed, so the caption is checked as it stands on
    // opening, without waiting for a refresh.
    p.auto_box_time = c.startedAgo < 0 ? 0 : CommonUtil::GetCurrentTime() - c.startedAgo;
    ASSERT_TRUE(open(*host, "UIMapReward"));
    EXPECT_EQ(text(*host, "@UIMapReward/ContentRoot/RewardTime"), c.shown);
    close(*host, "UIMapReward");
  }

  // Empty box: both buttons refuse with the toast and call no rule.
  p.auto_box_coin = 0;
  const eng::BigInt coins = p.getItemCount(6001);
  ASSERT_TRUE(open(*host, "UIMapReward"));
  for (const char* button : {"GetRewardBtn", "WatchAdvertiseBtn"}) {
    SCOPED_TRACE(button);
    clearToasts();
    // Discards the lines logged so far, so the PlayAd check below sees this press alone.
    host->logs().take();
    ASSERT_TRUE(host->press(std::string("@UIMapReward/ContentRoot/") + button));
    EXPECT_EQ(countToast("暂无灵石可领取"), 1);
    EXPECT_FALSE(host->logs().contains("PlayAd"));
  }
  EXPECT_EQ(p.getItemCount(6001), coins);

  // Filled while the screen is open, so the caption follows after the refresh. The claim further
  // down is different: its caption must read 0 at once, with no time run in between.
  p.auto_box_coin = 500;
  host->runSeconds(1.1f);
  EXPECT_EQ(text(*host, "@UIMapReward/ContentRoot/RewardCoin"), "500");
  ASSERT_TRUE(host->press("@UIMapReward/ContentRoot/GetRewardBtn"));
  EXPECT_EQ(p.getItemCount(6001), coins + 500);
  EXPECT_EQ(p.auto_box_coin, 0);
  EXPECT_EQ(text(*host, "@UIMapReward/ContentRoot/RewardCoin"), "0");

  pressBeside(*host);
  EXPECT_FALSE(isOpen("UIMapReward"));
}

TEST(StageChallengeScreen, CellsDetailAndStart) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  // A limit of 3 with 2 already used leaves one try, so the cell reads 2/3 and the start at the
  // end of the test is still allowed.
  editRow(master().MstChallengeDict, 1, [](MstChallenge& c) { c.limit_count = 3; });
  p.challenge_array.set(1, PlyChallenge::Create(1)).count = 2;

  // Goes through the hub so that both screens are open when the challenge starts; the start has to
  // close the two of them.
  ASSERT_TRUE(open(*host, "UIActivity"));
  ASSERT_TRUE(host->press("@UIActivity/ContentRoot/OpenChallengeBtn"));
  host->runFrames(2);
  ASSERT_TRUE(isOpen("UIChallenge"));
  const std::string list = "@UIChallenge/ContentRoot/ChallengeList/ChallengeListView/ChallengeListContent/";
  const std::string detail = "@UIChallenge/ContentRoot/ChallengeDetialPanel";
  EXPECT_EQ(host->active(detail), std::optional<bool>(false));
  // One cell per stage, by ascending id.
  eng::SceneObject* content = host->find(list.substr(0, list.size() - 1));
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->childCount(), master().MstChallengeDict.size());
  EXPECT_EQ(text(*host, list + "ChallengeCell1/Count"), "2/3");
  EXPECT_EQ(text(*host, list + "ChallengeCell1/Name"), master().getChallenge(1)->name);
  EXPECT_EQ(host->color(list + "ChallengeCell1/Name"), eng::parseHexColor("#2BFF00"));  // level 1

  ASSERT_TRUE(host->press(list + "ChallengeCell1/ClickBtn"));
  EXPECT_EQ(host->active(detail), std::optional<bool>(true));
  const std::string content2 = detail + "/ChallengeDetialContent/";
  EXPECT_EQ(text(*host, content2 + "Count"), "2/3");
  EXPECT_EQ(text(*host, content2 + "Desc"), master().getChallenge(1)->reward_desc);
  EXPECT_EQ(text(*host, content2 + "Level"), "普通");
  EXPECT_EQ(host->color(content2 + "Level"), eng::parseHexColor("#2BFF00"));

  // The panel's own mask hides it; the screen stays.
  pressBeside(*host);
  EXPECT_EQ(host->active(detail), std::optional<bool>(false));
  EXPECT_TRUE(isOpen("UIChallenge"));

  // The start button sits inside the detail panel, which the press beside it has just hidden, so
  // the cell is pressed again first.
  ASSERT_TRUE(host->press(list + "ChallengeCell1/ClickBtn"));
  clearToasts();
  ASSERT_TRUE(host->press(content2 + "ChallengeBtn"));
  host->runFrames(1);
  EXPECT_EQ(countToast("发起挑战"), 1);
  EXPECT_FALSE(isOpen("UIChallenge"));
  EXPECT_FALSE(isOpen("UIActivity"));
  EXPECT_EQ(BattleModule::Instance().map->mapInfo.mapType, 2);
}

TEST(StageChallengeScreen, DifficultyNamesAndTheDailyLimit) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  struct Case {
    int level;
    const char* name;
    const char* colour;
  };
  // Level 9 has no difficulty name and falls back to an empty text in white. Level 6 is white as
  // well, so there the name is what shows it was recognised.
  const Case cases[] = {{2, "困难", "#08EBFF"}, {6, "创世", "#FFFFFF"}, {9, "", "#FFFFFF"}};
  const std::string content = "@UIChallenge/ContentRoot/ChallengeDetialPanel/ChallengeDetialContent/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    editRow(master().MstChallengeDict, 1, [&](MstChallenge& row) { row.level = c.level; });
    ASSERT_TRUE(open(*host, "UIChallenge"));
    auto* view = UIManager::Instance().getUIView<UIChallengeView>("UIChallenge");
    // Calls the view's handler directly instead of pressing the cell. The last step of this test
    // depends on that, because an id without a row has no cell to press.
    view->onClickItemBtn(1);
    EXPECT_EQ(text(*host, content + "Level"), c.name);
    EXPECT_EQ(host->color(content + "Level"), eng::parseHexColor(c.colour));
    close(*host, "UIChallenge");
  }

  // At the limit: the rule's toast, the panel and the screen stay.
  editRow(master().MstChallengeDict, 1, [](MstChallenge& row) { row.limit_count = 3; });
  // Exactly at the limit, 3 of 3, is already refused; the 2 of 3 in the test above was still
  // accepted.
  player().challenge_array.set(1, PlyChallenge::Create(1)).count = 3;
  ASSERT_TRUE(open(*host, "UIChallenge"));
  UIManager::Instance().getUIView<UIChallengeView>("UIChallenge")->onClickItemBtn(1);
  clearToasts();
  ASSERT_TRUE(host->press(content + "ChallengeBtn"));
  EXPECT_EQ(countToast("次数不足"), 1);
  EXPECT_TRUE(isOpen("UIChallenge"));
  EXPECT_EQ(host->active("@UIChallenge/ContentRoot/ChallengeDetialPanel"), std::optional<bool>(true));

  // An id without a row keeps the panel hidden.
  close(*host, "UIChallenge");
  ASSERT_TRUE(open(*host, "UIChallenge"));
  UIManager::Instance().getUIView<UIChallengeView>("UIChallenge")->onClickItemBtn(999999);
  EXPECT_EQ(host->active("@UIChallenge/ContentRoot/ChallengeDetialPanel"), std::optional<bool>(false));
}

TEST(StageTowerScreen, OutputsCountdownAndStart) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  // Tower level 0 means no floor is cleared: the current output is 0, and the next-floor texts and
  // the button describe floor 1, whose output is fixed at 20 here.
  editRow(master().MstTowerDict, 1, [](MstTower& t) { t.fire_coin = 20; });
  p.tower_level = 0;
  p.tower_reward_time = 0;
  // The owned count is expected digit for digit, without the shortening into larger units that the
  // map screen uses for its coin income.
  p.item_array.set(1005, PlyItem::Create(1005, eng::BigInt(123456789)));
  ASSERT_TRUE(open(*host, "UITower"));
  EXPECT_EQ(text(*host, "@UITower/ContentRoot/NowRewardCount"), "怨灵碎片产能：0 / 5分钟");
  EXPECT_EQ(text(*host, "@UITower/ContentRoot/Coin"), "怨灵碎片产能：20 / 5分钟");
  EXPECT_EQ(text(*host, "@UITower/ContentRoot/Desc"), master().getItemName(6000) + "x50");
  EXPECT_EQ(text(*host, "@UITower/ContentRoot/ItemCount"), "当前拥有怨灵碎片：123456789");
  EXPECT_EQ(text(*host, "@UITower/ContentRoot/Time"), "下一次获得倒计时：00:00:00");
  EXPECT_EQ(text(*host, "@UITower/ContentRoot/ChallengeBtn/Text"), "挑战难度1");

  struct Case {
    int startedAgo;
    const char* left;
  };
  // The tower pays every 300 seconds. After 60 of them 240 remain, shown as 00:04:00; after 400
  // the countdown is held at zero.
  for (const Case& c : {Case{60, "00:04:00"}, Case{400, "00:00:00"}}) {
    close(*host, "UITower");
    p.tower_reward_time = CommonUtil::GetCurrentTime() - c.startedAgo;
    ASSERT_TRUE(open(*host, "UITower"));
    EXPECT_EQ(text(*host, "@UITower/ContentRoot/Time"), std::string("下一次获得倒计时：") + c.left);
  }

  // The countdown runs while the screen is open.
  p.tower_reward_time = CommonUtil::GetCurrentTime() - 100;
  host->runSeconds(1.05f);
  const std::string ticking = text(*host, "@UITower/ContentRoot/Time");
  host->runSeconds(1.05f);
  EXPECT_NE(text(*host, "@UITower/ContentRoot/Time"), ticking);

  // Top floor: empty next-floor texts, the button says so and a press is refused.
  p.tower_level = static_cast<int>(master().MstTowerDict.size());
  host->runSeconds(1.05f);
  EXPECT_EQ(text(*host, "@UITower/ContentRoot/Coin"), "");
  EXPECT_EQ(text(*host, "@UITower/ContentRoot/Desc"), "");
  EXPECT_EQ(text(*host, "@UITower/ContentRoot/ChallengeBtn/Text"), "已达最大难度");
  clearToasts();
  ASSERT_TRUE(host->press("@UITower/ContentRoot/ChallengeBtn"));
  EXPECT_EQ(countToast("已达最大等级"), 1);
  EXPECT_TRUE(isOpen("UITower"));

  // A start from the hub closes the tower and the hub, with one toast.
  close(*host, "UITower");
  // Back below the top, so a next floor exists and the start is accepted again.
  p.tower_level = 4;
  ASSERT_TRUE(open(*host, "UIActivity"));
  ASSERT_TRUE(host->press("@UIActivity/ContentRoot/OpenTowerBtn"));
  host->runFrames(2);
  ASSERT_TRUE(isOpen("UITower"));
  clearToasts();
  ASSERT_TRUE(host->press("@UITower/ContentRoot/ChallengeBtn"));
  host->runFrames(1);
  EXPECT_EQ(countToast("发起挑战"), 1);
  EXPECT_FALSE(isOpen("UITower"));
  EXPECT_FALSE(isOpen("UIActivity"));
  EXPECT_EQ(BattleModule::Instance().map->mapInfo.mapType, 3);
}

// Saved stamps at the ends of the 32-bit range: the countdowns show an ended
// or a long wait, never a wrapped number.
TEST(StageScreens, CountdownsFromExtremeSavedStampsDoNotWrap) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  // Works out the expected caption in 64 bits, since INT32_MAX plus a period of 600 no longer fits
  // in an int. The result is clamped to 0..INT32_MAX before it is narrowed, so INT32_MIN gives a
  // negative wait and shows as zero.
  auto shown = [](int32_t stamp, int period) {
    const int64_t left = static_cast<int64_t>(stamp) + period - CommonUtil::GetCurrentTime();
    return CommonUtil::FormatTime(static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX)));
  };
  for (int32_t stamp : {INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(stamp);
    p.auto_box_time = stamp;
    ASSERT_TRUE(open(*host, "UIMapReward"));
    // 600 is the box's period in seconds; the tower below uses 300.
    EXPECT_EQ(text(*host, "@UIMapReward/ContentRoot/RewardTime"), shown(stamp, 600));
    close(*host, "UIMapReward");
    p.tower_reward_time = stamp;
    ASSERT_TRUE(open(*host, "UITower"));
    EXPECT_EQ(text(*host, "@UITower/ContentRoot/Time"), "下一次获得倒计时：" + shown(stamp, 300));
    close(*host, "UITower");
  }
  // Ties the helper to a literal text, so the checks above don't rest on the helper's own
  // arithmetic alone.
  EXPECT_EQ(shown(INT32_MIN, 600), "00:00:00");
}

TEST(StageTreasureBox, RewardedAdPaysThreeTimesOnlyWhileAdsAreOn) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  PlyPlayer& p = player();
  auto& info = DataManager::Instance().gameInfo;
  info.tapad_percent = 0;
  ChannelManager::Instance().InitAD("app", "key", "place");
  // The scripted ad delivers its result at once, so the two frames after the press are enough for
  // the reward to arrive.
  host->ads().setDelivery(eng::ScriptedRewardedVideo::Delivery::Immediate);
  DataManager::Instance().token = "tok";
  struct Case {
    int openAd;
    int paid;  // times the box's content
  };
  // With ads off the press pays nothing and the box keeps its 500. With ads on it pays 500 * 3 =
  // 1500 and the box is emptied.
  for (const Case& c : {Case{0, 0}, Case{1, 3}}) {
    SCOPED_TRACE(c.openAd);
    info.open_ad = c.openAd;
    p.auto_box_coin = 500;
    // Read anew for each case, so a payout is measured against the count just before its own
    // press.
    const eng::BigInt coins = p.getItemCount(6001);
    ASSERT_TRUE(open(*host, "UIMapReward"));
    clearToasts();
    ASSERT_TRUE(host->press("@UIMapReward/ContentRoot/WatchAdvertiseBtn"));
    host->runFrames(2);
    EXPECT_EQ(p.getItemCount(6001), coins + 500 * c.paid);
    EXPECT_EQ(p.auto_box_coin, c.paid ? 0 : 500);
    // The box holds coins in both cases, so the empty-box toast would be wrong even when ads are
    // off.
    EXPECT_EQ(countToast("暂无灵石可领取"), 0);
    host->runSeconds(1.05f);
    EXPECT_EQ(text(*host, "@UIMapReward/ContentRoot/RewardCoin"), c.paid ? "0" : "500");
    close(*host, "UIMapReward");
  }
}

// The mask closes each screen; a press on the board it frames does not.
TEST(StageScreens, MaskClosesBoardDoesNot) {
  REQUIRE_GAME_DATA();
  auto host = bootToLobby();
  struct Case {
    const char* screen;
    const char* board;
  };
  // The board is a different node from screen to screen, so each case names its own.
  const Case cases[] = {{"UIMap", "ContentRoot/ContentPanel/Board"},
                        {"UIMapReward", "ContentRoot/Board"},
                        {"UIActivity", "ContentRoot/TitleBg"},
                        {"UIChallenge", "ContentRoot/TitleBg"},
                        {"UITower", "ContentRoot/Board"},
                        {"UISign", "ContentRoot/TitleBg"},
                        {"UIOnlineReward", "ContentRoot/TitleBg"},
                        {"UITask", "ContentRoot/TitleBg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    ASSERT_TRUE(open(*host, c.screen));
    // The board is pressed first, because the press beside it ends the case by closing the screen.
    // The challenge detail is hidden on opening, so one press beside the board is enough there
    // too.
    ASSERT_TRUE(host->press(std::string("@") + c.screen + "/" + c.board));
    host->runFrames(1);
    EXPECT_TRUE(isOpen(c.screen));
    pressBeside(*host);
    EXPECT_FALSE(isOpen(c.screen));
  }
}
