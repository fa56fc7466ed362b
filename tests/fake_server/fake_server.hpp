#pragma once
// A small HTTP server on 127.0.0.1 for end-to-end tests of the real HTTP path.
// It listens on a free port, answers each path as scripted and records every
// request. Link target: glimmer_fake_server (every test suite links it).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fake_server {

struct Request {
  std::string method;  // "GET", "POST"
  std::string path;    // decoded, without the query
  std::string query;   // raw text after "?", "" when none
  std::string body;    // raw body
  std::string contentType;
  // Decoded pairs of the query and of a form-encoded body, in arrival order.
  std::vector<std::pair<std::string, std::string>> params;

  // The first value of a key, "" when absent.
  std::string param(const std::string& key) const;
  bool hasParam(const std::string& key) const;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  int delayMs = 0;  // wait before answering (cut short when the server stops)
};

class FakeServer {
 public:
  using Handler = std::function<Reply(const Request&)>;

  FakeServer();
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  // Binds 127.0.0.1 on a free port and serves on a thread of its own. A
  // server object is started once; stop() (also run by the destructor) cuts
  // any scripted delay short.
  bool start();
  void stop();
  int port() const;
  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;

  // Answers for an exact path; a one-shot answer goes before the standing one.
  // Unscripted paths get 404 with an empty body.
  void reply(const std::string& path, Reply reply);
  void reply(const std::string& path, const std::string& body);
  void replyOnce(const std::string& path, Reply reply);
  void replyWith(const std::string& path, Handler handler);

  std::vector<Request> requests() const;
  size_t requestCount() const;
  std::vector<Request> requestsTo(const std::string& path) const;
  void clearRequests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fake_server
