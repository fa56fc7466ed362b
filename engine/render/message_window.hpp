#pragma once
// A box for what the player must read before the game can go on (a data
// folder another game holds, one that cannot be read): a small window of
// the game's own, drawn with its font, so that the Chinese text shows
// whatever fonts the X server has. It is shown from the game's own process
// (no child inherits what the process holds, the folder's lock among it).
//
// GLIMMER_BOX_DRAWN in the environment names a file that each drawn frame
// of a box rewrites with what it drew: the font file, then each text as its
// laid-out glyphs, one line of the box a line (and FILE.png with its pixels).
#include <string>

namespace eng {

enum class MessageWindowEnd {
  NotShown,    // no window could be shown (at once)
  Closed,      // by the player: OK, Enter, Escape or the window's close button
  QuitSignal,  // SIGTERM, SIGINT or SIGHUP: the process is to end
};

// Waits until the player closes the box or a quit signal comes.
MessageWindowEnd showMessageWindow(const std::string& title, const std::string& text);

}  // namespace eng
