/*
 * Runs HTTP requests through libcurl's multi interface without blocking the caller. start() builds
 * an easy handle for each request and adds it to the shared multi handle; poll() then drives the
 * transfers, turns finished ones into HttpResult values and runs their callbacks. A request that
 * cannot be set up goes into a list of early failures instead, so its callback also runs from
 * poll() and not from inside start(). Reply bytes gather in the transfer's own buffer, which is
 * capped at kMaxReplyBytes.
 */
#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/platform/sdl_libraries.hpp"

namespace eng {
namespace {

const std::string& noProxyList() {
  static const std::string list = [] {
    std::string l = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"})
      if (const char* v = std::getenv(name); v && *v) {
        l += ",";
        l += v;
        // The first non-empty variable wins, so NO_PROXY counts only when no_proxy is unset or
        // empty.
        break;
      }
    return l;
  }();
  return list;
}

struct ReplyBody {
  std::string text;
  bool tooLarge = false;
};

// Answering fewer bytes than given makes libcurl end the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<ReplyBody*>(user);
  const size_t n = size * count;
  // The sum is checked before anything is appended, so the text never passes the limit of 4194304
  // bytes. With 4194000 bytes held, a chunk of 304 still fits, while one of 305 is refused and
  // sets tooLarge, which poll() reads to tell this abort from other write errors.
  if (body->text.size() + n > kMaxReplyBytes) {
    body->tooLarge = true;
    return 0;
  }
  body->text.append(data, n);
  return n;
}

}  // namespace

struct CurlTransport::Impl {
  struct Transfer {
    // Both libcurl pointers are owned by the transfer but freed only by Impl::release(), as there
    // is no destructor to do it.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    ReplyBody body;
    double timeout = 10;
    HttpDone done;
  };
  bool tried = false;
  CURLM* multi = nullptr;
  // Held by pointer because libcurl keeps the raw addresses of a Transfer and its body; growing or
  // erasing in the vector must not move them.
  std::vector<std::unique_ptr<Transfer>> transfers;
  // Requests that could not even be set up; answered at the next poll.
  std::vector<std::pair<HttpResult, HttpDone>> early;

  // libcurl, loaded (at run time) and set up by the first request; false
  // when it cannot be loaded (said once): every request then fails as a
  // network error and the game plays offline.
  bool ready() {
    if (!tried) {
      // Set before the attempt, so a failed load is neither retried nor logged again by later
      // requests.
      tried = true;
      if (openSdlLibrary(SdlLibrary::Curl)) {
        // The global set-up belongs to the process, while each transport has a multi handle of its
        // own.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
      } else {
        Log::error("net: " + sdlLibraryError(SdlLibrary::Curl) + "; the game plays offline");
      }
    }
    return multi != nullptr;
  }

  // The easy handle leaves the multi handle before it is cleaned up, and the header list goes last
  // because libcurl uses it without copying. Cleared pointers make a second call do nothing.
  void release(Transfer& t) {
    if (t.easy) {
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (t.headers) {
      curl_slist_free_all(t.headers);
      t.headers = nullptr;
    }
  }
};

CurlTransport::CurlTransport() : impl_(std::make_unique<Impl>()) {}

CurlTransport::~CurlTransport() {
  // Easy handles must be released before the multi handle they are attached to is cleaned up.
  for (auto& t : impl_->transfers) impl_->release(*t);
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void CurlTransport::prepare() {
  // Once a request has tried to load the library, a preload has nothing left to gain.
  if (!impl_->tried) preloadSdlLibrary(SdlLibrary::Curl);
}

void CurlTransport::start(HttpRequest request, HttpDone done) {
  auto t = std::make_unique<Impl::Transfer>();
  t->timeout = request.timeoutSeconds;
  t->done = std::move(done);
  if (impl_->ready()) t->easy = curl_easy_init();
  if (!t->easy) {
    HttpResult r;
    r.error = HttpError::Network;
    r.errorText = http_errors::network(impl_->multi ? "cannot create a request" : "no HTTP library");
    impl_->early.emplace_back(std::move(r), std::move(t->done));
    return;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // A system proxy must never carry loopback traffic (local servers, tests).
  curl_easy_setopt(e, CURLOPT_NOPROXY, noProxyList().c_str());
  // libcurl takes 0 as "no time-out", so the value is kept at 1 ms or more: 2.5 s gives 2500, and
  // 0.0004 s gives 1 instead of 0.
  long ms = static_cast<long>(std::max(1.0, request.timeoutSeconds * 1000.0));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->body);
  // This refuses a reply by its announced length; appendBody counts the bytes that really arrive,
  // for replies that announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
  // Lets poll() find the Transfer again from the easy handle alone.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (request.method == HttpMethod::Post) {
    const std::string& body = request.form ? *request.form : std::string();
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // The size must be set before COPYPOSTFIELDS, which uses it to know how much to copy. The copy
    // is needed because the form text ends with this call, long before the transfer does.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
    t->headers = curl_slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded");
    // No "Expect: 100-continue" round trip for larger forms.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
    HttpResult r;
    r.error = HttpError::Network;
    r.errorText = http_errors::network("cannot start the request");
    HttpDone cb = std::move(t->done);
    impl_->release(*t);
    impl_->early.emplace_back(std::move(r), std::move(cb));
    return;
  }
  impl_->transfers.push_back(std::move(t));
}

void CurlTransport::poll(float) {
  std::vector<std::pair<HttpResult, HttpDone>> finished;
  // Taken out first, so a request that fails to start inside a callback below lands in the emptied
  // list and waits for the next poll.
  finished.swap(impl_->early);
  if (impl_->multi && !impl_->transfers.empty()) {
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Impl::Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      if (!t) continue;
      HttpResult r;
      long status = 0;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
      CURLcode code = msg->data.result;
      // Tested first because an abort by appendBody reaches here as a write error, which would
      // otherwise be reported as a network failure.
      if (t->body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = HttpError::TooLarge;
        r.status = static_cast<int>(status);
        r.errorText = http_errors::tooLarge(kMaxReplyBytes);
      } else if (code == CURLE_OK) {
        r.status = static_cast<int>(status);
        r.body = std::move(t->body.text);
        // libcurl counts any complete reply as a success, so a 404 arrives with CURLE_OK and
        // becomes an error here, with its body kept.
        if (status >= 400) {
          r.error = HttpError::Status;
          r.errorText = http_errors::status(r.status);
        }
      } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r.error = HttpError::Timeout;
        r.errorText = http_errors::timeout(t->timeout);
      } else {
        // curl_easy_strerror names the failure only, never the address.
        r.error = HttpError::Network;
        r.errorText = http_errors::network(curl_easy_strerror(code));
      }
      // The callback is moved out before the Transfer is erased. Nothing may read msg after
      // release(), since removing the handle invalidates it.
      finished.emplace_back(std::move(r), std::move(t->done));
      impl_->release(*t);
      std::erase_if(impl_->transfers, [&](const auto& p) { return p.get() == t; });
    }
  }
  // Callbacks last: they may start new requests.
  for (auto& [result, done] : finished)
    if (done) done(result);
}

// Early failures count too, until a poll takes them out to answer them.
size_t CurlTransport::inFlight() const { return impl_->transfers.size() + impl_->early.size(); }

}  // namespace eng
