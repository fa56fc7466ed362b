// The request queue and the per-request client, on the scripted transport.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "game/net/http_client.hpp"
#include "game/net/simple_http.hpp"
#include "game/shell/reply_error.hpp"
#include "game/shell/singleton.hpp"
#include "net_test_support.hpp"

using net_test::pairsOf;

namespace {

// Runs the game's HttpClient and its queue without a network. Requests go to a scripted transport,
// which records them at once and answers when poll() is called, so a test decides when a reply
// arrives and how much time has passed.
class RequestQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    ReleaseAllSingletons();  // no queue left over from another test
    // Several tests cause error lines on purpose. They stay off the console but still reach logs,
    // where the tests read them.
    eng::Log::setStderrEnabled(false);
    http = &eng::HttpClient::get().useScripted();
  }
  // dt is the time that counts towards a time-out. The default step is short enough to stay far
  // from the limit, and the time-out tests pass whole seconds instead.
  void poll(float dt = 1.0f / 32) { eng::HttpClient::get().poll(dt); }
  // Sends a GET through a client the test keeps no pointer to, so the request has to stay alive by
  // itself until its answer has been handled. Either callback may be null.
  void get(const std::string& url, std::optional<HttpForm> form, HttpClient::TextCallback ok,
           HttpClient::TextCallback fail) {
    std::make_shared<HttpClient>(url, std::move(form), std::move(ok), std::move(fail))->Get();
  }
  HttpForm form(std::vector<std::pair<std::string, std::string>> pairs) {
    HttpForm f;
    for (auto& [k, v] : pairs) f.set(k, v);
    return f;
  }
  // Borrowed from the engine's client and never freed here. SetUp fetches it anew for each test.
  eng::ScriptedTransport* http = nullptr;
  eng::LogCapture logs;
};

// Pins how an address is put together. A '?' is added unless the address already ends in one, and
// every pair is followed by '&', the last one too. No form at all leaves the address untouched,
// while an empty form still adds the '?'. In the last case a space becomes %20 and '+' becomes
// %2B, while '~' stays as it is.
TEST_F(RequestQueue, GetAddressesCarryThePairsInOrderWithTheTrailingAmpersand) {
  struct Case {
    const char* url;
    std::optional<std::vector<std::pair<std::string, std::string>>> pairs;
    const char* address;
  };
  const Case cases[] = {
      {"http://h:1/p/", std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}},
       "http://h:1/p/?a=1&b=2&"},
      {"http://h:1/p/?", std::vector<std::pair<std::string, std::string>>{{"a", "1"}}, "http://h:1/p/?a=1&"},
      {"http://h:1/p/", std::nullopt, "http://h:1/p/"},
      {"http://h:1/p/", std::vector<std::pair<std::string, std::string>>{}, "http://h:1/p/?"},
      {"http://h:1/p/", std::vector<std::pair<std::string, std::string>>{{"k y", "a+b/c=d&e f~"}},
       "http://h:1/p/?k%20y=a%2Bb%2Fc%3Dd%26e%20f~&"},
  };
  for (const Case& c : cases) {
    http->clearRequests();
    std::optional<HttpForm> f;
    if (c.pairs) f = form(*c.pairs);
    get(c.url, f, nullptr, nullptr);
    // Finishes this request before the next case. One still in flight would hold the next one back
    // in the queue, and the count below would be 0.
    poll();
    auto sent = http->requests();
    ASSERT_EQ(sent.size(), 1u) << c.address;
    EXPECT_EQ(sent[0].url, c.address);
    EXPECT_EQ(sent[0].method, eng::HttpMethod::Get);
    EXPECT_EQ(sent[0].timeoutSeconds, 10);
    if (c.pairs) {
      // Decoding the query gives the original pairs back, so the escaping loses nothing.
      EXPECT_EQ(pairsOf(sent[0].query), *c.pairs) << c.address;
    }
  }
  // Only the address before the query is logged.
  EXPECT_TRUE(logs.contains("http get url:http://h:1/p/"));
  // Both strings were part of addresses sent above, so their absence shows that neither the
  // escaped nor the plain query reached the log.
  EXPECT_FALSE(logs.contains("a%2Bb"));
  EXPECT_FALSE(logs.contains("a=1"));
}

TEST_F(RequestQueue, PostsSendAFormBodyOrAnEmptyOneAndAreNotLogged) {
  auto ok = [](const std::string&) {};
  std::make_shared<HttpClient>("http://h:1/post/", form({{"token", "t+k/="}, {"type", "2"}}), ok, nullptr)
      ->Post();
  // Lets the first POST finish, since the second would otherwise wait behind it.
  poll();
  std::make_shared<HttpClient>("http://h:1/empty/", std::nullopt, ok, nullptr)->Post();
  poll();
  auto sent = http->requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].method, eng::HttpMethod::Post);
  EXPECT_EQ(sent[0].url, "http://h:1/post/");
  ASSERT_TRUE(sent[0].form);
  EXPECT_EQ(pairsOf(*sent[0].form),
            (std::vector<std::pair<std::string, std::string>>{{"token", "t+k/="}, {"type", "2"}}));
  // A POST without a form is recorded as having no body, which differs from an empty set of pairs.
  EXPECT_FALSE(sent[1].form);
  EXPECT_FALSE(logs.contains("http get url:"));
}

// Follows three requests through the queue. /one/ goes out at once and /two/ waits. The callback
// of /one/ adds /three/ behind /two/, so the answers come back as 1, 2, 3.
TEST_F(RequestQueue, OneRequestInFlightAndFollowUpsSentRightAfterTheCallback) {
  http->reply("/one/", eng::ScriptedTransport::text("1"));
  http->reply("/two/", eng::ScriptedTransport::text("2"));
  http->reply("/three/", eng::ScriptedTransport::text("3"));
  std::vector<std::string> order;
  size_t sentDuringFirst = 0;
  get(
      "http://h:1/one/", std::nullopt,
      [&](const std::string& r) {
        order.push_back(r);
        sentDuringFirst = http->requests().size();
        // Queued from inside a callback: waits until this one returns.
        get(
            "http://h:1/three/", std::nullopt, [&](const std::string& r3) { order.push_back(r3); }, nullptr);
        // Still 1 here: asking for /three/ inside the callback must not send anything, neither
        // /three/ nor the waiting /two/.
        EXPECT_EQ(http->requests().size(), sentDuringFirst);
      },
      nullptr);
  get(
      "http://h:1/two/", std::nullopt, [&](const std::string& r) { order.push_back(r); }, nullptr);
  EXPECT_EQ(http->requests().size(), 1u);
  // This single poll delivers the answer to /one/, runs its callback and then sends /two/.
  poll();
  EXPECT_EQ(sentDuringFirst, 1u);
  // The second went out as soon as the first's callback had returned.
  ASSERT_EQ(http->requests().size(), 2u);
  EXPECT_EQ(http->requests()[1].path, "/two/");
  for (int i = 0; i < 4; ++i) poll();
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3"}));
  ASSERT_EQ(http->requests().size(), 3u);
  EXPECT_EQ(http->requests()[2].path, "/three/");
}

// Covers a broken connection, a bad status and a server that never answers. Each must call the
// failure callback once and the success callback not at all.
TEST_F(RequestQueue, FailuresReachExactlyOneCallbackWithoutTheQuery) {
  struct Case {
    eng::ScriptedTransport::Reply reply;
    std::string error;
  };
  eng::ScriptedTransport::Reply status500;
  status500.status = 500;
  status500.body = "oops";
  const Case cases[] = {
      {eng::ScriptedTransport::networkFailure("connection refused"), "network error: connection refused"},
      {status500, "HTTP error 500"},
      {eng::ScriptedTransport::noAnswer(), "request timed out after 10 s"},
  };
  for (const Case& c : cases) {
    // All cases use the same path, so the reply of the case before is dropped first.
    http->clearReplies();
    http->reply("/fail/", c.reply);
    int successes = 0;
    std::vector<std::string> errors;
    get(
        "http://h:1/fail/", form({{"token", "secret-device-id"}}), [&](const std::string&) { ++successes; },
        [&](const std::string& e) { errors.push_back(e); });
    // Twelve steps of one second pass the 10 second limit. The first two cases fail sooner, and
    // the remaining steps would expose a second callback.
    for (int i = 0; i < 12; ++i) poll(1.0f);
    EXPECT_EQ(successes, 0);
    ASSERT_EQ(errors.size(), 1u) << c.error;
    // For status 500 the text holds the number but not the body "oops".
    EXPECT_EQ(errors[0], c.error);
    EXPECT_EQ(errors[0].find("secret"), std::string::npos);
  }
}

TEST_F(RequestQueue, ATimeOutWithoutAFailureCallbackLogsOneErrorLine) {
  http->reply("/quiet/", eng::ScriptedTransport::noAnswer());
  int successes = 0;
  get(
      "http://h:1/quiet/", form({{"account", "dev"}}), [&](const std::string&) { ++successes; }, nullptr);
  // Nine seconds is still inside the limit, so nothing may be logged yet. The three further
  // seconds below cross it.
  for (int i = 0; i < 9; ++i) poll(1.0f);
  EXPECT_FALSE(logs.contains("HttpClient _onFailed"));
  for (int i = 0; i < 3; ++i) poll(1.0f);
  int errors = 0;
  for (const auto& l : logs.lines())
    if (l.level == eng::LogLevel::Error) {
      ++errors;
      EXPECT_EQ(l.text, "HttpClient _onFailed request timed out after 10 s");
    }
  // Counts error lines of every kind, so an extra one with another text would fail the check
  // inside the loop as well.
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(successes, 0);
}

// An exception thrown by a reply callback is caught by the queue, logged once as an error and once
// as info with the same text, and must not keep /next/ from being sent.
TEST_F(RequestQueue, AFailingReplyHandlerIsLoggedTwiceAndTheQueueGoesOn) {
  http->reply("/bad/", eng::ScriptedTransport::text("{}"));
  http->reply("/next/", eng::ScriptedTransport::text("ok"));
  std::string next;
  get(
      "http://h:1/bad/", std::nullopt, [](const std::string&) { throw ReplyError("reply has no \"time\""); },
      nullptr);
  get(
      "http://h:1/next/", std::nullopt, [&](const std::string& r) { next = r; }, nullptr);
  for (int i = 0; i < 3; ++i) poll();
  EXPECT_EQ(next, "ok");
  std::vector<eng::LogCapture::Line> failures;
  for (const auto& l : logs.lines())
    if (l.text.rfind("http complete callback got exception ", 0) == 0) failures.push_back(l);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].level, eng::LogLevel::Error);
  EXPECT_EQ(failures[1].level, eng::LogLevel::Info);
  EXPECT_EQ(failures[0].text, failures[1].text);
  // The message, then a written backslash-n, not a line break.
  EXPECT_EQ(failures[0].text.rfind("http complete callback got exception reply has no \"time\"\\n", 0), 0u);
  // The whole message stays on one log line.
  EXPECT_EQ(failures[0].text.find('\n'), std::string::npos);
}

// The queue is a singleton that removes itself once its last request is answered. The next request
// then makes a new one, which sends at once.
TEST_F(RequestQueue, TheQueueGoesAwayWhenEmptyAndComesBackForTheNextRequest) {
  http->reply("/a/", eng::ScriptedTransport::text("a"));
  EXPECT_FALSE(SimpleHttp::HasInstance());
  // Earlier tests may have made queues already, so the checks compare against this starting count.
  int made = SimpleHttp::InstancesMade();
  get("http://h:1/a/", std::nullopt, nullptr, nullptr);
  EXPECT_TRUE(SimpleHttp::HasInstance());
  EXPECT_EQ(SimpleHttp::InstancesMade(), made + 1);
  poll();
  EXPECT_FALSE(SimpleHttp::HasInstance());
  get("http://h:1/a/", std::nullopt, nullptr, nullptr);
  // Sent at once by a fresh queue.
  EXPECT_EQ(http->requests().size(), 2u);
  EXPECT_EQ(SimpleHttp::InstancesMade(), made + 2);
  // The request in flight has already left _infoQueue, which holds the waiting ones.
  EXPECT_TRUE(SimpleHttp::Instance()._infoQueue.empty());
  poll();
  EXPECT_FALSE(SimpleHttp::HasInstance());
}

}  // namespace
