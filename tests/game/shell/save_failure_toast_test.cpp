// A save that fails tells the player, once a run: why, in Chinese, and that
// play goes on unsaved until saving works again.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/event_bus.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "shell_test_support.hpp"

namespace {

// Why, then what it means for play: one toast each, one after the other.
const std::string kToasts[] = {std::string(GameManager::kSaveFailedToast) + "磁盘空间已满",
                               GameManager::kPlayGoesOnUnsavedToast};

struct FaultReset {
  ~FaultReset() { eng::file_io::injectFault(eng::file_io::Fault::None); }
};

// Ordinary toasts on screen that read `text`.
int toastsReading(const std::string& text) {
  int n = 0;
  for (const eng::ObjHandle& h : UIManager::Instance().getUIView<UINoticeView>("UINotice")->ordinaryToasts())
    if (eng::SceneObject* toast = h.get())
      n += toast->find("Text")->getComponent<eng::Text>()->text() == text;
  return n;
}

TEST(SaveFailureToast, TheRunsFirstFailedSaveSaysWhyOnceAndPlayGoesOn) {
  REQUIRE_GAME_DATA();
  auto host = shell_test::bootToTitle();
  FaultReset reset;
  eng::file_io::injectFault(eng::file_io::Fault::DiskFull);
  // Saves asked for as play asks for them (a focus change does), for ten
  // seconds: every one fails, each toast goes up once.
  int risen[2] = {0, 0}, most[2] = {0, 0};
  bool shown[2] = {false, false}, pictured = false;
  for (int second = 0; second < 10; ++second) {
    eng::EventBus::get().broadcast("OnSavePlayerData");
    for (int frame = 0; frame < 32; ++frame) {
      host->runFrames(1);
      // The frames run faster than the disk: each waits for the saves asked
      // for, as a frame of play outlasts a write.
      DataManager::Instance().flushSaves();
      for (int t = 0; t < 2; ++t) {
        const int now = toastsReading(kToasts[t]);
        most[t] = std::max(most[t], now);
        risen[t] += now > 0 && !shown[t];
        shown[t] = now > 0;
      }
      if (shown[0] && shown[1] && !pictured) {
        std::filesystem::create_directories("screenshots");
        pictured = eng::UiRuntime::screenshot("screenshots/shell_save_failure_toast.png");
      }
    }
  }
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(kToasts[t]);
    EXPECT_EQ(risen[t], 1);
    EXPECT_EQ(most[t], 1);
    for (const std::string& queued : NoticeManager::Instance().noticeArray) EXPECT_NE(queued, kToasts[t]);
  }
  EXPECT_TRUE(pictured);
  // The log still says it once, when saving starts failing.
  int lines = 0;
  for (const auto& l : host->logs().lines())
    lines += l.text.rfind("save data error: the save could not be written (No space left on device)", 0) == 0;
  EXPECT_EQ(lines, 1);
}

}  // namespace
