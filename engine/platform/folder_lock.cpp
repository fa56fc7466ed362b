#include "engine/platform/folder_lock.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/log/log.hpp"

namespace eng::folder_lock {
namespace {

using file_io::ProcessLock;

struct State {
  std::mutex mutex;
  std::condition_variable answered;
  std::string path, folder;
  bool started = false;
  bool hasAnswer = false;
  bool startGaveUp = false;
  ProcessLock lock = ProcessLock::Unavailable;
  // The reason last logged for a lock that could not be taken, so that a
  // retry failing the same way says nothing more.
  std::string toldReason;
  bool toldBusy = false;
  std::function<void()> lateBusy;
};

State& state() {
  static State* s = new State();
  return *s;
}

std::string parentOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

const char* kindAt(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return nullptr;
  if (S_ISREG(st.st_mode)) return nullptr;
  if (S_ISLNK(st.st_mode)) return "a link";
  if (S_ISDIR(st.st_mode)) return "a folder";
  return "something that is not a file";
}

// Anything but a file at the lock's name is renamed out of the way, never
// followed or removed.
void moveAsideWhatIsNoFile(const std::string& path) {
  const char* kind = kindAt(path);
  if (!kind) return;
  for (int n = 0; n < 1000; ++n) {
    const std::string target = path + ".aside" + (n == 0 ? std::string() : "-" + std::to_string(n));
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      Log::error(std::string("data folder lock: ") + kind + " stood at " + path + "; it was moved to " +
                 target);
      return;
    }
    if (errno != EEXIST) return;
  }
}

// One attempt, with the reason when the lock cannot be taken.
ProcessLock attempt(const std::string& path, std::string& reason) {
  file_io::makeDirs(parentOf(path));
  moveAsideWhatIsNoFile(path);
  const ProcessLock lock = file_io::lockForProcess(path);
  if (lock == ProcessLock::Unavailable) {
    const int failure = errno;
    const char* kind = kindAt(path);
    reason = kind ? std::string(kind) + " is there" : std::strerror(failure);
  }
  return lock;
}

// Called with the lock held; logs a change of state.
void tell(State& s, ProcessLock lock, const std::string& reason, bool retry) {
  if (lock == ProcessLock::Unavailable) {
    if (reason == s.toldReason) return;
    s.toldReason = reason;
    Log::error("data folder lock: " + s.path + " cannot be locked (" + reason +
               "); the game goes on and tries again at its next save");
    return;
  }
  if (lock == ProcessLock::Held && retry && !s.toldReason.empty())
    Log::info("data folder lock: " + s.path + " is locked now");
  if (lock == ProcessLock::Busy && retry && !s.toldBusy)
    Log::error("data folder lock: another game holds " + s.path + " now; this game's saves are not written");
  s.toldReason.clear();
  s.toldBusy = lock == ProcessLock::Busy;
}

}  // namespace

void start(const std::string& path) {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    if (s.started) return;
    s.started = true;
    s.path = path;
    s.folder = parentOf(path);
  }
  std::thread([&s, path] {
    std::string reason;
    const ProcessLock lock = attempt(path, reason);
    std::function<void()> late;
    {
      std::lock_guard guard(s.mutex);
      s.lock = lock;
      s.hasAnswer = true;
      if (lock != ProcessLock::Busy) tell(s, lock, reason, false);
      if (lock == ProcessLock::Busy && s.startGaveUp) late = s.lateBusy;
    }
    s.answered.notify_all();
    if (late) late();
  }).detach();
}

std::optional<ProcessLock> firstAnswer(double maxSeconds) {
  State& s = state();
  std::unique_lock lock(s.mutex);
  if (s.answered.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&] { return s.hasAnswer; }))
    return s.lock;
  s.startGaveUp = true;
  return std::nullopt;
}

void onLateBusy(std::function<void()> handler) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.lateBusy = std::move(handler);
}

bool beforeWrite(const std::string& folder) {
  State& s = state();
  std::unique_lock lock(s.mutex);
  if (!s.started || folder != s.folder) return true;
  s.answered.wait(lock, [&] { return s.hasAnswer; });
  if (s.lock == ProcessLock::Unavailable) {
    std::string reason;
    s.lock = attempt(s.path, reason);
    tell(s, s.lock, reason, true);
  }
  return s.lock != ProcessLock::Busy;
}

void resetForTests() {
  State& s = state();
  std::unique_lock lock(s.mutex);
  // A first attempt still under way finishes before the state goes.
  if (s.started) s.answered.wait(lock, [&] { return s.hasAnswer; });
  s.path.clear();
  s.folder.clear();
  s.started = s.hasAnswer = s.startGaveUp = s.toldBusy = false;
  s.lock = ProcessLock::Unavailable;
  s.toldReason.clear();
  s.lateBusy = nullptr;
}

}  // namespace eng::folder_lock
