#pragma once
// The data folder's lock, which keeps a second game off a folder that a live
// game plays on. It is taken on the folder itself, so that nothing anyone
// puts at a name inside the folder can let two games in. Taking it may wait
// on the disk, so it is taken on a thread of its own and the start-up asks
// for the answer with a time limit; every write to the folder waits for it.
// A lock that cannot be taken (a read-only folder, say), or that another game
// holds, is asked for again before each write: the writes go on once it is
// held. A change is logged once.
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/file_io.hpp"

namespace eng::folder_lock {

// Starts taking the lock of `folder` (made first); returns at once.
void start(const std::string& folder);

// The answer of the first attempt, waiting at most maxSeconds for it; nothing
// when it has not come by then. From then on a Busy or Unreadable answer,
// whenever it comes, runs the handler given to onLateRefusal.
std::optional<file_io::ProcessLock> firstAnswer(double maxSeconds);
void onLateRefusal(std::function<void(file_io::ProcessLock)> handler);
// Why the first attempt did not take the lock (errno's text); empty when it
// did or has not answered.
std::string firstReason();
// The same as errno's value (0 when none).
int firstError();

// Called before writing into `folder`: waits for the first answer and, when
// the lock is not held, asks for it again. False, with the reason in `why`,
// when another game holds the folder, or when the path no longer names the
// folder locked (moved or removed in play; said once, and final), so nothing
// may be written; errno then EBUSY, ESTALE, or ECANCELED once saving has
// ended. True for any folder not started on. Every atomic write of
// the file layer into the folder asks it too.
bool beforeWrite(const std::string& folder, std::string* why = nullptr);

// A descriptor of the locked folder (the caller's to close), or -1 while the
// lock is not held.
int heldFolderCopy();

// The start-up has said, in its one line, that this run's progress is not
// saved (the folder cannot be made or written): from now on every write into
// the folder is refused at once, and the lock is neither asked for again nor
// spoken of, so that no later line says otherwise.
void endSaving();
bool savingEnded();

// Forgets the lock (a held one stays held by this process) so that a test can
// start again.
void resetForTests();

}  // namespace eng::folder_lock
