#pragma once
// Whether a window run has a display to show its window on, and what happens
// when the connection to that display breaks.
#include <functional>
#include <string>

struct SDL_Window;

namespace eng {

// Opens SDL's video for a window run and says why no window could be seen:
// SDL cannot be used (not there, or older than a function the engine binds),
// it finds no video device, or it could only choose a driver that shows
// nothing (offscreen, dummy) which SDL_VIDEODRIVER did not ask for. Empty when
// a window can be shown; the video then stays open until releaseWindowVideo.
std::string openWindowVideo();
void releaseWindowVideo();

// When the connection to the X server breaks, Xlib calls its I/O error
// handler in the middle of whatever call found it broken, and ends the
// process with exit() when the handler returns; its default handler for a
// protocol error does the same. `lost` runs there instead, with what was lost
// in a few words: for a broken connection, and for a protocol error about one
// of the process's windows (gone, destroyed by another program: BadWindow,
// BadDrawable). It must end the process itself (the process ends with status
// 1 if it returns). Any other protocol error is logged once for its kind and
// play goes on. Does nothing unless SDL's video runs on X11; call it again
// after a window has opened, so that its X window is known. The handlers stay
// until the display is closed (openWindowVideo sets them before SDL starts,
// and SDL puts them back at its end); from releaseWindowVideo on, protocol
// errors end nothing and a lost connection ends the process with status 1 and
// one line.
void onDisplayConnectionLost(std::function<void(const std::string& what)> lost);

// The window of a message box, one of the process's own while it stands
// (null: none): the X server's word that it is gone (another program closed
// or destroyed it) ends nothing, and boxWindowGone answers true from then on.
// Only on X11 once onDisplayConnectionLost has set its handlers.
void watchBoxWindow(SDL_Window* window);
// Asks the X server (one round trip) whether the box's window is still there.
bool boxWindowGone();
// Destroys the box's window (SDL_DestroyWindow) whether or not another
// program destroyed it first: without waiting on the server for a window
// that is gone, and with the server's errors about it taken while the
// handlers know it, so that nothing about it is left for SDL's shutdown.
void destroyBoxWindow(SDL_Window* window);

}  // namespace eng
