#pragma once
// The log facade: an ordinary and an error level, fanned out to sinks.
// Never hand it a URL query, a form body, a device identifier, a key, a cipher
// vector or a password.
//
// Logging never waits for a disk: stderr and the log file are each written by
// a thread of their own from a bounded queue. When the file's queue is full a
// line is dropped, and the next line written, the next flush and the exit say
// how many were. Nor does it wait for its terminal: a line that stderr (a
// paused terminal, a pipe nobody reads, a regular file on a stalled disk) does
// not take is left out there and counted, and the file, which still gets
// every line, says how many; a flush or the exit waits for stderr only
// kLogStderrWaitSeconds. The sinks (the test capture) still see every line at
// once, on the calling thread.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Error };

// A longer line keeps its start and says how many bytes were left out.
constexpr size_t kMaxLogLineBytes = 4096;
constexpr size_t kLogFileRotateBytes = 8 * 1024 * 1024;
// Lines waiting for the writer, in bytes.
constexpr size_t kLogQueueBytes = 1024 * 1024;
// How long closing the file, and the process's exit, wait for waiting lines.
constexpr double kLogExitWaitSeconds = 2.0;
// How long of that a flush waits for stderr.
constexpr double kLogStderrWaitSeconds = 0.25;

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view line);
  static void error(std::string_view line);
  static void write(LogLevel level, std::string_view line);

  // Messages raised by the engine itself (missing resources are NOT reported
  // here; see the lookup-miss recorder). A game may forward them.
  static void engineMessage(LogLevel level, std::string_view line);
  static int subscribeEngineMessages(Sink sink);
  static void unsubscribeEngineMessages(int id);

  // True in a built app, false in development runs (tests, the script
  // runner); the game's log forwarder only forwards engine messages then.
  static void setBuiltApp(bool built);
  static bool isBuiltApp();

  static int addSink(Sink sink);
  static void removeSink(int id);
  // The stderr sink is installed by default; tests may turn it off.
  static void setStderrEnabled(bool enabled);
  // Appends every line from now on to a file (created if needed, with its
  // folder). The writer thread opens it, so a disk that keeps the open waiting
  // holds up no caller; a file that cannot be opened is said on stderr. False
  // only for an empty path.
  // Once the file reaches rotateBytes it becomes "<path>.1" (replacing the
  // older one) and a new file starts, so the log never outgrows two files.
  // `heading`, when given, is the run's first line in the file (the version
  // and the data folder, say), so that runs one after another are told apart.
  // Every line of the file starts with its local time and that time's UTC
  // offset ("2026-05-04 13:02:07.123 +0800 I ...").
  // `folderFd`, when given, is a descriptor of the file's folder (the log's
  // from then on): the file and its rotation are made through it, so that
  // they stay in that folder whatever its path comes to name.
  static bool openFileSink(const std::string& path, size_t rotateBytes = kLogFileRotateBytes,
                           std::string_view heading = {}, int folderFd = -1);
  // Keeps the lines logged from now until openFileSink (a bounded amount),
  // which writes them first: a process that finds its log file only after
  // its first steps (the data folder's lock) still has them all there.
  static void holdLinesForFile();
  // No file this run after all: the lines held for it go.
  static void keepNoFile();
  // Waits (at most kLogExitWaitSeconds) for the lines before it, then closes.
  static void closeFileSink();
  // Waits at most maxSeconds until every line logged so far is written;
  // false when the writer has not caught up by then.
  static bool flush(double maxSeconds);
};

// A value from outside (a kept preference, a file's or a server's text) as a
// line may hold it: control characters (C0, DEL, C1) and bytes that are no
// UTF-8 become \n, \t, \r or \xNN, so that the value can neither forge a
// line of the log nor send the terminal a control sequence; so do the
// bidirectional controls and the line and paragraph separators (U+2028,
// U+2029), which would reorder or break the line as shown. Other text
// (Chinese included, and a JSON reply's own backslashes) is kept as it is.
std::string logSafe(std::string_view value);

// Collects every line while alive; used by tests and the script runner.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines() const;
  // Lines captured since the previous call to take().
  std::vector<Line> take();
  bool contains(std::string_view text) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  size_t taken_ = 0;
  int sinkId_ = 0;
};

}  // namespace eng
