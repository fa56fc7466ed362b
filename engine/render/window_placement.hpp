#pragma once
// Where the game's window opens, and how the size and place the player gives
// it are kept for the next start (in the preferences, under kWindowPlaceKey).
//
// At the first start the window takes the largest size of the canvas' shape
// whose height is within 85 % of the display's usable height (and whose width
// fits the usable width), 450x800 when the display's size is unknown. Once the
// player resizes or moves it, that size and place are written when the window
// closes; a kept place is read back only while it is sane: not absurdly small
// or large, and lying on a display that exists now.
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
  bool operator==(const WindowPlace&) const = default;
};

inline constexpr std::string_view kWindowPlaceKey = "window.place";
inline constexpr SizeI kWindowForUnknownDisplay{450, 800};
// A quarter of the canvas: smaller shows nothing a player can read.
inline constexpr SizeI kSmallestWindow{180, 320};
inline constexpr int kLargestWindowSide = 16384;

// The first start's size on a display of that usable area (nothing: unknown).
SizeI fittedWindowSize(std::optional<WindowPlace> usable);

// A kept place ("X,Y,W,H") read back against the displays' areas: nothing,
// and why, when it does not parse, is absurd, or lies on none of them.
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

}  // namespace eng
