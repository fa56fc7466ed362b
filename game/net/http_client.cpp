/*
 * Turns a request handle into a queued SimpleHttp call and splits the finished result into a
 * success or a failure callback. Get and Post differ in the queue call they make; both answers
 * come back through OnRequestFinished.
 */
#include "game/net/http_client.hpp"

#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "game/net/simple_http.hpp"

namespace {
constexpr int kTimeOut = 10;
}

HttpClient::HttpClient(std::string url_, std::optional<HttpForm> formData_, TextCallback onSuccess_,
                       TextCallback onFailed_)
    : url(std::move(url_)),
      formData(std::move(formData_)),
      onSuccess(std::move(onSuccess_)),
      onFailed(std::move(onFailed_)) {}

void HttpClient::Get() {
  // The object must already be owned by a shared_ptr, or shared_from_this throws
  // std::bad_weak_ptr.
  auto self = shared_from_this();
  SimpleHttp::HttpGet(
      url, formData, [self](const eng::HttpResult* r) { self->OnRequestFinished(r); }, kTimeOut);
}

void HttpClient::Post() {
  auto self = shared_from_this();
  SimpleHttp::HttpPost(
      url, formData, [self](const eng::HttpResult* r) { self->OnRequestFinished(r); }, kTimeOut);
}

void HttpClient::OnRequestFinished(const eng::HttpResult* request) {
  // A null request counts as a failure and reports an empty error text.
  if (request && request->ok()) {
    if (onSuccess) onSuccess(request->body);
    return;
  }
  // The engine's error texts never hold the query or the form.
  std::string error = request ? request->errorText : std::string();
  if (onFailed)
    onFailed(error);
  else
    eng::Log::error("HttpClient _onFailed " + error);
}
