#pragma once
// What the game binary makes sure of before anything else: standard
// descriptors that exist, and termination signals that end the run through
// its ordinary quit (which saves) instead of on the spot.
namespace eng::process_start {

// Opens /dev/null on each of descriptors 0-2 that is closed. A process
// started with stderr closed would otherwise hand descriptor 2 to the first
// file it opens (the folder lock, the device identifier), and every line
// meant for stderr would be written into that file.
void ensureStandardDescriptors();

// From now on SIGTERM, SIGINT and SIGHUP only note that the run should end;
// the frame loop sees it (takeQuitSignal) and quits the ordinary way. A
// second one while that quit is still under way ends the process at once.
void catchQuitSignals();

// The signal that asked the run to end, once; 0 when none has (since the
// last call).
int takeQuitSignal();

}  // namespace eng::process_start
