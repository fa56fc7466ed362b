#include "engine/platform/process_start.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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
std::atomic<bool> g_watching{false};
std::atomic<bool> g_teardownBegun{false};
std::atomic<bool> g_teardownEnded{false};
std::atomic<int64_t> g_teardownAtMs{0};
std::atomic<int> g_teardownStatus{0};
// Posted by the handler on the first signal, and as the teardown begins: the
// watchdog's wake-up.
sem_t g_wake;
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
    ::sem_post(&g_wake);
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

// Time counted the way the process lives it: a stopped process (SIGSTOP,
// a terminal's ^Z) has no time pass, or a request sent just before the stop
// would be called untaken the moment it goes on. The watchdog sleeps in
// short steps, and a step that took much longer than asked was spent stopped
// (or not given the processor at all): it counts as one step's most.
constexpr int64_t kStepMs = 20;
constexpr int64_t kLongestStepMs = 100;

class RunningTime {
 public:
  // Counts from `sinceMs` (monotonic), that span itself counted at most one
  // step's most: the watchdog may have woken only after a stop.
  explicit RunningTime(int64_t sinceMs) : lastMs_(sinceMs) { step(); }
  // Sleeps one step and counts it.
  void sleepStep() {
    const int64_t wake = monotonicMs() + kStepMs;
    timespec t{};
    t.tv_sec = wake / 1000;
    t.tv_nsec = (wake % 1000) * 1000000;
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
    step();
  }
  int64_t ms() const { return countedMs_; }

 private:
  void step() {
    const int64_t now = monotonicMs();
    countedMs_ += std::clamp<int64_t>(now - lastMs_, 0, kLongestStepMs);
    lastMs_ = now;
  }
  int64_t lastMs_;
  int64_t countedMs_ = 0;
};

// While `stuck` holds, ends the run (`end`) as soon as no save waits for the
// disk: the process could not end before the disk answers anyway, so after a
// second of waiting one line says so.
template <typename Stuck, typename End>
void endOnceNoSaveWaits(RunningTime& time, Stuck stuck, End end) {
  const int64_t toldAfterMs = time.ms() + 1000;
  while (stuck()) {
    if (g_diskWaits.load() == 0) end();
    if (time.ms() >= toldAfterMs) tellDiskWait();
    time.sleepStep();
  }
}

// A request the frame loop has not taken up in time means the loop is stuck
// (a frame that does not return); a teardown after the quit save that has not
// ended in time is stuck too (a display that never answers, a library that
// waits for an event that never comes). Nothing but this thread can end the
// run then.
void watchForStuckLoop() {
  while (::sem_wait(&g_wake) != 0) {
  }
  constexpr int64_t kUntakenMs = int64_t(kUntakenSeconds * 1000);
  if (g_first.load() != 0 && !g_quitBegun.load()) {
    RunningTime untaken(g_firstAtMs.load());
    while (!g_quitBegun.load() && untaken.ms() < kUntakenMs) untaken.sleepStep();
    endOnceNoSaveWaits(
        untaken, [] { return !g_quitBegun.load(); },
        [] {
          say("glimmerfall: the game did not take up the request to quit; it ends now, the last save kept\n");
          endBy(g_first.load());
        });
  }
  // The quit has begun (or the run ended without a signal): what is left to
  // watch is the teardown, once it starts.
  while (!g_teardownBegun.load()) {
    while (::sem_wait(&g_wake) != 0) {
    }
  }
  RunningTime teardown(g_teardownAtMs.load());
  while (!g_teardownEnded.load() && teardown.ms() < kUntakenMs) teardown.sleepStep();
  endOnceNoSaveWaits(
      teardown, [] { return !g_teardownEnded.load(); },
      [] {
        say("glimmerfall: the game did not finish closing; it ends now, the last save kept\n");
        ::_exit(g_teardownStatus.load());
      });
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
  ::sem_init(&g_wake, 0, 0);
  g_watching.store(true);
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

void teardownBegins(int status) {
  // Without catchQuitSignals no watchdog runs.
  if (!g_watching.load() || g_teardownBegun.load()) return;
  g_teardownStatus.store(status);
  g_teardownAtMs.store(monotonicMs());
  g_quitBegun.store(true);
  g_teardownBegun.store(true);
  ::sem_post(&g_wake);
}

void teardownEnded() { g_teardownEnded.store(true); }

DiskWait::DiskWait() { g_diskWaits.fetch_add(1); }
DiskWait::~DiskWait() { g_diskWaits.fetch_sub(1); }

}  // namespace eng::process_start
