#pragma once
// An X server of the test's own, on a display number it picks itself
// (-displayfd), so that tests run side by side never share one.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace test_x {

inline bool haveTools(const char* tools) {
  return std::system(
             ("for t in " + std::string(tools) + "; do command -v $t >/dev/null || exit 1; done").c_str()) ==
         0;
}

// What a shell command prints.
inline std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    ::pclose(pipe);
  }
  return out;
}

class Xvfb {
 public:
  // `screen`: "WIDTHxHEIGHTxDEPTH". display() is empty when it did not start.
  explicit Xvfb(const std::string& screen) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
      const int keep = ::dup(fds[1]);  // without close-on-exec
      const std::string fd = std::to_string(keep);
      // Without -noreset the server starts over each time its last client
      // leaves, and a game connecting in that moment finds no display (seen
      // as "x11 not available" in about one run in forty under load).
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
               screen.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char ch;
    while (::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~Xvfb() { stop(); }
  // Ends the server now; SIGKILL takes the display away from its clients
  // without a word, as a crashed server would.
  void stop(int signal = SIGTERM) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& display() const { return display_; }
  // A command run with this display.
  std::string run(const std::string& command) const {
    return commandOutput("DISPLAY=" + display_ + " " + command + " 2>/dev/null");
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A window manager (openbox) on the server, as on a player's desktop: it
// frames, places and reparents new windows, which a bare server does not.
// running() is false where openbox is not installed.
class WindowManager {
 public:
  explicit WindowManager(const Xvfb& x) {
    if (!haveTools("openbox")) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
      ::setenv("DISPLAY", x.display().c_str(), 1);
      ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // It names its check window on the root window before it takes new
    // windows: one mapped in between may never be mapped (SDL then waits for
    // it for good; seen in about one start in thirty under load). So it is
    // running once a window mapped after that is managed.
    for (int i = 0;
         i < 400 && x.run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos; ++i)
      ::usleep(25000);
    if (!haveTools("xmessage")) {
      ::usleep(1000000);
      return;
    }
    for (int attempt = 0; attempt < 10 && !managesANewWindow(x, attempt); ++attempt) {
    }
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool running() const { return pid_ > 0; }

 private:
  // Maps a small window (xmessage) and waits up to a second for the window
  // manager to take it (it gives the window its WM_STATE).
  static bool managesANewWindow(const Xvfb& x, int attempt) {
    const std::string title = "glimmer-wm-probe-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const std::string pid = x.run("xmessage -title " + title + " probe >/dev/null 2>&1 & echo $!");
    bool managed = false;
    for (int i = 0; i < 40 && !managed; ++i) {
      std::string id = x.run("xdotool search --name '^" + title + "$'");
      id = id.substr(0, id.find('\n'));
      managed = !id.empty() && x.run("xprop -id " + id + " WM_STATE").find("window state") != std::string::npos;
      if (!managed) ::usleep(25000);
    }
    if (const int probe = std::atoi(pid.c_str()); probe > 0) ::kill(probe, SIGTERM);
    return managed;
  }

  pid_t pid_ = -1;
};

}  // namespace test_x
