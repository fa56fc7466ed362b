/*
 * Encodes and decodes the text parts of addresses and forms, and words the error messages the
 * transports share. formEncode() builds on urlEncode(), so a "&" or "=" inside a key or value
 * cannot be taken for a separator.
 */
#include <cstdio>

#include "engine/net/http_client.hpp"

namespace eng {

std::string urlEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Unsigned, so that bytes from 0x80 up do not become negative indexes into hex: 0xE9 gives
  // "%E9".
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string formEncode(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [k, v] : pairs) {
    // Each pair adds at least "=", so out is empty only before the first one, even when keys are
    // empty.
    if (!out.empty()) out += '&';
    out += urlEncode(k);
    out += '=';
    out += urlEncode(v);
  }
  return out;
}

std::string_view withoutQuery(std::string_view url) {
  auto q = url.find('?');
  return q == std::string_view::npos ? url : url.substr(0, q);
}

std::string urlDecode(std::string_view text) {
  auto hexValue = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, "A". A cut-off escape such as "%4" at the end fails the
      // length test and is copied as it stands.
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

namespace http_errors {
std::string status(int code) { return "HTTP error " + std::to_string(code); }
std::string timeout(double seconds) {
  char buf[64];
  // %g drops trailing zeros: 10.0 prints as "10" and 2.5 as "2.5".
  std::snprintf(buf, sizeof buf, "request timed out after %g s", seconds);
  return buf;
}
std::string network(std::string_view reason) { return "network error: " + std::string(reason); }
std::string tooLarge(size_t limit) {
  return "reply larger than " + std::to_string(limit) + " bytes, refused";
}
}  // namespace http_errors

}  // namespace eng
