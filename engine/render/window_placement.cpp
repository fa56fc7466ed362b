#include "engine/render/window_placement.hpp"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/preference_store.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

namespace {

// The window whose place is being kept, and the last place the player gave it.
struct KeptPlace {
  SDL_Window* window = nullptr;
  bool placedByPlayer = false;
  WindowPlace place;
};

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

SizeI fittedWindowSize(std::optional<WindowPlace> usable) {
  if (!usable || usable->w <= 0 || usable->h <= 0) return kWindowForUnknownDisplay;
  // Whole steps of the canvas' shape (9:16), so the window is exactly that shape.
  constexpr int kStepW = kCanvasWidth / 80, kStepH = kCanvasHeight / 80;
  const int byHeight = int(int64_t(usable->h) * 85 / 100 / kStepH);
  const int byWidth = usable->w / kStepW;
  const int steps = std::max(1, std::min(byHeight, byWidth));
  return {steps * kStepW, steps * kStepH};
}

std::optional<WindowPlace> readWindowPlace(std::string_view stored, std::span<const WindowPlace> displays,
                                           std::string& why) {
  int v[4];
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = i < 3 ? stored.find(',', at) : stored.size();
    if (comma == std::string_view::npos || !parseInt(stored.substr(at, comma - at), v[i])) {
      why = "it does not read as X,Y,WIDTH,HEIGHT";
      return std::nullopt;
    }
    at = comma + 1;
  }
  const WindowPlace p{v[0], v[1], v[2], v[3]};
  if (p.w < kSmallestWindow.w || p.h < kSmallestWindow.h || p.w > kLargestWindowSide ||
      p.h > kLargestWindowSide) {
    why = "its size is out of " + std::to_string(kSmallestWindow.w) + "x" +
          std::to_string(kSmallestWindow.h) + " to " + std::to_string(kLargestWindowSide) + "x" +
          std::to_string(kLargestWindowSide);
    return std::nullopt;
  }
  // On a display: its middle lies on one, and it is no larger than that one.
  const int64_t midX = int64_t(p.x) + p.w / 2, midY = int64_t(p.y) + p.h / 2;
  for (const WindowPlace& d : displays) {
    const bool holdsMiddle =
        midX >= d.x && midX < int64_t(d.x) + d.w && midY >= d.y && midY < int64_t(d.y) + d.h;
    if (!holdsMiddle) continue;
    if (p.w > d.w || p.h > d.h) {
      why = "it is larger than its display";
      return std::nullopt;
    }
    return p;
  }
  why = displays.empty() ? "no display's size is known" : "it lies on no display";
  return std::nullopt;
}

std::string formatWindowPlace(const WindowPlace& p) {
  return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.w) + "," +
         std::to_string(p.h);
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
        Log::error("window: the kept place \"" + stored->substr(0, 64) + "\" is not used (" + why +
                   "); the window opens at the size that fits the display");
    }
  }
  if (!place) {
    const std::optional<WindowPlace> usable = usableArea(0);
    const SizeI size =
        config.fitToDisplay ? fittedWindowSize(usable) : SizeI{config.windowWidth, config.windowHeight};
    if (usable) {
      place = WindowPlace{usable->x + (usable->w - size.w) / 2, usable->y + (usable->h - size.h) / 2, size.w,
                          size.h};
    } else {
      place = WindowPlace{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), size.w, size.h};
    }
  }
  SDL_Window* window = SDL_CreateWindow(config.windowTitle.c_str(), place->x, place->y, place->w, place->h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return nullptr;
  SDL_SetWindowMinimumSize(window, kSmallestWindow.w, kSmallestWindow.h);
  if (config.keepWindowPlace) k.window = window;
  return window;
}

void noteWindowEvent(SDL_Window* window, int event) {
  KeptPlace& k = kept();
  if (!window || window != k.window) return;
  if (event != SDL_WINDOWEVENT_RESIZED && event != SDL_WINDOWEVENT_MOVED) return;
  // A maximised or full-screen window goes back to its own size next time.
  if (SDL_GetWindowFlags(window) &
      (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED))
    return;
  WindowPlace p;
  SDL_GetWindowPosition(window, &p.x, &p.y);
  SDL_GetWindowSize(window, &p.w, &p.h);
  // A window manager puts a new window's frame where it is asked to, and the
  // position read back is its inside: kept as the frame's, the window opens
  // where it was instead of a title bar lower each time.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) p.x -= left, p.y -= top;
  k.place = p;
  k.placedByPlayer = true;
}

void keepWindowPlace(SDL_Window* window) {
  KeptPlace& k = kept();
  if (!window || window != k.window) return;
  if (k.placedByPlayer && !Platform::preferences().set(kWindowPlaceKey, formatWindowPlace(k.place)))
    Log::error("window: its place could not be kept in the preferences");
  k = {};
}

}  // namespace eng
