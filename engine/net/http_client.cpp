/*
 * Gives the game one shared client that forwards requests to a replaceable transport. transport()
 * creates the libcurl transport on first use, so installing another one beforehand means libcurl
 * is never touched. poll() and inFlight() look at the pointer directly and so never create a
 * transport just by being called.
 */
#include "engine/net/http_client.hpp"

namespace eng {

HttpClient& HttpClient::get() {
  static HttpClient client;
  return client;
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) { transport_ = std::move(transport); }

HttpTransport& HttpClient::transport() {
  if (!transport_) transport_ = std::make_unique<CurlTransport>();
  return *transport_;
}

ScriptedTransport& HttpClient::useScripted() {
  auto t = std::make_unique<ScriptedTransport>();
  ScriptedTransport& ref = *t;
  // Any earlier transport is destroyed here along with its unanswered requests. The returned
  // reference stays valid only until the transport is replaced again.
  transport_ = std::move(t);
  return ref;
}

void HttpClient::send(HttpRequest request, HttpDone done) {
  transport().start(std::move(request), std::move(done));
}

void HttpClient::getUrl(const std::string& url, double timeoutSeconds, HttpDone done) {
  HttpRequest r;
  r.method = HttpMethod::Get;
  r.url = url;
  r.timeoutSeconds = timeoutSeconds;
  send(std::move(r), std::move(done));
}

void HttpClient::postForm(const std::string& url, std::optional<std::string> form, double timeoutSeconds,
                          HttpDone done) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = url;
  r.form = std::move(form);
  r.timeoutSeconds = timeoutSeconds;
  send(std::move(r), std::move(done));
}

void HttpClient::prepare() { transport().prepare(); }

void HttpClient::poll(float dt) {
  if (transport_) transport_->poll(dt);
}

size_t HttpClient::inFlight() { return transport_ ? transport_->inFlight() : 0; }

}  // namespace eng
