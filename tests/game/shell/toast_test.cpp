/*
 * Boots the game to the title and runs it frame by frame to pin down how toasts are queued, shown
 * and removed. Texts given to NoticeManager wait in noticeArray until its timer comes to a release
 * mark, half a second apart; the toast screen then shows one, raises it and removes it at the top.
 * Special texts pass the queue by and appear at once. Tests that measure time first run to a frame
 * where the timer is exactly zero, so that later times count from a known mark. Tests of the
 * queue's contents read it before another frame runs, since a mark would take texts out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/app/run_loop.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "shell_test_support.hpp"

using shell_test::bootToTitle;

namespace {

// Looks the screen up anew at each call and dereferences the result unchecked, so call it only
// once the screen exists, as it does after bootToTitle.
UINoticeView& noticeView() { return *UIManager::Instance().getUIView<UINoticeView>("UINotice"); }

// Neither lookup is checked: the toast must have a child "Text" with an eng::Text on it.
std::string toastText(eng::SceneObject* toast) {
  return toast->find("Text")->getComponent<eng::Text>()->text();
}

// Runs frames from the release point at which the test started, recording
// the most ordinary toasts seen at once and when each new one went up.
struct ToastRun {
  explicit ToastRun(eng::TestHost& h) : host(h) {}
  eng::TestHost& host;
  int most = 0;
  std::vector<double> releases;
  double t = 0;
  // The toast last seen at the back of the list. A release is noticed by the back changing, so a
  // toast leaving at the front is not taken for one, and at most one release is counted a frame.
  eng::ObjHandle newest;
  // The end counts from the start of the run, not from this call, because t carries over. A
  // release is stamped with the time after its frame.
  void until(double end) {
    while (t < end) {
      host.runFrames(1);
      t += host.options().dt;
      const auto list = noticeView().ordinaryToasts();
      most = std::max(most, noticeView().getNoticeCount());
      if (!list.empty() && !(list.back() == newest)) {
        newest = list.back();
        releases.push_back(t);
      }
    }
  }
};

TEST(Toasts, NeverMoreThanThreeOrdinaryToastsAtOnce) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& nm = NoticeManager::Instance();
  // Line up with a release point, then queue five texts in one frame.
  host->runUntil([&] { return nm.timer == 0.0f; });
  for (int i = 1; i <= 5; ++i) nm.addMessage("材料不足 " + std::to_string(i));
  ToastRun run(*host);
  // Marks fall at 0.5, 1.0 and 1.5 s and a toast lasts 1.4 s, so the first leaves at about 1.9 s
  // and the fourth can go up at 2.0. The fifth follows at 2.5 and is gone by about 3.9 s, well
  // inside the run.
  run.until(6.0);
  EXPECT_EQ(run.most, 3);
  ASSERT_EQ(run.releases.size(), 5u);
  // One per 0.5-s mark while there is room.
  for (size_t i = 1; i < run.releases.size(); ++i)
    EXPECT_GE(run.releases[i] - run.releases[i - 1], 0.5 - 1e-6);
  EXPECT_TRUE(nm.noticeArray.empty());
  EXPECT_EQ(noticeView().getNoticeCount(), 0);
}

TEST(Toasts, ATextQueuedAfterAReleasePointWaitsForTheNextMark) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& nm = NoticeManager::Instance();
  host->runUntil([&] { return nm.timer == 0.0f; });
  host->runFrames(3);  // 3/32 s after the mark
  nm.addMessage("材料不足");
  ToastRun run(*host);
  run.until(1.0);
  ASSERT_EQ(run.releases.size(), 1u);
  // Three frames have used 0.09375 s, so the mark is 0.40625 s away, the 13th frame of the run.
  // Sums of 1/32 are exact in binary, which allows so strict a compare.
  EXPECT_DOUBLE_EQ(run.releases[0], 0.5 - 3.0 / 32.0);
}

TEST(Toasts, AToastRisesFromItsStartAndGoesAtTheTop) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& nm = NoticeManager::Instance();
  nm.addMessage("获得 灵石x50");
  ASSERT_TRUE(host->runUntil([] { return noticeView().getNoticeCount() == 1; }, 40));
  // A plain pointer, good only while the toast is shown: read nothing through it once the toast
  // may have gone.
  eng::SceneObject* toast = noticeView().ordinaryToasts().front().get();
  EXPECT_EQ(toastText(toast), "获得 灵石x50");
  EXPECT_EQ(toast->parent(), noticeView().NoticePanel);
  // It went up at 570 and rose in the frame it went up.
  const float rise0 = noticeView().notices.front().rise;
  // One frame of 1/32 s adds 150 / 32 = 4.6875, so the first rise seen is 574.6875.
  EXPECT_NEAR(rise0, UINoticeView::kRiseFrom + 150 * host->options().dt, 0.01f);
  float y0 = toast->localPosition().y;
  host->runFrames(8);  // 0.25 s at 150 a second
  EXPECT_NEAR(toast->localPosition().y - y0, 37.5f, 0.01f);
  EXPECT_NEAR(noticeView().notices.front().rise - rise0, 37.5f, 0.01f);
  // (780 - 570) / 150 = 1.4 s, and gone in the frame that crosses.
  host->runSeconds(1.1f);
  // At 4.6875 a frame the way of 210 takes 44.8 frames, so the 45th removes the toast. This check
  // and the next stand on either side of it.
  EXPECT_EQ(noticeView().getNoticeCount(), 1);
  host->runSeconds(0.1f);
  EXPECT_EQ(noticeView().getNoticeCount(), 0);
}

// At frames of 1/16 s, as a player's slow device or `--dt 0.0625` runs them:
// a toast is seen for 23 or 24 frames wherever it stands (the lobby's battle
// or over a popup's board), and of a burst the fourth goes up 8 or 9 frames
// after the third, once the first has gone.
TEST(Toasts, AtSixteenFramesASecondAToastIsSeenTwentyThreeOrFourFramesAndABurstsFourthWaitsEightOrNine) {
  REQUIRE_GAME_DATA();
  eng::TestHostOptions options;
  options.dt = 0.0625f;
  auto host = bootToTitle(options);
  auto& nm = NoticeManager::Instance();
  for (const bool popup : {false, true}) {
    SCOPED_TRACE(popup ? "over a popup" : "over the title");
    // The popup stays open from here on, so the title case has to come first in the loop.
    if (popup) UIManager::Instance().OpenUI("UISetting");
    host->runFrames(2);
    ASSERT_EQ(UIManager::Instance().getUIView("UISetting") != nullptr, popup);
    // Waits for an empty screen as well as a mark, so that no toast of the pass before is counted
    // among the four.
    host->runUntil([&] { return nm.timer == 0.0f && noticeView().getNoticeCount() == 0; }, 200);
    for (int i = 1; i <= 4; ++i) nm.addMessage("材料不足 " + std::to_string(i));
    std::vector<eng::ObjHandle> seenOnes;
    std::vector<int> firstSeen, framesSeen;
    // 80 frames are 5 s. With marks 8 frames apart the toasts go up around frames 8, 16, 24 and 32
    // or 33, and the last is gone by about frame 57.
    for (int frame = 1; frame <= 80; ++frame) {
      host->runFrames(1);
      for (const eng::ObjHandle& h : noticeView().ordinaryToasts()) {
        // Toasts are told apart by handle, because their positions in the list shift when the
        // oldest leaves.
        const auto it = std::find(seenOnes.begin(), seenOnes.end(), h);
        if (it == seenOnes.end()) {
          seenOnes.push_back(h);
          firstSeen.push_back(frame);
          framesSeen.push_back(1);
        } else {
          ++framesSeen[size_t(it - seenOnes.begin())];
        }
      }
    }
    ASSERT_EQ(seenOnes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_GE(framesSeen[i], 23) << "toast " << i + 1;
      EXPECT_LE(framesSeen[i], 24) << "toast " << i + 1;
    }
    EXPECT_EQ(firstSeen[1] - firstSeen[0], 8);
    EXPECT_EQ(firstSeen[2] - firstSeen[1], 8);
    EXPECT_GE(firstSeen[3] - firstSeen[2], 8);
    EXPECT_LE(firstSeen[3] - firstSeen[2], 9);
  }
}

TEST(Toasts, SpecialToastsStandOneSecondAndAreNotQueued) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& nm = NoticeManager::Instance();
  nm.addSpecialMessage("战力提升");
  nm.addSpecialMessage("战力提升");
  const auto specials = [] { return noticeView().specialToasts(); };
  ASSERT_EQ(specials().size(), 2u);  // at once, any number
  eng::SceneObject* tip = specials().front().get();
  // Beside the title's words, it stands still.
  const eng::Vec3 at = tip->localPosition();
  EXPECT_EQ(toastText(tip), "战力提升");
  EXPECT_EQ(noticeView().getNoticeCount(), 0);
  EXPECT_TRUE(nm.noticeArray.empty());
  // 0.96 s is just short of the one second and the 0.1 s further down passes it, so the two checks
  // bracket the removal.
  host->runSeconds(0.96f);
  EXPECT_EQ(specials().size(), 2u);
  EXPECT_EQ(tip->localPosition(), at);
  host->runSeconds(0.1f);
  EXPECT_TRUE(specials().empty());
}

TEST(Toasts, ClearAllRemovesShownToastsAndKeepsTheQueue) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& nm = NoticeManager::Instance();
  // Four texts, because 1.1 s passes two or three marks: at least two toasts show and at least one
  // text still waits.
  for (int i = 0; i < 4; ++i) nm.addMessage("t" + std::to_string(i));
  host->runSeconds(1.1f);
  nm.addSpecialMessage("s");
  ASSERT_GE(noticeView().getNoticeCount(), 2);
  size_t queued = nm.noticeArray.size();
  ASSERT_GE(queued, 1u);
  nm.clearAll();
  EXPECT_EQ(noticeView().getNoticeCount(), 0);
  EXPECT_EQ(nm.noticeArray.size(), queued);
  EXPECT_EQ(noticeView().specialToasts().size(), 1u);
  // 0.6 s holds at least one mark, so a text kept in the queue goes up after the clearing.
  host->runSeconds(0.6f);
  EXPECT_EQ(noticeView().getNoticeCount(), 1);
}

TEST(Toasts, TextsBeforeTheToastScreenStartsAreDropped) {
  REQUIRE_GAME_DATA();
  auto host = bootGameHeadless();
  // Start-up (and with it the toast manager) runs in the first frame; the
  // screen registers itself when it starts, a frame later.
  host->runFrames(1);
  auto& nm = NoticeManager::Instance();
  ASSERT_TRUE(nm.isInit);
  // Guarded because the screen may have registered already, and then the text would be queued.
  if (nm.noticeView == nullptr) {
    nm.addMessage("too early");
    EXPECT_TRUE(nm.noticeArray.empty());
  }
  host->runFrames(2);
  ASSERT_NE(nm.noticeView, nullptr);
  nm.addMessage("in time");
  EXPECT_EQ(nm.noticeArray.size(), 1u);
}

TEST(Toasts, GainMessagesNameTheItemInItsColour) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& nm = NoticeManager::Instance();
  struct Case {
    int item;
    bool announced;
  };
  // Just the first item is announced; a gain of any of the others must leave the queue empty.
  for (Case c : {Case{6000, true}, Case{6001, false}, Case{6003, false}, Case{999999, false}}) {
    nm.noticeArray.clear();
    nm.addGainItemMessage(c.item, eng::BigInt(50));
    if (!c.announced) {
      EXPECT_TRUE(nm.noticeArray.empty()) << c.item;
      continue;
    }
    ASSERT_EQ(nm.noticeArray.size(), 1u);
    EXPECT_EQ(nm.noticeArray[0], "获得 " + MasterManager::Instance().getItemNameWithColor(c.item) + "x50");
    EXPECT_NE(nm.noticeArray[0].find("<color=#"), std::string::npos);
  }
}

TEST(Toasts, UpToTheBoundEveryToastWaitsBeyondItGainsOfAnItemMergeAndThenTheOldestGo) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& nm = NoticeManager::Instance();
  const size_t bound = NoticeManager::kMaxQueued;
  const std::string stone = "获得 " + MasterManager::Instance().getItemNameWithColor(6000) + "x";
  eng::LogCapture logs;
  // Counts over the whole capture, so the expected numbers further down are running totals, not
  // counts for each step.
  auto dropLines = [&] {
    int n = 0;
    for (const auto& l : logs.lines()) n += l.text.find("the oldest are dropped") != std::string::npos;
    return n;
  };
  nm.noticeArray.clear();
  for (size_t i = 0; i < bound; ++i) nm.addGainItemMessage(6000, eng::BigInt(1));
  ASSERT_EQ(nm.noticeArray.size(), bound);
  for (const std::string& t : nm.noticeArray) EXPECT_EQ(t, stone + "1");  // as many toasts as gains
  EXPECT_EQ(dropLines(), 0);

  struct Step {
    const char* what;
    std::function<void()> add;
    std::string oldest, newest;
    int dropLines;
  };
  const Step steps[] = {
      {"a gain of a waiting item adds to its newest toast",
       [&] { nm.addGainItemMessage(6000, eng::BigInt(5)); }, stone + "1", stone + "6", 0},
      {"another text makes room by merging two gains of one item", [&] { nm.addMessage("材料不足"); },
       stone + "2", "材料不足", 0},
      {"a flood of other texts merges every gain, then pushes out the oldest, said once",
       [&] {
         for (int i = 0; i < 1000; ++i) nm.addMessage("t" + std::to_string(i));
       },
       "t" + std::to_string(1000 - bound), "t999", 1},
  };
  // The steps build on each other and must keep their order: 1 + 5 makes the newest "x6", then the
  // two oldest join as 1 + 1 = "x2" to free one place, then 1000 texts leave just the last
  // kMaxQueued.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.add();
    EXPECT_EQ(nm.noticeArray.size(), bound);
    EXPECT_EQ(nm.noticeArray.front(), step.oldest);
    EXPECT_EQ(nm.noticeArray.back(), step.newest);
    EXPECT_EQ(dropLines(), step.dropLines);
  }
  // Once the queue has drained, a later flood is told of again.
  ASSERT_TRUE(host->runUntil([&] { return nm.noticeArray.empty(); }, 20000));
  // At 1/32 s a frame this is 1.25 s, so at least two marks pass with nothing queued.
  host->runFrames(40);
  // Counting up to and including the bound adds one text too many, so one is dropped and the total
  // goes from 1 to 2.
  for (size_t i = 0; i <= bound; ++i) nm.addMessage("again");
  EXPECT_EQ(dropLines(), 2);
}
}  // namespace
