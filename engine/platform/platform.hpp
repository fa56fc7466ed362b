#pragma once
// Device and application services: the data folder, the device identifier,
// the application version, opening a web page, the quit request, and the
// stores kept in the data folder.
#include <functional>
#include <string>

namespace eng {

class PreferenceStore;
class ProtectedStore;
class SaveStore;

class Platform {
 public:
  // The game's data folder: $XDG_DATA_HOME/<app>, else ~/.local/share/<app>,
  // unless set. Setting it drops the cached identifier and stores.
  static void setDataDir(const std::string& path);
  static std::string dataDir();
  static std::string defaultDataDir();

  // A random UUID made on first need and kept in the data folder as
  // "device_id". Never write it to a log.
  // While a warm-up announced by expectDeviceIdWarmUp runs, it alone reads,
  // makes and writes the file: deviceId waits for its answer (not for its
  // write). Announce on the asking thread before the warm-up starts.
  static std::string deviceId();
  static void expectDeviceIdWarmUp();
  static void warmDeviceId();

  // The build's whole-number application version, and as text.
  static int appVersion();
  static std::string appVersionText();

  // Opens http and https addresses only (anything else is refused and logged
  // without the address). True when the system reported success.
  static bool openUrl(const std::string& url);
  static bool isWebUrl(const std::string& url);
  // Replaces the system call (tests record addresses instead). Empty restores it.
  using UrlOpener = std::function<bool(const std::string&)>;
  static void setUrlOpener(UrlOpener opener);

  // Asks the frame loop to stop after the current frame; also posts the quit notice.
  // A non-zero exit status (kept over a later zero) is what the run ends with.
  static void requestQuit(int exitStatus = 0);
  static bool quitRequested();
  static int exitStatus();

  // Stores in the current data folder, opened on first use.
  static PreferenceStore& preferences();
  static ProtectedStore& protectedStore();
  static SaveStore& saveStore();

  // Clears the quit request, the URL opener and every cached store (tests).
  static void resetForTests();
};

}  // namespace eng
