#pragma once
// One queued request as the request queue sees it.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/ordered_map.hpp"
#include "game/masterdata/game_const.hpp"

namespace eng {
struct HttpResult;
}

// Text pairs in the order the caller added them: the order on the wire.
using HttpForm = eng::OrderedMap<std::string, std::string>;

// The finished request, or null when the platform produced none.
using HttpFinished = std::function<void(const eng::HttpResult* request)>;

class HttpInfo {
 public:
  HttpInfo() = default;
  HttpInfo(std::string url, HTTP_TYPE::Value type, std::optional<HttpForm> formData, int timeOut,
           HttpFinished callbackDel);

  std::string url;
  HTTP_TYPE::Value type = HTTP_TYPE::GET;
  std::optional<HttpForm> formData;
  int timeOut = 10;
  HttpFinished callbackDel;
};

// The address of a GET: url, then (with a form) "?" unless url already ends
// with one, then "key=value&" for every pair, percent-encoded.
std::string buildGetAddress(const std::string& url, const std::optional<HttpForm>& formData);
// "k1=v1&k2=v2", percent-encoded, in the form's order.
std::string buildFormBody(const HttpForm& formData);
