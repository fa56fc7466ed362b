/*
 * Feeds the toast screen from a bounded queue. Init opens the screen, and the view pointer gates
 * both queueing and release; texts enter at the back of noticeArray and update hands them to the
 * view from the front, paced by timer. Waiting gains are recognised by their wording alone, so the
 * format built in addGainItemMessage and the parsing in gainLead must change together.
 */
#include "game/shell/notice_manager.hpp"

#include <map>
#include <string_view>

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

namespace {

constexpr std::string_view kGainStart = "获得 ";

// The part of a gain toast before its count ("获得 <name>x"), which names the
// item; empty for any other text.
std::string_view gainLead(std::string_view text) {
  if (text.substr(0, kGainStart.size()) != kGainStart) return {};
  // The last x, since an item name may hold one itself: "获得 Boxx12" gives the lead "获得 Boxx" and
  // the count 12.
  const size_t x = text.rfind('x');
  if (x == std::string_view::npos || x + 1 == text.size()) return {};
  for (char c : text.substr(x + 1))
    if (c < '0' || c > '9') return {};
  return text.substr(0, x + 1);
}

eng::BigInt gainCount(std::string_view text, std::string_view lead) {
  return eng::bigFromString(text.substr(lead.size()));
}

}  // namespace

void NoticeManager::addMessage(const std::string& text) {
  if (!isInit || noticeView == nullptr) return;
  // With 100 texts waiting and two of them for one item, the merge leaves 99 and nothing is
  // dropped.
  if (noticeArray.size() >= kMaxQueued && !mergeWaitingGains()) {
    noticeArray.pop_front();
    if (dropped_++ == 0)
      eng::Log::info("NoticeManager: more than " + std::to_string(kMaxQueued) +
                     " toasts wait; the oldest are dropped until the queue drains");
  }
  noticeArray.push_back(text);
}

void NoticeManager::addGainItemMessage(int itemId, const eng::BigInt& count) {
  const MstItem* item = MasterManager::Instance().getItem(itemId);
  if (!item) return;
  if (itemId == 6001 || itemId == 6003) return;  // coin and experience gains are not announced
  const std::string lead =
      std::string(kGainStart) + MasterManager::Instance().getItemNameWithColor(itemId) + "x";
  // Below the bound every gain keeps a toast of its own, as it always did.
  if (noticeArray.size() >= kMaxQueued) {
    // Searched from the newest: 5 more of an item waiting as x10 turn that toast into x15 in
    // place, so the full queue does not grow.
    for (auto it = noticeArray.rbegin(); it != noticeArray.rend(); ++it) {
      if (gainLead(*it) != lead) continue;
      *it = lead + eng::bigToString(gainCount(*it, lead) + count);
      return;
    }
  }
  addMessage(lead + eng::bigToString(count));
}

bool NoticeManager::mergeWaitingGains() {
  std::map<std::string_view, size_t> firstOf;
  for (size_t i = 0; i < noticeArray.size(); ++i) {
    const std::string_view lead = gainLead(noticeArray[i]);
    if (lead.empty()) continue;
    const auto [first, fresh] = firstOf.emplace(lead, i);
    if (fresh) continue;
    // Built as a separate string before the queue changes, because lead and the map's keys point
    // into the queued texts; x5 and x7 become x12 in the earlier toast's place.
    const std::string sum = std::string(lead) + eng::bigToString(gainCount(noticeArray[first->second], lead) +
                                                                 gainCount(noticeArray[i], lead));
    noticeArray[first->second] = sum;
    noticeArray.erase(noticeArray.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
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
  if (noticeArray.empty()) {
    // A queue found empty at a release ends the overflow, so the next one is logged again.
    dropped_ = 0;
    return;
  }
  std::string text = std::move(noticeArray.front());
  noticeArray.pop_front();
  noticeView->AddNotice(text);
}
