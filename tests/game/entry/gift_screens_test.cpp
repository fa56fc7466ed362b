/*
 * Exercises the two screens that hand out gifts: the gift code popup and the store page reward. A
 * code is typed and sent, a scripted server reply carries the rewards as JSON text, and the tests
 * compare the player's balances, the used-code record, the toasts and the log before and after.
 * The store reward moves through a flag on the player that follows whether the store page really
 * opened. Most checks compare with a value taken beforehand, so they do not depend on the starting
 * balances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/sdks.hpp"
#include "engine/platform/store_provider.hpp"
#include "entry_test_support.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/net/channel_manager.hpp"

using namespace entry_test;

namespace {

// The reward list is JSON inside a JSON string, so its quotes are escaped: [{"type":1}] is sent as
// "[{\"type\":1}]". Backslashes are not escaped, so the list passed in must not contain one.
std::string codeReply(int code, const std::string& key, const std::string& rewardJson) {
  std::string quoted;
  for (char ch : rewardJson) {
    if (ch == '"') quoted += '\\';
    quoted += ch;
  }
  return R"({"code":)" + std::to_string(code) + R"(,"key":")" + key + R"(","reward":")" + quoted + "\"}";
}

std::unique_ptr<eng::TestHost> openGiftCode() {
  auto host = bootToTitle();
  EXPECT_TRUE(open(*host, "UIActiveCode"));
  clearToasts();
  return host;
}

// Runs no frame itself; a caller that expects the reply to be handled has to run frames
// afterwards.
void send(eng::TestHost& host, const std::string& code) {
  host.type("@UIActiveCode/ContentRoot/CodeInput", code);
  host.press("@UIActiveCode/ContentRoot/GetRewardBtn");
}

TEST(GiftCode, ARedeemedCodeGrantsItsRewardsOnceWithTheirToasts) {
  REQUIRE_GAME_DATA();
  auto host = openGiftCode();
  PlyPlayer& p = player();
  const auto diamonds = p.diamond, coins = p.coin;
  p.create_time = 1700000123;
  host->http().replyOnce("activecode/", json(codeReply(0, "GIFT2026",
                                                       R"([{"type":1,"model_id":6000,"count":300},)"
                                                       R"({"type":1,"model_id":1002,"count":5}])")));
  send(*host, "GIFT2026");
  auto req = host->http().requests().back();
  EXPECT_NE(req.query.find("active_code=GIFT2026"), std::string::npos);
  EXPECT_NE(req.query.find("create_time=1700000123"), std::string::npos);
  host->runFrames(2);
  EXPECT_EQ(p.diamond, diamonds + 300);
  EXPECT_EQ(p.coin, coins);
  // A code is marked as used under the key in the server's reply, which here equals the code that
  // was typed.
  EXPECT_FALSE(p.canUseActiveCode("GIFT2026"));
  auto shown = toasts();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("x300"), std::string::npos);
  EXPECT_NE(shown[1].find("x5"), std::string::npos);

  clearToasts();
  send(*host, "GIFT2026");
  EXPECT_EQ(toasts(), (std::vector<std::string>{"已使用过"}));
  send(*host, "gift2026");  // the comparison is exact
  // Two requests in all: the first redemption and the lower-case code. The repeated GIFT2026 was
  // refused before anything was sent.
  EXPECT_EQ(countPath(*host, "activecode/"), 2);
}

TEST(GiftCode, AFloodOfRewardRepliesKeepsTheToastQueueBoundedAndEveryGainCounted) {
  REQUIRE_GAME_DATA();
  auto host = openGiftCode();
  PlyPlayer& p = player();
  // Three items, each named in twenty entries of every reply.
  const int items[] = {1002, 1003, 1004};
  std::string rewards = "[";
  // entry % 3 picks both item and count, so 1002 comes with count 1, 1003 with 2 and 1004 with 3.
  // Sixty entries name each item twenty times, which makes 20, 40 and 60 pieces per reply.
  for (int entry = 0; entry < 60; ++entry)
    rewards += std::string(entry ? "," : "") + R"({"type":1,"model_id":)" + std::to_string(items[entry % 3]) +
               R"(,"count":)" + std::to_string(entry % 3 + 1) + "}";
  rewards += "]";
  std::map<int, eng::BigInt> before;
  for (int item : items) before[item] = p.getItemCount(item);
  std::map<std::string, int> leads;
  // A gain toast starts with this lead and ends with the amount, so the lead identifies the item
  // and the rest can be read as a number.
  for (int i = 0; i < 3; ++i)
    leads["获得 " + MasterManager::Instance().getItemNameWithColor(items[i]) + "x"] = i;

  // Every toast that goes up, once (a toast stands well over the frames between two looks).
  std::vector<eng::ObjHandle> seen;
  std::vector<std::string> shown;
  // Toasts are told apart by handle, not by text, because two different toasts may carry the same
  // words. Handles whose object is gone are skipped.
  auto collect = [&] {
    for (const auto& h : UIManager::Instance().getUIView<UINoticeView>("UINotice")->ordinaryToasts()) {
      eng::SceneObject* toast = h.get();
      if (!toast || std::find(seen.begin(), seen.end(), h) != seen.end()) continue;
      seen.push_back(h);
      shown.push_back(toast->find("Text")->getComponent<eng::Text>()->text());
    }
  };
  eng::LogCapture logs;
  constexpr int kReplies = 600;
  size_t most = 0;
  for (int r = 0; r < kReplies; ++r) {
    const std::string code = "FLOOD" + std::to_string(r);
    host->http().replyOnce("activecode/", json(codeReply(0, code, rewards)));
    send(*host, code);
    // Looks both before and after the frame, so that a toast raised by the send and one raised
    // during the frame are both recorded.
    collect();
    host->runFrames(1);
    collect();
    most = std::max(most, NoticeManager::Instance().noticeArray.size());
  }
  EXPECT_LE(most, NoticeManager::kMaxQueued);
  // After 600 replies the items must have grown by 12000, 24000 and 36000.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(p.getItemCount(items[i]), before[items[i]] + kReplies * 20 * (i + 1)) << items[i];
  // What went up and what still waits adds up to every gain: merged, none lost.
  std::vector<eng::BigInt> told(3);
  auto tally = [&](const std::string& t) {
    // rfind with position 0 is a prefix test; what follows the lead is the amount, so a toast
    // ending in "x40" adds 40 to its item.
    for (const auto& [lead, i] : leads)
      if (t.rfind(lead, 0) == 0) told[i] += eng::bigFromString(t.substr(lead.size()));
  };
  for (const std::string& t : shown) tally(t);

  // Lines still queued have not been on screen, so adding them to the shown ones counts no gain
  // twice.
  for (const std::string& t : NoticeManager::Instance().noticeArray) tally(t);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(told[i], eng::BigInt(kReplies * 20 * (i + 1))) << items[i];
  EXPECT_FALSE(logs.contains("the oldest are dropped"));
}

TEST(GiftCode, RefusedWhenEmptyOrAlreadyUnderWay) {
  REQUIRE_GAME_DATA();
  auto host = openGiftCode();
  auto slowFailure = eng::ScriptedTransport::networkFailure("down");
  // The delay keeps the first request open while the second press is made.
  slowFailure.delayFrames = 5;
  host->http().reply("activecode/", slowFailure);
  send(*host, "");
  EXPECT_EQ(toasts(), (std::vector<std::string>{"激活码不能为空"}));
  clearToasts();
  send(*host, "CODE1");
  send(*host, "CODE1");
  EXPECT_EQ(toasts(), (std::vector<std::string>{"正在使用中"}));
  // Neither the empty code nor the repeated one reached the server.
  EXPECT_EQ(countPath(*host, "activecode/"), 1);
  // A failed request frees the code again.
  host->runFrames(8);
  EXPECT_TRUE(host->logged("onActiveCodeFail "));
  // The "?" keeps an unset value apart from one that was reset to empty; the latter is expected.
  EXPECT_EQ(player().tmp_active_code.value_or("?"), "");
  send(*host, "CODE1");
  EXPECT_EQ(countPath(*host, "activecode/"), 2);
}

// Replies that grant nothing, and rewards that are skipped.
TEST(GiftCode, OutsideInputIsCheckedBeforeAnythingIsGranted) {
  REQUIRE_GAME_DATA();
  // "marked" tells whether the key must count as used afterwards. An empty list uses the code up
  // although it grants nothing, while a null or malformed list leaves it usable. Entries with a
  // bad count or kind are skipped one by one, but an element lacking its count voids the whole
  // list, including the valid 20 before it.
  const struct {
    const char* what;
    std::string reply;
    int diamondGain;
    bool marked;
  } cases[] = {
      {"refused by the server", codeReply(2, "K", R"([{"type":1,"model_id":6000,"count":300}])"), 0, false},
      {"empty list", codeReply(0, "K", "[]"), 0, true},
      {"null list", codeReply(0, "K", "null"), 0, false},
      {"negative and unknown kinds skipped",
       codeReply(0, "K",
                 R"([{"type":1,"model_id":6000,"count":-500},{"type":7,"model_id":6000,"count":50},)"
                 R"({"type":1,"model_id":6000,"count":0},{"type":1,"model_id":6000,"count":20}])"),
       20, true},
      {"a broken element grants none",
       codeReply(0, "K", R"([{"type":1,"model_id":6000,"count":20},{"type":1,"model_id":6000}])"), 0, false},
      {"reward not JSON", codeReply(0, "K", "[{"), 0, false},
      {"reply lacks key", R"({"code":0})", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new boot for each case, since a key marked in one would otherwise affect the next.
    auto host = openGiftCode();
    PlyPlayer& p = player();
    const auto diamonds = p.diamond;
    host->http().reply("activecode/", json(c.reply));
    send(*host, "CODE");
    host->runFrames(2);
    EXPECT_EQ(p.diamond, diamonds + c.diamondGain);
    EXPECT_EQ(!p.canUseActiveCode("K"), c.marked);
    // The code in progress is cleared whatever the outcome, or the next attempt would be refused
    // as still under way.
    EXPECT_EQ(p.tmp_active_code.value_or("?"), "");
  }
}

TEST(GiftCode, ARunOfIdenticalSkippedEntriesIsLoggedOnceWithItsCount) {
  REQUIRE_GAME_DATA();
  auto host = openGiftCode();
  std::string list = "[";
  // Each entry ends in a comma, so the two entries added after the loop complete a valid list.
  for (int i = 0; i < 5000; ++i) list += R"({"type":9,"model_id":1,"count":1},)";
  list += R"({"type":1,"model_id":1002,"count":0},{"type":1,"model_id":6000,"count":7}])";
  host->http().replyOnce("activecode/", json(codeReply(0, "FLOOD", list)));
  // Discards the lines logged so far, leaving only those of this reply to be examined.
  host->logs().take();
  const auto diamonds = player().diamond;
  send(*host, "FLOOD");
  host->runFrames(2);
  std::vector<std::string> skips;
  for (const auto& line : host->logs().take())
    if (line.text.find("skips reward") != std::string::npos) skips.push_back(line.text);
  // The run of 5000 gives one line with its count, and the lone entry after it gives a line
  // without one.
  EXPECT_EQ(skips, (std::vector<std::string>{"onActiveCodeSuccess skips reward type 9 count 1 (5000 entries)",
                                             "onActiveCodeSuccess skips reward type 1 count 0"}));
  EXPECT_EQ(player().diamond, diamonds + 7) << "the sound entry is still granted";
}

TEST(GiftCode, AReplyAfterTheScreenClosedIsStillGranted) {
  REQUIRE_GAME_DATA();
  auto host = openGiftCode();
  const auto diamonds = player().diamond;
  // The lambda is called on the spot; it merely builds a reply that arrives five frames late.
  host->http().reply("activecode/", [] {
    auto r = json(codeReply(0, "LATE", R"([{"type":1,"model_id":6000,"count":10}])"));
    r.delayFrames = 5;
    return r;
  }());
  send(*host, "LATE");
  // A press beside the popup lands on the mask.
  host->pointerAt({360, 60}, true);
  host->pointerAt({360, 60}, false);
  host->runFrames(1);
  // One frame after the press the popup is gone, while the reply is still on its way.
  EXPECT_EQ(UIManager::Instance().getUIView("UIActiveCode"), nullptr);
  host->runFrames(10);
  EXPECT_EQ(player().diamond, diamonds + 10);
  EXPECT_FALSE(player().canUseActiveCode("LATE"));
}

// tap_reward_flag runs from 0 (go to the store) through 1 (claim) to 2 (claimed), and the button's
// label follows it. Pressing does something different in each state: it opens the page, grants
// 3000 diamonds, or does nothing.
TEST(StoreReward, ThreeStates) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  UrlRecorder urls;
  eng::Sdks::setStore(std::make_unique<eng::UrlStoreProvider>("https://store.example/{id}/review",
                                                              "https://store.example/{id}"));
  DataManager::Instance().gameInfo.tap_game_id = "248613";
  PlyPlayer& p = player();
  const auto diamonds = p.diamond;
  const char* label = "@UITapReward/ContentRoot/GetRewardBtn/Text";
  ASSERT_TRUE(open(*host, "UITapReward"));
  EXPECT_EQ(host->text(label), "前往");
  ASSERT_TRUE(host->press("@UITapReward/ContentRoot/GetRewardBtn"));
  EXPECT_EQ(urls.urls, (std::vector<std::string>{"https://store.example/248613/review"}));
  EXPECT_EQ(p.tap_reward_flag, 0);
  host->runSeconds(1.1f);  // the once-a-second refresh follows the store's answer
  EXPECT_EQ(p.tap_reward_flag, 1);
  EXPECT_EQ(host->text(label), "领取");
  ASSERT_TRUE(host->press("@UITapReward/ContentRoot/GetRewardBtn"));
  EXPECT_EQ(p.tap_reward_flag, 2);
  EXPECT_EQ(p.diamond, diamonds + 3000);
  EXPECT_EQ(host->text(label), "已领取");
  ASSERT_TRUE(host->press("@UITapReward/ContentRoot/GetRewardBtn"));
  EXPECT_EQ(p.diamond, diamonds + 3000);
  EXPECT_EQ(host->text(label), "已领取");
  // The page was opened by the first press alone; claiming and pressing again opened nothing more.
  EXPECT_EQ(urls.urls.size(), 1u);
}

TEST(StoreReward, APageOpenedEarlierShowsClaimAtTheFirstRefresh) {
  REQUIRE_GAME_DATA();
  const struct {
    bool pageOpens;
    const char* label;
    int flag;
  } cases[] = {{true, "领取", 1}, {false, "前往", 0}};
  for (const auto& c : cases) {
    auto host = bootToTitle();
    // The recorder's return value stands for the opener's success, so false leaves the flag at 0
    // even though a page was asked for.
    UrlRecorder urls(c.pageOpens);
    eng::Sdks::setStore(std::make_unique<eng::UrlStoreProvider>("https://store.example/{id}/review", ""));
    // The page is opened before the reward screen exists, so the screen has to pick the result up
    // when it opens.
    ChannelManager::Instance().OpenTapTalk("248613");
    ASSERT_TRUE(open(*host, "UITapReward"));
    EXPECT_EQ(host->text("@UITapReward/ContentRoot/GetRewardBtn/Text"), c.label);
    EXPECT_EQ(player().tap_reward_flag, c.flag);
  }
}

}  // namespace
