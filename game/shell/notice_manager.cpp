#include "game/shell/notice_manager.hpp"

#include "engine/log/log.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"

void NoticeManager::Init() {
  eng::Log::info("NoticeManager init");
  noticeArray.clear();
  UIManager::Instance().OpenUI("UINotice");
  isInit = true;
}

void NoticeManager::addMessage(const std::string& text) {
  if (!isInit || noticeView == nullptr) return;
  noticeArray.push_back(text);
}

void NoticeManager::addGainItemMessage(int itemId, const eng::BigInt& count) {
  const MstItem* item = MasterManager::Instance().getItem(itemId);
  if (!item) return;
  if (itemId == 6001 || itemId == 6003) return;  // coin and experience gains are not announced
  addMessage("获得 " + MasterManager::Instance().getItemNameWithColor(itemId) + "x" +
             eng::bigToString(count));
}

void NoticeManager::addSpecialMessage(const std::string& text) {
  if (noticeView) noticeView->AddSpecialNotice(text);
}

void NoticeManager::clearAll() {
  if (noticeView) noticeView->clearAll();
}

void NoticeManager::update(float dt) {
  if (!isInit || noticeView == nullptr) return;
  timer += dt;
  if (timer < interval) return;
  // The timer keeps growing, so the next text goes up in the first frame with
  // room for it.
  if (noticeView->getNoticeCount() > 2) return;
  timer = 0.0f;
  if (noticeArray.empty()) return;
  std::string text = std::move(noticeArray.front());
  noticeArray.erase(noticeArray.begin());
  noticeView->AddNotice(text);
}
