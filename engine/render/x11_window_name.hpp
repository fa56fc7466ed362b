#pragma once
// The window's legacy name (WM_NAME), which SDL types as a Latin-1 STRING
// whatever bytes it holds: tools and window managers that read it instead
// of _NET_WM_NAME would show a non-Latin title as mojibake.
#include <string>

struct SDL_Window;

namespace eng {

// Sets WM_NAME and WM_ICON_NAME again, typed UTF8_STRING. Only on SDL's X11
// driver, through the libX11 SDL has loaded; elsewhere it does nothing.
void nameX11Window(SDL_Window* window, const std::string& title);

}  // namespace eng
