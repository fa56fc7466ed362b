// Every test program says at exit which scene objects and components it
// left alive in the object blocks (none, in a test that cleans up).
#include "engine/core/object_arena.hpp"

namespace {
struct ReportAtExit {
  ReportAtExit() { eng::reportArenaCellsAtExit(); }
} reportAtExit;
}  // namespace
