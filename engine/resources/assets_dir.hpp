#pragma once
// Where the game's data (the assets folder, the one with Scenes/) is, when a
// run names none of its own.
#include <string>
#include <vector>

namespace eng {

// Where a run without an assets folder of its own looks, in order:
// GLIMMER_ASSETS from the environment alone when it is set; else "assets" next
// to the binary or one or two folders above it (a build tree), then
// ../share/games/glimmerfall from the binary's folder (an install, under
// whatever prefix it was put or moved to), ../share/glimmerfall (an older
// install's place), then the source tree's assets when the
// binary runs in the folder it was built in.
std::vector<std::string> assetsDirCandidates();
// The first candidate that holds Scenes/; empty when none does.
std::string findAssetsDir();

}  // namespace eng
