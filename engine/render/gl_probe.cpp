#include "engine/render/gl_probe.hpp"

#include <SDL.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/shared_library.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/preference_store.hpp"

extern char** environ;

namespace eng {

namespace {

// The copy's mark: an argument the options refuse, followed by a token
// drawn afresh for each copy, which the copy also finds in a pipe on
// kTokenFd that its parent wrote and closed; and the copy's parent must be
// this same program. No command line a person types, and no variable of the
// environment, makes a copy of an ordinary start: a shell is never that
// parent.
constexpr const char* kProbeArgument = "--gl-renderer-answer-for";
constexpr int kTokenFd = 3;
constexpr size_t kTokenBytes = 16;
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

// Whether `a` and `b` name the same file.
bool sameFile(const char* a, const char* b) {
  struct stat sa {
  }, sb{};
  return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The token the parent left in the pipe on kTokenFd, or empty where there is
// no such pipe; never waits.
std::string tokenHandedOver() {
  struct stat st {};
  if (::fstat(kTokenFd, &st) != 0 || !S_ISFIFO(st.st_mode)) return {};
  char buf[2 * kTokenBytes + 2];
  size_t have = 0;
  for (;;) {
    pollfd p{kTokenFd, POLLIN, 0};
    if (have == sizeof buf || ::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
    const ssize_t n = ::read(kTokenFd, buf + have, sizeof buf - have);
    if (n <= 0) break;
    have += size_t(n);
  }
  ::close(kTokenFd);
  return std::string(buf, have);
}

// Runs before main (the C library hands the program's arguments to every
// function of .init_array), so that none of the game starts in the copy.
void answerIfProbe(int argc, char** argv, char**) {
  if (argc != 3 || !argv || !argv[1] || !argv[2] || std::strcmp(argv[1], kProbeArgument) != 0) return;
  if (std::strlen(argv[2]) != 2 * kTokenBytes) return;
  const std::string parent = "/proc/" + std::to_string(::getppid()) + "/exe";
  if (tokenHandedOver() == std::string(argv[2]) + '\n' && sameFile("/proc/self/exe", parent.c_str()))
    answerAndExit();
}

// A fresh token in hexadecimal; empty where the system gives no random bytes.
std::string freshToken() {
  unsigned char bytes[kTokenBytes];
  if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

__attribute__((section(".init_array"), used)) void (*const kProbeCheck)(int, char**, char**) = answerIfProbe;

}  // namespace

GlProbe::GlProbe(const std::string& program) {
  (void)kProbeCheck;
  std::string token = freshToken();
  if (token.empty()) return;
  // The token's pipe, written whole (far below the pipe's buffer) and closed
  // before the copy starts; its read end is moved above the descriptors the
  // copy is given, so that placing it on kTokenFd always clears its
  // close-on-exec.
  int tokenPipe[2];
  if (::pipe2(tokenPipe, O_CLOEXEC) != 0) return;
  const std::string line = token + '\n';
  const bool written = ::write(tokenPipe[1], line.data(), line.size()) == ssize_t(line.size());
  ::close(tokenPipe[1]);
  const int tokenRead = written ? ::fcntl(tokenPipe[0], F_DUPFD_CLOEXEC, 10) : -1;
  ::close(tokenPipe[0]);
  if (tokenRead < 0) return;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    ::close(tokenRead);
    return;
  }
  std::string self = program, mark = kProbeArgument;
  char* argv[] = {self.data(), mark.data(), token.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, tokenRead, kTokenFd);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  ::close(tokenRead);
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

std::string GlProbe::answer(int waitMs) {
  std::string text;
  if (readFd_ < 0) return text;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  char buf[256];
  end_ = End::Hung;
  while (text.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
            .count();
    pollfd p{readFd_, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, int(left)) <= 0) break;
    const ssize_t n = ::read(readFd_, buf, sizeof buf);
    if (n <= 0) {
      end_ = End::Failed;
      break;
    }
    text.append(buf, size_t(n));
  }
  ::close(readFd_);
  readFd_ = -1;
  const size_t end = text.find('\n');
  if (end == std::string::npos) return {};
  text.resize(end);
  end_ = End::Answered;
  int status = 0;
  if (::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
  return text;
}

bool isCpuRasteriser(std::string_view glRenderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
    if (glRenderer.find(name) != std::string_view::npos) return true;
  return false;
}

namespace {

namespace fs = std::filesystem;

constexpr const char* kKeptKey = "gl_renderer";

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

void appendFile(std::string& facts, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  facts += path + ' ' + std::to_string(st.st_size) + ' ' + std::to_string(st.st_mtim.tv_sec) + '.' +
           std::to_string(st.st_mtim.tv_nsec) + '\n';
}

std::vector<std::string> names(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) out.emplace_back(e->d_name);
    ::closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> libraryFolders(const GlMachine& machine) {
  if (!machine.libraryFolders.empty()) return machine.libraryFolders;
  std::vector<std::string> out;
  // The loader's own variable, read as the loader reads it.
  const char* const loaderPath = "LD_LIBRARY_PATH";
  if (const char* path = std::getenv(loaderPath)) {
    for (std::string_view list = path; !list.empty();) {
      const size_t colon = list.find(':');
      if (colon != 0) out.emplace_back(list.substr(0, colon));
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  // The system's own folder, whatever the architecture calls it.
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&::write), &info) && info.dli_fname) {
    const std::string folder = fs::path(info.dli_fname).parent_path().string();
    out.push_back(folder);
    if (!startsWith(folder, "/usr/")) out.push_back("/usr" + folder);
  }
  return out;
}

std::string hashText(std::string_view text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

}  // namespace

bool hasNoGpuDevice(const GlMachine& machine) {
  for (const std::string& n : names(machine.devices + "/dri"))
    if (startsWith(n, "renderD")) return false;
  // NVIDIA's own driver draws without a DRI node where its DRM module is not loaded.
  for (const std::string& n : names(machine.devices))
    if (startsWith(n, "nvidia")) return false;
  return true;
}

std::string glDecidingFacts(std::string_view displayVendor, const GlMachine& machine) {
  std::string facts = "display " + std::string(displayVendor) + '\n';
  for (const std::string& n : names(machine.devices + "/dri")) facts += "device " + n + '\n';
  for (const std::string& n : names(machine.devices))
    if (startsWith(n, "nvidia")) facts += "device " + n + '\n';
  // Mesa's and the GL dispatcher's own variables, which choose the driver.
  for (const char* name :
       {"LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME",
        "__EGL_VENDOR_LIBRARY_FILENAMES", "SDL_VIDEODRIVER", "SDL_VIDEO_X11_FORCE_EGL"})
    if (const char* v = std::getenv(name)) facts += std::string(name) + '=' + v + '\n';
  for (const std::string& folder : libraryFolders(machine)) {
    for (const std::string& n : names(folder))
      if (startsWith(n, "libGLX_") || startsWith(n, "libEGL_") || n == "libGL.so.1" || n == "libEGL.so.1")
        appendFile(facts, folder + '/' + n);
    // Mesa's drivers: an update or a new one changes the folder.
    appendFile(facts, folder + "/dri");
  }
  return facts;
}

std::string currentDisplayVendor() {
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string vendor = driver ? driver : "";
  if (vendor != "x11") return vendor;
  // SDL has it loaded already: asking never loads it.
  static SharedLibrary x11("libX11.so.6", "");
  if (!x11.openIfLoaded()) return vendor;
  auto* open = x11.function<void*(const char*)>("XOpenDisplay");
  auto* name = x11.function<char*(void*)>("XServerVendor");
  auto* release = x11.function<int(void*)>("XVendorRelease");
  auto* close = x11.function<int(void*)>("XCloseDisplay");
  if (!open || !name || !release || !close) return vendor;
  if (void* display = open(nullptr)) {
    if (const char* n = name(display)) vendor += std::string(" ") + n;
    vendor += " " + std::to_string(release(display));
    close(display);
  }
  return vendor;
}

GlAnswer glAnswerHere(PreferenceStore* kept, std::string_view displayVendor, const GlMachine& machine) {
  if (hasNoGpuDevice(machine)) return {"cpu", GlAnswer::From::NoGpu};
  const std::string key = hashText(glDecidingFacts(displayVendor, machine));
  // "KEY RENDERER", or "KEY!hung" / "KEY!failed" for a copy that gave none;
  // "KEY?hung" for a copy that hung once, which the next start asks again: a
  // loaded machine can hold up a sound first start past the wait, and only a
  // second hang in a row is taken as the GL's own.
  bool hungBefore = false;
  if (kept) {
    if (std::optional<std::string> v = kept->get(kKeptKey)) {
      if (startsWith(*v, key + ' ')) return {v->substr(key.size() + 1), GlAnswer::From::Kept};
      if (startsWith(*v, key + '!')) return {"", GlAnswer::From::Kept, true, v->substr(key.size() + 1)};
      hungBefore = *v == key + "?hung";
    }
  }
  if (hungBefore)
    Log::info("gl: asking which OpenGL draws here again: its copy gave no answer at the last start");
  GlProbe probe(machine.probeProgram);
  GlAnswer a{probe.answer(machine.answerWaitMs), GlAnswer::From::Probe};
  if (probe.end() != GlProbe::End::Answered) {
    a.unknown = true;
    a.why = probe.end() == GlProbe::End::Hung ? "hung" : "failed";
    if (a.why == "hung") a.hungStarts = hungBefore ? 2 : 1;
  }
  if (kept) {
    const bool askAgain = a.hungStarts == 1;
    kept->set(kKeptKey, key + (!a.unknown ? ' ' + a.renderer : (askAgain ? '?' : '!') + a.why));
  }
  return a;
}

}  // namespace eng
