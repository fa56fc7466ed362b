#pragma once
// The toast manager. Any rule queues a text here; queued texts rise one at a
// time over the game, at most three ordinary toasts at once. Texts given before
// the toast screen has registered itself are dropped. The queue holds at most
// kMaxQueued texts: once full, gains of one item merge into one toast that
// shows their sum, and only when no two waiting gains name the same item does
// a new text push out the oldest (logged once until the queue has drained).
//
//   NoticeManager::Instance().addMessage("材料不足");
//   NoticeManager::Instance().addGainItemMessage(6000, eng::BigInt(50));
//   NoticeManager::Instance().addSpecialMessage("战力提升 1234");
#include <cstddef>
#include <deque>
#include <string>

#include "engine/core/big_int.hpp"
#include "game/shell/scene_singleton.hpp"

class UINoticeView;

class NoticeManager : public SceneSingleton<NoticeManager> {
 public:
  // Logs "NoticeManager init" and opens the toast screen "UINotice".
  void Init() override;

  // Queues a text for an ordinary toast.
  void addMessage(const std::string& text);
  // Queues "获得 <coloured item name>x<count>"; coins and experience are not
  // announced, unknown items ignored.
  void addGainItemMessage(int itemId, const eng::BigInt& count);
  // Shows a text at once, standing still for one second; not queued or counted.
  void addSpecialMessage(const std::string& text);
  // Removes the ordinary toasts on screen; queued texts stay queued.
  void clearAll();

  static constexpr size_t kMaxQueued = 100;

  // Set by the toast screen when it starts.
  UINoticeView* noticeView = nullptr;
  std::deque<std::string> noticeArray;
  float interval = 0.5f;
  float timer = 0.0f;
  bool isInit = false;

 protected:
  // Releases the oldest queued text at each 0.5-s mark while two or fewer
  // ordinary toasts are shown.
  void update(float dt) override;

 private:
  // Folds the later of two waiting gain toasts of one item into the earlier;
  // false when every waiting gain names an item of its own.
  bool mergeWaitingGains();

  // Texts pushed out since the queue was last empty.
  size_t dropped_ = 0;
};
