#pragma once
// Which OpenGL the window would draw with, asked before the window's own
// renderer opens. Mesa's CPU rasterisers (llvmpipe, softpipe, swrast) draw
// the game at more than twice the CPU of SDL's software renderer, and their
// libraries, once loaded, stay mapped in the process (some 60 MB): so the
// question is asked by a short-lived copy of this program, never in the game.
#include <string>
#include <string_view>

namespace eng {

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

 private:
  int pid_ = -1;
  int readFd_ = -1;
};

// Whether a GL_RENDERER string names one of Mesa's CPU rasterisers.
bool isCpuRasteriser(std::string_view glRenderer);

}  // namespace eng
