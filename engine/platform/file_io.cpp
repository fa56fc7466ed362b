#include "engine/platform/file_io.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/log/log.hpp"

namespace eng::file_io {
namespace {

std::atomic<Fault> g_fault{Fault::None};
std::atomic<WriteCheck> g_writeCheck{nullptr};
std::mutex g_stallMutex;
std::condition_variable g_stallEnds;
int g_stalledCallers = 0;
std::atomic<StepHook> g_stepHook{nullptr};

}  // namespace

void setStepHook(StepHook hook) { g_stepHook.store(hook); }

void waitWhileStalled() {
  if (const StepHook hook = g_stepHook.load()) hook();
  if (g_fault.load() != Fault::Stall) return;
  std::unique_lock lock(g_stallMutex);
  ++g_stalledCallers;
  g_stallEnds.notify_all();
  g_stallEnds.wait(lock, [] { return g_fault.load() != Fault::Stall; });
  --g_stalledCallers;
}

bool stalledCallerWaiting(double maxSeconds) {
  std::unique_lock lock(g_stallMutex);
  return g_stallEnds.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                              [] { return g_stalledCallers > 0; });
}

namespace {

// The folder a file is written in, opened once, and the file's name there.
struct Folder {
  int fd = -1;
  std::string name;
  Folder() = default;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() {
    if (fd >= 0) ::close(fd);
  }
};

std::string parentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Asks the write check, then opens the folder of `path`: the locked folder's
// descriptor when the check gives one. False (errno tells; ESTALE for a
// refusal) when nothing may or can be written there.
bool openFolder(const std::string& path, Folder& folder) {
  folder.name = nameOf(path);
  if (folder.name.empty() || folder.name == "." || folder.name == "..") {
    errno = EISDIR;
    return false;
  }
  const WriteCheck check = g_writeCheck.load();
  int fd = -1;
  if (check && !check(path, &fd)) {
    errno = ESTALE;
    return false;
  }
  if (fd < 0) fd = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  folder.fd = fd;
  return true;
}

int openForWrite(const Folder& folder, const std::string& name, unsigned mode) {
  waitWhileStalled();
  if (g_fault.load() == Fault::ReadOnlyFolder) {
    errno = EROFS;
    return -1;
  }
  return ::openat(folder.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
}

ssize_t writeSome(int fd, const char* data, size_t size) {
  waitWhileStalled();
  switch (g_fault.load()) {
    case Fault::DiskFull:
      // Part of it fits, then the disk is full.
      if (size > 1) return ::write(fd, data, size / 2);
      errno = ENOSPC;
      return -1;
    case Fault::ShortWrite:
      // The device takes half and then nothing more.
      if (size > 1) return ::write(fd, data, size / 2);
      return 0;
    default:
      return ::write(fd, data, size);
  }
}

int syncFile(int fd) {
  if (g_fault.load() == Fault::SyncFails) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

bool writeFully(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = writeSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A device that takes nothing more would otherwise be asked for ever.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool isFolderAt(const Folder& folder, const std::string& name) {
  struct stat st;
  return ::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

bool existsAt(const Folder& folder, const std::string& name) {
  struct stat st;
  return ::fstatat(folder.fd, name.c_str(), &st, 0) == 0;
}

// Renames whatever stands at `name` (a folder, a link, anything) to the first
// free name of "<name>.aside", "<name>.aside-1", ...; never follows, removes
// or replaces anything. The new name, or nothing (errno tells) when it
// cannot be moved.
std::optional<std::string> moveAsideAt(const Folder& folder, const std::string& name) {
  for (int n = 0; n < 1000; ++n) {
    std::string target = name + ".aside" + (n == 0 ? std::string() : "-" + std::to_string(n));
    if (::renameat2(folder.fd, name.c_str(), folder.fd, target.c_str(), RENAME_NOREPLACE) == 0) return target;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// No write of ours makes a folder at a file's name; one there (made by hand,
// or by another program) is moved aside, never removed, so that saving goes
// on. A name that can be used again: true. `path` names it in the lines.
bool moveFolderAside(const Folder& folder, const std::string& name, const std::string& path) {
  if (!isFolderAt(folder, name)) return false;
  if (auto target = moveAsideAt(folder, name)) {
    Log::error("file: a folder stood at " + path + ", where a file is written; it was moved to " +
               parentOf(path) + "/" + *target);
    return true;
  }
  const int failure = errno;
  Log::error("file: a folder stands at " + path + ", where a file is written, and cannot be moved (" +
             std::strerror(failure) + ")");
  errno = failure;
  return false;
}

// Removes whatever is at `name` (a link itself, never its target), or moves a
// folder there aside.
void clearName(const Folder& folder, const std::string& name, const std::string& path) {
  if (::unlinkat(folder.fd, name.c_str(), 0) == 0 || errno == ENOENT) return;
  moveFolderAside(folder, name, path);
}

std::optional<std::string> readOpened(int fd, size_t maxBytes);

bool writeIn(const Folder& folder, const std::string& path, const std::string& bytes, unsigned mode,
             const std::string& backupPath) {
  const std::string& name = folder.name;
  const std::string tmp = name + ".tmp";
  // Whatever a killed write or anyone else left at the temporary name goes
  // first (unlink removes a link itself, never its target); O_EXCL with
  // O_NOFOLLOW then refuses anything put back there meanwhile, so nothing is
  // ever written through a link.
  clearName(folder, tmp, path + ".tmp");
  int fd = openForWrite(folder, tmp, mode);
  if (fd < 0) return false;
  // The umask may have taken bits off the mode.
  bool ok = ::fchmod(fd, mode) == 0;
  ok = ok && writeFully(fd, bytes);
  ok = ok && syncFile(fd) == 0;
  int failure = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    ::unlinkat(folder.fd, tmp.c_str(), 0);
    errno = failure;
    return false;
  }
  // A folder at the target's own name would refuse the rename below for
  // every save.
  if (isFolderAt(folder, name) && !moveFolderAside(folder, name, path)) {
    const int failure = errno;
    ::unlinkat(folder.fd, tmp.c_str(), 0);
    errno = failure;
    return false;
  }
  waitWhileStalled();
  if (!backupPath.empty() && existsAt(folder, name)) {
    // The backup is best effort: a failure here must not stop the save. It is
    // made in the same folder, whatever its path names by now.
    const std::string bak = nameOf(backupPath);
    const std::string bakTmp = bak + ".tmp";
    clearName(folder, bakTmp, backupPath + ".tmp");
    if (::linkat(folder.fd, name.c_str(), folder.fd, bakTmp.c_str(), 0) == 0) {
      bool moved = ::renameat(folder.fd, bakTmp.c_str(), folder.fd, bak.c_str()) == 0;
      if (!moved && (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) &&
          moveFolderAside(folder, bak, backupPath))
        moved = ::renameat(folder.fd, bakTmp.c_str(), folder.fd, bak.c_str()) == 0;
      if (!moved) ::unlinkat(folder.fd, bakTmp.c_str(), 0);
    } else {
      const int old = ::openat(folder.fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
      if (old >= 0) {
        const std::optional<std::string> kept = readOpened(old, kUnbounded);
        if (kept) {
          Folder same;
          same.fd = ::fcntl(folder.fd, F_DUPFD_CLOEXEC, 0);
          same.name = bak;
          if (same.fd >= 0) writeIn(same, backupPath, *kept, mode, {});
        }
      }
    }
  }
  waitWhileStalled();
  if (::renameat(folder.fd, tmp.c_str(), folder.fd, name.c_str()) != 0) {
    const int failure = errno;
    ::unlinkat(folder.fd, tmp.c_str(), 0);
    errno = failure;
    return false;
  }
  ::fsync(folder.fd);
  return true;
}

// Reads an opened file whole (and closes it): only a regular file, and only
// up to maxBytes. A file that grows meanwhile is read on to its end.
std::optional<std::string> readOpened(int fd, size_t maxBytes) {
  const auto fail = [fd](int failure) -> std::optional<std::string> {
    ::close(fd);
    errno = failure;
    return std::nullopt;
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) return fail(errno);
  if (!S_ISREG(st.st_mode)) return fail(EINVAL);
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return fail(EFBIG);
  // Sized from the file, read straight into the text; one byte more tells a
  // file that grew past the bound.
  const size_t limit = maxBytes == kUnbounded ? maxBytes : maxBytes + 1;
  std::string out(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t done = 0;
  for (;;) {
    if (done == out.size()) {
      if (done >= limit) return fail(EFBIG);
      out.resize(std::min(limit, out.size() * 2));
    }
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > maxBytes) return fail(EFBIG);
  ::close(fd);
  out.resize(done);
  return out;
}

}  // namespace

void setWriteCheck(WriteCheck check) { g_writeCheck.store(check); }

bool writeAllowed(const std::string& path) {
  const WriteCheck check = g_writeCheck.load();
  return !check || check(path, nullptr);
}

bool writeAtomically(const std::string& path, const std::string& bytes, const WriteOptions& options) {
  Folder folder;
  if (!openFolder(path, folder)) return false;
  return writeIn(folder, path, bytes, options.mode, options.backupPath);
}

std::optional<std::string> moveAside(const std::string& path) {
  Folder folder;
  if (!openFolder(path, folder)) return std::nullopt;
  auto target = moveAsideAt(folder, folder.name);
  if (!target) return std::nullopt;
  return parentOf(path) + "/" + *target;
}

bool linkBeside(const std::string& path, const std::string& target, bool removeOld) {
  Folder folder;
  if (!openFolder(path, folder)) return false;
  const std::string name = nameOf(target);
  if (::linkat(folder.fd, folder.name.c_str(), folder.fd, name.c_str(), 0) == 0) {
    if (removeOld) ::unlinkat(folder.fd, folder.name.c_str(), 0);
    return true;
  }
  if (errno != EPERM || !removeOld) return false;
  return ::renameat2(folder.fd, folder.name.c_str(), folder.fd, name.c_str(), RENAME_NOREPLACE) == 0;
}

std::optional<std::string> readAll(const std::string& path, size_t maxBytes) {
  // Without blocking: a pipe at the name, with nobody at its other end, would
  // keep the open waiting for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A socket, or a device without its driver, cannot even be opened: no
    // regular file, like the others.
    if (errno == ENXIO || errno == ENODEV || errno == EOPNOTSUPP) errno = EINVAL;
    return std::nullopt;
  }
  return readOpened(fd, maxBytes);
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool makeDirs(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  // Parents first, each made 0700 whatever the umask leaves.
  std::filesystem::path p(path);
  std::filesystem::path partial;
  for (const auto& part : p) {
    partial /= part;
    if (partial.empty() || std::filesystem::is_directory(partial, ec)) continue;
    if (::mkdir(partial.c_str(), 0700) == 0) {
      ::chmod(partial.c_str(), 0700);
    } else if (errno != EEXIST) {
      return false;
    }
  }
  return std::filesystem::is_directory(path, ec);
}

ProcessLock lockFolder(const std::string& folder, int* heldFd) {
  waitWhileStalled();
  if (g_fault.load() == Fault::ReadOnlyFolder) {
    errno = EROFS;
    return ProcessLock::Unavailable;
  }
  if (!makeDirs(folder)) {
    // A file at the folder's name (or on the way to it) leaves EEXIST.
    if (errno == EEXIST || errno == 0) errno = ENOTDIR;
    return ProcessLock::Unreadable;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ProcessLock::Unreadable;
  if (::access(folder.c_str(), R_OK | X_OK) != 0) {
    const int failure = errno;
    ::close(fd);
    errno = failure;
    return ProcessLock::Unreadable;
  }
  // The descriptor stays open for the life of the process: closing it would
  // let go of the lock.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    if (heldFd) *heldFd = fd;
    return ProcessLock::Held;
  }
  const int failure = errno;
  ::close(fd);
  errno = failure;
  return failure == EWOULDBLOCK ? ProcessLock::Busy : ProcessLock::Unavailable;
}

void injectFault(Fault fault) {
  {
    std::lock_guard lock(g_stallMutex);
    g_fault.store(fault);
  }
  g_stallEnds.notify_all();
}

}  // namespace eng::file_io
