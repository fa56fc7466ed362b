#pragma once
// Forwards the engine's own error messages to the game log in a built app, and
// lets any thread hand a log line to the main thread. Nothing creates it; it
// works wherever a scene carries it.
#include <mutex>
#include <string>
#include <vector>

#include "game/shell/scene_singleton.hpp"

enum class LOG_TYPE { LOG = 0, LOG_ERR = 1 };

struct log_info {
  LOG_TYPE type = LOG_TYPE::LOG;
  std::string msg;
};

class LoggerHelper : public SceneSingleton<LoggerHelper> {
 public:
  LoggerHelper();
  ~LoggerHelper() override;

  void Init() override;
  void Dispose() override;

  // Any thread.
  void LogToMainThread(LOG_TYPE type, const std::string& msg);

 protected:
  void update(float dt) override;
  void onDestroy() override;

 private:
  void forward(bool isError, const std::string& text, const std::string& stackTrace);

  std::mutex lock_;
  std::vector<log_info> backList;
  std::vector<log_info> frontList;
  int subscription_ = 0;
};
