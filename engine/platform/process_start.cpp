#include "engine/platform/process_start.hpp"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <initializer_list>

namespace eng::process_start {
namespace {

// Lock-free, so that the handler may touch them.
std::atomic<int> g_pending{0};  // the signal the loop has not seen yet
std::atomic<int> g_first{0};    // the first signal since catchQuitSignals
std::atomic<int64_t> g_firstAtMs{0};
std::atomic<bool> g_quitBegun{false};
std::atomic<int> g_diskWaits{0};
std::atomic<bool> g_toldDiskWait{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

int64_t monotonicMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void say(const char* text) {
  size_t n = 0;
  while (text[n]) ++n;
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, n);
}

void onQuitSignal(int sig) {
  const int saved = errno;
  const int64_t now = monotonicMs();
  int expected = 0;
  if (g_first.compare_exchange_strong(expected, sig)) {
    g_firstAtMs.store(now);
    g_pending.store(sig);
  } else if (g_quitBegun.load() && sig == g_first.load() && sig != SIGHUP &&
             now - g_firstAtMs.load() >= int64_t(kOneRequestSeconds * 1000)) {
    if (g_diskWaits.load() == 0) {
      // The ordinary quit is stuck: the one who asked again gets the process
      // ended.
      ::signal(sig, SIG_DFL);
      ::raise(sig);
    } else if (!g_toldDiskWait.exchange(true)) {
      say("glimmerfall: the save waits for the disk; the game ends as soon as the disk has taken it\n");
    }
  }
  errno = saved;
}

}  // namespace

void ensureStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor: this one.
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

void ignoreBrokenPipes() { ::signal(SIGPIPE, SIG_IGN); }

void catchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  // One handler at a time: a pair that comes together is still seen in order.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

int takeQuitSignal() {
  const int sig = g_pending.exchange(0);
  if (sig) g_quitBegun.store(true);
  return sig;
}

void quitBegun() { g_quitBegun.store(true); }

DiskWait::DiskWait() { g_diskWaits.fetch_add(1); }
DiskWait::~DiskWait() { g_diskWaits.fetch_sub(1); }

}  // namespace eng::process_start
