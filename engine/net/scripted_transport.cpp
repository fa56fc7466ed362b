/*
 * Answers requests from scripted replies instead of a network. start() records the request, picks
 * its reply at once and queues it; poll() advances the waiting requests by frames and seconds and
 * runs the callbacks of those that are due. Because the reply is copied at start(), changing the
 * script later does not affect requests already waiting.
 */
#include <algorithm>
#include <limits>

#include "engine/net/http_client.hpp"

namespace eng {
namespace {

std::string pathOf(std::string_view url) {
  url = withoutQuery(url);
  auto scheme = url.find("://");
  if (scheme != std::string_view::npos) {
    url.remove_prefix(scheme + 3);
    auto slash = url.find('/');
    if (slash == std::string_view::npos) return "/";
    url.remove_prefix(slash);
  }
  return std::string(url);
}

// The ending is compared as plain text, not by path segment: "login" matches "/api/login" and also
// "/relogin". An empty key matches every path.
bool keyMatches(const std::string& key, const std::string& path) {
  if (!key.empty() && key.front() == '/') return key == path;
  return path.size() >= key.size() && path.compare(path.size() - key.size(), key.size(), key) == 0;
}

}  // namespace

void ScriptedTransport::reply(std::string pathKey, Reply reply) {
  for (auto& [k, r] : standing_)
    if (k == pathKey) {
      // Replaced in place, so the entry keeps its rank in the search, where the first matching key
      // wins.
      r = std::move(reply);
      return;
    }
  standing_.emplace_back(std::move(pathKey), std::move(reply));
}

void ScriptedTransport::replyOnce(std::string pathKey, Reply reply) {
  // Equal keys are kept side by side and used up in the order they were added.
  once_.emplace_back(std::move(pathKey), std::move(reply));
}

void ScriptedTransport::clearReplies() {
  standing_.clear();
  once_.clear();
}

void ScriptedTransport::setFallback(Reply reply) { fallback_ = std::move(reply); }

std::vector<ScriptedTransport::Recorded> ScriptedTransport::requestsTo(std::string_view pathKey) const {
  std::vector<Recorded> out;
  for (const auto& r : recorded_)
    if (keyMatches(std::string(pathKey), r.path)) out.push_back(r);
  return out;
}

void ScriptedTransport::start(HttpRequest request, HttpDone done) {
  Recorded rec;
  rec.method = request.method;
  rec.url = request.url;
  rec.path = pathOf(request.url);
  auto q = request.url.find('?');
  rec.query = q == std::string::npos ? "" : request.url.substr(q + 1);
  rec.form = request.method == HttpMethod::Post ? request.form : std::nullopt;
  rec.timeoutSeconds = request.timeoutSeconds;
  recorded_.push_back(rec);

  // The fallback stands unless a one-shot or, failing that, a standing reply matches.
  Reply chosen = fallback_;
  auto once =
      std::find_if(once_.begin(), once_.end(), [&](const auto& p) { return keyMatches(p.first, rec.path); });
  if (once != once_.end()) {
    chosen = once->second;
    once_.erase(once);
  } else {
    auto standing = std::find_if(standing_.begin(), standing_.end(),
                                 [&](const auto& p) { return keyMatches(p.first, rec.path); });
    if (standing != standing_.end()) chosen = standing->second;
  }
  Pending p{nextOrder_++, std::move(chosen), request.timeoutSeconds, 0, 0, std::move(done)};
  p.framesLeft = std::max(0, p.reply.delayFrames);
  pending_.push_back(std::move(p));
}

void ScriptedTransport::poll(float dt) {
  std::vector<std::pair<HttpResult, HttpDone>> finished;
  for (auto it = pending_.begin(); it != pending_.end();) {
    Pending& p = *it;
    p.elapsed += dt;
    bool answers = p.reply.failure != HttpError::Timeout;
    // Tested before the frame count drops, so delayFrames = 2 lets two polls pass and answers in
    // the third. Both the frame and the seconds delay must be over.
    bool ready = answers && p.framesLeft <= 0 && p.elapsed >= p.reply.delaySeconds;
    if (p.framesLeft > 0) --p.framesLeft;
    // A reply that is due in the same poll as the time-out wins. A reply scripted as Timeout is
    // never ready and ends only here.
    bool timedOut = !ready && p.elapsed >= p.timeout;
    if (!ready && answers && p.reply.delaySeconds > p.timeout && p.elapsed >= p.timeout) timedOut = true;
    if (!ready && !timedOut) {
      ++it;
      continue;
    }
    HttpResult r;
    if (timedOut) {
      r.error = HttpError::Timeout;
      r.errorText = http_errors::timeout(p.timeout);
    } else if (p.reply.failure == HttpError::Network) {
      r.error = HttpError::Network;
      r.errorText = http_errors::network(p.reply.errorText);
    } else if (p.reply.body.size() > kMaxReplyBytes) {
      r.error = HttpError::TooLarge;
      r.status = p.reply.status;
      r.errorText = http_errors::tooLarge(kMaxReplyBytes);
    } else {
      r.status = p.reply.status;
      r.body = p.reply.body;
      if (r.status >= 400) {
        r.error = HttpError::Status;
        r.errorText = http_errors::status(r.status);
      }
    }
    finished.emplace_back(std::move(r), std::move(p.done));
    it = pending_.erase(it);
  }
  // Run after the loop because a callback may call start(), which adds to pending_ and would
  // invalidate the iterator.
  for (auto& [result, done] : finished)
    if (done) done(result);
}

}  // namespace eng
