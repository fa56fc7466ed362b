/*
 * Brings two kinds of lines into the game log: engine errors, through a subscription made only in
 * a built app, and lines queued by other threads. Queued lines collect in backList under the lock;
 * update swaps the lists and writes from frontList.
 */
#include "game/shell/logger_helper.hpp"

#include "engine/log/log.hpp"

LoggerHelper::LoggerHelper() {
  backList.reserve(100);
  frontList.reserve(100);
}

LoggerHelper::~LoggerHelper() {
  if (subscription_) eng::Log::unsubscribeEngineMessages(subscription_);
}

void LoggerHelper::Init() {
  if (!eng::Log::isBuiltApp()) return;
  subscription_ = eng::Log::subscribeEngineMessages([this](eng::LogLevel level, std::string_view text) {
    forward(level == eng::LogLevel::Error, std::string(text), std::string());
  });
}

void LoggerHelper::forward(bool isError, const std::string& text, const std::string& stackTrace) {
  if (!isError || !eng::Log::isBuiltApp()) return;
  // Written to the game log, not as an engine message, so it never comes back here.
  eng::Log::error(text + " \n" + stackTrace);
}

void LoggerHelper::LogToMainThread(LOG_TYPE type, const std::string& msg) {
  std::lock_guard guard(lock_);
  backList.push_back({type, msg});
}

void LoggerHelper::update(float) {
  {
    std::lock_guard guard(lock_);
    // frontList was cleared by the last update, so the swap takes the waiting lines and leaves an
    // empty list to fill; the writing below then needs no lock and holds up no thread.
    if (!backList.empty()) std::swap(backList, frontList);
  }
  for (const auto& rec : frontList) {
    if (rec.type == LOG_TYPE::LOG_ERR)
      eng::Log::error(rec.msg);
    else if (rec.type == LOG_TYPE::LOG)
      eng::Log::info(rec.msg);
  }
  frontList.clear();
}

void LoggerHelper::Dispose() {
  std::lock_guard guard(lock_);
  backList.clear();
  frontList.clear();
}

void LoggerHelper::onDestroy() {
  if (subscription_) eng::Log::unsubscribeEngineMessages(subscription_);
  // Zeroed so that the destructor does not unsubscribe a second time.
  subscription_ = 0;
}
