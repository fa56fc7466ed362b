#pragma once
// The game binary's start-up and end. game/main.cpp sets the GameHooks and
// calls endApp(runApp(argc, argv)). The run goes through its phases in order
// (app_main.cpp): set up the process, read the options, open the display or
// not, take the data folder, boot, run, end.
//
// The options are in app_options.hpp. The exit code is 0 unless the script
// could not be read, or the game asked to quit with a failure status
// (Platform::requestQuit): 1; 2 for bad options (one line saying what is
// wrong, one pointing to --help); 3 when another game already runs on the
// data folder (this one does not start, and touches nothing there).
#include "engine/app/app_options.hpp"

namespace eng {

int runApp(int argc, char** argv);

// Where the process is when it ends.
enum class EndPoint {
  AfterRun,  // runApp has returned
  MidFrame,  // inside a frame (a lost display): no handler may tear it down
};

// Ends the game binary with `status`. What must reach the disk and the
// streams does (GameHooks::finishWrites, the log's queue, stdout), then the
// process ends without running the destructors of static objects: handing a
// run's memory back piece by piece (the tables alone are a few hundred
// thousand allocations) costs more than the rest of the exit. Sanitized
// builds end the ordinary way after a run, so that their leak check still
// sees everything; in the middle of a frame nothing ever runs the exit's
// handlers.
[[noreturn]] void endApp(int status, EndPoint from = EndPoint::AfterRun);

}  // namespace eng
