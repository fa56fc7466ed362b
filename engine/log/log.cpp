#include "engine/log/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  std::map<int, Log::Sink> engineSubscribers;
  int nextId = 1;
  bool stderrEnabled = true;
  FILE* file = nullptr;
};

LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

void Log::info(std::string_view line) { write(LogLevel::Info, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view line) {
  auto& s = state();
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.stderrEnabled) {
      std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info] ",
                   static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
      std::fprintf(s.file, "%s %.*s\n", level == LogLevel::Error ? "E" : "I", static_cast<int>(line.size()),
                   line.data());
      std::fflush(s.file);
    }
    sinks.reserve(s.sinks.size());
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  for (auto& sink : sinks) sink(level, line);
}

void Log::engineMessage(LogLevel level, std::string_view line) {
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

bool Log::openFileSink(const std::string& path) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  // Readable by the owner only, whatever the umask; never through a link.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  s.file = ::fdopen(fd, "a");
  if (!s.file) ::close(fd);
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
