/*
 * Runs the offline-earnings screen in the headless game by two routes. Either time due is put on
 * the player before the start button is pressed, so that the lobby's start makes the pay and opens
 * UIOffline, or a ParamInfo is placed in DataManager's viewCallBackParam and UIOffline is opened
 * directly. The hand-over has to be in place before OpenUI, and the texts are read a frame or more
 * later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/shared_records.hpp"
#include "game/screens/lobby/ui_offline_view.hpp"
#include "game/shell/common_util.hpp"
#include "lobby_support.hpp"

using namespace lobby_test;

namespace {

std::string offText(eng::TestHost& host, const std::string& name) {
  return host.text("@UIOffline/ContentRoot/" + name).value_or("<missing " + name + ">");
}

// Null while the screen is not open, so the tests also use it to ask whether it is.
UIOfflineView* offline() { return UIManager::Instance().getUIView<UIOfflineView>("UIOffline"); }

// Puts a new ParamInfo in place of the last one, so no drops or figures of an earlier case carry
// over; arrayParam1 is left unfilled. Call it before OpenUI("UIOffline").
void handOver(int seconds, long exp, long coin) {
  auto param = std::make_shared<ParamInfo>();
  param->intParam1 = seconds;
  param->intParam2 = 3;
  param->bigParam1 = eng::BigInt(exp);
  param->bigParam2 = eng::BigInt(coin);
  DataManager::Instance().viewCallBackParam = param;
}

}  // namespace

// A player with time due sees what was paid when the lobby opens; the mask
// keeps the screen, the confirm button closes it.
TEST(Offline, LobbyStartPaysAndShowsTheEarnings) {
  REQUIRE_LOBBY_DATA();
  eng::BigInt coinBefore, expBefore;
  // The callback runs on the title, before the start button, so the lobby's start finds the loaded
  // time. A failed ASSERT in it leaves only the lambda, not the test.
  auto host = bootToLobby([&](eng::TestHost&) {
    std::string why;
    ASSERT_TRUE(DataManager::Instance().loadFromJson(
        R"({"offline_time": 3725, "pass_max_map_id": 1, "pass_max_map_level": 5, "pass_max_map_time": 20})",
        &why))
        << why;
    // Read after the load, which may replace the player's figures.
    coinBefore = player().coin;
    expBefore = player().exp;
  });
  ASSERT_NE(offline(), nullptr) << "the lobby's first frame opens the offline screen";
  EXPECT_EQ(player().offline_time, 0);
  // 3725 / 60 is 62 with 5 seconds over; the text drops the rest, while rewardTime keeps all 3725.
  EXPECT_EQ(offText(*host, "OfflineTime"), "62分钟");
  EXPECT_NE(offText(*host, "RewardCoin"), "0");
  EXPECT_NE(offText(*host, "RewardExp"), "0");
  EXPECT_EQ(offline()->rewardTime, 3725);
  // At least, not exactly: the battle goes on under the lobby and may add coins of its own.
  EXPECT_GE(player().coin, coinBefore + offline()->rewardCoin) << "paid before the screen opened";
  EXPECT_TRUE(offline()->OfflineRewardList.empty()) << "the rule hands over no drops";
  EXPECT_EQ(DataManager::Instance().viewCallBackParam->intParam1, 0) << "the hand-over is emptied";

  // The board lies over the mask's middle: the mask is pressed above it.
  EXPECT_EQ(host->unreachable("@UIOffline/ContentRoot/MaskBtn").rfind("covered by @UIOffline/", 0), 0u);
  // A tap at a point near the top, since a press aimed at the mask's middle would meet the board.
  host->tap(360, 100);
  host->runFrames(1);
  EXPECT_NE(offline(), nullptr) << "the mask does not close the screen";
  ASSERT_TRUE(host->press("@UIOffline/ContentRoot/ConfirmBtn"));
  host->runFrames(1);
  EXPECT_EQ(offline(), nullptr);
  EXPECT_NE(lobby(), nullptr);
}

// Behind the screen the lobby already shows the paid state: the level and
// experience the pay left, and the spirit stones, from the first frame on.
TEST(Offline, TheLobbyBehindTheScreenShowsWhatThePayLeft) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby([&](eng::TestHost&) {
    // The save goes in first, as loading it afterwards could overwrite the two fields set below.
    ASSERT_TRUE(screen_support::loadSave("mid_game.json"));
    player().offline_time = 43200;
    player().choose_map_time = 20;
  });
  ASSERT_NE(offline(), nullptr);
  // The first pass checks the frame the boot ended on, before any other is run; a lobby drawn
  // ahead of the pay would fail there.
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    const PlyPlayer& p = player();
    // Looked up by the level as it is now, so a level gained through the pay brings its own
    // need_exp into the expected text.
    const MstLevel* row = MasterManager::Instance().getLevel(p.level);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text(*host, "BottomPanel/PropertyPanel/PlayerLevel"),
              "<color=#A45000>等级：</color>" + std::to_string(p.level));
    EXPECT_EQ(text(*host, "BottomPanel/PropertyPanel/PlayerExp"),
              "<color=#A45000>经验：</color>" + CommonUtil::FormatNumber(p.exp) + "/" +
                  CommonUtil::FormatNumber(row->need_exp));
    EXPECT_EQ(text(*host, "TopPanel/PlayerCoin"), CommonUtil::FormatNumber(p.coin));
    host->runFrames(1);
  }
}

TEST(Offline, NoTimeDueOpensNothing) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby([](eng::TestHost&) {
    // Not zero, but too short to be paid for: the screen stays closed for a few seconds away as
    // well.
    player().offline_time = 5;
    player().pass_max_map_time = 20;
  });
  EXPECT_EQ(offline(), nullptr);
}

TEST(Offline, TimeTextAndFigures) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby();
  // Both sides of each change of format: 59 stays in seconds and 60 turns to minutes, 119 / 60
  // rounds down to 1, and 43200 / 60 gives 720 with no step to hours. 9999999 is written out,
  // while 10000000 / 10000 becomes 1000万.
  const struct {
    int seconds;
    long exp, coin;
    const char* time;
    const char* expText;
    const char* coinText;
  } cases[] = {{59, 10, 20, "59秒", "10", "20"},
               {60, 0, 0, "1分钟", "0", "0"},
               {119, 9999999, 10000000, "1分钟", "9999999", "1000万"},
               {43200, 1, 2, "720分钟", "1", "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    handOver(c.seconds, c.exp, c.coin);
    UIManager::Instance().OpenUI("UIOffline");
    host->runFrames(1);
    ASSERT_NE(offline(), nullptr);
    EXPECT_EQ(offText(*host, "OfflineTime"), c.time);
    EXPECT_EQ(offText(*host, "RewardExp"), c.expText);
    EXPECT_EQ(offText(*host, "RewardCoin"), c.coinText);
    EXPECT_EQ(DataManager::Instance().viewCallBackParam->intParam1, 0);
    EXPECT_TRUE(DataManager::Instance().viewCallBackParam->arrayParam1.empty());

    // A second opening is refused and leaves these figures in place.
    handOver(5, 1, 1);
    // Had this opening been accepted, the time would read 5秒.
    UIManager::Instance().OpenUI("UIOffline");
    host->runFrames(1);
    EXPECT_EQ(offText(*host, "OfflineTime"), c.time);
    ASSERT_TRUE(host->press("@UIOffline/ContentRoot/ConfirmBtn"));
    host->runFrames(1);
    // The next case needs the screen closed, or its opening would be refused and the old figures
    // read again.
    ASSERT_EQ(offline(), nullptr);
  }

  // Without a fresh hand-over: zeros and an empty list.
  DataManager::Instance().viewCallBackParam = std::make_shared<ParamInfo>();
  UIManager::Instance().OpenUI("UIOffline");
  host->runFrames(1);
  EXPECT_EQ(offText(*host, "OfflineTime"), "0秒");
  EXPECT_EQ(offText(*host, "RewardExp"), "0");
  EXPECT_EQ(offText(*host, "RewardCoin"), "0");
}

// Drops, when a hand-over carries them, are listed by ascending item id; an
// item without a row keeps the cell's template look.
TEST(Offline, DropCellsAreSortedAndNamed) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby();
  int known = 0;
  // Takes the first id that has a row, so the test does not hang on one particular item being in
  // the data.
  for (int id : {1, 2, 3, 1001, 1002, 1003, 2001})
    if (MasterManager::Instance().getItem(id)) {
      known = id;
      break;
    }
  ASSERT_NE(known, 0) << "no item row to list";
  auto param = std::make_shared<ParamInfo>();
  param->intParam1 = 120;
  // The larger id is set first, so the order expected below is not the order of insertion. 999999
  // stands above each candidate id and plays the item without a row.
  param->arrayParam1.set(999999, eng::BigInt(4));
  param->arrayParam1.set(known, eng::BigInt(20000000));
  DataManager::Instance().viewCallBackParam = param;
  UIManager::Instance().OpenUI("UIOffline");
  host->runFrames(2);
  UIOfflineView* view = offline();
  ASSERT_NE(view, nullptr);
  // Has to hold before the cells are indexed.
  ASSERT_EQ(view->OfflineRewardList.size(), 2u);
  EXPECT_EQ(view->OfflineRewardList[0]->itemId, known);
  EXPECT_EQ(view->OfflineRewardList[1]->itemId, 999999);
  ASSERT_NE(view->OfflineRewardList[0]->ItemName, nullptr);
  // 20000000 / 10000 gives the 2000万 after the name.
  EXPECT_EQ(view->OfflineRewardList[0]->ItemName->text(),
            MasterManager::Instance().getItem(known)->name + " x2000万");
  ASSERT_NE(view->OfflineRewardList[1]->ItemName, nullptr);
  EXPECT_EQ(view->OfflineRewardList[1]->ItemName->text(), "") << "no row: the template's look stays";
}
