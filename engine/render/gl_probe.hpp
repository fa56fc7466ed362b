#pragma once
// Which OpenGL the window would draw with, known before the window's own
// renderer opens. Mesa's CPU rasterisers (llvmpipe, softpipe, swrast) draw
// the game at more than twice the CPU of SDL's software renderer, and their
// libraries, once loaded, stay mapped in the process (some 60 MB): so the
// question is asked by a short-lived copy of this program, never in the game.
// That copy costs a fifth of a second, and its answer only changes with the
// machine's GL libraries, devices or display, so it is asked only where the
// devices do not answer it already, and kept keyed by what decides it.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PreferenceStore;

class GlProbe {
 public:
  // Starts the copy; answer() collects it. Does nothing for a copy that
  // could not be started (answer() is then empty).
  GlProbe();
  ~GlProbe();
  GlProbe(const GlProbe&) = delete;
  GlProbe& operator=(const GlProbe&) = delete;

  // GL_RENDERER of the OpenGL renderer SDL opens by default; empty when SDL
  // picks no OpenGL renderer or the copy gave no answer in time.
  std::string answer();
  // Whether the copy gave its answer (an empty one included) before answer() returned.
  bool answered() const { return answered_; }

 private:
  bool answered_ = false;
  int pid_ = -1;
  int readFd_ = -1;
};

// Whether a GL_RENDERER string names one of Mesa's CPU rasterisers.
bool isCpuRasteriser(std::string_view glRenderer);

// Where the answer is looked for; the machine's own by default.
struct GlMachine {
  std::string devices = "/dev";
  // Folders holding the GL dispatch and vendor libraries; empty: the C
  // library's folder and its /usr twin, and LD_LIBRARY_PATH's.
  std::vector<std::string> libraryFolders;
};

// True when no GPU device is there to draw with (no DRI render node, no
// NVIDIA device): OpenGL can then only rasterise on the CPU.
bool hasNoGpuDevice(const GlMachine& machine = {});

// What decides which OpenGL SDL would open, as one text: the GL libraries'
// paths, sizes and times, the render nodes, Mesa's choosing variables and
// the display's vendor.
std::string glDecidingFacts(std::string_view displayVendor, const GlMachine& machine = {});

// The vendor of the display SDL's video has open (the X server's vendor and
// release), or the video driver's name where it has no such thing.
std::string currentDisplayVendor();

struct GlAnswer {
  enum class From { NoGpu, Kept, Probe };
  std::string renderer;  // as GlProbe::answer; "cpu" for NoGpu
  From from = From::Probe;
  bool cpuOnly() const { return from == From::NoGpu || isCpuRasteriser(renderer); }
};

// The answer for this machine: plain from its devices, kept in `kept` (may be
// null) under what decides it, or else probed, and then kept.
GlAnswer glAnswerHere(PreferenceStore* kept, std::string_view displayVendor, const GlMachine& machine = {});

}  // namespace eng
