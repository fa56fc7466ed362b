#include "engine/log/log.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <string>
#include <thread>

namespace eng {
namespace {

// What the file's writer thread is handed, in order: a line for the file, or
// a change of the file. Lines for stderr have a queue and a thread of their
// own, so that a stderr that stalls (a regular file on a frozen disk) never
// holds up the file.
struct Entry {
  enum class Kind { Line, OpenFile, CloseFile };
  Kind kind = Kind::Line;
  std::string toFile;
  // OpenFile: the file the writer opens (the disk may keep an open waiting),
  // and in toFile the lines held for it.
  std::string path;
  size_t rotateBytes = 0;
  int folderFd = -1;  // the file's folder, given with it (-1: opened by its path)
};

// stderr as the writer thread writes it. A terminal that is paused, or a pipe
// nobody reads, must never hold up the file: where stderr is one of those the
// writer has a description of its own that does not block (a new one, so the
// flags of the process's stderr stay as they are), and a line it does not
// take at once is dropped there and counted.
struct StderrOut {
  int fd = -1;
  bool chosen = false;
  bool pollFirst = false;  // the process's own stderr: asked before each write
  bool gone = false;       // its reader went away (EPIPE): it takes nothing more
  size_t dropped = 0;      // lines left out since stderr last took one
};

// Only the file's writer thread touches the file.
struct FileState {
  int fd = -1;
  // The folder the file is in, opened once: the file, its rotation and every
  // new file are made through it, never by the path again.
  int folderFd = -1;
  std::string name;
  std::string path;
  size_t bytes = 0;
  size_t rotateBytes = kLogFileRotateBytes;
};

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  std::map<int, Log::Sink> engineSubscribers;
  int nextId = 1;
  bool stderrEnabled = true;
  bool fileOpen = false;
  // Lines logged before the file opens, kept for it (holdLinesForFile).
  bool holding = false;
  std::string held;
  size_t heldDropped = 0;

  // The writer's queue: lines wait here, never on the disk.
  std::deque<Entry> queue;
  size_t queuedBytes = 0;
  size_t dropped = 0;
  uint64_t handedOver = 0;  // entries put in the queue
  uint64_t written = 0;     // entries the writer has finished
  std::condition_variable wake;
  std::condition_variable progress;
  bool writerRunning = false;

  FileState file;

  // stderr's queue and writer, which only that thread's StderrOut touches.
  std::deque<std::string> errQueue;
  size_t errQueuedBytes = 0;
  size_t errQueueDropped = 0;  // lines the full queue did not take
  uint64_t errHandedOver = 0;
  uint64_t errWritten = 0;
  std::condition_variable errWake;
  std::condition_variable errProgress;
  bool errWriterRunning = false;
  StderrOut err;
  // Lines stderr has not taken since it last took one (the stderr writer's
  // count, read by the file's writer when the file closes).
  std::atomic<size_t> errUnsaid{0};
};

// Made once and never destroyed: the writer thread may still be running while
// the process exits.
LogState& state() {
  static LogState* s = new LogState();
  return *s;
}

// The line as logged: at most kMaxLogLineBytes of its start, cut at a
// character boundary, then how much was left out.
std::string_view capped(std::string_view line, std::string& holder) {
  if (line.size() <= kMaxLogLineBytes) return line;
  size_t keep = kMaxLogLineBytes;
  while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
  holder.assign(line.substr(0, keep));
  holder += " [" + std::to_string(line.size() - keep) + " more bytes left out]";
  return holder;
}

// Readable by the owner only, whatever the umask; never through a link.
int openOwnerOnly(int folderFd, const std::string& name) {
  const int fd =
      ::openat(folderFd, name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) ::fchmod(fd, 0600);
  return fd;
}

// A failing device loses the line rather than being asked for ever.
void writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void chooseStderr(StderrOut& out) {
  out.chosen = true;
  out.fd = STDERR_FILENO;
  struct stat st;
  if (::fstat(STDERR_FILENO, &st) != 0 || S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) return;
  const int own = ::open("/proc/self/fd/2", O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (own >= 0) {
    out.fd = own;
  } else {
    out.pollFirst = true;
  }
}

// True when stderr took the whole text.
bool offerStderr(StderrOut& out, const std::string& text) {
  if (out.gone) return false;
  if (!out.chosen) chooseStderr(out);
  if (out.pollFirst) {
    pollfd p{out.fd, POLLOUT, 0};
    if (::poll(&p, 1, 0) != 1 || !(p.revents & POLLOUT)) return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(out.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EPIPE) out.gone = true;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
    // Once part of a line is out, the rest may wait a moment; never longer.
    if (done < text.size()) {
      pollfd p{out.fd, POLLOUT, 0};
      if (::poll(&p, 1, 100) != 1) break;
    }
  }
  return done == text.size();
}

void rotateIfFull(FileState& f) {
  if (f.fd < 0 || f.bytes < f.rotateBytes) return;
  ::close(f.fd);
  const std::string older = f.name + ".1";
  ::unlinkat(f.folderFd, older.c_str(), 0);
  ::renameat(f.folderFd, f.name.c_str(), f.folderFd, older.c_str());
  f.fd = openOwnerOnly(f.folderFd, f.name);
  f.bytes = 0;
}

void toFile(FileState& f, const std::string& text) {
  if (f.fd < 0) return;
  rotateIfFull(f);
  if (f.fd < 0) return;
  writeAll(f.fd, text);
  f.bytes += text.size();
}

// The local time a line of the file starts with, and its offset from UTC
// (a log read elsewhere, or across a change of summer time, still orders):
// "2026-05-04 13:02:07.123 +0800 ".
std::string stamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  ::localtime_r(&seconds, &local);
  const long offset = local.tm_gmtoff / 60;
  const long away = offset < 0 ? -offset : offset;
  char text[112];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d %c%02ld%02ld ", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis), offset < 0 ? '-' : '+', away / 60, away % 60);
  return text;
}

void handOverToStderr(LogState& s, std::string text, bool pastBound = false);
void handOverNote(LogState& s, const std::string& text);

std::string stderrDropNote(size_t dropped, const char* prefix) {
  return prefix + std::string("log: ") + std::to_string(dropped) +
         (dropped == 1 ? " line was" : " lines were") + " left out of stderr, which did not take them\n";
}

void perform(FileState& f, Entry& e) {
  switch (e.kind) {
    case Entry::Kind::OpenFile: {
      if (f.fd >= 0) ::close(f.fd);
      if (f.folderFd >= 0) ::close(f.folderFd);
      f.path = std::move(e.path);
      f.rotateBytes = e.rotateBytes;
      f.bytes = 0;
      f.fd = -1;
      const auto slash = f.path.find_last_of('/');
      const std::string folder = slash == std::string::npos ? std::string(".")
                                 : slash == 0               ? std::string("/")
                                                            : f.path.substr(0, slash);
      f.name = slash == std::string::npos ? f.path : f.path.substr(slash + 1);
      f.folderFd = e.folderFd;
      if (f.folderFd < 0) {
        f.folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (f.folderFd < 0 && errno == ENOENT && slash != std::string::npos && slash > 0) {
          ::mkdir(folder.c_str(), 0700);
          f.folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
      }
      if (f.folderFd >= 0) f.fd = openOwnerOnly(f.folderFd, f.name);
      struct stat st;
      if (f.fd >= 0 && ::fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode))
        f.bytes = static_cast<size_t>(st.st_size);
      if (!e.toFile.empty()) toFile(f, e.toFile);
      if (f.fd < 0) {
        const std::string why = std::strerror(errno);
        LogState& s = state();
        std::lock_guard lock(s.mutex);
        s.fileOpen = false;
        handOverToStderr(s, "[error] log: the log file " + f.path + " cannot be opened (" + why + ")\n");
      }
      return;
    }
    case Entry::Kind::CloseFile: {
      // The file is the one place that can still say what stderr missed:
      // what it did not take, and what is still waiting for it.
      LogState& s = state();
      size_t unsaid = s.errUnsaid.load();
      {
        std::lock_guard lock(s.mutex);
        unsaid += s.errQueueDropped + static_cast<size_t>(s.errHandedOver - s.errWritten);
      }
      if (unsaid > 0) toFile(f, stamp() + stderrDropNote(unsaid, "E "));
      if (f.fd >= 0) ::close(f.fd);
      if (f.folderFd >= 0) ::close(f.folderFd);
      f.fd = f.folderFd = -1;
      return;
    }
    case Entry::Kind::Line:
      if (!e.toFile.empty()) toFile(f, e.toFile);
      return;
  }
}

// One line to stderr, with what it missed before; notes for the file go
// through the file's queue.
void performStderr(LogState& s, const std::string& text) {
  StderrOut& err = s.err;
  if (err.dropped > 0 && offerStderr(err, stderrDropNote(err.dropped, "[error] "))) {
    handOverNote(s, stderrDropNote(err.dropped, "E "));
    err.dropped = 0;
    s.errUnsaid.store(0);
  }
  if (err.dropped > 0 || !offerStderr(err, text)) {
    if (err.dropped++ == 0)
      handOverNote(s,
                   "E log: stderr does not take lines (a paused terminal or a pipe nobody reads); "
                   "they are left out there and counted\n");
    s.errUnsaid.store(err.dropped);
  }
}

void stderrLoop() {
  LogState& s = state();
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.errWake.wait(lock, [&] { return !s.errQueue.empty() || s.errQueueDropped > 0; });
    std::deque<std::string> batch;
    batch.swap(s.errQueue);
    s.errQueuedBytes = 0;
    const size_t queueDropped = s.errQueueDropped;
    s.errQueueDropped = 0;
    const uint64_t upTo = s.errHandedOver;
    lock.unlock();
    // Lines the full queue did not take are lines stderr missed.
    if (queueDropped > 0) {
      if (s.err.dropped == 0)
        handOverNote(s,
                     "E log: stderr does not keep up (a stalled disk or a slow reader); the lines it misses "
                     "are left out there and counted\n");
      s.err.dropped += queueDropped;
      s.errUnsaid.store(s.err.dropped);
    }
    for (const std::string& text : batch) performStderr(s, text);
    batch.clear();
    lock.lock();
    s.errWritten = upTo;
    s.errProgress.notify_all();
  }
}

void writerLoop() {
  LogState& s = state();
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return !s.queue.empty(); });
    std::deque<Entry> batch;
    batch.swap(s.queue);
    s.queuedBytes = 0;
    const uint64_t upTo = s.handedOver;
    lock.unlock();
    for (Entry& e : batch) perform(s.file, e);
    batch.clear();
    lock.lock();
    s.written = upTo;
    s.progress.notify_all();
  }
}

// Waits for the file's writer, and at most kLogStderrWaitSeconds of that for
// stderr's: a stderr that stalls is given up on, never waited for.
bool waitWritten(std::unique_lock<std::mutex>& lock, double maxSeconds) {
  LogState& s = state();
  const auto start = std::chrono::steady_clock::now();
  bool ok = s.queue.empty();
  if (s.writerRunning) {
    const uint64_t target = s.handedOver;
    ok = s.progress.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                             [&] { return s.written >= target; });
  }
  if (s.errWriterRunning) {
    const uint64_t target = s.errHandedOver;
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double left = std::max(0.0, std::min(maxSeconds - spent, kLogStderrWaitSeconds));
    s.errProgress.wait_for(lock, std::chrono::duration<double>(left), [&] { return s.errWritten >= target; });
  }
  return ok;
}

// A forked child has the parent's queue but not its writer: the lines are the
// parent's to write, and the child starts a writer of its own when it logs.
void lockBeforeFork() { state().mutex.lock(); }
void unlockInParent() { state().mutex.unlock(); }
void resetInChild() {
  LogState& s = state();
  s.queue.clear();
  s.queuedBytes = 0;
  s.written = s.handedOver;
  s.writerRunning = false;
  s.errQueue.clear();
  s.errQueuedBytes = 0;
  s.errQueueDropped = 0;
  s.errWritten = s.errHandedOver;
  s.errWriterRunning = false;
  // The child's stderr may be made another file before it logs.
  if (s.err.fd > STDERR_FILENO) ::close(s.err.fd);
  s.err = StderrOut();
  s.errUnsaid.store(0);
  s.mutex.unlock();
}

// Before either writer thread starts.
void registerProcessHooks() {
  static const bool once = [] {
    ::pthread_atfork(lockBeforeFork, unlockInParent, resetInChild);
    // Lines still waiting at exit get a moment to reach the disk.
    std::atexit([] { Log::flush(kLogExitWaitSeconds); });
    return true;
  }();
  (void)once;
}

// Called with the lock held.
void startWriterIfNeeded(LogState& s) {
  if (s.writerRunning) return;
  registerProcessHooks();
  s.writerRunning = true;
  std::thread(writerLoop).detach();
}

// Called with the lock held: the count of lines the file's full queue has
// dropped, told in the file (and on stderr) past the queue's bound.
void tellDropped(LogState& s) {
  if (s.dropped == 0) return;
  const std::string text =
      "log: " + std::to_string(s.dropped) + " lines were dropped while the log's disk did not keep up\n";
  s.dropped = 0;
  if (s.stderrEnabled) handOverToStderr(s, "[error] " + text, true);
  if (!s.fileOpen) return;
  Entry note;
  note.toFile = stamp() + "E " + text;
  s.queuedBytes += note.toFile.size();
  s.queue.push_back(std::move(note));
  ++s.handedOver;
  s.wake.notify_one();
}

// Called with the lock held.
void handOver(LogState& s, Entry e) {
  startWriterIfNeeded(s);
  if (e.kind == Entry::Kind::Line) {
    const size_t bytes = e.toFile.size();
    if (s.queuedBytes + bytes > kLogQueueBytes) {
      ++s.dropped;
      return;
    }
    tellDropped(s);
    s.queuedBytes += bytes;
  }
  s.queue.push_back(std::move(e));
  ++s.handedOver;
  s.wake.notify_one();
}

// Called with the lock held. A full queue drops the line for stderr alone;
// its writer counts it with the lines stderr did not take.
void handOverToStderr(LogState& s, std::string text, bool pastBound) {
  if (!s.errWriterRunning) {
    registerProcessHooks();
    s.errWriterRunning = true;
    std::thread(stderrLoop).detach();
  }
  if (!pastBound && s.errQueuedBytes + text.size() > kLogQueueBytes) {
    ++s.errQueueDropped;
  } else {
    s.errQueuedBytes += text.size();
    s.errQueue.push_back(std::move(text));
    ++s.errHandedOver;
  }
  s.errWake.notify_one();
}

// From a writer thread, without the lock: a note for the file alone.
void handOverNote(LogState& s, const std::string& text) {
  std::lock_guard lock(s.mutex);
  if (!s.fileOpen && !s.writerRunning) return;
  Entry note;
  note.toFile = stamp() + text;
  s.queuedBytes += note.toFile.size();
  s.queue.push_back(std::move(note));
  ++s.handedOver;
  s.wake.notify_one();
}

std::string lineText(const char* prefix, std::string_view line) {
  std::string out;
  out.reserve(std::char_traits<char>::length(prefix) + line.size() + 2);
  out += prefix;
  out += ' ';
  out += line;
  out += '\n';
  return out;
}

}  // namespace

void Log::info(std::string_view line) { write(LogLevel::Info, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view whole) {
  std::string holder;
  const std::string_view line = capped(whole, holder);
  auto& s = state();
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.stderrEnabled)
      handOverToStderr(s, lineText(level == LogLevel::Error ? "[error]" : "[info] ", line));
    if (s.fileOpen) {
      Entry e;
      e.toFile = stamp() + lineText(level == LogLevel::Error ? "E" : "I", line);
      handOver(s, std::move(e));
    }
    if (s.holding && !s.fileOpen) {
      std::string text = stamp() + lineText(level == LogLevel::Error ? "E" : "I", line);
      if (s.held.size() + text.size() > kLogQueueBytes / 4) {
        ++s.heldDropped;
      } else {
        s.held += text;
      }
    }
    sinks.reserve(s.sinks.size());
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  for (auto& sink : sinks) sink(level, line);
}

void Log::engineMessage(LogLevel level, std::string_view whole) {
  std::string holder;
  const std::string_view line = capped(whole, holder);
  auto& s = state();
  std::vector<Sink> subs;
  {
    std::lock_guard lock(s.mutex);
    if (s.stderrEnabled) handOverToStderr(s, lineText("[engine]", line));
    for (auto& [id, sink] : s.engineSubscribers) subs.push_back(sink);
  }
  for (auto& sink : subs) sink(level, line);
}

int Log::subscribeEngineMessages(Sink sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.engineSubscribers.emplace(id, std::move(sink));
  return id;
}

void Log::unsubscribeEngineMessages(int id) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.engineSubscribers.erase(id);
}

namespace {
std::atomic<bool> g_builtApp{false};
}  // namespace

void Log::setBuiltApp(bool built) { g_builtApp = built; }
bool Log::isBuiltApp() { return g_builtApp; }

int Log::addSink(Sink sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::removeSink(int id) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void Log::setStderrEnabled(bool enabled) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = enabled;
}

bool Log::openFileSink(const std::string& path, size_t rotateBytes, std::string_view heading, int folderFd) {
  if (path.empty()) {
    if (folderFd >= 0) ::close(folderFd);
    return false;
  }
  Entry e;
  e.kind = Entry::Kind::OpenFile;
  e.path = path;
  e.folderFd = folderFd;
  e.rotateBytes = rotateBytes;
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Lines from now on are kept for the file, which the writer opens first.
  s.fileOpen = true;
  // Runs one after another append to one file: each starts with a line
  // that tells it from the run before.
  if (!heading.empty()) e.toFile = stamp() + lineText("I", heading);
  if (s.holding) {
    e.toFile += s.held;
    if (s.heldDropped > 0)
      e.toFile += stamp() + "E log: " + std::to_string(s.heldDropped) +
                  " lines logged before this file opened were dropped\n";
    s.holding = false;
    s.held.clear();
    s.heldDropped = 0;
  }
  handOver(s, std::move(e));
  return true;
}

void Log::holdLinesForFile() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.fileOpen) s.holding = true;
}

void Log::keepNoFile() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.holding = false;
  s.held.clear();
  s.heldDropped = 0;
}

void Log::closeFileSink() {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  if (!s.writerRunning) return;
  tellDropped(s);
  // stderr gets its moment first, so that the count the file closes with is
  // what stderr really missed.
  if (s.errWriterRunning) {
    const uint64_t target = s.errHandedOver;
    s.errProgress.wait_for(lock, std::chrono::duration<double>(kLogStderrWaitSeconds),
                           [&] { return s.errWritten >= target; });
  }
  s.fileOpen = false;
  Entry e;
  e.kind = Entry::Kind::CloseFile;
  handOver(s, std::move(e));
  waitWritten(lock, kLogExitWaitSeconds);
}

bool Log::flush(double maxSeconds) {
  LogState& s = state();
  std::unique_lock lock(s.mutex);
  tellDropped(s);
  return waitWritten(lock, maxSeconds);
}

LogCapture::LogCapture() {
  sinkId_ = Log::addSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::removeSink(sinkId_); }

std::vector<LogCapture::Line> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<LogCapture::Line> LogCapture::take() {
  std::lock_guard lock(mutex_);
  std::vector<Line> out(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
  taken_ = lines_.size();
  return out;
}

bool LogCapture::contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_) {
    if (l.text.find(text) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  taken_ = 0;
}

std::string logSafe(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  auto hex = [&out](unsigned char c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  };
  for (size_t i = 0; i < value.size();) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c < 0x80) {
      if (c == '\n')
        out += "\\n";
      else if (c == '\t')
        out += "\\t";
      else if (c == '\r')
        out += "\\r";
      else if (c < 0x20 || c == 0x7f)
        hex(c);
      else
        out += char(c);
      ++i;
      continue;
    }
    // A whole UTF-8 sequence (no overlong form, no surrogate, at most
    // U+10FFFF) is kept, but for the C1 controls U+0080 to U+009F.
    const size_t len = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
    bool whole = len > 0 && c <= 0xf4 && i + len <= value.size();
    for (size_t k = 1; whole && k < len; ++k)
      whole = (static_cast<unsigned char>(value[i + k]) & 0xc0) == 0x80;
    if (whole) {
      const auto c1 = static_cast<unsigned char>(value[i + 1]);
      if ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 >= 0xa0) || (c == 0xf0 && c1 < 0x90) ||
          (c == 0xf4 && c1 >= 0x90) || (c == 0xc2 && c1 < 0xa0))
        whole = false;
    }
    if (!whole) {
      hex(c);
      ++i;
      continue;
    }
    // The bidirectional controls (U+061C, U+200E/F, U+202A-202E, U+2066-2069)
    // would reorder what the terminal shows of the line, and U+2028/2029 end
    // a line for some readers: they are written byte by byte as \xNN too.
    const auto c2 = len == 3 ? static_cast<unsigned char>(value[i + 2]) : 0;
    const bool reorders =
        (c == 0xd8 && static_cast<unsigned char>(value[i + 1]) == 0x9c) ||
        (c == 0xe2 && static_cast<unsigned char>(value[i + 1]) == 0x80 &&
         (c2 == 0x8e || c2 == 0x8f || (c2 >= 0xa8 && c2 <= 0xae))) ||
        (c == 0xe2 && static_cast<unsigned char>(value[i + 1]) == 0x81 && c2 >= 0xa6 && c2 <= 0xa9);
    if (reorders) {
      for (size_t k = 0; k < len; ++k) hex(static_cast<unsigned char>(value[i + k]));
      i += len;
      continue;
    }
    out.append(value.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace eng
