#include "engine/render/window_placement.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/platform/folder_lock.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/preference_store.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/x11_window_name.hpp"

namespace eng {

namespace {

// The window whose place is being kept, and the last place the player gave it.
struct KeptPlace {
  SDL_Window* window = nullptr;
  bool placedByPlayer = false;
  WindowPlace place;   // its normal (not maximised) place, and whether it is maximised
  WindowPlace opened;  // where it was opened (its normal place)
  bool openedMaximised = false;
};

bool samePlace(const WindowPlace& a, const WindowPlace& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

KeptPlace& kept() {
  static KeptPlace k;
  return k;
}

bool parseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

std::optional<WindowPlace> usableArea(int display) {
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return std::nullopt;
  return WindowPlace{r.x, r.y, r.w, r.h};
}

std::vector<WindowPlace> displayAreas() {
  std::vector<WindowPlace> out;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

}  // namespace

SizeI fittedWindowSize(std::optional<WindowPlace> usable, int displayHeight) {
  if (!usable || usable->w <= 0 || usable->h <= 0) return kWindowForUnknownDisplay;
  // Whole steps of the canvas' shape (9:16), so the window is exactly that shape.
  constexpr int kStepW = kCanvasWidth / 80, kStepH = kCanvasHeight / 80;
  // A laptop's short display leaves the canvas too small to read at 85 %.
  const int percent = (displayHeight > 0 ? displayHeight : usable->h) < kShortDisplayHeight ? 95 : 85;
  const int byHeight = int(int64_t(usable->h) * percent / 100 / kStepH);
  const int byWidth = usable->w / kStepW;
  const int steps = std::max(1, std::min(byHeight, byWidth));
  return {steps * kStepW, steps * kStepH};
}

std::optional<WindowPlace> readWindowPlace(std::string_view stored, std::span<const WindowPlace> displays,
                                           std::string& why) {
  int v[4];
  size_t at = 0;
  bool maximised = false;
  const std::string_view kMaximisedMark = ",maximised";
  if (stored.ends_with(kMaximisedMark)) {
    maximised = true;
    stored.remove_suffix(kMaximisedMark.size());
  }
  for (int i = 0; i < 4; ++i) {
    const size_t comma = i < 3 ? stored.find(',', at) : stored.size();
    if (comma == std::string_view::npos || !parseInt(stored.substr(at, comma - at), v[i])) {
      why = "it does not read as X,Y,WIDTH,HEIGHT[,maximised]";
      return std::nullopt;
    }
    at = comma + 1;
  }
  const WindowPlace p{v[0], v[1], v[2], v[3], maximised};
  if (p.w < kSmallestWindow.w || p.h < kSmallestWindow.h || p.w > kLargestWindowSide ||
      p.h > kLargestWindowSide) {
    why = "its size is out of " + std::to_string(kSmallestWindow.w) + "x" +
          std::to_string(kSmallestWindow.h) + " to " + std::to_string(kLargestWindowSide) + "x" +
          std::to_string(kLargestWindowSide);
    return std::nullopt;
  }
  // Wholly on one display: a window partly off every display may have its
  // title bar out of reach, and then it cannot be moved back.
  for (const WindowPlace& d : displays)
    if (p.x >= d.x && p.y >= d.y && int64_t(p.x) + p.w <= int64_t(d.x) + d.w &&
        int64_t(p.y) + p.h <= int64_t(d.y) + d.h)
      return p;
  const int64_t midX = int64_t(p.x) + p.w / 2, midY = int64_t(p.y) + p.h / 2;
  for (const WindowPlace& d : displays) {
    if (midX < d.x || midX >= int64_t(d.x) + d.w || midY < d.y || midY >= int64_t(d.y) + d.h) continue;
    why = p.w > d.w || p.h > d.h ? "it is larger than its display" : "part of it lies off its display";
    return std::nullopt;
  }
  why = displays.empty() ? "no display's size is known" : "it lies on no display";
  return std::nullopt;
}

std::string formatWindowPlace(const WindowPlace& p) {
  return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.w) + "," +
         std::to_string(p.h) + (p.maximised ? ",maximised" : "");
}

SDL_Window* openGameWindow(const RendererConfig& config) {
  KeptPlace& k = kept();
  k = {};
  std::optional<WindowPlace> place;
  if (config.keepWindowPlace) {
    if (std::optional<std::string> stored = Platform::preferences().get(kWindowPlaceKey)) {
      std::string why;
      const std::vector<WindowPlace> displays = displayAreas();
      place = readWindowPlace(*stored, displays, why);
      if (!place)
        Log::error("window: the kept place \"" + logSafe(stored->substr(0, 64)) + "\" is not used (" + why +
                   "); the window opens at the size that fits the display");
    }
  }
  if (!place) {
    const std::optional<WindowPlace> usable = usableArea(0);
    SDL_Rect bounds{};
    const int displayHeight = SDL_GetDisplayBounds(0, &bounds) == 0 ? bounds.h : 0;
    SizeI size = config.fitToDisplay ? fittedWindowSize(usable, displayHeight)
                                     : SizeI{config.windowWidth, config.windowHeight};
    // Centred at the size it will have: never under the smallest window.
    size = {std::max(size.w, kSmallestWindow.w), std::max(size.h, kSmallestWindow.h)};
    if (usable) {
      place = WindowPlace{usable->x + (usable->w - size.w) / 2, usable->y + (usable->h - size.h) / 2, size.w,
                          size.h};
    } else {
      place = WindowPlace{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), size.w, size.h};
    }
  }
  // Opened maximised at its normal place, it goes back there when restored.
  // It is shown only once it has its icon and its name: a window manager, a
  // task bar or a script that finds it never sees SDL's Latin-1 name.
  const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (place->maximised ? SDL_WINDOW_MAXIMIZED : 0);
  SDL_Window* window =
      SDL_CreateWindow(config.windowTitle.c_str(), place->x, place->y, place->w, place->h, flags);
  if (!window) return nullptr;
  SDL_SetWindowMinimumSize(window, kSmallestWindow.w, kSmallestWindow.h);
  setWindowIcon(window, config.assetRoot);
  nameX11Window(window, config.windowTitle);
  SDL_ShowWindow(window);
  if (config.keepWindowPlace) {
    k.window = window;
    k.place = *place;
    k.opened = *place;
    k.openedMaximised = place->maximised;
  }
  return window;
}

void noteWindowEvent(SDL_Window* window, int event) {
  KeptPlace& k = kept();
  if (!window || window != k.window) return;
  const Uint32 flags = SDL_GetWindowFlags(window);
  // Full screen is for this run only: the state under it is what is kept.
  const bool covered = flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED);
  // A restore from minimised to maximised says MAXIMIZED again.
  if (event == SDL_WINDOWEVENT_MAXIMIZED || event == SDL_WINDOWEVENT_RESTORED) {
    if (!covered) k.place.maximised = event == SDL_WINDOWEVENT_MAXIMIZED || (flags & SDL_WINDOW_MAXIMIZED);
    return;
  }
  if (event != SDL_WINDOWEVENT_RESIZED && event != SDL_WINDOWEVENT_MOVED) return;
  // A maximised or full-screen window keeps the size and place it had before.
  if (covered || (flags & SDL_WINDOW_MAXIMIZED)) return;
  WindowPlace p;
  SDL_GetWindowPosition(window, &p.x, &p.y);
  SDL_GetWindowSize(window, &p.w, &p.h);
  // A window manager puts a new window's frame where it is asked to, and the
  // position read back is its inside: kept as the frame's, the window opens
  // where it was instead of a title bar lower each time.
  int top = 0, left = 0, bottom = 0, right = 0;
  const bool framed = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0;
  if (framed) p.x -= left, p.y -= top;
  k.place = p;
  // The window manager framing the window where it was asked to open (its
  // frame's size not known yet, or known) moves only its inside: no choice.
  const WindowPlace inside{k.opened.x + left, k.opened.y + top, k.opened.w, k.opened.h};
  if (samePlace(p, k.opened) || (!framed && samePlace(p, inside))) return;
  k.placedByPlayer = true;
}

void toggleFullscreen(SDL_Window* window) {
  if (!window) return;
  // The window manager forgets a maximised state under full screen; it is
  // given back when full screen ends.
  static bool maximisedUnder = false;
  const Uint32 flags = SDL_GetWindowFlags(window);
  const bool on = flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!on) maximisedUnder = flags & SDL_WINDOW_MAXIMIZED;
  if (SDL_SetWindowFullscreen(window, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::error(std::string("window: full screen could not be switched ") + (on ? "off: " : "on: ") +
               SDL_GetError());
    return;
  }
  if (on && maximisedUnder) SDL_MaximizeWindow(window);
}

void setWindowIcon(SDL_Window* window, const std::string& assetRoot) {
  const std::string file = assetRoot + "/" + std::string(kWindowIconFile);
  SDL_Surface* icon = IMG_Load(file.c_str());
  if (!icon) {
    Log::error("window: no icon (" + file + ": " + SDL_GetError() + ")");
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

void keepWindowPlace(SDL_Window* window) {
  KeptPlace& k = kept();
  if (!window || window != k.window) return;
  // Back where it opened, it has nothing new to keep: a size fitted to this
  // display written now would be the size on every display after it.
  const bool moved = k.placedByPlayer && !samePlace(k.place, k.opened);
  const bool changed = moved || k.place.maximised != k.openedMaximised;
  if (changed && !Platform::preferences().set(kWindowPlaceKey, formatWindowPlace(k.place)) &&
      !folder_lock::savingEnded())
    Log::error("window: its place could not be kept in the preferences");
  k = {};
}

}  // namespace eng
