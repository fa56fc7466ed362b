#pragma once
// Where the game's window opens, and how the size and place the player gives
// it are kept for the next start (in the preferences, under kWindowPlaceKey).
//
// At the first start the window takes the largest size of the canvas' shape
// whose height is within 85 % of the display's usable height (95 % on a
// display under kShortDisplayHeight) and whose width fits the usable width,
// 450x800 when the display's size is unknown. Once the player resizes, moves
// or maximises it (a window manager framing the new window where it was
// asked to open it is not the player), that size and place (its normal one,
// and whether it is maximised) are written when the window closes; a kept
// place is read back only while it is sane: not absurdly small or large, and
// lying wholly on a display that exists now. Full screen (F11, Alt+Enter) is
// not kept.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/geometry.hpp"

struct SDL_Window;

namespace eng {

struct RendererConfig;

struct WindowPlace {
  int x = 0, y = 0, w = 0, h = 0;
  bool maximised = false;
  bool operator==(const WindowPlace&) const = default;
};

inline constexpr std::string_view kWindowPlaceKey = "window.place";
inline constexpr SizeI kWindowForUnknownDisplay{450, 800};
// The least height on the screen, in pixels, at which the smallest text
// (kReadableFontSize) still reads, and the smallest window, which shows the
// canvas at that scale (360x640: half the canvas). The window cannot be made
// smaller, and a kept size under it is not used.
inline constexpr int kLeastTextPixels = 9;
inline constexpr SizeI kSmallestWindow{kCanvasWidth * kLeastTextPixels / kReadableFontSize,
                                       kCanvasHeight* kLeastTextPixels / kReadableFontSize};
static_assert(kCanvasWidth * kLeastTextPixels % kReadableFontSize == 0 &&
                  kCanvasHeight * kLeastTextPixels % kReadableFontSize == 0,
              "the smallest window is exactly the canvas' shape");
inline constexpr int kLargestWindowSide = 16384;
inline constexpr int kShortDisplayHeight = 900;
// Drawn with the desktop menu's icon (tools/art/make_app_icon.py).
inline constexpr std::string_view kWindowIconFile = "Images/app_icon.png";

// The first start's size on a display of that usable area (nothing: unknown)
// and full height (0: the usable height).
SizeI fittedWindowSize(std::optional<WindowPlace> usable, int displayHeight = 0);

// A kept place ("X,Y,W,H", ",maximised" after it when it was) read back
// against the displays' areas: nothing, and why, when it does not parse, is
// absurd, or does not lie wholly on one of them.
std::optional<WindowPlace> readWindowPlace(std::string_view stored, std::span<const WindowPlace> displays,
                                           std::string& why);
std::string formatWindowPlace(const WindowPlace& place);

// Opens the window of a windowed renderer: at the kept place where the
// config keeps one and it is sane (else with a log line), else at the fitted
// size (config.fitToDisplay) or the config's size, centred.
SDL_Window* openGameWindow(const RendererConfig& config);
// The event pump hands each window event here: a resize or move by the player
// (not while maximised, full-screen or minimised) is remembered.
void noteWindowEvent(SDL_Window* window, int event);
// Before the window closes: writes the place the player gave it, if any.
void keepWindowPlace(SDL_Window* window);
// F11 and Alt+Enter: desktop full screen on or off, letterboxed as any size.
void toggleFullscreen(SDL_Window* window);
// The game's icon from the assets folder on the window (a log line without it).
void setWindowIcon(SDL_Window* window, const std::string& assetRoot);

}  // namespace eng
