#include "engine/log/log.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <thread>

namespace eng {
namespace {

// What the writer thread is handed, in order: a line for stderr and the file
// (either may be empty), or a change of the file.
struct Entry {
  enum class Kind { Line, OpenFile, CloseFile };
  Kind kind = Kind::Line;
  std::string toStderr;
  std::string toFile;
  // OpenFile: the file the writer opens (the disk may keep an open waiting),
  // and in toFile the lines held for it.
  std::string path;
  size_t rotateBytes = 0;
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

// Only the writer thread touches the file and its stderr.
struct FileState {
  int fd = -1;
  std::string path;
  size_t bytes = 0;
  size_t rotateBytes = kLogFileRotateBytes;
  StderrOut err;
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
int openOwnerOnly(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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
  const std::string older = f.path + ".1";
  std::remove(older.c_str());
  std::rename(f.path.c_str(), older.c_str());
  f.fd = openOwnerOnly(f.path);
  f.bytes = 0;
}

void toFile(FileState& f, const std::string& text) {
  if (f.fd < 0) return;
  rotateIfFull(f);
  if (f.fd < 0) return;
  writeAll(f.fd, text);
  f.bytes += text.size();
}

std::string stderrDropNote(size_t dropped, const char* prefix) {
  return prefix + std::string("log: ") + std::to_string(dropped) +
         (dropped == 1 ? " line was" : " lines were") + " left out of stderr, which did not take them\n";
}

void perform(FileState& f, Entry& e) {
  switch (e.kind) {
    case Entry::Kind::OpenFile: {
      if (f.fd >= 0) ::close(f.fd);
      f.path = std::move(e.path);
      f.rotateBytes = e.rotateBytes;
      f.bytes = 0;
      f.fd = openOwnerOnly(f.path);
      if (f.fd < 0 && errno == ENOENT) {
        const auto slash = f.path.find_last_of('/');
        if (slash != std::string::npos && slash > 0) ::mkdir(f.path.substr(0, slash).c_str(), 0700);
        f.fd = openOwnerOnly(f.path);
      }
      struct stat st;
      if (f.fd >= 0 && ::fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode))
        f.bytes = static_cast<size_t>(st.st_size);
      if (!e.toFile.empty()) toFile(f, e.toFile);
      if (f.fd < 0) {
        const std::string why = std::strerror(errno);
        LogState& s = state();
        {
          std::lock_guard lock(s.mutex);
          s.fileOpen = false;
        }
        offerStderr(f.err, "[error] log: the log file " + f.path + " cannot be opened (" + why + ")\n");
      }
      return;
    }
    case Entry::Kind::CloseFile:
      // The file is the one place that can still say what stderr missed.
      if (f.err.dropped > 0) toFile(f, stderrDropNote(f.err.dropped, "E "));
      if (f.fd >= 0) ::close(f.fd);
      f.fd = -1;
      return;
    case Entry::Kind::Line:
      if (!e.toStderr.empty()) {
        if (f.err.dropped > 0 && offerStderr(f.err, stderrDropNote(f.err.dropped, "[error] "))) {
          toFile(f, stderrDropNote(f.err.dropped, "E "));
          f.err.dropped = 0;
        }
        if (f.err.dropped > 0 || !offerStderr(f.err, e.toStderr)) {
          if (f.err.dropped++ == 0)
            toFile(f,
                   "E log: stderr does not take lines (a paused terminal or a pipe nobody reads); "
                   "they are left out there and counted\n");
        }
      }
      if (!e.toFile.empty()) toFile(f, e.toFile);
      return;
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

bool waitWritten(std::unique_lock<std::mutex>& lock, double maxSeconds) {
  LogState& s = state();
  if (!s.writerRunning) return s.queue.empty();
  const uint64_t target = s.handedOver;
  return s.progress.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                             [&] { return s.written >= target; });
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
  // The child's stderr may be made another file before it logs.
  if (s.file.err.fd > STDERR_FILENO) ::close(s.file.err.fd);
  s.file.err = StderrOut();
  s.mutex.unlock();
}

// Called with the lock held.
void startWriterIfNeeded(LogState& s) {
  if (s.writerRunning) return;
  static const bool once = [] {
    ::pthread_atfork(lockBeforeFork, unlockInParent, resetInChild);
    // Lines still waiting at exit get a moment to reach the disk.
    std::atexit([] { Log::flush(kLogExitWaitSeconds); });
    return true;
  }();
  (void)once;
  s.writerRunning = true;
  std::thread(writerLoop).detach();
}

// Called with the lock held.
void handOver(LogState& s, Entry e) {
  startWriterIfNeeded(s);
  if (e.kind == Entry::Kind::Line) {
    const size_t bytes = e.toStderr.size() + e.toFile.size();
    if (s.queuedBytes + bytes > kLogQueueBytes) {
      ++s.dropped;
      return;
    }
    if (s.dropped > 0) {
      Entry note;
      const std::string text =
          "log: " + std::to_string(s.dropped) + " lines were dropped while the log's disk did not keep up\n";
      if (!e.toStderr.empty()) note.toStderr = "[error] " + text;
      if (!e.toFile.empty()) note.toFile = "E " + text;
      s.queuedBytes += note.toStderr.size() + note.toFile.size();
      s.queue.push_back(std::move(note));
      ++s.handedOver;
      s.dropped = 0;
    }
    s.queuedBytes += bytes;
  }
  s.queue.push_back(std::move(e));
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
    if (s.stderrEnabled || s.fileOpen) {
      Entry e;
      if (s.stderrEnabled) e.toStderr = lineText(level == LogLevel::Error ? "[error]" : "[info] ", line);
      if (s.fileOpen) e.toFile = lineText(level == LogLevel::Error ? "E" : "I", line);
      handOver(s, std::move(e));
    }
    if (s.holding && !s.fileOpen) {
      std::string text = lineText(level == LogLevel::Error ? "E" : "I", line);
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
    if (s.stderrEnabled) {
      Entry e;
      e.toStderr = lineText("[engine]", line);
      handOver(s, std::move(e));
    }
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

bool Log::openFileSink(const std::string& path, size_t rotateBytes) {
  if (path.empty()) return false;
  Entry e;
  e.kind = Entry::Kind::OpenFile;
  e.path = path;
  e.rotateBytes = rotateBytes;
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Lines from now on are kept for the file, which the writer opens first.
  s.fileOpen = true;
  if (s.holding) {
    e.toFile = std::move(s.held);
    if (s.heldDropped > 0)
      e.toFile +=
          "E log: " + std::to_string(s.heldDropped) + " lines logged before this file opened were dropped\n";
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

void Log::closeFileSink() {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  if (!s.writerRunning) return;
  s.fileOpen = false;
  Entry e;
  e.kind = Entry::Kind::CloseFile;
  handOver(s, std::move(e));
  waitWritten(lock, kLogExitWaitSeconds);
}

bool Log::flush(double maxSeconds) {
  std::unique_lock lock(state().mutex);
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

}  // namespace eng
