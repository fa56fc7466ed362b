/*
 * Answers HTTP requests on loopback from scripted replies and keeps a log of what arrived. A
 * request enters through handle, which turns it into a Request, logs it, gets a Reply from answer,
 * waits out a scripted delay and fills in the response. The server's threads and the test's thread
 * share the log, both reply maps and the stopping flag, so these are touched only under the one
 * mutex. start comes before stop, and stop ends the server for good.
 */
#include "fake_server/fake_server.hpp"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace fake_server {

std::string Request::param(const std::string& key) const {
  for (const auto& [k, v] : params)
    if (k == key) return v;
  return {};
}

bool Request::hasParam(const std::string& key) const {
  for (const auto& p : params)
    if (p.first == key) return true;
  return false;
}

struct FakeServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = -1;
  mutable std::mutex mutex;
  std::condition_variable stopCv;
  bool stopping = false;
  std::vector<Request> recorded;
  std::map<std::string, Handler> standing;
  std::map<std::string, std::deque<Reply>> once;

  // Must be called without the mutex held, since it locks for itself and std::mutex is not
  // recursive.
  Reply answer(const Request& req) {
    Handler handler;
    {
      std::lock_guard lock(mutex);
      auto o = once.find(req.path);
      // A used-up queue stays in the map, so finding the path is not enough to know a one-shot
      // reply is left.
      if (o != once.end() && !o->second.empty()) {
        Reply r = o->second.front();
        o->second.pop_front();
        return r;
      }
      auto s = standing.find(req.path);
      if (s == standing.end()) {
        Reply r;
        r.status = 404;
        r.contentType = "text/plain";
        return r;
      }
      // The handler is copied out and run after the lock is released, so it may itself call
      // requests() or replyOnce() without deadlock.
      handler = s->second;
    }
    return handler(req);
  }

  void handle(const httplib::Request& in, httplib::Response& out) {
    Request req;
    req.method = in.method;
    req.path = in.path;
    auto q = in.target.find('?');
    if (q != std::string::npos) req.query = in.target.substr(q + 1);
    req.body = in.body;
    req.contentType = in.get_header_value("Content-Type");
    for (const auto& [k, v] : in.params) req.params.emplace_back(k, v);
    {
      // Logged before the reply is chosen, so a request shows up in the log even while its answer
      // is still delayed.
      std::lock_guard lock(mutex);
      recorded.push_back(req);
    }
    Reply r = answer(req);
    if (r.delayMs > 0) {
      std::unique_lock lock(mutex);
      // Waiting gives up the mutex, so other requests go on; once stopping is set, the wait
      // returns at once.
      stopCv.wait_for(lock, std::chrono::milliseconds(r.delayMs), [&] { return stopping; });
    }
    out.status = r.status;
    out.set_content(r.body, r.contentType.c_str());
  }
};

FakeServer::FakeServer() : impl_(std::make_unique<Impl>()) {}

FakeServer::~FakeServer() { stop(); }

bool FakeServer::start() {
  if (impl_->thread.joinable()) return true;
  if (impl_->port > 0) return false;  // stopped: not restartable
  auto handler = [this](const httplib::Request& in, httplib::Response& out) { impl_->handle(in, out); };
  impl_->server.Get(".*", handler);
  impl_->server.Post(".*", handler);
  impl_->server.set_keep_alive_max_count(1);
  // Binding happens before the thread starts, so the port is already known when start() returns.
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) return false;
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // Polls for about one second at most: 500 rounds of 2 ms.
  for (int i = 0; i < 500 && !impl_->server.is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return impl_->server.is_running();
}

void FakeServer::stop() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  // Delayed replies must wake before the join below, which would otherwise wait for them.
  impl_->stopCv.notify_all();
  if (impl_->thread.joinable()) {
    impl_->server.stop();
    impl_->thread.join();
  }
}

int FakeServer::port() const { return impl_->port; }

std::string FakeServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void FakeServer::reply(const std::string& path, Reply reply) {
  replyWith(path, [reply](const Request&) { return reply; });
}

void FakeServer::reply(const std::string& path, const std::string& body) {
  Reply r;
  r.body = body;
  reply(path, r);
}

void FakeServer::replyOnce(const std::string& path, Reply reply) {
  std::lock_guard lock(impl_->mutex);
  // Replies queue in call order: after two calls for a path, its third request gets the standing
  // answer.
  impl_->once[path].push_back(std::move(reply));
}

void FakeServer::replyWith(const std::string& path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->standing[path] = std::move(handler);
}

std::vector<Request> FakeServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->recorded;
}

size_t FakeServer::requestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->recorded.size();
}

std::vector<Request> FakeServer::requestsTo(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<Request> out;
  for (const auto& r : impl_->recorded)
    if (r.path == path) out.push_back(r);
  return out;
}

void FakeServer::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->recorded.clear();
}

}  // namespace fake_server
