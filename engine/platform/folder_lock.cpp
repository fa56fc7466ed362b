#include "engine/platform/folder_lock.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <condition_variable>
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
  std::string folder;
  bool started = false;
  bool hasAnswer = false;
  bool startGaveUp = false;
  ProcessLock lock = ProcessLock::Unavailable;
  // The locked folder's descriptor (-1 until held), and whether the path no
  // longer names it: moved or removed while the game ran.
  int fd = -1;
  bool gone = false;
  int firstError = 0;  // errno of the first answer; 0 when held
  // The reason last logged for a lock that could not be taken, so that a
  // retry failing the same way says nothing more.
  std::string toldReason;
  bool toldBusy = false;
  bool ended = false;  // endSaving
  std::function<void(ProcessLock)> lateRefusal;
};

State& state() {
  static State* s = new State();
  return *s;
}

// One attempt, with the reason when the lock is not taken.
ProcessLock attempt(const std::string& folder, std::string& reason, int& fd, int* error = nullptr) {
  const ProcessLock lock = file_io::lockFolder(folder, &fd);
  const int cause = lock == ProcessLock::Held ? 0 : errno;
  reason = cause ? std::strerror(cause) : std::string();
  if (error) *error = cause;
  return lock;
}

// Called with the lock held. The lock is on the folder the game opened, and
// the stores write through its descriptor. Once the path names another
// folder (the one locked was renamed, or removed and made again) or none,
// nothing more is written: the player who moved it is told, and a save
// already under way finishes in the folder locked, wherever it now is.
bool stillLocked(State& s) {
  if (s.gone) return false;
  if (s.fd < 0) return true;
  struct stat held, named;
  const bool same = ::fstat(s.fd, &held) == 0 && held.st_nlink > 0 && ::stat(s.folder.c_str(), &named) == 0 &&
                    held.st_dev == named.st_dev && held.st_ino == named.st_ino;
  if (same) return true;
  s.gone = true;
  Log::error("data folder lock: " + s.folder +
             " was moved or removed while the game ran; nothing more is saved, so that what stands there now "
             "is never written over");
  return false;
}

bool checkWrite(const std::string& path, int* folderFd);

// Called with the lock held; logs a change of state. An unreadable folder is
// said by whoever asked (the start-up ends on it).
void tell(State& s, ProcessLock lock, const std::string& reason, bool retry) {
  if (s.ended) return;
  if (lock == ProcessLock::Unavailable || lock == ProcessLock::Unreadable) {
    if (reason == s.toldReason) return;
    s.toldReason = reason;
    if (lock == ProcessLock::Unavailable || retry)
      Log::error("data folder lock: " + s.folder + " cannot be locked (" + reason +
                 "); the game goes on and tries again at its next save");
    return;
  }
  if (lock == ProcessLock::Busy) {
    if (retry && !s.toldBusy)
      Log::error("data folder lock: another game holds " + s.folder +
                 " now; this game's saves are not written until it lets go");
    s.toldBusy = true;
    return;
  }
  if (retry && (!s.toldReason.empty() || s.toldBusy))
    Log::info("data folder lock: " + s.folder + " is locked now");
  s.toldReason.clear();
  s.toldBusy = false;
}

}  // namespace

void start(const std::string& folder) {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    if (s.started) return;
    s.started = true;
    s.folder = folder;
  }
  file_io::setWriteCheck(&checkWrite);
  std::thread([&s, folder] {
    std::string reason;
    int fd = -1, error = 0;
    const ProcessLock lock = attempt(folder, reason, fd, &error);
    std::function<void(ProcessLock)> late;
    {
      std::lock_guard guard(s.mutex);
      s.lock = lock;
      s.fd = fd;
      s.firstError = error;
      s.hasAnswer = true;
      if (lock == ProcessLock::Held || lock == ProcessLock::Unavailable) tell(s, lock, reason, false);
      const bool refused = lock == ProcessLock::Busy || lock == ProcessLock::Unreadable;
      if (refused && s.startGaveUp) late = s.lateRefusal;
    }
    s.answered.notify_all();
    if (late) late(lock);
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

std::string firstReason() {
  const int error = firstError();
  return error ? std::strerror(error) : std::string();
}

int firstError() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.firstError;
}

void onLateRefusal(std::function<void(ProcessLock)> handler) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.lateRefusal = std::move(handler);
}

bool beforeWrite(const std::string& folder, std::string* why) {
  State& s = state();
  std::unique_lock lock(s.mutex);
  if (!s.started || folder != s.folder) return true;
  s.answered.wait(lock, [&] { return s.hasAnswer; });
  if (s.ended) {
    if (why) *why = "this run's progress is not saved";
    errno = ECANCELED;
    return false;
  }
  if (s.gone || (s.lock == ProcessLock::Held && !stillLocked(s))) {
    if (why) *why = "the data folder was moved or removed while the game ran";
    errno = ESTALE;
    return false;
  }
  if (s.lock != ProcessLock::Held) {
    std::string reason;
    s.lock = attempt(s.folder, reason, s.fd);
    tell(s, s.lock, reason, true);
  }
  if (s.lock == ProcessLock::Busy) {
    if (why) *why = "another game holds the data folder";
    errno = EBUSY;
    return false;
  }
  return true;
}

void endSaving() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.ended = true;
}

bool savingEnded() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.ended;
}

namespace {
// A file directly in the locked folder is written through the folder's own
// descriptor: whatever happens to the path after this check, the write goes
// into the folder locked, never into one that has taken its name.
bool checkWrite(const std::string& path, int* folderFd) {
  State& s = state();
  std::string folder;
  bool direct = false;
  {
    std::lock_guard lock(s.mutex);
    if (!s.started || path.size() <= s.folder.size() || path.compare(0, s.folder.size(), s.folder) != 0 ||
        path[s.folder.size()] != '/')
      return true;
    folder = s.folder;
    direct = path.find('/', folder.size() + 1) == std::string::npos;
  }
  if (!beforeWrite(folder)) return false;
  if (direct && folderFd) *folderFd = heldFolderCopy();
  return true;
}
}  // namespace

int heldFolderCopy() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.hasAnswer || s.lock != ProcessLock::Held || s.fd < 0 || s.gone) return -1;
  return ::fcntl(s.fd, F_DUPFD_CLOEXEC, 0);
}

void resetForTests() {
  State& s = state();
  std::unique_lock lock(s.mutex);
  // A first attempt still under way finishes before the state goes.
  if (s.started) s.answered.wait(lock, [&] { return s.hasAnswer; });
  s.folder.clear();
  s.started = s.hasAnswer = s.startGaveUp = s.toldBusy = false;
  s.lock = ProcessLock::Unavailable;
  // A held lock's descriptor stays open: closing it would let go of the lock.
  s.fd = -1;
  s.gone = false;
  s.ended = false;
  s.firstError = 0;
  s.toldReason.clear();
  s.lateRefusal = nullptr;
}

}  // namespace eng::folder_lock
