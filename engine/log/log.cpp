#include "engine/log/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  std::map<int, Log::Sink> engineSubscribers;
  int nextId = 1;
  bool stderrEnabled = true;
  FILE* file = nullptr;
  std::string filePath;
  size_t fileBytes = 0;
  size_t rotateBytes = kLogFileRotateBytes;
};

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
std::FILE* openOwnerOnly(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  ::fchmod(fd, 0600);
  std::FILE* file = ::fdopen(fd, "a");
  if (!file) ::close(fd);
  return file;
}

// Called with the lock held, before a line is written.
void rotateIfFull(LogState& s) {
  if (!s.file || s.fileBytes < s.rotateBytes) return;
  std::fclose(s.file);
  const std::string older = s.filePath + ".1";
  std::remove(older.c_str());
  std::rename(s.filePath.c_str(), older.c_str());
  s.file = openOwnerOnly(s.filePath);
  s.fileBytes = 0;
}

LogState& state() {
  static LogState s;
  return s;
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
    if (s.stderrEnabled) {
      std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info] ",
                   static_cast<int>(line.size()), line.data());
    }
    rotateIfFull(s);
    if (s.file) {
      std::fprintf(s.file, "%s %.*s\n", level == LogLevel::Error ? "E" : "I", static_cast<int>(line.size()),
                   line.data());
      std::fflush(s.file);
      s.fileBytes += line.size() + 3;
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
      std::fprintf(stderr, "[engine] %.*s\n", static_cast<int>(line.size()), line.data());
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
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = openOwnerOnly(path);
  s.filePath = path;
  s.rotateBytes = rotateBytes;
  s.fileBytes = 0;
  if (s.file && std::fseek(s.file, 0, SEEK_END) == 0) {
    const long at = std::ftell(s.file);
    if (at > 0) s.fileBytes = static_cast<size_t>(at);
  }
  return s.file != nullptr;
}

void Log::closeFileSink() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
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
