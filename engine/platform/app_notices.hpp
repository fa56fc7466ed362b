#pragma once
// Application notices (focus gained/lost, paused/resumed, quit). The window
// backend and tests feed them; the frame loop drains them once a frame and
// hands each to the components that listen.
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

union SDL_Event;

namespace eng {

enum class AppNoticeKind { Focus, Pause, Quit };

struct AppNotice {
  AppNoticeKind kind;
  bool state = false;  // focus: gained; pause: paused; unused for Quit
  bool operator==(const AppNotice&) const = default;
};

class AppNotices {
 public:
  static AppNotices& get();

  // Repeats of the state already reported are dropped, as a window system
  // may send them twice.
  void focus(bool gained);
  void pause(bool paused);
  // At most one quit notice per run (until clear()).
  void quit();

  // Translates SDL window and application events (focus, minimise/restore,
  // background/foreground, quit). True when the event was one of them. A quit
  // event also sets the platform's quit request.
  bool feedSdlEvent(const SDL_Event& event);

  std::vector<AppNotice> drain();
  size_t pending() const;
  // Forgets queued notices and the remembered states.
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<AppNotice> queue_;
  std::optional<bool> focus_;
  bool paused_ = false;
  bool quit_ = false;
};

}  // namespace eng
