/*
 * Turns a request's form into the text that goes on the wire, for a GET in the address and for a
 * POST in the body.
 */
#include "game/net/http_info.hpp"

#include "engine/net/http_client.hpp"

HttpInfo::HttpInfo(std::string url_, HTTP_TYPE::Value type_, std::optional<HttpForm> formData_, int timeOut_,
                   HttpFinished callbackDel_)
    : url(std::move(url_)),
      type(type_),
      formData(std::move(formData_)),
      timeOut(timeOut_),
      callbackDel(std::move(callbackDel_)) {}

std::string buildGetAddress(const std::string& url, const std::optional<HttpForm>& formData) {
  std::string address = url;
  if (!formData) return address;
  // A url ending in "go" with a=1 and b=2 ends in "go?a=1&b=2&": the last "&" stays, and an empty
  // form still adds the "?".
  if (address.empty() || address.back() != '?') address += '?';
  for (const auto& [key, value] : *formData) {
    address += eng::urlEncode(key);
    address += '=';
    address += eng::urlEncode(value);
    address += '&';
  }
  return address;
}

std::string buildFormBody(const HttpForm& formData) {
  std::vector<std::pair<std::string, std::string>> pairs;
  pairs.reserve(formData.size());
  for (const auto& [key, value] : formData) pairs.emplace_back(key, value);
  return eng::formEncode(pairs);
}
