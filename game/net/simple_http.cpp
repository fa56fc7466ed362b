/*
 * Runs HTTP requests one at a time, in the order they were queued. A static call puts its request
 * on _infoQueue, InnerStartHttp moves the next one into m_info and sends it, and Complete runs the
 * callback and starts the one after. When nothing is left the queue marks itself gone, and a later
 * request brings it back. serial_ ties an engine answer to the request in flight, so an answer
 * that arrives after the queue went away is ignored. HttpPostLike bypasses the queue.
 */
#include "game/net/simple_http.hpp"

#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/failure_streak.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/shell/singleton.hpp"

namespace {
// The object itself stays in place while the queue counts as gone, so a late engine answer can
// still look at alive_ and serial_.
SimpleHttp& storage() {
  static SimpleHttp queue;
  return queue;
}
// Counts how often the queue came alive, not how many objects exist.
int g_made = 0;
bool g_registered = false;

// Each address's run of failures. Kept apart from the queue, which goes away
// whenever it runs empty; a fresh game starts them over.
std::map<std::string, eng::FailureStreak, std::less<>>& failureStreaks() {
  static std::map<std::string, eng::FailureStreak, std::less<>> streaks;
  return streaks;
}

eng::FailureStreak& streakOf(std::string_view address) {
  auto& streaks = failureStreaks();
  // The query is cut off so that requests for one path share a streak even when their parameters
  // differ.
  const std::string_view key = eng::withoutQuery(address);
  auto it = streaks.find(key);
  if (it == streaks.end()) it = streaks.emplace(std::string(key), eng::FailureStreak()).first;
  return it->second;
}
}  // namespace

void SimpleHttp::releaseForNewGame() {
  storage().goAway();
  failureStreaks().clear();
}

SimpleHttp& SimpleHttp::Instance() {
  SimpleHttp& q = storage();
  if (!q.alive_) {
    if (!g_registered) {
      // A test booting a fresh game drops the queue with the other managers.
      g_registered = true;
      singleton_detail::registerReleaser(&SimpleHttp::releaseForNewGame);
    }
    q.alive_ = true;
    ++g_made;
    q.Init();
  }
  return q;
}

bool SimpleHttp::HasInstance() { return storage().alive_; }
int SimpleHttp::InstancesMade() { return g_made; }

void SimpleHttp::Init() {
  _infoQueue.clear();
  m_info.reset();
  m_webRequest.reset();
}

void SimpleHttp::goAway() {
  alive_ = false;
  // Makes answers still under way stale, even if the queue is revived first: with request 4 in
  // flight this gives 5, the next send uses 6, and answer 4 no longer matches.
  ++serial_;
  _infoQueue.clear();
  m_info.reset();
  m_webRequest.reset();
}

void SimpleHttp::HttpGet(const std::string& url, std::optional<HttpForm> formData, HttpFinished callback,
                         int timeOut) {
  Instance().StartHttp(
      std::make_shared<HttpInfo>(url, HTTP_TYPE::GET, std::move(formData), timeOut, std::move(callback)));
}

void SimpleHttp::HttpPost(const std::string& url, std::optional<HttpForm> formData, HttpFinished callback,
                          int timeOut) {
  Instance().StartHttp(
      std::make_shared<HttpInfo>(url, HTTP_TYPE::POST, std::move(formData), timeOut, std::move(callback)));
}

void SimpleHttp::HttpPostLike(const std::string& url, std::optional<HttpForm> formData, HttpFinished callback,
                              int timeOut) {
  HttpInfo info(url, HTTP_TYPE::POST, std::move(formData), timeOut, std::move(callback));
  std::optional<std::string> body;
  if (info.formData) body = buildFormBody(*info.formData);
  // Goes straight to the engine without waiting for the request in flight, and ignores the result.
  eng::HttpClient::get().postForm(info.url, std::move(body), info.timeOut, [](const eng::HttpResult&) {});
}

void SimpleHttp::StartHttp(std::shared_ptr<HttpInfo> info) {
  if (!info) return;
  _infoQueue.push_back(std::move(info));
  InnerStartHttp();
}

void SimpleHttp::InnerStartHttp() {
  // One request at a time. A callback that queues another request still finds m_info set, so the
  // new one waits until Complete has finished.
  if (m_info) return;
  if (_infoQueue.empty()) {
    // Reached from Complete, since StartHttp adds its request before coming here.
    goAway();
    return;
  }
  std::shared_ptr<HttpInfo> next = std::move(_infoQueue.front());
  _infoQueue.pop_front();
  if (next->type == HTTP_TYPE::GET)
    startGet(std::move(next));
  else
    startPost(std::move(next));
}

void SimpleHttp::startGet(std::shared_ptr<HttpInfo> info) {
  // Set before sending, because an answer that finds m_info empty is dropped.
  m_info = info;
  std::string address = buildGetAddress(info->url, info->formData);
  // A request that keeps failing the same way (no server, every 30 s) is not
  // logged again until it is answered.
  if (!streakOf(address).failing()) eng::Log::info("http get url:" + std::string(eng::withoutQuery(address)));
  eng::HttpRequest request;
  request.method = eng::HttpMethod::Get;
  request.url = std::move(address);
  request.timeoutSeconds = info->timeOut;
  send(std::move(request));
}

void SimpleHttp::startPost(std::shared_ptr<HttpInfo> info) {
  m_info = info;
  eng::HttpRequest request;
  request.method = eng::HttpMethod::Post;
  request.url = info->url;
  if (info->formData) request.form = buildFormBody(*info->formData);
  request.timeoutSeconds = info->timeOut;
  send(std::move(request));
}

void SimpleHttp::send(eng::HttpRequest request) {
  uint64_t serial = ++serial_;
  // Captures the number alone, so the answer holds no pointer to a request that may have been
  // dropped.
  eng::HttpClient::get().send(std::move(request), [serial](const eng::HttpResult& result) {
    SimpleHttp& q = storage();
    // A request of a queue that has gone away since (a fresh game) is dropped.
    if (!q.alive_ || serial != q.serial_ || !q.m_info) return;
    q.m_webRequest = result;
    q.Complete(serial);
  });
}

void SimpleHttp::noteOutcome() {
  if (!m_info || !m_webRequest) return;
  const std::string address(eng::withoutQuery(m_info->url));
  eng::FailureStreak& streak = streakOf(address);
  if (m_webRequest->ok()) {
    // succeeded gives the number of failures it ends; zero means there was no streak and nothing
    // is logged.
    if (const uint64_t failures = streak.succeeded())
      eng::Log::info("http request answered again: " + address + " after " + std::to_string(failures) +
                     (failures == 1 ? " failed attempt" : " failed attempts"));
  } else if (streak.failed(m_webRequest->errorText)) {
    eng::Log::info("http request failing: " + address + " (" + m_webRequest->errorText +
                   "); the same failure again is counted, not logged");
  }
}

void SimpleHttp::Complete(uint64_t serial) {
  // Comes before the callback, which may reset both m_info and m_webRequest.
  noteOutcome();
  std::string failure;
  bool failed = false;
  try {
    if (m_info && m_info->callbackDel) {
      // Moved into a local because a callback that starts a fresh game releases m_info, which
      // would otherwise destroy the function while it runs.
      HttpFinished callback = std::move(m_info->callbackDel);
      m_info->callbackDel = nullptr;
      // The pointer leads into m_webRequest, so the callback must copy what it wants to keep.
      callback(m_webRequest ? &*m_webRequest : nullptr);
    }
  } catch (const std::exception& e) {
    // The doubled backslash writes a visible \n, not a line break, between the message and the
    // type.
    failed = true;
    // No stack trace is at hand in this build; the failure's type stands in.
    failure = std::string(e.what()) + "\\n" + eng::demangledTypeName(typeid(e));
  } catch (...) {
    failed = true;
    failure = "unknown failure\\n";
  }
  // The callback may have brought a fresh game up, which drops this request.
  if (!alive_ || serial != serial_) return;
  m_webRequest.reset();
  if (failed) {
    eng::Log::error("http complete callback got exception " + failure);
    eng::Log::info("http complete callback got exception " + failure);
  }
  // Must be cleared before InnerStartHttp, whose first check would otherwise return and leave the
  // rest of the queue waiting.
  m_info.reset();
  InnerStartHttp();
}
