/*
 * Fills a store page pattern with a game id, tries to open the resulting address and hands the
 * outcome to the callback before returning. An empty address counts as a failure and never reaches
 * Platform::openUrl.
 */
#include "engine/platform/store_provider.hpp"

#include <cstdio>

#include "engine/platform/platform.hpp"

namespace eng {
namespace {

// Bytes are read as unsigned so that one above 0x7F prints as two hex digits, not as a
// sign-extended int: UTF-8 é becomes %C3%A9. Three characters and the terminator just fill buf.
std::string encode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace

UrlStoreProvider::UrlStoreProvider(std::string reviewUrlPattern, std::string updateUrlPattern)
    : reviewPattern_(std::move(reviewUrlPattern)), updatePattern_(std::move(updateUrlPattern)) {}

std::string UrlStoreProvider::pageUrl(const std::string& pattern, const std::string& gameId) {
  if (gameId.empty() || pattern.empty()) return {};
  std::string out = pattern;
  const std::string marker = "{id}";
  for (size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at)) {
    std::string id = encode(gameId);
    out.replace(at, marker.size(), id);
    // Continues behind the inserted id, so its text is not searched again.
    at += id.size();
  }
  return out;
}

void UrlStoreProvider::openReviewPage(const std::string& gameId, Done done) {
  std::string url = pageUrl(reviewPattern_, gameId);
  bool ok = !url.empty() && Platform::openUrl(url);
  if (done) done(ok);
}

void UrlStoreProvider::openUpdatePage(const std::string& gameId, const std::string& fallbackUrl, Done done) {
  std::string url = pageUrl(updatePattern_, gameId);
  bool ok = !url.empty() && Platform::openUrl(url);
  // Also reached when the id or the pattern was empty; the fallback is opened as given, without
  // encoding.
  if (!ok && !fallbackUrl.empty()) ok = Platform::openUrl(fallbackUrl);
  if (done) done(ok);
}

}  // namespace eng
