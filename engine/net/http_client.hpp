#pragma once
// The HTTP client: GET with a caller-built query and POST of a URL-encoded
// form (or an empty body), each with its own time-out. Nothing blocks: the
// transport is polled once a frame and completions run inside poll(), on the
// main thread. Error texts never contain the address's query or the body.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

enum class HttpMethod { Get, Post };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;                  // full address, query included
  std::optional<std::string> form;  // POST body, already form-encoded; nothing: empty body
  double timeoutSeconds = 10;
};

enum class HttpError { None, Network, Status, Timeout, TooLarge };

// No reply the game reads comes near this; a larger body is refused while it
// arrives, so a broken or hostile server cannot fill the memory.
constexpr size_t kMaxReplyBytes = 4 * 1024 * 1024;

struct HttpResult {
  HttpError error = HttpError::None;
  int status = 0;         // HTTP status when a reply arrived, else 0
  std::string body;       // the reply body (also for an error status)
  std::string errorText;  // "" on success
  bool ok() const { return error == HttpError::None; }
};

using HttpDone = std::function<void(const HttpResult&)>;

// Error texts shared by the transports.
namespace http_errors {
std::string status(int code);                  // "HTTP error 404"
std::string timeout(double seconds);           // "request timed out after 10 s"
std::string network(std::string_view reason);  // "network error: <reason>"
std::string tooLarge(size_t limit);            // "reply larger than 4194304 bytes, refused"
}  // namespace http_errors

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Takes the request; `done` runs exactly once, from a later poll().
  virtual void start(HttpRequest request, HttpDone done) = 0;
  virtual void poll(float dt) = 0;
  virtual size_t inFlight() const = 0;
  // Gets ready for the first request without waiting (loading a library in
  // the background, say); nothing by default.
  virtual void prepare() {}
};

// libcurl's multi interface; only http and https. libcurl itself is loaded
// by the first request (or in the background from prepare()); without it
// every request fails as a network error and the log says so once.
class CurlTransport : public HttpTransport {
 public:
  CurlTransport();
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void start(HttpRequest request, HttpDone done) override;
  void poll(float dt) override;
  size_t inFlight() const override;
  void prepare() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Test transport: replies scripted by path, answered after a number of frames
// or seconds of frame time, or failing; every request is recorded.
class ScriptedTransport : public HttpTransport {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    HttpError failure = HttpError::None;  // Network: fails with errorText; Timeout: never answers
    std::string errorText = "scripted failure";
    int delayFrames = 0;      // polls to wait before answering (0: the next poll)
    double delaySeconds = 0;  // frame time to wait; past the request's time-out it times out
  };
  static Reply text(std::string body) {
    Reply r;
    r.body = std::move(body);
    return r;
  }
  static Reply networkFailure(std::string reason = "connection refused") {
    Reply r;
    r.failure = HttpError::Network;
    r.errorText = std::move(reason);
    return r;
  }
  static Reply noAnswer() {
    Reply r;
    r.failure = HttpError::Timeout;
    return r;
  }

  struct Recorded {
    HttpMethod method;
    std::string url;    // as given
    std::string path;   // without scheme, host, port and query
    std::string query;  // after "?", "" when none
    std::optional<std::string> form;
    double timeoutSeconds;
  };

  // A path key starting with "/" matches that path exactly; any other key
  // matches paths that end with it. A one-shot reply is used before the
  // standing one of the same key.
  void reply(std::string pathKey, Reply reply);
  void replyOnce(std::string pathKey, Reply reply);
  void clearReplies();
  // The answer to unmatched requests (default: a network failure "no scripted reply").
  void setFallback(Reply reply);

  std::vector<Recorded> requests() const { return recorded_; }
  std::vector<Recorded> requestsTo(std::string_view pathKey) const;
  void clearRequests() { recorded_.clear(); }

  void start(HttpRequest request, HttpDone done) override;
  void poll(float dt) override;
  size_t inFlight() const override { return pending_.size(); }

 private:
  struct Pending {
    uint64_t order;
    Reply reply;
    double timeout;
    int framesLeft;
    double elapsed = 0;
    HttpDone done;
  };
  const Reply* match(const std::string& path, bool consumeOnce, Reply& holder);

  std::vector<std::pair<std::string, Reply>> standing_;
  std::vector<std::pair<std::string, Reply>> once_;
  Reply fallback_ = networkFailure("no scripted reply");
  std::vector<Recorded> recorded_;
  std::vector<Pending> pending_;
  uint64_t nextOrder_ = 0;
};

// The game's one client. Its transport is libcurl unless replaced.
class HttpClient {
 public:
  static HttpClient& get();

  void setTransport(std::unique_ptr<HttpTransport> transport);
  HttpTransport& transport();
  // Installs a fresh ScriptedTransport and returns it (tests).
  ScriptedTransport& useScripted();

  void send(HttpRequest request, HttpDone done);
  void getUrl(const std::string& url, double timeoutSeconds, HttpDone done);
  void postForm(const std::string& url, std::optional<std::string> form, double timeoutSeconds,
                HttpDone done);

  // Lets the transport (libcurl unless replaced) get ready for the first
  // request while start-up goes on. Loading a library holds the program
  // loader's lock, which starting a thread waits for: call it once the
  // start-up's threads are running (the game does, after its tables).
  void prepare();

  // Called once a frame by the frame loop; completions run in here.
  void poll(float dt);
  size_t inFlight();

 private:
  std::unique_ptr<HttpTransport> transport_;
};

// Percent-encoding of UTF-8 bytes: everything but ASCII letters, digits and
// "-", "_", ".", "~" becomes "%XX".
std::string urlEncode(std::string_view text);
// "k1=v1&k2=v2", keys and values percent-encoded, in the given order.
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& pairs);
// Everything before "?" (what may be logged of an address).
std::string_view withoutQuery(std::string_view url);
// Decodes %XX and "+" (as a blank); malformed escapes stay as written.
std::string urlDecode(std::string_view text);

}  // namespace eng
