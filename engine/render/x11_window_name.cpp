/*
 * Rewrites two properties of an SDL window over SDL's own X connection, calling libX11 through
 * pointers looked up at run time, so this code needs no link to it; every check comes before the
 * first change.
 */
#include "engine/render/x11_window_name.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string_view>

#include "engine/core/shared_library.hpp"
#include "engine/log/log.hpp"

namespace eng {

void nameX11Window(SDL_Window* window, const std::string& title) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!window || !driver || std::string_view(driver) != "x11") return;
  SDL_SysWMinfo info;
  // SDL reads the version the caller fills in and refuses the query without it.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL has it loaded already: asking never loads it.
  static SharedLibrary x11("libX11.so.6", "");
  if (!x11.openIfLoaded()) return;
  auto* internAtom = x11.function<decltype(XInternAtom)>("XInternAtom");
  auto* changeProperty = x11.function<decltype(XChangeProperty)>("XChangeProperty");
  auto* flush = x11.function<decltype(XFlush)>("XFlush");
  if (!internAtom || !changeProperty || !flush) {
    Log::error("window: its legacy name stays as SDL set it (" + x11.error() + ")");
    return;
  }
  Display* display = info.info.x11.display;
  // False creates the atom if the server lacks it.
  const Atom utf8 = internAtom(display, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
  // Format 8 counts bytes, not characters: "é" in UTF-8 has length 2.
  for (Atom name : {Atom(XA_WM_NAME), Atom(XA_WM_ICON_NAME)})
    changeProperty(display, info.info.x11.window, name, utf8, 8, PropModeReplace, bytes, int(title.size()));
  // Xlib buffers requests; unflushed, the new name could wait for later traffic.
  flush(display);
}

}  // namespace eng
