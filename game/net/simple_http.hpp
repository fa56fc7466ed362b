#pragma once
// The serial request queue: first in, first out, one request in flight at a
// time, each with its own time-out and no retry. Completions run on the main
// thread from the engine client's per-frame poll. When a completion finds the
// queue empty the queue goes away (its state is reset); the next request
// brings up a fresh one. An address that keeps failing the same way is logged
// when it starts failing and when it is answered again, with the count.
//
//   SimpleHttp::HttpGet(url, form, [](const eng::HttpResult* r) { ... }, 10);
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "engine/net/http_client.hpp"
#include "game/net/http_info.hpp"

class SimpleHttp {
 public:
  static void HttpGet(const std::string& url, std::optional<HttpForm> formData, HttpFinished callback,
                      int timeOut);
  static void HttpPost(const std::string& url, std::optional<HttpForm> formData, HttpFinished callback,
                       int timeOut);
  // Sent at once outside the queue; the reply is never read and the callback
  // never runs.
  static void HttpPostLike(const std::string& url, std::optional<HttpForm> formData, HttpFinished callback,
                           int timeOut);

  // The queue, brought up (with Init) when there is none.
  static SimpleHttp& Instance();
  static bool HasInstance();
  // How many times a queue was brought up since the process started (tests).
  static int InstancesMade();

  void StartHttp(std::shared_ptr<HttpInfo> info);
  void Init();

  std::shared_ptr<HttpInfo> m_info;
  std::optional<eng::HttpResult> m_webRequest;
  std::deque<std::shared_ptr<HttpInfo>> _infoQueue;

 private:
  void InnerStartHttp();
  void startGet(std::shared_ptr<HttpInfo> info);
  void startPost(std::shared_ptr<HttpInfo> info);
  void send(eng::HttpRequest request);
  void Complete(uint64_t serial);
  // Logs where the finished request's address starts or stops failing.
  void noteOutcome();
  // The queue's removal: everything forgotten, a late completion ignored.
  void goAway();
  static void releaseForNewGame();

  bool alive_ = false;
  uint64_t serial_ = 0;
};
