/*
 * Queues a refusal's toast; one with an empty toast still returns true.
 */
#include "game/shell/refusal.hpp"

#include "game/shell/notice_manager.hpp"

bool refuse(const Refusal& refusal) {
  if (!refusal.refused || refusal.toast.empty()) return refusal.refused;
  NoticeManager::Instance().addMessage(refusal.toast);
  return refusal.refused;
}
