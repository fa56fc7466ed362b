// SDL2, SDL2_ttf and fontconfig are opened at the first call into them, not by
// the program loader: a run that never draws (headless, --help) never loads
// them and the fifty-odd libraries they bring (sound servers, X11, Wayland,
// D-Bus, ...), which were most of the time such a run took to start.
//
// The engine calls these functions by their own names, as with a linked
// library; the program links none of the three, and each definition below
// stands in for the library's function, found in the library at its first
// call. A function the engine starts to call is added here (until it is, the
// link fails). Without the library a function answers as SDL does when it
// fails (-1, null, SDL_FALSE, no event) and SDL_GetError() says why: a window
// then draws offscreen or not at all, as on a machine without a display.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <mutex>
#include <string>

#include "engine/core/shared_library.hpp"

namespace eng {
namespace {

struct Library {
  Library(const char* soname, const char* envOverride) : library(soname, envOverride) {}
  SharedLibrary library;
  std::mutex mutex;
};

// Never destroyed: objects of other files (a test's host held in a static)
// may still call into SDL while the statics of this one are torn down.
Library& sdl() {
  static Library& l = *new Library("libSDL2-2.0.so.0", "GLIMMER_SDL_LIBRARY");
  return l;
}
Library& ttf() {
  static Library& l = *new Library("libSDL2_ttf-2.0.so.0", "GLIMMER_TTF_LIBRARY");
  return l;
}
Library& fontconfig() {
  static Library& l = *new Library("libfontconfig.so.1", "GLIMMER_FONTCONFIG_LIBRARY");
  return l;
}

enum class Load { Always, OnlyIfLoaded };

// The library's function, the library opened first; with OnlyIfLoaded only
// when the process has the library already. Null when it cannot be had.
template <class Fn>
Fn* bound(Library& lib, const char* name, std::atomic<Fn*>& slot, Load load) {
  Fn* f = slot.load(std::memory_order_acquire);
  if (f) return f;
  std::lock_guard lock(lib.mutex);
  const bool open = load == Load::Always ? lib.library.open() : lib.library.openIfLoaded();
  if (!open) return nullptr;
  f = lib.library.function<Fn>(name);
  if (f) slot.store(f, std::memory_order_release);
  return f;
}

// Why the library cannot be used.
std::string failure(Library& lib) {
  std::lock_guard lock(lib.mutex);
  return lib.library.fileName() + " cannot be loaded (" + lib.library.error() + ")";
}

}  // namespace
}  // namespace eng

// `failure` is what the function answers without its library (void(): nothing).
#define GLIMMER_FORWARD(lib, load, failure, ret, name, params, args) \
  extern "C" ret name params {                                       \
    static std::atomic<decltype(&::name)> slot{nullptr};             \
    auto* f = eng::bound(eng::lib(), #name, slot, eng::Load::load);  \
    if (!f) return failure;                                          \
    return f args;                                                   \
  }
#define SDL_FORWARD(failure, ret, name, params, args) \
  GLIMMER_FORWARD(sdl, Always, failure, ret, name, params, args)
// Queries and shutdowns: without the library nothing was started, and asking
// must not load it.
#define SDL_FORWARD_IF_LOADED(failure, ret, name, params, args) \
  GLIMMER_FORWARD(sdl, OnlyIfLoaded, failure, ret, name, params, args)
#define TTF_FORWARD(failure, ret, name, params, args) \
  GLIMMER_FORWARD(ttf, Always, failure, ret, name, params, args)
#define FC_FORWARD(failure, ret, name, params, args) \
  GLIMMER_FORWARD(fontconfig, Always, failure, ret, name, params, args)

extern "C" const char* SDL_GetError(void) {
  static std::atomic<decltype(&::SDL_GetError)> slot{nullptr};
  if (auto* f = eng::bound(eng::sdl(), "SDL_GetError", slot, eng::Load::Always)) return f();
  thread_local std::string why;
  why = eng::failure(eng::sdl());
  return why.c_str();
}

// SDL_ttf reports through SDL's error text; without SDL_ttf that text says so.
extern "C" int TTF_Init(void) {
  static std::atomic<decltype(&::TTF_Init)> slot{nullptr};
  if (auto* f = eng::bound(eng::ttf(), "TTF_Init", slot, eng::Load::Always)) return f();
  using SetError = int(const char*, ...);
  static std::atomic<SetError*> setError{nullptr};
  if (auto* set = eng::bound(eng::sdl(), "SDL_SetError", setError, eng::Load::Always))
    set("%s", eng::failure(eng::ttf()).c_str());
  return -1;
}

SDL_FORWARD(-1, int, SDL_InitSubSystem, (Uint32 flags), (flags))
SDL_FORWARD_IF_LOADED(0, Uint32, SDL_WasInit, (Uint32 flags), (flags))
SDL_FORWARD_IF_LOADED(void(), void, SDL_QuitSubSystem, (Uint32 flags), (flags))
SDL_FORWARD(SDL_FALSE, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
SDL_FORWARD(-1, int, SDL_OpenURL, (const char* url), (url))

SDL_FORWARD(-1, int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))
SDL_FORWARD(-1, int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))
SDL_FORWARD(-1, int, SDL_GetNumVideoDisplays, (void), ())
SDL_FORWARD(void(), void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SDL_FORWARD(void(), void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))
SDL_FORWARD(-1, int, SDL_GetWindowBordersSize,
            (SDL_Window * window, int* top, int* left, int* bottom, int* right),
            (window, top, left, bottom, right))
SDL_FORWARD(0, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
SDL_FORWARD(nullptr, SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id))
SDL_FORWARD(void(), void, SDL_SetWindowMinimumSize, (SDL_Window * window, int w, int h), (window, w, h))
SDL_FORWARD(nullptr, SDL_Window*, SDL_CreateWindow,
            (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
SDL_FORWARD(void(), void, SDL_DestroyWindow, (SDL_Window * window), (window))
SDL_FORWARD_IF_LOADED(nullptr, SDL_Window*, SDL_GetKeyboardFocus, (void), ())
SDL_FORWARD(0, int, SDL_PollEvent, (SDL_Event * event), (event))
SDL_FORWARD(void(), void, SDL_StartTextInput, (void), ())
SDL_FORWARD(void(), void, SDL_StopTextInput, (void), ())
SDL_FORWARD(void(), void, SDL_SetTextInputRect, (const SDL_Rect* rect), (rect))

SDL_FORWARD(-1, int, SDL_GetNumAudioDevices, (int iscapture), (iscapture))
SDL_FORWARD(nullptr, const char*, SDL_GetCurrentAudioDriver, (void), ())

SDL_FORWARD(nullptr, SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
            (window, index, flags))
SDL_FORWARD(nullptr, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface))
SDL_FORWARD(void(), void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
SDL_FORWARD(nullptr, SDL_Renderer*, SDL_GetRenderer, (SDL_Window * window), (window))
SDL_FORWARD(-1, int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo* info), (renderer, info))
SDL_FORWARD(-1, int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h))
SDL_FORWARD(-1, int, SDL_RenderSetLogicalSize, (SDL_Renderer * renderer, int w, int h), (renderer, w, h))
SDL_FORWARD(void(), void, SDL_RenderLogicalToWindow,
            (SDL_Renderer * renderer, float logicalX, float logicalY, int* windowX, int* windowY),
            (renderer, logicalX, logicalY, windowX, windowY))
SDL_FORWARD(-1, int, SDL_RenderSetViewport, (SDL_Renderer * renderer, const SDL_Rect* rect), (renderer, rect))
SDL_FORWARD(-1, int, SDL_RenderSetScale, (SDL_Renderer * renderer, float scaleX, float scaleY),
            (renderer, scaleX, scaleY))
SDL_FORWARD(-1, int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect* rect), (renderer, rect))
SDL_FORWARD(-1, int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
            (renderer, r, g, b, a))
SDL_FORWARD(-1, int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode blendMode),
            (renderer, blendMode))
SDL_FORWARD(-1, int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer))
SDL_FORWARD(-1, int, SDL_RenderFillRectF, (SDL_Renderer * renderer, const SDL_FRect* rect), (renderer, rect))
SDL_FORWARD(-1, int, SDL_RenderCopyF,
            (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
             const SDL_FRect* dstrect),
            (renderer, texture, srcrect, dstrect))
SDL_FORWARD(-1, int, SDL_RenderCopyExF,
            (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_FRect* dstrect,
             const double angle, const SDL_FPoint* center, const SDL_RendererFlip flip),
            (renderer, texture, srcrect, dstrect, angle, center, flip))
SDL_FORWARD(-1, int, SDL_RenderGeometry,
            (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int num_vertices,
             const int* indices, int num_indices),
            (renderer, texture, vertices, num_vertices, indices, num_indices))
SDL_FORWARD(-1, int, SDL_RenderReadPixels,
            (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
            (renderer, rect, format, pixels, pitch))
SDL_FORWARD(-1, int, SDL_RenderFlush, (SDL_Renderer * renderer), (renderer))
SDL_FORWARD(void(), void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))

SDL_FORWARD(nullptr, SDL_Texture*, SDL_CreateTexture,
            (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
            (renderer, format, access, w, h))
SDL_FORWARD(nullptr, SDL_Texture*, SDL_CreateTextureFromSurface,
            (SDL_Renderer * renderer, SDL_Surface* surface), (renderer, surface))
SDL_FORWARD(void(), void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
SDL_FORWARD(-1, int, SDL_UpdateTexture,
            (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
            (texture, rect, pixels, pitch))
SDL_FORWARD(-1, int, SDL_SetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode blendMode),
            (texture, blendMode))
SDL_FORWARD(-1, int, SDL_SetTextureColorMod, (SDL_Texture * texture, Uint8 r, Uint8 g, Uint8 b),
            (texture, r, g, b))
SDL_FORWARD(-1, int, SDL_SetTextureAlphaMod, (SDL_Texture * texture, Uint8 alpha), (texture, alpha))
SDL_FORWARD(-1, int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode scaleMode),
            (texture, scaleMode))

SDL_FORWARD(nullptr, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat,
            (Uint32 flags, int width, int height, int depth, Uint32 format),
            (flags, width, height, depth, format))
SDL_FORWARD(nullptr, SDL_Surface*, SDL_ConvertSurfaceFormat,
            (SDL_Surface * src, Uint32 pixel_format, Uint32 flags), (src, pixel_format, flags))
SDL_FORWARD(void(), void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
SDL_FORWARD(-1, int, SDL_LockSurface, (SDL_Surface * surface), (surface))
SDL_FORWARD(void(), void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
SDL_FORWARD(0, Uint32, SDL_MapRGBA, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
            (format, r, g, b, a))

GLIMMER_FORWARD(ttf, OnlyIfLoaded, void(), void, TTF_Quit, (void), ())
TTF_FORWARD(nullptr, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize))
TTF_FORWARD(void(), void, TTF_CloseFont, (TTF_Font * font), (font))
TTF_FORWARD(0, int, TTF_FontLineSkip, (const TTF_Font* font), (font))
TTF_FORWARD(-1, int, TTF_GlyphMetrics32,
            (TTF_Font * font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance),
            (font, ch, minx, maxx, miny, maxy, advance))
TTF_FORWARD(nullptr, SDL_Surface*, TTF_RenderGlyph32_Blended, (TTF_Font * font, Uint32 ch, SDL_Color fg),
            (font, ch, fg))

FC_FORWARD(nullptr, FcConfig*, FcInitLoadConfigAndFonts, (void), ())
FC_FORWARD(void(), void, FcConfigDestroy, (FcConfig * config), (config))
FC_FORWARD(nullptr, FcPattern*, FcNameParse, (const FcChar8* name), (name))
FC_FORWARD(FcFalse, FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern* p, FcMatchKind kind),
           (config, p, kind))
FC_FORWARD(void(), void, FcDefaultSubstitute, (FcPattern * pattern), (pattern))
FC_FORWARD(nullptr, FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* p, FcResult* result),
           (config, p, result))
FC_FORWARD(FcResultNoMatch, FcResult, FcPatternGetString,
           (const FcPattern* p, const char* object, int n, FcChar8** s), (p, object, n, s))
FC_FORWARD(void(), void, FcPatternDestroy, (FcPattern * p), (p))
