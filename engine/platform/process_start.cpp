#include "engine/platform/process_start.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace eng::process_start {
namespace {

volatile sig_atomic_t g_pending = 0;  // the signal the loop has not seen yet
volatile sig_atomic_t g_asked = 0;    // any signal since catchQuitSignals

void onQuitSignal(int sig) {
  if (g_asked) {
    // The ordinary quit is stuck (a frozen disk under the save): the one
    // who asked twice gets the process ended.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  g_asked = sig;
  g_pending = sig;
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

void catchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

int takeQuitSignal() {
  const int sig = g_pending;
  if (sig) g_pending = 0;
  return sig;
}

}  // namespace eng::process_start
