#pragma once
// The data folder's lock, which keeps a second game off a folder that a live
// game plays on. Taking it may wait on the disk, so it is taken on a thread of
// its own and the start-up asks for the answer with a time limit; every write
// to the folder waits for it. A lock that cannot be taken (a read-only folder,
// say) is logged once with the reason and tried again before the next write;
// a link, a folder or anything else that is not a file at the lock's name is
// never followed, and is moved out of the way.
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/file_io.hpp"

namespace eng::folder_lock {

// Starts taking the lock file `path` (its folder is made first); returns at
// once.
void start(const std::string& path);

// The answer of the first attempt, waiting at most maxSeconds for it; nothing
// when it has not come by then. From then on a Busy answer, whenever it comes,
// runs the handler given to onLateBusy.
std::optional<file_io::ProcessLock> firstAnswer(double maxSeconds);
void onLateBusy(std::function<void()> handler);

// Called before writing into `folder`: waits for the first answer and, when
// the lock could not be taken, tries again. False when another game holds the
// folder, so nothing may be written. True for any folder not started on.
bool beforeWrite(const std::string& folder);

// Forgets the lock (a held one stays held by this process) so that a test can
// start again.
void resetForTests();

}  // namespace eng::folder_lock
