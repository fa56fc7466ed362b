#include "engine/platform/file_io.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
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

}  // namespace

void waitWhileStalled() {
  if (g_fault.load() != Fault::Stall) return;
  std::unique_lock lock(g_stallMutex);
  g_stallEnds.wait(lock, [] { return g_fault.load() != Fault::Stall; });
}

namespace {

int openForWrite(const std::string& path, unsigned mode) {
  waitWhileStalled();
  if (g_fault.load() == Fault::ReadOnlyFolder) {
    errno = EROFS;
    return -1;
  }
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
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

std::string parentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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

void syncDir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool isFolder(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Renames whatever stands at `path` (a folder, a link, anything) to the first
// free name of "<path>.aside", "<path>.aside-1", ...; never follows, removes
// or replaces anything. The new name, or nothing (errno tells) when it
// cannot be moved.
std::optional<std::string> moveAside(const std::string& path) {
  for (int n = 0; n < 1000; ++n) {
    std::string target = path + ".aside" + (n == 0 ? std::string() : "-" + std::to_string(n));
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// No write of ours makes a folder at a file's name; one there (made by hand,
// or by another program) is moved aside, never removed, so that saving goes
// on. A name that can be used again: true.
bool moveFolderAside(const std::string& path) {
  if (!isFolder(path)) return false;
  if (auto target = moveAside(path)) {
    Log::error("file: a folder stood at " + path + ", where a file is written; it was moved to " + *target);
    return true;
  }
  const int failure = errno;
  Log::error("file: a folder stands at " + path + ", where a file is written, and cannot be moved (" +
             std::strerror(failure) + ")");
  errno = failure;
  return false;
}

// Removes whatever is at `path` (a link itself, never its target), or moves a
// folder there aside.
void clearName(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return;
  moveFolderAside(path);
}

}  // namespace

void setWriteCheck(WriteCheck check) { g_writeCheck.store(check); }

bool writeAllowed(const std::string& path) {
  const WriteCheck check = g_writeCheck.load();
  return !check || check(path);
}

bool writeAtomically(const std::string& path, const std::string& bytes, const WriteOptions& options) {
  if (!writeAllowed(path)) {
    errno = ESTALE;
    return false;
  }
  const std::string tmp = path + ".tmp";
  // Whatever a killed write or anyone else left at the temporary name goes
  // first (unlink removes a link itself, never its target); O_EXCL with
  // O_NOFOLLOW then refuses anything put back there meanwhile, so nothing is
  // ever written through a link.
  clearName(tmp);
  int fd = openForWrite(tmp, options.mode);
  if (fd < 0) return false;
  // The umask may have taken bits off the mode.
  bool ok = ::fchmod(fd, options.mode) == 0;
  ok = ok && writeFully(fd, bytes);
  ok = ok && syncFile(fd) == 0;
  int failure = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    errno = failure;
    return false;
  }
  // A folder at the target's own name would refuse the rename below for
  // every save.
  if (isFolder(path) && !moveFolderAside(path)) {
    const int failure = errno;
    ::unlink(tmp.c_str());
    errno = failure;
    return false;
  }
  if (!options.backupPath.empty() && exists(path)) {
    // The backup is best effort: a failure here must not stop the save.
    const std::string bakTmp = options.backupPath + ".tmp";
    clearName(bakTmp);
    if (::link(path.c_str(), bakTmp.c_str()) == 0) {
      bool moved = ::rename(bakTmp.c_str(), options.backupPath.c_str()) == 0;
      if (!moved && (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) &&
          moveFolderAside(options.backupPath))
        moved = ::rename(bakTmp.c_str(), options.backupPath.c_str()) == 0;
      if (!moved) ::unlink(bakTmp.c_str());
    } else if (auto old = readAll(path)) {
      WriteOptions plain;
      plain.mode = options.mode;
      writeAtomically(options.backupPath, *old, plain);
    }
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int failure = errno;
    ::unlink(tmp.c_str());
    errno = failure;
    return false;
  }
  syncDir(parentOf(path));
  return true;
}

std::optional<std::string> readAll(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Sized from the file, read straight into the text; a file that grows
  // meanwhile is read on to its end.
  struct stat st;
  size_t room = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  std::string out(room + 1, '\0');
  size_t done = 0;
  for (;;) {
    if (done == out.size()) out.resize(out.size() * 2);
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(done);
  return out;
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
