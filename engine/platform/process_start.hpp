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
// A request the frame loop has not taken up by then ends the process.
inline constexpr double kUntakenSeconds = 3;

// From now on SIGTERM, SIGINT and SIGHUP only note that the run should end;
// the frame loop sees it (takeQuitSignal) and quits the ordinary way. A
// desktop sends them in pairs (a closing terminal SIGHUP twice, a session
// that stops SIGTERM then SIGHUP): every signal within kOneRequestSeconds of
// the first is that same request. The user can always end the game: the
// first SIGINT or SIGTERM sent again later, or a request the frame loop has
// not taken up within kUntakenSeconds (the loop is stuck), ends the process
// at once the way the signal would, what is on the disk as the last whole
// save left it (a write cut short leaves the slot before it). Only while a
// save waits for the disk (DiskWait) it does not: the process could not end
// before the disk answers anyway, so one line says so and the end comes once
// the save is written. A thread of its own watches the time.
void catchQuitSignals();

// The signal that asked the run to end, once; 0 when none has (since the
// last call). A signal taken means the quit has begun.
int takeQuitSignal();

// The run's quit has begun some other way (the window closed, a script ended).
void quitBegun();

// The run is over and the process closes what it opened (the display, the
// scene), to end with `status`. A teardown that has not ended within
// kUntakenSeconds is stuck (a display that never answers): the watchdog ends
// the process with that status and one line, unless a save waits for the disk
// (then as soon as it is written). The seconds count only while the process
// runs: a stopped one (SIGSTOP) has none pass, and neither does the wait for
// an untaken request.
void teardownBegins(int status);
// What is left (the exit's own handlers) is no longer watched.
void teardownEnded();

// While one lives, a write that the quit waits for (a save) is under way.
class DiskWait {
 public:
  DiskWait();
  ~DiskWait();
  DiskWait(const DiskWait&) = delete;
  DiskWait& operator=(const DiskWait&) = delete;
};

}  // namespace eng::process_start
