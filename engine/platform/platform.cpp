/*
 * Holds the process-wide state behind the Platform calls: the data folder, the device identifier,
 * the stores and the wish to quit. The folder is settled at its first use, and each store is built
 * in it on first request. Setting the folder drops the identifier and the stores, so that they are
 * made anew there. The identifier can be prepared ahead: expectDeviceIdWarmUp announces it,
 * warmDeviceId does it, and deviceId waits for the answer. One mutex guards this state, except the
 * two atomic quit values.
 */
#include "engine/platform/platform.hpp"

#include <SDL.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/platform/app_notices.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/preference_store.hpp"
#include "engine/platform/save_store.hpp"
#include "glimmer_settings.hpp"

namespace eng {
namespace {

constexpr const char* kAppFolder = "glimmerfall";

struct PlatformState {
  std::mutex mutex;
  std::string dataDir;
  std::string deviceId;
  // A warm-up is making the identifier: other askers wait for its answer.
  bool deviceIdWarming = false;
  std::condition_variable deviceIdAnswered;
  Platform::UrlOpener opener;
  std::unique_ptr<PreferenceStore> prefs;
  std::unique_ptr<ProtectedStore> secrets;
  std::unique_ptr<SaveStore> saves;
  std::atomic<bool> quit{false};
  std::atomic<int> exitStatus{0};
};

PlatformState& state() {
  static PlatformState s;
  return s;
}

// Accepts the form makeUuid writes: 36 characters, lowercase hex digits with dashes at 8, 13, 18
// and 23. Uppercase digits are refused.
bool looksLikeUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string makeUuid() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) return {};
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  char out[37];
  std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return out;
}

// Called with the mutex held. The default is worked out once and kept, so a later change of HOME
// or XDG_DATA_HOME does not move a folder already settled.
std::string currentDir(PlatformState& s) {
  if (s.dataDir.empty()) s.dataDir = Platform::defaultDataDir();
  return s.dataDir;
}

// Reads the identifier, or makes one and writes it. `answered` runs once the
// identifier is known and before it is written, so that those waiting for it
// go on without waiting for the disk.
std::string obtainDeviceId(PlatformState& s, const std::function<void()>& answered = nullptr) {
  // Runs the callback once, whichever way out is taken: by the call further down, or by the
  // destructor on an early return. It is declared before the locks, so they are released first;
  // warmDeviceId's callback takes the same mutex and would deadlock otherwise.
  struct Answer {
    const std::function<void()>& run;
    bool done = false;
    void operator()() {
      if (!done && run) run();
      done = true;
    }
    ~Answer() { (*this)(); }
  } answer{answered};
  std::string dir;
  {
    std::lock_guard lock(s.mutex);
    if (!s.deviceId.empty()) return s.deviceId;
    dir = currentDir(s);
  }
  // The disk is asked outside the lock: a start-up thread may be waiting on a
  // frozen disk here while the main thread asks for the identifier.
  const std::string path = dir + "/device_id";
  std::string id;
  bool keep = false;
  if (auto bytes = file_io::readAll(path, file_io::kSmallFileMaxBytes)) {
    id = *bytes;
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    if (!looksLikeUuid(id)) {
      Log::error("device identifier file is damaged; a new identifier is made");
      id.clear();
    }
  } else if (errno == EINVAL || errno == EFBIG || errno == EACCES || errno == EPERM || errno == ELOOP) {
    // A pipe, a socket, a device, a huge file or one that cannot be read at
    // its name: kept, out of the way.
    const int error = errno;
    // errno was copied first, because building the texts and moving the file can change it.
    const std::string what = error == EFBIG    ? std::string("too large")
                             : error == EINVAL ? std::string("not a regular file")
                                               : std::string("cannot be read: ") + std::strerror(error);
    const auto aside = file_io::moveAside(path);
    Log::error("device identifier: " + path + " is no identifier file (" + what + ")" +
               (aside ? "; moved to " + *aside : std::string()) + "; a new identifier is made");
  }
  if (id.empty()) {
    id = makeUuid();
    keep = true;
  }
  {
    std::lock_guard lock(s.mutex);
    // Another thread got there first (or the folder changed): its answer stands.
    if (!s.deviceId.empty()) return s.deviceId;
    // The folder was changed during the read: the identifier belongs to the old one, so this
    // caller gets it, but it is neither remembered nor written.
    if (currentDir(s) != dir) return id;
    s.deviceId = id;
  }
  answer();
  if (keep && file_io::writeAllowed(path)) {
    file_io::makeDirs(dir);
    file_io::WriteOptions options;
    options.mode = 0600;
    if (!file_io::writeAtomically(path, id + "\n", options))
      Log::error("device identifier could not be kept in " + dir + "; it lasts for this run only");
  }
  return id;
}

}  // namespace

std::string Platform::defaultDataDir() {
  // Only an absolute path that is a folder, or nothing yet, is taken, as the
  // XDG rules say; anything else there is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {
    struct stat st;
    // A failed stat passes only with ENOENT, a successful one only for a folder.
    // XDG_DATA_HOME=/data gives /data/glimmerfall.
    if (::stat(xdg, &st) != 0 ? errno == ENOENT : S_ISDIR(st.st_mode))
      return std::string(xdg) + "/" + kAppFolder;
  }
  std::string home;
  if (const char* env = std::getenv("HOME"); env && env[0]) {
    home = env;
  } else {
    // The account's home, as a login would set HOME.
    std::vector<char> buffer(16384);
    struct passwd entry, *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
      home = found->pw_dir;
  }
  if (!home.empty()) return home + "/.local/share/" + kAppFolder;
  return std::string("./") + kAppFolder + "-data";
}

void Platform::setDataDir(const std::string& path) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // An empty path brings the default back at the next use. Trailing slashes go, so /a/b// becomes
  // /a/b, while / alone stays.
  s.dataDir = path;
  while (s.dataDir.size() > 1 && s.dataDir.back() == '/') s.dataDir.pop_back();
  s.deviceId.clear();
  // References handed out earlier by preferences, protectedStore and saveStore end here, so nobody
  // may still be using them.
  s.prefs.reset();
  s.secrets.reset();
  s.saves.reset();
}

std::string Platform::dataDir() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return currentDir(s);
}

std::string Platform::deviceId() {
  auto& s = state();
  {
    // While the warm-up makes the identifier, its answer is awaited here:
    // only the warm-up writes it.
    std::unique_lock lock(s.mutex);
    // Either condition ends the wait, since the identifier can be known while the flag still
    // stands. With no warm-up announced this passes at once, and obtainDeviceId does the work
    // itself.
    s.deviceIdAnswered.wait(lock, [&] { return !s.deviceIdWarming || !s.deviceId.empty(); });
  }
  return obtainDeviceId(s);
}

// Must come before the warm-up starts, so that a deviceId call in between waits instead of making
// an identifier of its own. warmDeviceId has to follow: while the flag stands and no identifier is
// known, deviceId blocks.
void Platform::expectDeviceIdWarmUp() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.deviceId.empty()) s.deviceIdWarming = true;
}

void Platform::warmDeviceId() {
  auto& s = state();
  obtainDeviceId(s, [&s] {
    {
      std::lock_guard lock(s.mutex);
      s.deviceIdWarming = false;
    }
    s.deviceIdAnswered.notify_all();
  });
}

int Platform::appVersion() { return glimmer_settings::kAppVersion; }
std::string Platform::appVersionText() { return std::to_string(glimmer_settings::kAppVersion); }

bool Platform::isWebUrl(const std::string& url) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
  // Spaces, control characters and DEL are refused anywhere in the address; bytes from 0x80 up
  // pass.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

void Platform::setUrlOpener(UrlOpener opener) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.opener = std::move(opener);
}

bool Platform::openUrl(const std::string& url) {
  if (!isWebUrl(url)) {
    Log::error("open url refused: only http and https addresses are opened");
    return false;
  }
  // Copied under the mutex but called without it, so that an opener calling back into Platform
  // does not deadlock.
  UrlOpener opener;
  {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    opener = s.opener;
  }
  if (opener) return opener(url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::error(std::string("open url failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

void Platform::requestQuit(int exitStatus) {
  // A zero does not clear an earlier failure: requestQuit(3) followed by requestQuit(0) leaves 3.
  // The status is set before the flag, so whoever sees the quit sees the status too.
  if (exitStatus != 0) state().exitStatus = exitStatus;
  state().quit = true;
  AppNotices::get().quit();
}

bool Platform::quitRequested() { return state().quit; }
int Platform::exitStatus() { return state().exitStatus; }

PreferenceStore& Platform::preferences() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Uses currentDir because dataDir would lock the mutex a second time.
  if (!s.prefs) s.prefs = std::make_unique<PreferenceStore>(currentDir(s) + "/preferences.json");
  return *s.prefs;
}

ProtectedStore& Platform::protectedStore() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.secrets)
    s.secrets =
        std::make_unique<ProtectedStore>(currentDir(s) + "/protected.json", currentDir(s) + "/protected.key");
  return *s.secrets;
}

SaveStore& Platform::saveStore() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.saves) s.saves = std::make_unique<SaveStore>(currentDir(s));
  return *s.saves;
}

// The data folder stays as it was set; references to the stores taken earlier end here.
void Platform::resetForTests() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.quit = false;
  s.exitStatus = 0;
  s.opener = nullptr;
  s.deviceId.clear();
  s.prefs.reset();
  s.secrets.reset();
  s.saves.reset();
}

}  // namespace eng
