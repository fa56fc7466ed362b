#include "engine/render/gl_probe.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace eng {

namespace {

constexpr const char* kProbeVariable = "GLIMMER_GL_PROBE";
// A machine's first OpenGL start can take a while (shader caches); past this
// the window opens as it would without the answer.
constexpr int kAnswerWaitMs = 3000;
constexpr unsigned kGlRenderer = 0x1F01;

// The copy: opens SDL's default renderer on a hidden window, writes what
// GL_RENDERER says and ends, before anything else of the program runs.
[[noreturn]] void answerAndExit() {
  std::string out;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
      if (SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED)) {
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name =
            SDL_GL_GetCurrentContext() && getString ? getString(kGlRenderer) : nullptr;
        if (name) out = reinterpret_cast<const char*>(name);
      }
    }
  }
  out += '\n';
  for (size_t done = 0; done < out.size();) {
    const ssize_t n = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  std::_Exit(0);
}

// Runs in the copy before main, so that none of the game starts in it.
const bool kIsProbe = [] {
  if (std::getenv(kProbeVariable)) answerAndExit();
  return false;
}();

}  // namespace

GlProbe::GlProbe() {
  (void)kIsProbe;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kProbeVariable) + "=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return;
  }
  pid_ = pid;
  readFd_ = fds[0];
}

GlProbe::~GlProbe() {
  if (readFd_ >= 0) ::close(readFd_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string GlProbe::answer() {
  std::string text;
  if (readFd_ < 0) return text;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
  char buf[256];
  while (text.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
            .count();
    pollfd p{readFd_, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, int(left)) <= 0) break;
    const ssize_t n = ::read(readFd_, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, size_t(n));
  }
  ::close(readFd_);
  readFd_ = -1;
  const size_t end = text.find('\n');
  if (end == std::string::npos) return {};
  text.resize(end);
  int status = 0;
  if (::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
  return text;
}

bool isCpuRasteriser(std::string_view glRenderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
    if (glRenderer.find(name) != std::string_view::npos) return true;
  return false;
}

}  // namespace eng
