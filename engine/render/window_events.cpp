/*
 * Drains SDL's event queue and sorts each event to the place that handles it. Window events first
 * update a process-wide record of visibility and focus and the kept window place, then every event
 * is offered to the application notices, and what they do not take is handled as pointer, text or
 * key input. Wheel, Backspace and Enter are returned to the caller. The query functions only read
 * the record, so their answers are as fresh as the last pump.
 */
#include "engine/render/window_events.hpp"

#include <SDL.h>

#include "engine/core/input.hpp"
#include "engine/platform/app_notices.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/keyboard_axes.hpp"
#include "engine/render/window_placement.hpp"

namespace eng {

namespace {
// Works on scancodes, which name physical keys, so the WASD block stays in place on other keyboard
// layouts. For other keys it returns false and leaves out unset.
bool mapKey(SDL_Scancode sc, Key& out) {
  switch (sc) {
    case SDL_SCANCODE_LEFT:
      out = Key::Left;
      return true;
    case SDL_SCANCODE_RIGHT:
      out = Key::Right;
      return true;
    case SDL_SCANCODE_UP:
      out = Key::Up;
      return true;
    case SDL_SCANCODE_DOWN:
      out = Key::Down;
      return true;
    case SDL_SCANCODE_A:
      out = Key::A;
      return true;
    case SDL_SCANCODE_D:
      out = Key::D;
      return true;
    case SDL_SCANCODE_W:
      out = Key::W;
      return true;
    case SDL_SCANCODE_S:
      out = Key::S;
      return true;
    default:
      return false;
  }
}

// SDL reports mouse positions in canvas pixels already (the renderer's
// logical size scales them), y down.
void postPointer(PointerEvent::Type type, int x, int y) {
  PointerEvent e;
  e.type = type;
  e.position = canvasToScreen({float(x), float(y)});
  // Stored as well as posted, because the wheel case in pumpWindowEvents takes its position from
  // here.
  Input::get().setPointerPosition(e.position);
  Input::get().postPointer(e);
}

struct Visibility {
  // Separate flags, since the causes can overlap: a window both hidden and minimised shows only
  // when both have ended. The defaults describe a new window, and resetWindowShown relies on them.
  bool hidden = false;
  bool minimised = false;
  bool empty = false;
  bool focused = true;
  bool shown() const { return !hidden && !minimised && !empty; }
};
Visibility g_visibility;
uint64_t g_redraws = 0;

void noteVisibility(const SDL_WindowEvent& w) {
  // Lists the events that need no redraw and counts the rest, so an event kind not named here
  // costs an extra redraw instead of leaving a stale frame.
  switch (w.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE:
    case SDL_WINDOWEVENT_CLOSE:
    case SDL_WINDOWEVENT_TAKE_FOCUS:
    case SDL_WINDOWEVENT_HIT_TEST:
      break;
    default:
      ++g_redraws;
      break;
  }
  switch (w.event) {
    case SDL_WINDOWEVENT_HIDDEN:
      g_visibility.hidden = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      g_visibility.hidden = false;
      break;
    case SDL_WINDOWEVENT_EXPOSED:  // drawn on again: it shows
      // An expose clears both flags, but not empty, which only a size event can change.
      g_visibility.hidden = false;
      g_visibility.minimised = false;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      g_visibility.minimised = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      g_visibility.minimised = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      g_visibility.focused = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      g_visibility.focused = false;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      // data1 and data2 are the new width and height; 0 by 600 counts as empty.
      g_visibility.empty = w.data1 <= 0 || w.data2 <= 0;
      break;
    default:
      break;
  }
}

WindowEvent event(WindowEvent::Type type) {
  WindowEvent e;
  e.type = type;
  return e;
}
}  // namespace

std::vector<WindowEvent> pumpWindowEvents() {
  std::vector<WindowEvent> out;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT) {
      // Done before the notices see the event, because an event they take skips the rest of the
      // loop.
      noteVisibility(e.window);
      noteWindowEvent(SDL_GetWindowFromID(e.window.windowID), e.window.event);
    }
    if (AppNotices::get().feedSdlEvent(e)) {
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        KeyboardAxes::releaseAll();  // keys released in another window would stick
      continue;
    }
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        // Other mouse buttons post nothing, though motion is posted whether or not a button is
        // held.
        if (e.button.button == SDL_BUTTON_LEFT) postPointer(PointerEvent::Type::Down, e.button.x, e.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) postPointer(PointerEvent::Type::Up, e.button.x, e.button.y);
        break;
      case SDL_MOUSEMOTION:
        postPointer(PointerEvent::Type::Move, e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEWHEEL: {
        WindowEvent w = event(WindowEvent::Type::Wheel);
        w.position = Input::get().pointerPosition();
        // SDL negates the amount when the system's scrolling is flipped; undoing that turns a
        // flipped -1 back into 1, so positive keeps one meaning.
        w.wheelY = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        out.push_back(w);
        break;
      }
      case SDL_TEXTINPUT:
        Input::get().postText(e.text.text);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        Key k;
        // k is read only when mapKey has set it.
        if (mapKey(e.key.keysym.scancode, k)) KeyboardAxes::setKey(k, e.type == SDL_KEYDOWN);
        // Key repeats are not filtered here, so holding Backspace goes on deleting.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE)
          out.push_back(event(WindowEvent::Type::Backspace));
        const bool enter = e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER;
        const bool altEnter = enter && (e.key.keysym.mod & KMOD_ALT);
        if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_F11 || altEnter)) {
          // A held key repeats; full screen switches once a press.
          if (!e.key.repeat) toggleFullscreen(SDL_GetWindowFromID(e.key.windowID));
          // Leaves before the Enter report below, so Alt+Enter does not also submit in the UI; a
          // repeat of it is swallowed too.
          break;
        }
        if (e.type == SDL_KEYDOWN && enter) out.push_back(event(WindowEvent::Type::Enter));
        break;
      }
      default:
        break;
    }
  }
  return out;
}

bool windowShown() { return g_visibility.shown(); }
uint64_t windowRedraws() { return g_redraws; }

bool windowFocused() { return g_visibility.focused; }

// The redraw count is left alone, so a caller comparing it with an earlier value never sees it go
// back.
void resetWindowShown() { g_visibility = {}; }

void setTextInputActive(bool active, const RectF* area) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (active) {
    // Without a focused window or its renderer the area is skipped, but text input still starts.
    SDL_Window* win = SDL_GetKeyboardFocus();
    SDL_Renderer* r = win ? SDL_GetRenderer(win) : nullptr;
    if (area && r) {
      int x0, y0, x1, y1;
      // Both corners are converted, so the size is scaled too and any offset cancels out. At scale
      // 2 and offset 10, x 5 with width 20 gives 20 and 60, a width of 40.
      SDL_RenderLogicalToWindow(r, area->x, area->y, &x0, &y0);
      SDL_RenderLogicalToWindow(r, area->x + area->w, area->y + area->h, &x1, &y1);
      SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
      SDL_SetTextInputRect(&rect);
    }
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

}  // namespace eng
