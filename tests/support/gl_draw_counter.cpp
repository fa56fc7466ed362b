// Counts the OpenGL draw calls a process makes through EGL: named as SDL's
// EGL library (SDL_VIDEO_EGL_DRIVER), it hands out counting wrappers for the
// draw entry points that eglGetProcAddress gives, and passes everything else
// through. Every other EGL function is the system libEGL's, which this
// library depends on, so SDL finds them through it.
#include <dlfcn.h>

#include <atomic>
#include <cstring>

namespace {

using Proc = void (*)();
using GetProcAddress = Proc (*)(const char*);

std::atomic<long> gDrawCalls{0};

template <class... Args>
struct Wrapper {
  static inline void (*real)(Args...) = nullptr;
  static void counted(Args... args) {
    gDrawCalls.fetch_add(1, std::memory_order_relaxed);
    real(args...);
  }
};

// Parameters by their C types (GLenum, GLint, GLsizei, GLuint: unsigned/int).
using DrawArrays = Wrapper<unsigned, int, int>;
using DrawElements = Wrapper<unsigned, int, unsigned, const void*>;
using DrawRangeElements = Wrapper<unsigned, unsigned, unsigned, int, unsigned, const void*>;
using DrawArraysInstanced = Wrapper<unsigned, int, int, int>;
using DrawElementsInstanced = Wrapper<unsigned, int, unsigned, const void*, int>;
using MultiDrawArrays = Wrapper<unsigned, const int*, const int*, int>;
using MultiDrawElements = Wrapper<unsigned, const int*, unsigned, const void* const*, int>;

template <class W>
Proc wrap(Proc real) {
  W::real = reinterpret_cast<decltype(W::real)>(real);
  return reinterpret_cast<Proc>(&W::counted);
}

Proc counting(const char* name, Proc real) {
  struct Entry {
    const char* name;
    Proc (*wrap)(Proc);
  };
  static const Entry kDraws[] = {
      {"glDrawArrays", wrap<DrawArrays>},
      {"glDrawElements", wrap<DrawElements>},
      {"glDrawRangeElements", wrap<DrawRangeElements>},
      {"glDrawArraysInstanced", wrap<DrawArraysInstanced>},
      {"glDrawElementsInstanced", wrap<DrawElementsInstanced>},
      {"glMultiDrawArrays", wrap<MultiDrawArrays>},
      {"glMultiDrawElements", wrap<MultiDrawElements>},
  };
  for (const Entry& e : kDraws)
    if (std::strcmp(name, e.name) == 0) return e.wrap(real);
  return real;
}

GetProcAddress systemGetProcAddress() {
  static const GetProcAddress real = [] {
    void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    return egl ? reinterpret_cast<GetProcAddress>(dlsym(egl, "eglGetProcAddress")) : nullptr;
  }();
  return real;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) Proc eglGetProcAddress(const char* name) {
  const GetProcAddress real = systemGetProcAddress();
  Proc proc = real ? real(name) : nullptr;
  return proc && name ? counting(name, proc) : proc;
}

// Draw calls made through the wrappers since the last reset.
__attribute__((visibility("default"))) long glimmerGlDrawCalls() {
  return gDrawCalls.load(std::memory_order_relaxed);
}
__attribute__((visibility("default"))) void glimmerResetGlDrawCalls() {
  gDrawCalls.store(0, std::memory_order_relaxed);
}
}
