/*
 * Tests the platform services against the real file system, environment and threads: where the
 * data folder lies, how the device identifier is made, kept and replaced, which addresses are
 * opened, and how quit and window events become notices. The fixture tests each start with an
 * empty data folder and reset platform state. They then check results from outside, through the
 * returned values, the files left on disk, the captured log lines and the drained notice queue.
 * Hooks stand in for the outside world: an injected disk fault and a replaceable URL opener.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <thread>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/platform/app_notices.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/platform.hpp"
#include "glimmer_settings.hpp"
#include "platform_test_util.hpp"
#include "support/stalled_pipe.hpp"

using namespace eng;
using platform_test::DataDirTest;

namespace {

// A plain substring search, so one call can prove that a message was logged and another that a
// secret value appears in none of the captured lines.
bool logMentions(const LogCapture& log, const std::string& text) {
  for (const auto& l : log.lines())
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

using PlatformServices = DataDirTest;

TEST(PlatformDataDir, DefaultFollowsXdgDataHomeThenHome) {
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  // The account's home as the password database has it, for a run without HOME.
  std::vector<char> buffer(16384);
  struct passwd entry, *found = nullptr;
  // The strings in entry point into buffer, so buffer has to stay alive until pw_dir has been
  // copied into accountData. A user without an entry gives result 0 with a null found, hence the
  // second check.
  ASSERT_EQ(::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found), 0);
  ASSERT_NE(found, nullptr);
  const std::string accountData = std::string(found->pw_dir) + "/.local/share/glimmerfall";
  // An absolute path that exists but is no folder, to show that being absolute is not enough. The
  // process id keeps runs side by side from sharing the name.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("glimmer-xdg-" + std::to_string(::getpid()))).string();
  std::ofstream(file) << "not a folder";
  struct Case {
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    std::string expected;
  } cases[] = {
      {"/x/data", "/home/u", "/x/data/glimmerfall"},
      {nullptr, "/home/u", "/home/u/.local/share/glimmerfall"},
      // What is not an absolute folder path is invalid and ignored.
      {"rel/data", "/home/u", "/home/u/.local/share/glimmerfall"},
      {"", "/home/u", "/home/u/.local/share/glimmerfall"},
      {file.c_str(), "/home/u", "/home/u/.local/share/glimmerfall"},
      {nullptr, nullptr, accountData},
      {nullptr, "", accountData},
      {file.c_str(), nullptr, accountData},
  };
  for (const auto& c : cases) {
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    // An empty HOME and an unset one are separate cases, and both must lead to the password
    // database's home.
    if (c.home)
      setenv("HOME", c.home, 1);
    else
      unsetenv("HOME");
    EXPECT_EQ(Platform::defaultDataDir(), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
  std::filesystem::remove(file);
  if (oldXdg.empty())
    unsetenv("XDG_DATA_HOME");
  else
    setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(PlatformServices, DeviceIdIsMadeOnceKeptPrivateAndNeverLogged) {
  LogCapture log;
  const std::string id = Platform::deviceId();
  // The form is a lower-case version 4 UUID: the third group starts with 4 and the fourth with 8,
  // 9, a or b. With its four hyphens it has 36 characters.
  EXPECT_TRUE(
      std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << id;
  EXPECT_EQ(Platform::deviceId(), id);
  EXPECT_EQ(platform_test::fileMode(dir + "/device_id"), 0600u);

  // A new run (caches dropped) reads the same identifier back.
  Platform::resetForTests();
  Platform::setDataDir(dir);
  EXPECT_EQ(Platform::deviceId(), id);

  // Another install gets another identifier.
  std::string other = platform_test::makeTempDir();
  // No reset comes between, so changing the folder must be enough by itself to stop the first
  // folder's identifier from being returned.
  Platform::setDataDir(other);
  EXPECT_NE(Platform::deviceId(), id);
  std::filesystem::remove_all(other);

  // A damaged file is replaced, and the log names neither identifier.
  Platform::setDataDir(dir);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // identifier is next read.
  std::ofstream(dir + "/device_id") << "not-a-uuid";
  Platform::resetForTests();
  Platform::setDataDir(dir);
  const std::string fresh = Platform::deviceId();
  EXPECT_NE(fresh, id);
  EXPECT_TRUE(logMentions(log, "damaged"));
  EXPECT_FALSE(logMentions(log, id));
  EXPECT_FALSE(logMentions(log, fresh));
}

namespace {

// Takes the power to read any file off this thread while it lives (a root
// run reads a mode-000 file otherwise); the identifier is read on the
// asking thread.
struct NoReadOverride {
  // Process id 0 means the calling thread, so other threads keep their capabilities.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 of the interface carries 64 capability bits in two 32-bit halves, so the kernel
  // fills two elements.
  __user_cap_data_struct saved[2]{};
  bool changed = false;
  NoReadOverride() {
    if (::syscall(SYS_capget, &header, saved) != 0) return;
    __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
    // Both capabilities lie in the first half: bits 1 and 2, a mask of 6. Only the effective set
    // is lowered; the permitted set stays, which is what lets the destructor raise them again.
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    changed = ::syscall(SYS_capset, &header, lowered) == 0;
  }
  ~NoReadOverride() {
    if (changed) ::syscall(SYS_capset, &header, saved);
  }
};

}  // namespace

// A socket or a file that cannot be read at the identifier's name is set
// aside with its line, like a pipe or a device, and a new identifier made.
TEST_F(PlatformServices, ASocketOrAnUnreadableFileAtTheIdentifiersNameIsSetAsideWithItsLine) {
  const std::string path = dir + "/device_id";
  const struct {
    const char* name;
    std::function<int()> plant;  // a descriptor to close afterwards, or -1
    std::string why;
  } cases[] = {
      {"a socket",
       [&] {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
         // Binding creates the socket's entry in the file system, and the entry outlives the
         // descriptor.
         EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
         return fd;
       },
       "not a regular file"},
      {"a file of mode 000",
       [&] {
         // The content is a well-formed identifier, so only the file's mode can be the reason for
         // turning it down.
         std::ofstream(path) << "0f3e4a5b-1c2d-4e5f-8a9b-0c1d2e3f4a5b\n";
         std::filesystem::permissions(path, std::filesystem::perms::none);
         return -1;
       },
       "cannot be read: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's identifier and its .aside file, which would otherwise satisfy the
    // checks below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Platform::resetForTests();
    Platform::setDataDir(dir);
    const int fd = c.plant();
    LogCapture log;
    std::string id;
    {
      // Lowered only around the call under test; the thread has its capabilities back before the
      // checks.
      NoReadOverride asUser;
      id = Platform::deviceId();
    }
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(id.size(), 36u);
    EXPECT_NE(id, "0f3e4a5b-1c2d-4e5f-8a9b-0c1d2e3f4a5b");
    EXPECT_EQ(file_io::readAll(path), id + "\n");
    // symlink_status looks at the entry itself without opening it, so it works for a socket and
    // for a file of mode 000.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".aside")));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "device identifier: " + path + " is no identifier file (" + c.why +
                                       "); moved to " + path + ".aside; a new identifier is made");
  }
}

// While the start-up's warm-up makes the identifier, whoever else asks (the
// title's login) waits for its answer and never writes the file: a frozen
// disk holds the warm-up's write, never the asker.
TEST_F(PlatformServices, TheDeviceIdIsWrittenByItsWarmUpAloneAndAskersGetItsAnswer) {
  // Announced before either thread starts, so the asker may run first and still has to leave the
  // write to the warm-up.
  Platform::expectDeviceIdWarmUp();
  file_io::injectFault(file_io::Fault::Stall);
  // If the asker hangs, the watchdog lifts the stall so that the join can return; finish() then
  // reports true and the test fails instead of blocking.
  StallWatchdog watchdog([](const std::function<bool()>&) { file_io::injectFault(file_io::Fault::None); });
  std::string asked;
  std::thread asker([&] { asked = Platform::deviceId(); });
  std::thread warmUp([] { Platform::warmDeviceId(); });
  // Joined while the fault is still in place: its return shows that the answer did not need the
  // disk. The join also makes reading asked free of a race.
  asker.join();
  ASSERT_FALSE(watchdog.finish()) << "the asker waited on the disk";
  EXPECT_EQ(asked.size(), 36u);
  EXPECT_FALSE(file_io::exists(dir + "/device_id")) << "the write waits on the frozen disk";
  // The stall must end before the join, since the warm-up is still held in its write.
  file_io::injectFault(file_io::Fault::None);
  warmUp.join();
  EXPECT_EQ(file_io::readAll(dir + "/device_id"), asked + "\n");
  EXPECT_EQ(Platform::deviceId(), asked);
}

TEST_F(PlatformServices, AppVersionIsTheBuildSetting) {
  EXPECT_EQ(Platform::appVersion(), glimmer_settings::kAppVersion);
  EXPECT_EQ(Platform::appVersionText(), std::to_string(glimmer_settings::kAppVersion));
}

TEST_F(PlatformServices, OpenUrlOpensOnlyWebAddresses) {
  std::vector<std::string> opened;
  // Records the address instead of starting a browser, so a refused address can be shown never to
  // reach the opener.
  Platform::setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    std::string url;
    bool opens;
  } cases[] = {
      {"http://example.com/page?x=1", true},
      {"https://example.com/", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/", false},
      {"mailto:someone@example.com", false},
      {"", false},
      {"http://", false},
      {"https://exa mple.com/", false},
      {"https://example.com/\nfile:///x", false},
      {"/usr/bin/xterm", false},
  };
  LogCapture log;
  for (const auto& c : cases) {
    opened.clear();
    EXPECT_EQ(Platform::openUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
  }
  // Refusals are logged without the address.
  EXPECT_TRUE(logMentions(log, "only http and https"));
  // Among the cases this word occurs only in the refused file address, so finding it would mean
  // the address was logged.
  EXPECT_FALSE(logMentions(log, "passwd"));

  // The system's failure is reported as failure.
  Platform::setUrlOpener([](const std::string&) { return false; });
  EXPECT_FALSE(Platform::openUrl("https://example.com/"));
}

TEST_F(PlatformServices, QuitRequestSetsTheFlagAndPostsOneQuitNotice) {
  EXPECT_FALSE(Platform::quitRequested());
  Platform::requestQuit();
  Platform::requestQuit();
  EXPECT_TRUE(Platform::quitRequested());
  // Draining empties the queue, so two requests that had each posted a notice would show here as
  // two.
  auto notices = AppNotices::get().drain();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, AppNoticeKind::Quit);
}

TEST_F(PlatformServices, WindowEventsBecomeFocusPauseAndQuitNotices) {
  auto windowEvent = [](Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
  };
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  std::vector<SDL_Event> events = {
      windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
      windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),  // repeat dropped
      windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),   windowEvent(SDL_WINDOWEVENT_MINIMIZED),
      windowEvent(SDL_WINDOWEVENT_RESTORED),
      windowEvent(SDL_WINDOWEVENT_RESTORED),  // not paused: dropped
      windowEvent(SDL_WINDOWEVENT_MOVED),        motion,
      windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), quit,
  };
  for (const auto& e : events) AppNotices::get().feedSdlEvent(e);
  // Ten events give six notices: the repeated focus gain, the second restore, the move and the
  // mouse motion add nothing. Minimizing and restoring become Pause true and false, and the order
  // of the events is kept.
  std::vector<AppNotice> expected = {
      {AppNoticeKind::Focus, true},  {AppNoticeKind::Focus, false}, {AppNoticeKind::Pause, true},
      {AppNoticeKind::Pause, false}, {AppNoticeKind::Focus, true},  {AppNoticeKind::Quit, false},
  };
  EXPECT_EQ(AppNotices::get().drain(), expected);
  // An SDL quit event sets the same flag as a direct quit request.
  EXPECT_TRUE(Platform::quitRequested());
  EXPECT_EQ(AppNotices::get().pending(), 0u);
}
