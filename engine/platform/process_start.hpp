#pragma once
// What the game binary makes sure of before anything else: standard
// descriptors that exist, a reader of its output that goes away ends nothing,
// and termination signals that end the run through its ordinary quit (which
// saves) instead of on the spot.
namespace eng::process_start {

// Opens /dev/null on each of descriptors 0-2 that is closed. A process
// started with stderr closed would otherwise hand descriptor 2 to the first
// file it opens (the folder lock, the device identifier), and every line
// meant for stderr would be written into that file.
void ensureStandardDescriptors();

// SIGPIPE is ignored: a write to a pipe nobody reads fails with EPIPE, and
// that stream takes nothing more, instead of the process ending at its next
// log line.
void ignoreBrokenPipes();

// Quit signals this close to the first are one request.
inline constexpr double kOneRequestSeconds = 2;

// From now on SIGTERM, SIGINT and SIGHUP only note that the run should end;
// the frame loop sees it (takeQuitSignal) and quits the ordinary way. A
// desktop sends them in pairs (a closing terminal SIGHUP twice, a session
// that stops SIGTERM then SIGHUP): every signal before the quit has begun, or
// within kOneRequestSeconds of the first, is that same request. Only the
// first SIGINT or SIGTERM sent again later ends the process at once, unless
// the quit's save waits for the disk (DiskWait): the process could not end
// before the disk answers anyway, so one line says so and the save goes on.
void catchQuitSignals();

// The signal that asked the run to end, once; 0 when none has (since the
// last call). A signal taken means the quit has begun.
int takeQuitSignal();

// The run's quit has begun some other way (the window closed, a script ended).
void quitBegun();

// While one lives, a write that the quit waits for (a save) is under way.
class DiskWait {
 public:
  DiskWait();
  ~DiskWait();
  DiskWait(const DiskWait&) = delete;
  DiskWait& operator=(const DiskWait&) = delete;
};

}  // namespace eng::process_start
