/*
 * Tests the HTTP layer over two transports: the curl one against a fake server on this machine,
 * and a scripted one that answers from replies set beforehand. A test starts its requests with
 * completions that fill an Outcome, polls until they are done, then reads the Outcomes and, where
 * it matters, what the server or the script recorded. Completions run only inside poll, on the
 * thread that calls it, so nothing here needs a lock. The encoding helpers are checked on their
 * own, without a transport.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/http_client.hpp"
#include "fake_server/fake_server.hpp"

using namespace eng;

namespace {

// Polls like the frame loop until every request is done (a safety bound
// stops a broken transport from hanging the suite; it is not a speed check).
void pumpUntilIdle(HttpTransport& t) {
  // Giving up is silent: the callers notice it because their Outcome was never called.
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (t.inFlight() > 0 && std::chrono::steady_clock::now() < giveUp) {
    t.poll(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// What a completion left behind; calls is counted beside called so that a completion run twice is
// caught.
struct Outcome {
  bool called = false;
  int calls = 0;
  HttpResult result;
  std::thread::id thread;
};

// The completion keeps a reference, so the Outcome must stay alive and in place until the request
// is done. The result is copied, because r is only lent for the call.
HttpDone capture(Outcome& o) {
  return [&o](const HttpResult& r) {
    o.called = true;
    ++o.calls;
    o.result = r;
    o.thread = std::this_thread::get_id();
  };
}

HttpRequest get(const std::string& url, double timeout = 10) {
  HttpRequest r;
  r.url = url;
  r.timeoutSeconds = timeout;
  return r;
}

// Without a form the request is still a POST, and it reaches the server with an empty body.
HttpRequest post(const std::string& url, std::optional<std::string> form, double timeout = 10) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = url;
  r.form = std::move(form);
  r.timeoutSeconds = timeout;
  return r;
}

// Keys and values full of bytes that mean something in a query. "100%25 %" shows that decoding
// happens exactly once: a second pass would turn its %25 into a plain percent sign.
const std::vector<std::pair<std::string, std::string>> kTrickyPairs = {
    {"token", "abc-DEF_1.2~"}, {"plus slash", "a+b/c=d&e"}, {"name", "灵剑 侠客"}, {"empty", ""},
    {"pct", "100%25 %"},
};

// Each test gets a fresh server and transport, so replies and recorded requests never carry over.
// If the server does not start, the failed ASSERT in SetUp keeps the test body from running.
class HttpAgainstLocalServer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }
  void TearDown() override { server.stop(); }
  fake_server::FakeServer server;
  CurlTransport curl;
};

}  // namespace

TEST(UrlEncoding, EncodesEveryByteButTheUnreservedOnes) {
  // A blank becomes %20 and not "+", and a character beyond ASCII is encoded byte by byte, so "中"
  // gives three escapes. Each pair is also decoded back.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"AZaz09-_.~", "AZaz09-_.~"}, {"a b", "a%20b"}, {"+/=&?#", "%2B%2F%3D%26%3F%23"},
      {"中", "%E4%B8%AD"},          {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(urlEncode(c.in), c.out) << c.in;
    EXPECT_EQ(urlDecode(c.out), c.in) << c.out;
  }
  EXPECT_EQ(formEncode({{"a", "1"}, {"b c", "2&"}}), "a=1&b%20c=2%26");
  // The question mark goes along with the query.
  EXPECT_EQ(withoutQuery("http://h/p/?token=x"), "http://h/p/");
  // Broken escapes stay as they are: "zz" is not hexadecimal and "%4" ends too early.
  EXPECT_EQ(urlDecode("%zz%4"), "%zz%4");
}

TEST_F(HttpAgainstLocalServer, GetAndPostArriveWithTheirPairsIntact) {
  server.reply("/api/echo/", "{\"code\":0}");
  // A caller-built query in the game's style: every pair followed by "&".
  std::string url = server.baseUrl() + "/api/echo/?";
  for (const auto& [k, v] : kTrickyPairs) url += urlEncode(k) + "=" + urlEncode(v) + "&";
  Outcome g, p, empty;
  curl.start(get(url), capture(g));
  curl.start(post(server.baseUrl() + "/api/echo/", formEncode(kTrickyPairs)), capture(p));
  curl.start(post(server.baseUrl() + "/api/echo/", std::nullopt), capture(empty));
  EXPECT_FALSE(g.called);  // completions only come from poll()
  pumpUntilIdle(curl);

  for (Outcome* o : {&g, &p, &empty}) {
    ASSERT_TRUE(o->called);
    EXPECT_EQ(o->calls, 1);
    EXPECT_TRUE(o->result.ok()) << o->result.errorText;
    EXPECT_EQ(o->result.body, "{\"code\":0}");
    EXPECT_EQ(o->result.status, 200);
    // The completion ran on the polling thread, so callers may touch their own state in it.
    EXPECT_EQ(o->thread, std::this_thread::get_id());
  }
  auto seen = server.requestsTo("/api/echo/");
  ASSERT_EQ(seen.size(), 3u);
  // The three requests were in flight together, so they are told apart by method and body, not by
  // their place in the list.
  const fake_server::Request* getReq = nullptr;
  for (const auto& r : seen)
    if (r.method == "GET") getReq = &r;
  ASSERT_TRUE(getReq);
  EXPECT_EQ(getReq->query.find('+'), std::string::npos);  // blanks travel as %20
  for (const auto& [k, v] : kTrickyPairs) EXPECT_EQ(getReq->param(k), v) << k;

  const fake_server::Request* form = nullptr;
  const fake_server::Request* bare = nullptr;
  for (const auto& r : seen)
    if (r.method == "POST") (r.body.empty() ? bare : form) = &r;
  ASSERT_TRUE(form && bare);
  EXPECT_EQ(form->body, formEncode(kTrickyPairs));
  EXPECT_EQ(form->contentType, "application/x-www-form-urlencoded");
  for (const auto& [k, v] : kTrickyPairs) EXPECT_EQ(form->param(k), v) << k;
  // The content type is sent even when there is no form.
  EXPECT_EQ(bare->contentType, "application/x-www-form-urlencoded");
  EXPECT_TRUE(bare->query.empty());
}

TEST_F(HttpAgainstLocalServer, FailuresGiveErrorTextsWithoutTheQueryOrBody) {
  fake_server::Reply slow;
  // Far longer than the 0.3 s the requests allow, so the time-out comes first.
  slow.delayMs = 5000;
  slow.body = "too late";
  server.reply("/slow/", slow);
  fake_server::Reply broken;
  broken.status = 500;
  broken.body = "oops";
  server.reply("/broken/", broken);

  // Started and stopped again only to learn an address where nothing listens any more, which makes
  // the connection be refused.
  fake_server::FakeServer closed;
  ASSERT_TRUE(closed.start());
  const std::string refusedBase = closed.baseUrl();
  closed.stop();

  // Marker words, sent in the query and the form, that must not turn up in any error text below.
  const std::string secretQuery = "?token=SECRET-TOKEN&password=p%40ss";
  const std::string secretForm = "account=SECRET-ACCOUNT";
  // An empty text means that the wording is left open, though some text must still be there. The
  // last case must fail without the local file being read.
  struct Case {
    const char* name;
    HttpRequest request;
    HttpError error;
    std::string text;
  } cases[] = {
      {"time-out", get(server.baseUrl() + "/slow/" + secretQuery, 0.3), HttpError::Timeout,
       "request timed out after 0.3 s"},
      {"post time-out", post(server.baseUrl() + "/slow/" + secretQuery, secretForm, 0.3), HttpError::Timeout,
       "request timed out after 0.3 s"},
      {"refused", get(refusedBase + "/x/" + secretQuery), HttpError::Network,
       "network error: Couldn't connect to server"},
      {"error status", get(server.baseUrl() + "/broken/" + secretQuery), HttpError::Status, "HTTP error 500"},
      {"not found", post(server.baseUrl() + "/nowhere/" + secretQuery, secretForm), HttpError::Status,
       "HTTP error 404"},
      {"not a web address", get("file:///etc/hostname" + secretQuery), HttpError::Network, ""},
  };
  // Sized before the first start, since the completions refer to its elements and growth would
  // move them.
  std::vector<Outcome> outcomes(std::size(cases));
  // All cases run at once, so the two slow ones share one wait.
  for (size_t i = 0; i < std::size(cases); ++i) curl.start(cases[i].request, capture(outcomes[i]));
  pumpUntilIdle(curl);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const auto& o = outcomes[i];
    ASSERT_TRUE(o.called) << c.name;
    EXPECT_EQ(o.calls, 1) << c.name;
    EXPECT_EQ(o.result.error, c.error) << c.name;
    if (!c.text.empty()) {
      EXPECT_EQ(o.result.errorText, c.text) << c.name;
    }
    EXPECT_FALSE(o.result.errorText.empty()) << c.name;
    EXPECT_EQ(o.result.errorText.find("SECRET"), std::string::npos) << c.name;
    EXPECT_EQ(o.result.errorText.find("token"), std::string::npos) << c.name;
  }
  EXPECT_EQ(outcomes[3].result.body, "oops");  // an error reply's body is still there for the caller
}

TEST_F(HttpAgainstLocalServer, AReplyOverTheSizeCapIsAFailureWithAClearText) {
  // The cap itself is still allowed: 4194304 bytes arrive whole, while one byte more is refused
  // and leaves an empty body.
  server.reply("/huge/", std::string(kMaxReplyBytes + 1, 'x'));
  server.reply("/full/", std::string(kMaxReplyBytes, 'y'));
  Outcome huge, full;
  curl.start(get(server.baseUrl() + "/huge/"), capture(huge));
  curl.start(get(server.baseUrl() + "/full/"), capture(full));
  pumpUntilIdle(curl);
  ASSERT_TRUE(huge.called);
  EXPECT_EQ(huge.result.error, HttpError::TooLarge);
  EXPECT_EQ(huge.result.errorText, "reply larger than 4194304 bytes, refused");
  EXPECT_TRUE(huge.result.body.empty());
  ASSERT_TRUE(full.called);
  EXPECT_TRUE(full.result.ok()) << full.result.errorText;
  EXPECT_EQ(full.result.body.size(), kMaxReplyBytes);

  // The scripted transport applies the same cap, so game tests see the same.
  ScriptedTransport scripted;
  scripted.reply("huge/", ScriptedTransport::text(std::string(kMaxReplyBytes + 1, 'x')));
  Outcome s;
  scripted.start(get("http://h/huge/"), capture(s));
  // A reply without a delay is due at the first poll, even one in which no time passes.
  scripted.poll(0);
  ASSERT_TRUE(s.called);
  EXPECT_EQ(s.result.error, HttpError::TooLarge);
  EXPECT_EQ(s.result.errorText, "reply larger than 4194304 bytes, refused");
}

TEST_F(HttpAgainstLocalServer, ARequestStartedFromACompletionIsSent) {
  server.reply("/first/", "1");
  server.reply("/second/", "2");
  Outcome second;
  std::string firstBody;
  curl.start(get(server.baseUrl() + "/first/"), [&](const HttpResult& r) {
    firstBody = r.body;
    // This start happens inside curl.poll, while the first request is being finished. The new
    // request must already count as in flight when that poll returns, or the pump would stop
    // before it is answered.
    curl.start(get(server.baseUrl() + "/second/"), capture(second));
  });
  pumpUntilIdle(curl);
  EXPECT_EQ(firstBody, "1");
  ASSERT_TRUE(second.called);
  EXPECT_EQ(second.result.body, "2");
}

TEST(ScriptedHttp, AnswersByPathAfterItsDelayOrFails) {
  using R = ScriptedTransport::Reply;
  // A scripted reply can wait for a number of polls, for an amount of polled time, or for neither.
  auto delayed = [](int frames, double seconds) {
    R r = ScriptedTransport::text("late");
    r.delayFrames = frames;
    r.delaySeconds = seconds;
    return r;
  };
  R notFound = ScriptedTransport::text("missing");
  notFound.status = 404;
  struct Case {
    const char* name;
    R reply;
    double timeout;
    // Three frames of delay let three polls pass and answer at the 4th; one second is reached at
    // the 4th poll as well, 4 x 0.25. A time-out of 2 s ends at the 8th poll, although the reply
    // would come only after 5 s.
    int answeredAtPoll;  // polls of 0.25 s each, counted from 1
    HttpError error;
    std::string errorText;
  } cases[] = {
      {"next poll", ScriptedTransport::text("ok"), 10, 1, HttpError::None, ""},
      {"three frames later", delayed(3, 0), 10, 4, HttpError::None, ""},
      {"one second of frames", delayed(0, 1.0), 10, 4, HttpError::None, ""},
      {"slower than its time-out", delayed(0, 5.0), 2, 8, HttpError::Timeout, "request timed out after 2 s"},
      {"never answers", ScriptedTransport::noAnswer(), 1, 4, HttpError::Timeout,
       "request timed out after 1 s"},
      {"network failure", ScriptedTransport::networkFailure("connection reset"), 10, 1, HttpError::Network,
       "network error: connection reset"},
      {"error status", notFound, 10, 1, HttpError::Status, "HTTP error 404"},
  };
  for (const auto& c : cases) {
    ScriptedTransport t;
    t.reply("api/thing/", c.reply);
    Outcome o;
    t.start(get("http://host:8020/gameapi/api/thing/?token=t", c.timeout), capture(o));
    int polls = 0;
    // The bound ends the loop if no completion ever comes; the count of 100 then fails the
    // comparison below.
    while (!o.called && polls < 100) {
      // A quarter is exact in binary, so the summed time meets the whole seconds without rounding
      // and the poll counts are exact.
      t.poll(0.25f);
      ++polls;
    }
    EXPECT_EQ(polls, c.answeredAtPoll) << c.name;
    EXPECT_EQ(o.result.error, c.error) << c.name;
    EXPECT_EQ(o.result.errorText, c.errorText) << c.name;
    // Requests that timed out or failed must leave the transport too, not only the answered ones.
    EXPECT_EQ(t.inFlight(), 0u) << c.name;
  }
}

TEST(ScriptedHttp, MatchesPathsRecordsRequestsAndFallsBack) {
  ScriptedTransport t;
  t.reply("/exact/path/", ScriptedTransport::text("exact"));
  t.reply("checkgame/", ScriptedTransport::text("standing"));
  // The single reply goes first although it was added later; once it is used up, the standing one
  // answers again.
  t.replyOnce("checkgame/", ScriptedTransport::text("once"));
  std::vector<std::string> bodies;
  // Appends in the order of completion, so the comparison below also checks that replies come in
  // the order the requests were started.
  auto keep = [&](const HttpResult& r) { bodies.push_back(r.ok() ? r.body : r.errorText); };
  t.start(get("http://h/a/api/checkgame/?mac_id=1&"), keep);
  t.start(get("http://h/a/api/checkgame/"), keep);
  t.start(post("http://h:1/exact/path/", std::string("a=1")), keep);
  t.start(get("http://h/prefix/exact/path/"), keep);  // "/" keys match exactly only
  t.poll(0);
  EXPECT_EQ(bodies,
            (std::vector<std::string>{"once", "standing", "exact", "network error: no scripted reply"}));

  auto reqs = t.requests();
  // The request that found no scripted reply is recorded as well.
  ASSERT_EQ(reqs.size(), 4u);
  // The record splits the address: the path has no host, and the query has no question mark but
  // keeps its trailing "&".
  EXPECT_EQ(reqs[0].path, "/a/api/checkgame/");
  EXPECT_EQ(reqs[0].query, "mac_id=1&");
  EXPECT_EQ(reqs[2].method, HttpMethod::Post);
  EXPECT_EQ(reqs[2].form, "a=1");
  // A key without a leading slash matches the end of a path, here both /a/api/checkgame/ requests.
  EXPECT_EQ(t.requestsTo("checkgame/").size(), 2u);
}

TEST(HttpClientFront, RunsCompletionsOnlyInsidePoll) {
  auto& client = HttpClient::get();
  // The client is shared by the whole process and holds this transport; t is only a reference to
  // it.
  ScriptedTransport& t = client.useScripted();
  t.reply("/p/", ScriptedTransport::text("body"));
  Outcome got, posted;
  client.getUrl("http://h/p/?q=1", 10, capture(got));
  client.postForm("http://h/p/", std::nullopt, 5, capture(posted));
  EXPECT_EQ(client.inFlight(), 2u);
  // Both requests are in flight, yet a prepared reply is not delivered from within the start
  // itself.
  EXPECT_FALSE(got.called);
  client.poll(1.0f / 60);
  EXPECT_TRUE(got.called && posted.called);
  // Entry 1 is the POST, the second request started; its own time-out and its missing form came
  // through the client unchanged.
  EXPECT_EQ(t.requests()[1].timeoutSeconds, 5);
  EXPECT_FALSE(t.requests()[1].form.has_value());
  // Takes the scripted transport out of the shared client again, after the last use of t.
  client.setTransport(nullptr);
}
