#pragma once
// The one way a test starts the game binary: a GameLaunch says what the run
// gets (its arguments, environment, display, standard descriptors and
// assets), a GameProcess is the running game, waited for with a bound and
// ended (SIGKILL) if it still runs when the test lets go of it.
//
//   test_game::GameLaunch l;
//   l.args = {"--headless", "--data-dir", data, "--script", script};
//   l.stderrFile = dir / "stderr";
//   test_game::GameProcess game(l);
//   ASSERT_EQ(game.signal(SIGTERM), true);
//   EXPECT_EQ(game.wait(30), 0);
//
// or for a run that is only waited for:
//
//   const test_game::GameRun run = test_game::runGame({.args = {"--help"}, .output = Output::Both});
//   EXPECT_EQ(run.status, 0);  EXPECT_NE(run.output.find("Usage"), npos);
//
// The binary gets the checkout's assets by their absolute path (the variable
// GLIMMER_ASSETS), so a build folder anywhere runs the same tests; a test
// that names the assets itself (`--assets` among the arguments, or
// GLIMMER_ASSETS set or unset in `env`) or asks for the binary's own search
// (`checkoutAssets = false`) gets what it asked for.
//
// Everything the child needs (arguments, environment, files) is made before
// the fork: between fork and exec the child only moves descriptors, which is
// safe in a test process that runs threads.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace test_game {

// Where the run's stdout and stderr go (stderr always to `stderrFile` when
// one is named, except with `Both`, `outputFd` and `stderrFd`). A descriptor
// named in the launch (`outputFd`, `stdoutFd`, `stderrFd`) stands in for
// what `output` says of that stream.
enum class Output {
  None,    // stdout to /dev/null
  Stdout,  // stdout read into GameProcess::output(), as `$(glimmerfall ... 2>/dev/null)`
  Both,    // stdout and stderr read into output() together, as `2>&1 |`; with
           // `stdoutFd` only stderr is read, as `2>&1 >/dev/full |`
};

struct GameLaunch {
  // Every member has an initializer, so that a launch names only what it
  // sets ({.args = {...}, .stderrFile = ...}, in this order).
  std::vector<std::string> args = {};  // after the binary's name
  // Changes to the test's own environment, in order: a value sets the
  // variable, nullopt unsets it.
  std::vector<std::pair<std::string, std::optional<std::string>>> env = {};
  // An X display for a window run: DISPLAY is set to it, WAYLAND_DISPLAY and
  // SDL_VIDEODRIVER are unset and SDL_AUDIODRIVER is "dummy" (`env` may say
  // otherwise). Empty: DISPLAY as the test's environment has it.
  std::string display = {};
  std::filesystem::path stderrFile = {};  // empty: /dev/null
  Output output = Output::None;
  int outputFd = -1;             // when >= 0: stdout and stderr both onto this descriptor
  int stderrFd = -1;             // when >= 0: stderr onto this descriptor (a pipe the test holds)
  int stdoutFd = -1;             // when >= 0: stdout onto this descriptor (a full device)
  std::vector<int> closed = {};  // descriptors the game starts without (0, 1, 2 included)
  // Descriptors handed over: the test's `first` becomes the game's `second`
  // (a pipe at a number the game reads, as a shell's `3<&0` would).
  std::vector<std::pair<int, int>> given = {};
  bool checkoutAssets = true;
  std::string binary = GLIMMER_BINARY_PATH;
};

// The status wait() gives for a run a signal ended.
constexpr int signalled(int sig) { return 128 + sig; }

class GameProcess {
 public:
  explicit GameProcess(const GameLaunch& l) : started_(std::chrono::steady_clock::now()) {
    std::vector<std::string> args{l.binary};
    args.insert(args.end(), l.args.begin(), l.args.end());
    const std::vector<std::string> env = environment(l);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    int err = null;
    if (!l.stderrFile.empty())
      err = ::open(l.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int fds[2] = {-1, -1};
    const bool reading = l.output != Output::None && l.outputFd < 0;
    if (reading && ::pipe2(fds, O_CLOEXEC) != 0) fds[0] = fds[1] = -1;
    int out = reading ? fds[1] : null;
    if (l.output == Output::Both && reading) err = fds[1];
    if (l.stderrFd >= 0) err = l.stderrFd;
    if (l.stdoutFd >= 0) out = l.stdoutFd;
    if (l.outputFd >= 0) out = err = l.outputFd;

    pid_ = ::fork();
    if (pid_ == 0) {
      // dup2 onto a descriptor clears its close-on-exec flag; one already in
      // place is kept by clearing it.
      auto place = [](int from, int to) {
        if (from == to) {
          ::fcntl(to, F_SETFD, 0);
        } else {
          ::dup2(from, to);
        }
      };
      place(null, STDIN_FILENO);
      place(out, STDOUT_FILENO);
      place(err, STDERR_FILENO);
      for (int fd : l.closed) ::close(fd);
      for (const auto& [held, as] : l.given) place(held, as);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    if (err != null && err != fds[1] && err != l.outputFd && err != l.stderrFd) ::close(err);
    ::close(null);
    if (reading) {
      ::close(fds[1]);
      if (pid_ > 0 && fds[0] >= 0) {
        reader_ = std::thread([this, fd = fds[0]] {
          char buf[4096];
          for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            std::lock_guard<std::mutex> lock(outputMutex_);
            output_.append(buf, static_cast<size_t>(n));
          }
          ::close(fd);
        });
      } else if (fds[0] >= 0) {
        ::close(fds[0]);
      }
    }
    if (pid_ < 0) done_ = true;
  }
  ~GameProcess() {
    if (!done_) {
      ::kill(pid_, SIGKILL);
      wait(60);
    }
    if (reader_.joinable()) reader_.join();
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Whether it still runs; one found ended is reaped, its status kept.
  bool running() {
    if (done_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
    finish(status);
    return false;
  }
  // Sends it a signal; false when it has ended.
  bool signal(int sig) { return running() && ::kill(pid_, sig) == 0; }
  // Waits at most `seconds` for its end: its exit status, signalled(N) when
  // signal N ended it, -1 when it still runs (the test's failure to report;
  // the process is killed when the GameProcess goes).
  int wait(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done_) return -1;
    // All of what it wrote, once it has ended (a copy of the game it started
    // keeps the pipe open only as long as it runs itself).
    if (reader_.joinable()) reader_.join();
    return status_;
  }
  // Seconds from the start to its end (to now while it runs).
  double secondsTaken() const {
    const auto end = done_ ? ended_ : std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - started_).count();
  }
  // What it has written so far (Output::Stdout or Output::Both); whole
  // once wait() has seen the end.
  std::string output() const {
    std::lock_guard<std::mutex> lock(outputMutex_);
    return output_;
  }

 private:
  static std::vector<std::string> environment(const GameLaunch& l) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      const size_t eq = entry.find('=');
      if (eq != std::string_view::npos)
        vars[std::string(entry.substr(0, eq))] = std::string(entry.substr(eq + 1));
    }
    if (!l.display.empty()) {
      vars["DISPLAY"] = l.display;
      vars.erase("WAYLAND_DISPLAY");
      vars.erase("SDL_VIDEODRIVER");
      vars["SDL_AUDIODRIVER"] = "dummy";
    }
    bool assetsNamed = !l.checkoutAssets;
    for (const std::string& a : l.args)
      if (a == "--assets" || a.rfind("--assets=", 0) == 0) assetsNamed = true;
    for (const auto& [name, value] : l.env)
      if (name == "GLIMMER_ASSETS") assetsNamed = true;
    if (!assetsNamed)
      vars["GLIMMER_ASSETS"] = (std::filesystem::path(GLIMMER_SOURCE_DIR) / "assets").string();
    for (const auto& [name, value] : l.env) {
      if (value) {
        vars[name] = *value;
      } else {
        vars.erase(name);
      }
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
    return out;
  }
  void finish(int status) {
    done_ = true;
    ended_ = std::chrono::steady_clock::now();
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : signalled(WTERMSIG(status));
  }

  std::chrono::steady_clock::time_point started_, ended_;
  pid_t pid_ = -1;
  bool done_ = false;
  int status_ = -1;
  std::thread reader_;
  mutable std::mutex outputMutex_;
  std::string output_;
};

struct GameRun {
  int status = -1;  // as GameProcess::wait gives it
  std::string output = {};
  // The output's lines, without their line ends.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (size_t at = 0; at < output.size();) {
      const size_t end = output.find('\n', at);
      out.push_back(output.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return out;
  }
};

// Runs the game to its end, at most `seconds`: its status and output.
inline GameRun runGame(const GameLaunch& l, double seconds = 300) {
  GameProcess game(l);
  GameRun run;
  run.status = game.wait(seconds);
  run.output = game.output();
  return run;
}

}  // namespace test_game
