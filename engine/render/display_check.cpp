#include "engine/render/display_check.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/core/shared_library.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/sdl_libraries.hpp"

namespace eng {
namespace {

using XIoErrorHandler = int (*)(Display*);
using XErrorHandler = int (*)(Display*, XErrorEvent*);

// The core protocol's error codes that say a window or a drawable is not
// there (any more).
constexpr unsigned char kBadWindow = 3, kBadDrawable = 9;
// Codes from here on are an extension's (GLX, MIT-SHM, Present, ...).
constexpr unsigned char kFirstExtensionError = 128;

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

std::function<void(const std::string&)>& lostHandler() {
  static auto* h = new std::function<void(const std::string&)>();
  return *h;
}

[[noreturn]] void endLost(const std::string& what) {
  static std::atomic<bool> inside{false};
  static std::atomic<std::thread::id> ending{};
  if (!inside.exchange(true)) {
    ending.store(std::this_thread::get_id());
    if (lostHandler()) lostHandler()(what);
    ::_exit(1);
  }
  // The handler's own work touched the display again: it ends here.
  if (ending.load() == std::this_thread::get_id()) ::_exit(1);
  // Another thread's call found the same fault: the first one ends the process.
  for (;;) ::pause();
}

// The display closes (the run's end): nothing more can be lost, and the
// server's errors about the requests that close it end nothing.
std::atomic<bool> g_closing{false};

void say(const char* text) {
  size_t n = 0;
  while (text[n]) ++n;
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, n);
}

int onXIoError(Display*) {
  if (g_closing.load()) {
    // The quit has run its course already; only the status tells of it.
    say("glimmerfall: the connection to the display was lost as the game closed it\n");
    ::_exit(1);
  }
  endLost("the connection to the display was lost");
}

SharedLibrary& x11Library() {
  // SDL loads it for its X11 video (the same file: one copy, one handler).
  static SharedLibrary x11("libX11.so.6", "");
  return x11;
}

// Whether the error handlers above are the display's: only then may a request
// about a window that may be gone be made (Xlib's own handler ends the
// process on the error).
std::atomic<bool> g_handlersSet{false};

// A message box's X window while it stands, and whether the server has said
// it is gone.
std::atomic<unsigned long> g_boxWindow{0};
std::atomic<Display*> g_boxDisplay{nullptr};
std::atomic<bool> g_boxGone{false};

// The X windows of the process's SDL windows.
std::array<std::atomic<unsigned long>, 8> g_ownWindows{};

bool ownWindow(unsigned long id) {
  if (id == 0) return false;
  for (const auto& w : g_ownWindows)
    if (w.load() == id) return true;
  return false;
}

void noteOwnWindows() {
  size_t at = 0;
  // SDL numbers its windows from 1; a game opens one or two.
  for (Uint32 sdlId = 1; sdlId <= 64 && at < g_ownWindows.size(); ++sdlId) {
    SDL_Window* window = SDL_GetWindowFromID(sdlId);
    if (!window) continue;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
      g_ownWindows[at++].store(info.info.x11.window);
  }
  while (at < g_ownWindows.size()) g_ownWindows[at++].store(0);
}

std::string errorName(unsigned char code) {
  static constexpr const char* kCore[] = {
      "",          "BadRequest", "BadValue",    "BadWindow",   "BadPixmap", "BadAtom",
      "BadCursor", "BadFont",    "BadMatch",    "BadDrawable", "BadAccess", "BadAlloc",
      "BadColor",  "BadGC",      "BadIDChoice", "BadName",     "BadLength", "BadImplementation"};
  if (code > 0 && code < std::size(kCore)) return kCore[code];
  return "error " + std::to_string(code);
}

int onXError(Display*, XErrorEvent* e) {
  const unsigned char code = e->error_code;
  const std::string what = errorName(code) + ", request " + std::to_string(e->request_code);
  const bool gone = code == kBadWindow || code == kBadDrawable || code >= kFirstExtensionError;
  if (gone && e->resourceid != 0 && e->resourceid == g_boxWindow.load()) {
    g_boxGone.store(true);
    return 0;
  }
  // The run is over: what the server says of the requests that close its
  // windows changes nothing.
  if (g_closing.load()) return 0;
  if (ownWindow(e->resourceid) && gone) endLost("the game's window is gone from the display (" + what + ")");
  static std::mutex mutex;
  static std::set<std::pair<unsigned char, unsigned char>> told;
  bool first = false;
  {
    std::lock_guard lock(mutex);
    first = told.emplace(code, e->request_code).second;
  }
  if (first) Log::error("the X server reported an error (" + what + "); play goes on");
  return 0;
}

// SDL's X11 video puts a handler of its own in place as it starts, and at its
// end, after destroying its windows and before closing the display, puts back
// the one it found: the one set here, so that the server's word about a
// window those last requests name (one another program destroyed) still
// reaches onXError, not Xlib's default handler, which ends the process with
// status 1. Only where SDL may choose its X11 video (where it finds no X
// display, libX11 is loaded and never used).
void handleXErrorsFromTheStart() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && *asked && !askedFor("x11")) return;
  SharedLibrary& x11 = x11Library();
  if (!x11.open()) return;
  auto* setIoHandler = x11.function<XIoErrorHandler(XIoErrorHandler)>("XSetIOErrorHandler");
  auto* setHandler = x11.function<XErrorHandler(XErrorHandler)>("XSetErrorHandler");
  if (!setIoHandler || !setHandler) return;
  setIoHandler(onXIoError);
  setHandler(onXError);
}

}  // namespace

std::string openWindowVideo() {
  if (!openSdlLibrary(SdlLibrary::Sdl)) {
    std::string why = sdlLibraryError(SdlLibrary::Sdl);
    if (why.find("has no function") != std::string::npos) why += " (a window needs SDL 2.0.18 or later)";
    return why;
  }
  g_closing.store(false);
  handleXErrorsFromTheStart();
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

void releaseWindowVideo() {
  g_closing.store(true);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void onDisplayConnectionLost(std::function<void(const std::string& what)> lost) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "x11") return;
  SharedLibrary& x11 = x11Library();
  if (!x11.openIfLoaded()) return;
  auto* setIoHandler = x11.function<XIoErrorHandler(XIoErrorHandler)>("XSetIOErrorHandler");
  auto* setHandler = x11.function<XErrorHandler(XErrorHandler)>("XSetErrorHandler");
  if (!setIoHandler || !setHandler) return;
  noteOwnWindows();
  lostHandler() = std::move(lost);
  setIoHandler(onXIoError);
  setHandler(onXError);
  g_handlersSet.store(true);
}

void watchBoxWindow(SDL_Window* window) {
  g_boxGone.store(false);
  g_boxWindow.store(0);
  g_boxDisplay.store(nullptr);
  if (!window || !g_handlersSet.load()) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  g_boxDisplay.store(info.info.x11.display);
  g_boxWindow.store(info.info.x11.window);
}

bool boxWindowGone() {
  Display* display = g_boxDisplay.load();
  const unsigned long window = g_boxWindow.load();
  if (g_boxGone.load() || !display || !window) return g_boxGone.load();
  auto* attributes = x11Library().function<decltype(XGetWindowAttributes)>("XGetWindowAttributes");
  XWindowAttributes a;
  // A window that is gone answers with BadWindow, which onXError notes.
  if (attributes && attributes(display, window, &a) == 0) g_boxGone.store(true);
  return g_boxGone.load();
}

void destroyBoxWindow(SDL_Window* window) {
  Display* display = g_boxDisplay.load();
  const unsigned long xwindow = g_boxWindow.load();
  // A box watched is one on X11 with the handlers set: libX11 is open.
  using PutBack = decltype(XPutBackEvent);
  using Sync = decltype(XSync);
  PutBack* putBack = display && xwindow ? x11Library().function<PutBack>("XPutBackEvent") : nullptr;
  Sync* sync = display && xwindow ? x11Library().function<Sync>("XSync") : nullptr;
  if (putBack && sync) {
    // SDL hides a window before it destroys it: it asks the server whether
    // the window is mapped, withdraws it and waits for the server to say it
    // is unmapped. Of a window another program destroyed the server answers
    // neither (the answer SDL reads is then whatever its memory held, and
    // the wait never ends). Told here that the window is unmapped, as the
    // server tells a client, SDL skips all that; destroying a window unmaps
    // it anyway.
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = display;
    unmapped.xunmap.event = xwindow;
    unmapped.xunmap.window = xwindow;
    putBack(display, &unmapped);
    SDL_PumpEvents();
  }
  Uint32 id = SDL_GetWindowID(window);
  SDL_DestroyWindow(window);
  // What the box's window said as it went is the box's, not the game's.
  SDL_FilterEvents(
      [](void* box, SDL_Event* e) {
        return e->type == SDL_WINDOWEVENT && e->window.windowID == *static_cast<Uint32*>(box) ? 0 : 1;
      },
      &id);
  // The server's errors about the window (gone already: BadWindow) arrive
  // now, while onXError knows it for the box's.
  if (sync) sync(display, False);
  g_boxWindow.store(0);
  g_boxDisplay.store(nullptr);
}

}  // namespace eng
