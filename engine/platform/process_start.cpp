#include "engine/platform/process_start.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <thread>

namespace eng::process_start {
namespace {

// Lock-free, so that the handler may touch them.
std::atomic<int> g_pending{0};  // the signal the loop has not seen yet
std::atomic<int> g_first{0};    // the first signal since catchQuitSignals
std::atomic<int64_t> g_firstAtMs{0};
std::atomic<bool> g_quitBegun{false};
std::atomic<int> g_diskWaits{0};
std::atomic<bool> g_toldDiskWait{false};
// Posted by the handler on the first signal: the watchdog's wake-up.
sem_t g_firstSignal;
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

// Ends the process the way the signal itself would have.
[[noreturn]] void endBy(int sig) {
  ::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

void tellDiskWait() {
  if (!g_toldDiskWait.exchange(true))
    say("glimmerfall: the save waits for the disk; the game ends as soon as the disk has taken it\n");
}

void onQuitSignal(int sig) {
  const int saved = errno;
  const int64_t now = monotonicMs();
  int expected = 0;
  if (g_first.compare_exchange_strong(expected, sig)) {
    g_firstAtMs.store(now);
    g_pending.store(sig);
    ::sem_post(&g_firstSignal);
  } else if (sig == g_first.load() && sig != SIGHUP &&
             now - g_firstAtMs.load() >= int64_t(kOneRequestSeconds * 1000)) {
    // Asked again: whatever holds the quit (or the frame loop) up, the one
    // who asked gets the process ended (it could not end before the disk
    // answers anyway).
    if (g_diskWaits.load() == 0) endBy(sig);
    tellDiskWait();
  }
  errno = saved;
}

void sleepUntilMs(int64_t whenMs) {
  timespec t{};
  t.tv_sec = whenMs / 1000;
  t.tv_nsec = (whenMs % 1000) * 1000000;
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
  }
}

// A request the frame loop has not taken up in time means the loop is stuck
// (a frame that does not return): nothing but this thread can end the run.
void watchForStuckLoop() {
  while (::sem_wait(&g_firstSignal) != 0) {
  }
  sleepUntilMs(g_firstAtMs.load() + int64_t(kUntakenSeconds * 1000));
  // A save under way is let finish; one that waits long waits for the disk.
  const int64_t toldAfterMs = monotonicMs() + 1000;
  while (!g_quitBegun.load()) {
    if (g_diskWaits.load() == 0) {
      say("glimmerfall: the game did not take up the request to quit; it ends now, the last save kept\n");
      endBy(g_first.load());
    }
    if (monotonicMs() >= toldAfterMs) tellDiskWait();
    sleepUntilMs(monotonicMs() + 20);
  }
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
  static std::atomic<bool> caught{false};
  if (caught.exchange(true)) return;
  ::sem_init(&g_firstSignal, 0, 0);
  sigset_t quits, before;
  sigemptyset(&quits);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&quits, sig);
  // The watchdog takes none of the signals itself: it starts with them blocked.
  ::pthread_sigmask(SIG_BLOCK, &quits, &before);
  std::thread(watchForStuckLoop).detach();
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  // One handler at a time: a pair that comes together is still seen in order.
  action.sa_mask = quits;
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
