#include "engine/render/display_check.hpp"

#include <SDL.h>
#include <unistd.h>

#include <string_view>

#include "engine/core/shared_library.hpp"
#include "engine/platform/sdl_libraries.hpp"

namespace eng {
namespace {

struct XDisplay;
using XIoErrorHandler = int (*)(XDisplay*);

// Drivers SDL falls back to when it finds no display: they open windows that
// nobody can see.
bool showsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// SDL's video driver hint (SDL_VIDEODRIVER in the environment) names one
// driver or a comma-separated list of them.
bool askedFor(std::string_view driver) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  std::string_view list = asked ? asked : "";
  while (!list.empty()) {
    const size_t comma = list.find(',');
    if (list.substr(0, comma) == driver) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

std::function<void()>& lostHandler() {
  static auto* h = new std::function<void()>();
  return *h;
}

int onXIoError(XDisplay*) {
  static bool inside = false;
  // The handler's own work touched the display again.
  if (!inside) {
    inside = true;
    if (lostHandler()) lostHandler()();
  }
  ::_exit(1);
}

}  // namespace

std::string openWindowVideo() {
  if (!openSdlLibrary(SdlLibrary::Sdl)) {
    std::string why = sdlLibraryError(SdlLibrary::Sdl);
    if (why.find("has no function") != std::string::npos) why += " (a window needs SDL 2.0.18 or later)";
    return why;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no video device: ") + SDL_GetError();
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  if (showsNothing(name) && !askedFor(name)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return "no display was found (SDL could only choose its " + std::string(name) +
           " video driver, which shows nothing)";
  }
  return {};
}

void releaseWindowVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

void onDisplayConnectionLost(std::function<void()> lost) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "x11") return;
  // SDL has it loaded already: asking never loads it.
  static SharedLibrary x11("libX11.so.6", "");
  if (!x11.openIfLoaded()) return;
  auto* setHandler = x11.function<XIoErrorHandler(XIoErrorHandler)>("XSetIOErrorHandler");
  if (!setHandler) return;
  lostHandler() = std::move(lost);
  setHandler(onXIoError);
}

}  // namespace eng
