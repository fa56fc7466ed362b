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
#include <utility>
#include <vector>

namespace eng {

class PreferenceStore;

// A machine's first OpenGL start can take a while (shader caches); past this
// the copy counts as hung.
inline constexpr int kGlAnswerWaitMs = 3000;

class GlProbe {
 public:
  enum class End { Answered, Hung, Failed };

  // Starts the copy (this program, or `program` given the copy's arguments);
  // answer() collects it. Does nothing for a copy that could not be started
  // (answer() is then empty, and it Failed).
  explicit GlProbe(const std::string& program = "/proc/self/exe");
  ~GlProbe();
  GlProbe(const GlProbe&) = delete;
  GlProbe& operator=(const GlProbe&) = delete;

  // GL_RENDERER of the OpenGL renderer SDL opens by default; empty when SDL
  // picks no OpenGL renderer or the copy gave no answer within waitMs.
  std::string answer(int waitMs = kGlAnswerWaitMs);
  // Whether the copy gave its answer (an empty one included) before answer()
  // returned, gave none in time, or ended (or never started) without one.
  End end() const { return end_; }

 private:
  End end_ = End::Failed;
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
  // The copy that is asked, and how long it is waited for.
  std::string probeProgram = "/proc/self/exe";
  int answerWaitMs = kGlAnswerWaitMs;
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
  GlAnswer() = default;
  GlAnswer(std::string r, From f, bool u = false, std::string w = {})
      : renderer(std::move(r)), from(f), unknown(u), why(std::move(w)) {}
  std::string renderer;  // as GlProbe::answer; "cpu" for NoGpu
  From from = From::Probe;
  // Not known: the copy hung or failed, at this start (From::Probe, with why)
  // or at an earlier one (From::Kept). The window then draws as on the CPU:
  // a GL that hangs its first start may hang the game's too.
  bool unknown = false;
  std::string why;
  // For a copy that hung at this start: 1 where it had not hung at the last
  // one (the next start asks again), 2 where it had (kept as hung).
  int hungStarts = 0;
  bool cpuOnly() const { return unknown || from == From::NoGpu || isCpuRasteriser(renderer); }
};

// The answer for this machine: plain from its devices, kept in `kept` (may be
// null) under what decides it, or else probed, and then kept, a copy that
// failed included, so that it is asked again only once what decides the
// answer changes. A copy that hung is asked again at the next start (with a
// line saying so), and kept as hung only once it hung at two starts in a row.
GlAnswer glAnswerHere(PreferenceStore* kept, std::string_view displayVendor, const GlMachine& machine = {});

}  // namespace eng
