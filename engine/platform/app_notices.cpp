/*
 * Collects focus, pause and quit notices in a queue until drain() takes them. One mutex guards the
 * queue and the remembered states, so a repeat is recognised and dropped in the same step that
 * would queue it. SDL events are translated into these calls, except that a quit event goes to
 * Platform::requestQuit().
 */
#include "engine/platform/app_notices.hpp"

#include <SDL.h>

#include "engine/platform/platform.hpp"

namespace eng {

AppNotices& AppNotices::get() {
  static AppNotices n;
  return n;
}

void AppNotices::focus(bool gained) {
  std::lock_guard lock(mutex_);
  // The state is unknown at first, so the first report is queued even when it is a loss. paused_
  // starts as false instead, so an initial resume is dropped.
  if (focus_ && *focus_ == gained) return;
  focus_ = gained;
  queue_.push_back({AppNoticeKind::Focus, gained});
}

void AppNotices::pause(bool paused) {
  std::lock_guard lock(mutex_);
  if (paused_ == paused) return;
  paused_ = paused;
  queue_.push_back({AppNoticeKind::Pause, paused});
}

void AppNotices::quit() {
  std::lock_guard lock(mutex_);
  if (quit_) return;
  quit_ = true;
  queue_.push_back({AppNoticeKind::Quit, false});
}

bool AppNotices::feedSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Platform::requestQuit();
      return true;
    case SDL_APP_WILLENTERBACKGROUND:
      pause(true);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      pause(false);
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focus(true);
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focus(false);
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          pause(true);
          return true;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window may come back maximised, so this ends the pause too.
        case SDL_WINDOWEVENT_MAXIMIZED:
          pause(false);
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

std::vector<AppNotice> AppNotices::drain() {
  std::lock_guard lock(mutex_);
  std::vector<AppNotice> out;
  // Only the queue is emptied; the remembered states stay, so repeats are still dropped after a
  // drain.
  out.swap(queue_);
  return out;
}

size_t AppNotices::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void AppNotices::clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  focus_.reset();
  paused_ = false;
  quit_ = false;
}

}  // namespace eng
