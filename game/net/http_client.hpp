#pragma once
// The caller's handle for one server request: the address, the form and two
// text callbacks. Make it with std::make_shared; the queued request keeps it
// alive until its callback has run.
//
//   std::make_shared<HttpClient>(url, form, onSuccess, onFailed)->Get();
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/net/http_info.hpp"

class HttpClient : public std::enable_shared_from_this<HttpClient> {
 public:
  using TextCallback = std::function<void(const std::string&)>;

  HttpClient(std::string url, std::optional<HttpForm> formData, TextCallback onSuccess,
             TextCallback onFailed);

  void Get();
  void Post();
  // Exactly one of onSuccess (the reply body) or onFailed (the error text).
  void OnRequestFinished(const eng::HttpResult* request);

  std::string url;
  std::optional<HttpForm> formData;
  TextCallback onSuccess;
  TextCallback onFailed;
};
