// A day in the lobby with no server: the server time is asked for and the
// ranking reported every 30 seconds, and every attempt fails the same way.
// The log says so when they start failing and when they are answered again,
// with the count, instead of three lines every 30 seconds.
#include <gtest/gtest.h>

#include <string>

#include "net_test_support.hpp"
#include "support/screen_support.hpp"

namespace {

constexpr const char* kNoServer = "Couldn't connect to server";

int linesWith(const std::vector<eng::LogCapture::Line>& lines, const std::string& part) {
  int n = 0;
  for (const auto& l : lines) n += l.text.find(part) != std::string::npos;
  return n;
}

TEST(IdleDayLog, ADayWithoutAServerIsAFewLinesAndTheReturnGivesTheCount) {
  REQUIRE_GAME_DATA();
  eng::TestHostOptions options;
  options.dt = 1.0f;  // a second a frame: the day is 86 400 frames
  auto host = bootGameHeadless(options);
  host->http().setFallback(eng::ScriptedTransport::networkFailure(kNoServer));
  ASSERT_TRUE(host->runUntil(net_test::titleOpen, 400));
  ASSERT_TRUE(screen_support::enterLobby(*host, [](eng::TestHost&) {}));

  host->runSeconds(24 * 3600);
  const auto day = host->logs().lines();
  EXPECT_LT(day.size(), 100u);
  // The requests did go out all day.
  const size_t timeRequests = host->http().requestsTo("statistic/gettime/").size();
  const size_t rankReports = host->http().requestsTo("statistic/rankreport/").size();
  EXPECT_GE(timeRequests, 2879u);
  EXPECT_GE(rankReports, 2879u);
  struct Repeated {
    const char* path;
    const char* ownLine;  // the line the request's own failure handler writes, if any
  };
  const Repeated repeated[] = {{"statistic/gettime/", "onGetServerTimeFail "}, {"statistic/rankreport/", ""}};
  for (const Repeated& r : repeated) {
    SCOPED_TRACE(r.path);
    int started = 0, failing = 0;
    for (const auto& l : day) {
      if (l.text.find(r.path) == std::string::npos) continue;
      started += l.text.rfind("http get url:", 0) == 0;
      failing +=
          l.text.rfind("http request failing: ", 0) == 0 && l.text.find(kNoServer) != std::string::npos;
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(failing, 1);
    if (*r.ownLine) {
      EXPECT_EQ(linesWith(day, r.ownLine), 1);
    }
  }

  // The server comes back: one line for each, with how many attempts failed.
  host->http().replyOnce("statistic/gettime/", eng::ScriptedTransport::text(R"({"time":1767300000})"));
  host->http().reply("statistic/rankreport/", eng::ScriptedTransport::text("{}"));
  host->runSeconds(31);
  const auto after = host->logs().lines();
  const std::vector<eng::LogCapture::Line> back(after.begin() + static_cast<long>(day.size()), after.end());
  const std::string timeBack = "gettime/ after " + std::to_string(timeRequests) + " failed attempts";
  const std::string rankBack = "rankreport/ after " + std::to_string(rankReports) + " failed attempts";
  EXPECT_EQ(linesWith(back, timeBack), 1);
  EXPECT_EQ(linesWith(back, rankBack), 1);
  EXPECT_EQ(linesWith(back, "onGetServerTimeSuccess "), 1);
}

}  // namespace
