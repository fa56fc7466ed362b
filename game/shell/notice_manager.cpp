#include "game/shell/notice_manager.hpp"

#include "engine/log/log.hpp"

NoticeManager& NoticeManager::Instance() {
  static NoticeManager instance;
  return instance;
}

void NoticeManager::Init() {
  eng::Log::info("NoticeManager init");
  noticeArray.clear();
  isInit = true;
}

void NoticeManager::addMessage(const std::string& text) {
  if (!isInit || noticeView == nullptr) return;
  noticeArray.push_back(text);
}

void NoticeManager::addGainItemMessage(int, const eng::BigInt&) {}

void NoticeManager::addSpecialMessage(const std::string&) {}

void NoticeManager::clearAll() {}

void NoticeManager::onUpdate(float) {}
