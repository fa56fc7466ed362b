#pragma once
// Durable file writes shared by the stores: a temporary file in the same
// folder, flushed and fsynced, renamed over the target, folder fsynced.
#include <optional>
#include <string>

namespace eng::file_io {

struct WriteOptions {
  unsigned mode = 0600;
  // Keep the target's previous content as `backupPath` (hard link, so the
  // target never disappears for a moment).
  std::string backupPath;
};

// Returns false (and leaves the target as it was) when any step fails; errno
// then tells the failing step's cause. The temporary file is never written
// through a symbolic link. Every step is taken in the folder opened once for
// the write (the locked folder's own descriptor for a file in it), never by
// the path again, so that a folder moved meanwhile is written where it now
// is and nothing lands in whatever has taken its name.
bool writeAtomically(const std::string& path, const std::string& bytes, const WriteOptions& options = {});

// The bounds of the files the stores read: past them, a file is no file of
// theirs.
inline constexpr size_t kSlotMaxBytes = size_t{64} << 20;
inline constexpr size_t kSmallFileMaxBytes = size_t{1} << 20;
inline constexpr size_t kUnbounded = static_cast<size_t>(-1);

// The whole file, or nothing when it is missing or cannot be read. Only a
// regular file (a link to one included) is read, and only up to maxBytes:
// anything else there (a pipe, a socket, a device, a folder) or a larger file
// gives nothing at once: errno ENOENT when nothing is there, EINVAL for
// what is no regular file, EFBIG for one past the bound.
std::optional<std::string> readAll(const std::string& path, size_t maxBytes = kUnbounded);

// Moves whatever stands at `path` (never followed) to the first free name of
// "<path>.aside", "<path>.aside-1", ..., in the folder as the writes find it;
// the new path, or nothing (errno tells).
std::optional<std::string> moveAside(const std::string& path);

// Gives `path` a second name in the same folder, `target`, that must be
// free (linkat, never following a link, so nothing is ever replaced); with
// `removeOld` the old name goes afterwards. A folder, which has no links, is
// renamed instead (never over anything). Errno tells a failure.
bool linkBeside(const std::string& path, const std::string& target, bool removeOld);

bool exists(const std::string& path);
// Creates the folder and the missing parents, each readable by its owner
// only (0700); true when it exists afterwards.
bool makeDirs(const std::string& path);

// Takes an exclusive lock on the folder itself (made first when missing) and
// keeps it for the rest of the process; the kernel lets go of it when the
// process ends, however it ends. No file in the folder takes part, so nothing
// standing at any name there can keep two processes from seeing each other.
// Busy: another process holds it. Unreadable: the folder cannot be made,
// opened or read (errno tells): nothing in it can be seen. Unavailable: it is
// there but cannot be locked (errno tells).
// Held: `heldFd`, when given, receives the folder's descriptor that holds it.
enum class ProcessLock { Held, Busy, Unavailable, Unreadable };
ProcessLock lockFolder(const std::string& folder, int* heldFd = nullptr);

// Asked before each write of writeAtomically with the target's path; a false
// answer refuses the write (errno ESTALE). The data folder's lock sets it, so
// that no store writes into a folder the game did not lock. For a file
// directly in the locked folder it gives in `folderFd` a descriptor of that
// folder (the caller's to close), through which the write is made; -1
// elsewhere, where the folder is opened by its path. A null `folderFd` only
// asks.
using WriteCheck = bool (*)(const std::string& path, int* folderFd);
void setWriteCheck(WriteCheck check);
// The check's answer for a file about to be written at `path`; asked before
// making its folder, so that a folder gone from its place is not made again.
bool writeAllowed(const std::string& path);

// Test seam: makes the file layer's writes fail the way a full disk, a
// read-only folder or a write that stops part-way does, until reset to None.
// Stall makes every write, and every open for writing, wait as on a frozen
// file system, until reset.
enum class Fault { None, DiskFull, ReadOnlyFolder, ShortWrite, SyncFails, Stall };
void injectFault(Fault fault);
// Waits while Stall is set: the stores call it before the changes to the
// folder they make themselves (a link, a rename).
void waitWhileStalled();
// Waits until a caller is held by Stall: false when none is within maxSeconds.
bool stalledCallerWaiting(double maxSeconds);
// Test seam: runs at each point where Stall can hold a caller (each step of
// a write, each link or rename the stores make), before it would wait; a
// test that ends the process there sees what each step leaves on disk.
using StepHook = void (*)();
void setStepHook(StepHook hook);

}  // namespace eng::file_io
