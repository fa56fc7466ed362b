// SDL2, SDL2_ttf, fontconfig, SDL2_image, SDL2_mixer and libcurl are opened
// at the first call into them, not by the program loader: a run that never
// draws (headless, --help) never loads the drawing ones and the fifty-odd
// libraries they bring (sound servers, X11, Wayland, D-Bus, ...), which were
// most of the time such a run took to start; a run that plays no sound never
// loads SDL2_mixer and its codecs; and a machine without SDL2_mixer or libcurl
// plays silent or offline.
//
// The engine calls these functions by their own names, as with a linked
// library; the program links none of them, and each definition below stands
// in for the library's function. Each library's table lists every function
// the engine calls in it (until one is added, the link fails), and all of
// them are looked up when the library opens: a library that lacks one is
// absent as a whole, never half there. Without the library a function
// answers as it does when it fails (-1, null, SDL_FALSE, no event) and
// SDL_GetError() says why: a window then draws offscreen or not at all, as on
// a machine without a display, and text and pictures take their fallbacks.
#include "engine/platform/sdl_libraries.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <curl/curl.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cstdarg>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/shared_library.hpp"

// Defined by SDL_syswm.h, which brings Xlib's macros along; only a pointer to
// it passes through here.
struct SDL_SysWMinfo;

// Each row: how the library is opened for the call, what the call answers
// without the library, and the function. `Always` opens the library;
// `OnlyIfLoaded` (queries and shutdowns: without the library nothing was
// started, and asking must not load it) only binds it when the process has it
// already; `Custom` rows are bound like the rest and forwarded by hand below.
#define GLIMMER_SDL_TABLE(X)                                                                                 \
  X(Custom, , , SDL_GetError, , )                                                                            \
  X(Custom, , , SDL_SetError, , )                                                                            \
  X(Always, -1, int, SDL_InitSubSystem, (Uint32 flags), (flags))                                             \
  X(OnlyIfLoaded, 0, Uint32, SDL_WasInit, (Uint32 flags), (flags))                                           \
  X(OnlyIfLoaded, void(), void, SDL_QuitSubSystem, (Uint32 flags), (flags))                                  \
  X(Always, SDL_FALSE, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))          \
  X(Always, nullptr, const char*, SDL_GetHint, (const char* name), (name))                                   \
  X(Always, SDL_FALSE, SDL_bool, SDL_SetHintWithPriority,                                                    \
    (const char* name, const char* value, SDL_HintPriority priority), (name, value, priority))               \
  X(Always, -1, int, SDL_OpenURL, (const char* url), (url))                                                  \
  X(OnlyIfLoaded, nullptr, const char*, SDL_GetCurrentVideoDriver, (void), ())                               \
  X(Always, -1, int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))   \
  X(Always, -1, int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))         \
  X(Always, -1, int, SDL_GetNumVideoDisplays, (void), ())                                                    \
  X(Always, -1, int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window))                             \
  X(Always, -1, int, SDL_GetCurrentDisplayMode, (int displayIndex, SDL_DisplayMode* mode),                   \
    (displayIndex, mode))                                                                                    \
  X(Always, nullptr, void*, SDL_GL_GetProcAddress, (const char* proc), (proc))                               \
  X(Always, nullptr, SDL_GLContext, SDL_GL_GetCurrentContext, (void), ())                                    \
  X(Always, void(), void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))          \
  X(Always, void(), void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))      \
  X(Always, -1, int, SDL_GetWindowBordersSize,                                                               \
    (SDL_Window * window, int* top, int* left, int* bottom, int* right), (window, top, left, bottom, right)) \
  X(Always, 0, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))                                  \
  X(Always, nullptr, SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id))                                    \
  X(OnlyIfLoaded, SDL_FALSE, SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo * info),     \
    (window, info))                                                                                          \
  X(Always, void(), void, SDL_SetWindowMinimumSize, (SDL_Window * window, int w, int h), (window, w, h))     \
  X(Always, -1, int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))          \
  X(Always, void(), void, SDL_SetWindowIcon, (SDL_Window * window, SDL_Surface * icon), (window, icon))      \
  X(Always, void(), void, SDL_MaximizeWindow, (SDL_Window * window), (window))                               \
  X(Always, nullptr, SDL_Window*, SDL_CreateWindow,                                                          \
    (const char* title, int x, int y, int w, int h, Uint32 f), (title, x, y, w, h, f))                       \
  X(Always, void(), void, SDL_DestroyWindow, (SDL_Window * window), (window))                                \
  X(Always, void(), void, SDL_ShowWindow, (SDL_Window * window), (window))                                   \
  X(Always, void(), void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))            \
  X(Always, void(), void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y))        \
  X(Always, 0, Uint32, SDL_GetWindowID, (SDL_Window * window), (window))                                     \
  X(Always, 0, int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout))                \
  X(Always, void(), void, SDL_FlushEvent, (Uint32 type), (type))                                             \
  X(Always, void(), void, SDL_FilterEvents, (SDL_EventFilter filter, void* userdata), (filter, userdata))    \
  X(Always, void(), void, SDL_PumpEvents, (), ())                                                            \
  X(OnlyIfLoaded, nullptr, SDL_Window*, SDL_GetKeyboardFocus, (void), ())                                    \
  X(Always, 0, int, SDL_PollEvent, (SDL_Event * event), (event))                                             \
  X(Always, void(), void, SDL_StartTextInput, (void), ())                                                    \
  X(Always, void(), void, SDL_StopTextInput, (void), ())                                                     \
  X(Always, void(), void, SDL_SetTextInputRect, (const SDL_Rect* rect), (rect))                              \
  X(Always, -1, int, SDL_GetNumAudioDevices, (int iscapture), (iscapture))                                   \
  X(Always, nullptr, const char*, SDL_GetCurrentAudioDriver, (void), ())                                     \
  X(Always, nullptr, SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),      \
    (window, index, flags))                                                                                  \
  X(Always, nullptr, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface))          \
  X(Always, void(), void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))                        \
  X(Always, nullptr, SDL_Renderer*, SDL_GetRenderer, (SDL_Window * window), (window))                        \
  X(Always, -1, int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo * info),                \
    (renderer, info))                                                                                        \
  X(Always, -1, int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h)) \
  X(Always, -1, int, SDL_RenderSetLogicalSize, (SDL_Renderer * renderer, int w, int h), (renderer, w, h))    \
  X(Always, void(), void, SDL_RenderLogicalToWindow,                                                         \
    (SDL_Renderer * renderer, float logicalX, float logicalY, int* windowX, int* windowY),                   \
    (renderer, logicalX, logicalY, windowX, windowY))                                                        \
  X(Always, -1, int, SDL_RenderSetViewport, (SDL_Renderer * renderer, const SDL_Rect* rect),                 \
    (renderer, rect))                                                                                        \
  X(Always, -1, int, SDL_RenderSetScale, (SDL_Renderer * renderer, float scaleX, float scaleY),              \
    (renderer, scaleX, scaleY))                                                                              \
  X(Always, -1, int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect* rect),                 \
    (renderer, rect))                                                                                        \
  X(Always, -1, int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),  \
    (renderer, r, g, b, a))                                                                                  \
  X(Always, -1, int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode blendMode),         \
    (renderer, blendMode))                                                                                   \
  X(Always, -1, int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer))                                 \
  X(Always, -1, int, SDL_RenderFillRectF, (SDL_Renderer * renderer, const SDL_FRect* rect),                  \
    (renderer, rect))                                                                                        \
  X(Always, -1, int, SDL_RenderCopyF,                                                                        \
    (SDL_Renderer * renderer, SDL_Texture * texture, const SDL_Rect* srcrect, const SDL_FRect* dstrect),     \
    (renderer, texture, srcrect, dstrect))                                                                   \
  X(Always, -1, int, SDL_RenderCopyExF,                                                                      \
    (SDL_Renderer * renderer, SDL_Texture * texture, const SDL_Rect* srcrect, const SDL_FRect* dstrect,      \
     const double angle, const SDL_FPoint* center, const SDL_RendererFlip flip),                             \
    (renderer, texture, srcrect, dstrect, angle, center, flip))                                              \
  X(Always, -1, int, SDL_RenderGeometry,                                                                     \
    (SDL_Renderer * renderer, SDL_Texture * texture, const SDL_Vertex* vertices, int num_vertices,           \
     const int* indices, int num_indices),                                                                   \
    (renderer, texture, vertices, num_vertices, indices, num_indices))                                       \
  X(Always, -1, int, SDL_RenderReadPixels,                                                                   \
    (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),                 \
    (renderer, rect, format, pixels, pitch))                                                                 \
  X(Always, -1, int, SDL_RenderFlush, (SDL_Renderer * renderer), (renderer))                                 \
  X(Always, void(), void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))                          \
  X(Always, nullptr, SDL_Texture*, SDL_CreateTexture,                                                        \
    (SDL_Renderer * renderer, Uint32 format, int access, int w, int h), (renderer, format, access, w, h))    \
  X(Always, nullptr, SDL_Texture*, SDL_CreateTextureFromSurface, (SDL_Renderer * renderer, SDL_Surface * s), \
    (renderer, s))                                                                                           \
  X(Always, void(), void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))                            \
  X(Always, -1, int, SDL_SetRenderTarget, (SDL_Renderer * renderer, SDL_Texture * texture),                  \
    (renderer, texture))                                                                                     \
  X(Always, -1, int, SDL_GetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode * blendMode),            \
    (texture, blendMode))                                                                                    \
  X(Always, -1, int, SDL_QueryTexture,                                                                       \
    (SDL_Texture * texture, Uint32 * format, int* access, int* w, int* h), (texture, format, access, w, h))  \
  X(Always, void(), void, SDL_RenderGetViewport, (SDL_Renderer * renderer, SDL_Rect * rect),                 \
    (renderer, rect))                                                                                        \
  X(Always, -1, int, SDL_UpdateTexture,                                                                      \
    (SDL_Texture * texture, const SDL_Rect* rect, const void* p, int pitch), (texture, rect, p, pitch))      \
  X(Always, -1, int, SDL_SetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode blendMode),              \
    (texture, blendMode))                                                                                    \
  X(Always, -1, int, SDL_SetTextureColorMod, (SDL_Texture * texture, Uint8 r, Uint8 g, Uint8 b),             \
    (texture, r, g, b))                                                                                      \
  X(Always, -1, int, SDL_SetTextureAlphaMod, (SDL_Texture * texture, Uint8 alpha), (texture, alpha))         \
  X(Always, -1, int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode scaleMode),              \
    (texture, scaleMode))                                                                                    \
  X(Always, nullptr, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat,                                           \
    (Uint32 flags, int width, int height, int depth, Uint32 format), (flags, width, height, depth, format))  \
  X(Always, nullptr, SDL_Surface*, SDL_ConvertSurfaceFormat,                                                 \
    (SDL_Surface * src, Uint32 format, Uint32 flags), (src, format, flags))                                  \
  X(Always, void(), void, SDL_FreeSurface, (SDL_Surface * surface), (surface))                               \
  X(Always, -1, int, SDL_LockSurface, (SDL_Surface * surface), (surface))                                    \
  X(Always, void(), void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))                             \
  X(Always, 0, Uint32, SDL_MapRGBA, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b, Uint8 a),     \
    (format, r, g, b, a))

// SDL_ttf reports through SDL's error text.
#define GLIMMER_TTF_TABLE(X)                                                                              \
  X(Custom, , , TTF_Init, , )                                                                             \
  X(OnlyIfLoaded, void(), void, TTF_Quit, (void), ())                                                     \
  X(Always, nullptr, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize))             \
  X(Always, nullptr, TTF_Font*, TTF_OpenFontIndex, (const char* file, int ptsize, long index),            \
    (file, ptsize, index))                                                                                \
  X(Always, 0, int, TTF_FontAscent, (const TTF_Font* font), (font))                                       \
  X(Always, 0, int, TTF_GlyphIsProvided32, (TTF_Font * font, Uint32 ch), (font, ch))                      \
  X(Always, void(), void, TTF_CloseFont, (TTF_Font * font), (font))                                       \
  X(Always, 0, int, TTF_FontLineSkip, (const TTF_Font* font), (font))                                     \
  X(Always, -1, int, TTF_GlyphMetrics32,                                                                  \
    (TTF_Font * font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance),               \
    (font, ch, minx, maxx, miny, maxy, advance))                                                          \
  X(Always, nullptr, SDL_Surface*, TTF_RenderGlyph32_Blended, (TTF_Font * font, Uint32 ch, SDL_Color fg), \
    (font, ch, fg))

// Every row opens the library. Without it the FcPatternGet rows answer FcResultNoMatch and write
// nothing through their last pointer, so a caller must check the result before reading what it
// asked for. In a new row, params and args must name the same arguments in the same order.
#define GLIMMER_FONTCONFIG_TABLE(X)                                                                        \
  X(Always, nullptr, FcConfig*, FcInitLoadConfigAndFonts, (void), ())                                      \
  X(Always, void(), void, FcConfigDestroy, (FcConfig * config), (config))                                  \
  X(Always, nullptr, FcPattern*, FcPatternCreate, (void), ())                                              \
  X(Always, FcFalse, FcBool, FcPatternAddString, (FcPattern * p, const char* object, const FcChar8* s),    \
    (p, object, s))                                                                                        \
  X(Always, FcFalse, FcBool, FcPatternAddBool, (FcPattern * p, const char* object, FcBool b),              \
    (p, object, b))                                                                                        \
  X(Always, FcFalse, FcBool, FcPatternAddCharSet, (FcPattern * p, const char* object, const FcCharSet* c), \
    (p, object, c))                                                                                        \
  X(Always, FcFalse, FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern * p, FcMatchKind kind),     \
    (config, p, kind))                                                                                     \
  X(Always, void(), void, FcDefaultSubstitute, (FcPattern * pattern), (pattern))                           \
  X(Always, nullptr, FcFontSet*, FcFontSort,                                                               \
    (FcConfig * config, FcPattern * p, FcBool trim, FcCharSet * *csp, FcResult * result),                  \
    (config, p, trim, csp, result))                                                                        \
  X(Always, void(), void, FcFontSetDestroy, (FcFontSet * s), (s))                                          \
  X(Always, FcResultNoMatch, FcResult, FcPatternGetString,                                                 \
    (const FcPattern* p, const char* object, int n, FcChar8** s), (p, object, n, s))                       \
  X(Always, FcResultNoMatch, FcResult, FcPatternGetBool,                                                   \
    (const FcPattern* p, const char* object, int n, FcBool* b), (p, object, n, b))                         \
  X(Always, FcResultNoMatch, FcResult, FcPatternGetCharSet,                                                \
    (const FcPattern* p, const char* object, int n, FcCharSet** c), (p, object, n, c))                     \
  X(Always, void(), void, FcPatternDestroy, (FcPattern * p), (p))                                          \
  X(Always, nullptr, FcCharSet*, FcCharSetCreate, (void), ())                                              \
  X(Always, FcFalse, FcBool, FcCharSetAddChar, (FcCharSet * c, FcChar32 ucs4), (c, ucs4))                  \
  X(Always, 0, FcChar32, FcCharSetSubtractCount, (const FcCharSet* a, const FcCharSet* b), (a, b))         \
  X(Always, FcFalse, FcBool, FcCharSetHasChar, (const FcCharSet* c, FcChar32 ucs4), (c, ucs4))             \
  X(Always, nullptr, FcCharSet*, FcCharSetCopy, (FcCharSet * c), (c))                                      \
  X(Always, FcResultNoMatch, FcResult, FcPatternGetInteger,                                                \
    (const FcPattern* p, const char* object, int n, int* i), (p, object, n, i))                            \
  X(Always, void(), void, FcCharSetDestroy, (FcCharSet * c), (c))

#define GLIMMER_IMAGE_TABLE(X)                                           \
  X(Always, 0, int, IMG_Init, (int flags), (flags))                      \
  X(OnlyIfLoaded, void(), void, IMG_Quit, (void), ())                    \
  X(Always, nullptr, SDL_Surface*, IMG_Load, (const char* file), (file)) \
  X(Always, -1, int, IMG_SavePNG, (SDL_Surface * surface, const char* file), (surface, file))

// The failure answer follows what each function returns: -1 from Mix_OpenAudio or for a channel
// number, null for a loaded sound, 0 for a volume. The halting rows answer 0, as they do on
// success, since without the library nothing is playing.
#define GLIMMER_MIXER_TABLE(X)                                                                             \
  X(Always, 0, int, Mix_Init, (int flags), (flags))                                                        \
  X(Always, void(), void, Mix_Quit, (void), ())                                                            \
  X(Always, -1, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),           \
    (frequency, format, channels, chunksize))                                                              \
  X(Always, void(), void, Mix_CloseAudio, (void), ())                                                      \
  X(Always, 0, int, Mix_AllocateChannels, (int numchans), (numchans))                                      \
  X(Always, nullptr, Mix_Chunk*, Mix_LoadWAV, (const char* file), (file))                                  \
  X(Always, void(), void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))                                     \
  X(Always, -1, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops)) \
  X(Always, 0, int, Mix_HaltChannel, (int channel), (channel))                                             \
  X(Always, 0, int, Mix_Volume, (int channel, int volume), (channel, volume))                              \
  X(Always, nullptr, Mix_Music*, Mix_LoadMUS, (const char* file), (file))                                  \
  X(Always, void(), void, Mix_FreeMusic, (Mix_Music * music), (music))                                     \
  X(Always, -1, int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops))                        \
  X(Always, 0, int, Mix_HaltMusic, (void), ())                                                             \
  X(Always, 0, int, Mix_VolumeMusic, (int volume), (volume))                                               \
  X(Always, 0, int, Mix_PlayingMusic, (void), ())

// The two that take a value of the option's type after the option are
// forwarded by hand below.
#define GLIMMER_CURL_TABLE(X)                                                                                \
  X(Always, CURLE_FAILED_INIT, CURLcode, curl_global_init, (long flags), (flags))                            \
  X(Always, nullptr, CURL*, curl_easy_init, (void), ())                                                      \
  X(Custom, , , curl_easy_setopt, , )                                                                        \
  X(Custom, , , curl_easy_getinfo, , )                                                                       \
  X(Always, void(), void, curl_easy_cleanup, (CURL * curl), (curl))                                          \
  X(Always, "no HTTP library", const char*, curl_easy_strerror, (CURLcode code), (code))                     \
  X(Always, nullptr, CURLM*, curl_multi_init, (void), ())                                                    \
  X(Always, CURLM_BAD_HANDLE, CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))                       \
  X(Always, CURLM_BAD_HANDLE, CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL * easy), (multi, easy)) \
  X(Always, CURLM_BAD_HANDLE, CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL * easy),             \
    (multi, easy))                                                                                           \
  X(Always, CURLM_BAD_HANDLE, CURLMcode, curl_multi_perform, (CURLM * multi, int* running),                  \
    (multi, running))                                                                                        \
  X(Always, nullptr, CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left))              \
  X(Always, nullptr, curl_slist*, curl_slist_append, (curl_slist * list, const char* text), (list, text))    \
  X(Always, void(), void, curl_slist_free_all, (curl_slist * list), (list))

// A table applies the macro it is given to each of its rows. This one turns a row into the
// function's name as text, for the lookup in the library. The comma left after the last row is
// allowed in an array's initializer and in an enum.
#define GLIMMER_NAME(load, failure, ret, name, params, args) #name,
// Custom rows take a place as well, which keeps the enumerators in step with the name arrays:
// SDL_GetError is 0, SDL_SetError 1, SDL_InitSubSystem 2, and kSdlNames[2] is "SDL_InitSubSystem".
#define GLIMMER_INDEX(load, failure, ret, name, params, args) k##name,

namespace eng {
namespace {

// The name arrays are static data, so the tables and bindings below can refer to them without a
// copy. A name that the library does not export makes that whole library absent.
constexpr const char* kSdlNames[] = {GLIMMER_SDL_TABLE(GLIMMER_NAME)};
constexpr const char* kTtfNames[] = {GLIMMER_TTF_TABLE(GLIMMER_NAME)};
constexpr const char* kFontconfigNames[] = {GLIMMER_FONTCONFIG_TABLE(GLIMMER_NAME)};
constexpr const char* kImageNames[] = {GLIMMER_IMAGE_TABLE(GLIMMER_NAME)};
constexpr const char* kMixerNames[] = {GLIMMER_MIXER_TABLE(GLIMMER_NAME)};
constexpr const char* kCurlNames[] = {GLIMMER_CURL_TABLE(GLIMMER_NAME)};

// Each function's place in its library's table.
namespace sdl_index {
// An unscoped enum puts its enumerators straight into the namespace and lets them index arrays
// without a cast. The namespace shares its first word with the accessor sdl(), because the macros
// below build both lib() and lib##_index from one argument; rename one and the other must follow.
enum : size_t { GLIMMER_SDL_TABLE(GLIMMER_INDEX) };
}
namespace ttf_index {
enum : size_t { GLIMMER_TTF_TABLE(GLIMMER_INDEX) };
}
namespace fontconfig_index {
enum : size_t { GLIMMER_FONTCONFIG_TABLE(GLIMMER_INDEX) };
}
namespace image_index {
enum : size_t { GLIMMER_IMAGE_TABLE(GLIMMER_INDEX) };
}
namespace mixer_index {
enum : size_t { GLIMMER_MIXER_TABLE(GLIMMER_INDEX) };
}
namespace curl_index {
// The Custom rows hold places 2 and 3 here, and the definitions at the end of the file find their
// bound functions by them.
enum : size_t { GLIMMER_CURL_TABLE(GLIMMER_INDEX) };
}

// An SdlLibrary value is cast to an index into this array, so the rows must stand in the enum's
// order: the row for SdlLibrary::Curl has to be the sixth. binding() lists its objects in the same
// order.
const SdlLibraryTable kTables[] = {
    {"libSDL2-2.0.so.0", "GLIMMER_SDL_LIBRARY", kSdlNames},
    {"libSDL2_ttf-2.0.so.0", "GLIMMER_TTF_LIBRARY", kTtfNames},
    {"libfontconfig.so.1", "GLIMMER_FONTCONFIG_LIBRARY", kFontconfigNames},
    {"libSDL2_image-2.0.so.0", "GLIMMER_IMAGE_LIBRARY", kImageNames},
    {"libSDL2_mixer-2.0.so.0", "GLIMMER_MIXER_LIBRARY", kMixerNames},
    {"libcurl.so.4", "GLIMMER_CURL_LIBRARY", kCurlNames},
};

enum class Load { Always, OnlyIfLoaded };

// One library and its table's functions, all bound at its first open.
class Binding {
 public:
  // The table's list must outlive the binding, as names_ only views it. functions_ gets its full
  // size here and never grows, so the pointer that functions() hands out stays good. make_unique
  // starts each counter at zero.
  explicit Binding(const SdlLibraryTable& table)
      : library_(table.soname, table.envOverride),
        names_(table.functions),
        functions_(table.functions.size()),
        calls_(std::make_unique<std::atomic<uint64_t>[]>(table.functions.size())) {}

  // The table's functions in its order; null when the library is absent (or,
  // with OnlyIfLoaded, not loaded by anyone yet).
  void* const* functions(Load load) {
    // Once bound, a call costs one atomic load and no lock. The acquire pairs with the release in
    // bind(): a thread that reads Bound here also sees every pointer written to functions_ before
    // it.
    if (state_.load(std::memory_order_acquire) == State::Bound) return functions_.data();
    std::lock_guard lock(mutex_);
    // Looked at again under the mutex, because another thread may have bound the library since the
    // first look. Of two threads making the first call, one binds and the other waits, then finds
    // Bound. An Absent library is not tried again.
    if (state_.load(std::memory_order_relaxed) == State::Unopened) bind(load);
    // After an OnlyIfLoaded call that found nothing loaded, the state is still Unopened, so null
    // here does not rule out a later open. SDL_WasInit called first answers 0; once
    // SDL_InitSubSystem has bound SDL, the same call reaches the library.
    return state_.load(std::memory_order_relaxed) == State::Bound ? functions_.data() : nullptr;
  }

  // Gives a copy made under the mutex, since fail() may be writing the text on another thread. It
  // is empty as long as nothing has failed. bind() and fail() run with the mutex held and must not
  // call this: a std::mutex cannot be locked twice by one thread.
  std::string error() {
    std::lock_guard lock(mutex_);
    return error_;
  }

  // Leaves the state at Unopened, so the functions are still looked up by the first call that
  // needs them. Does nothing once the library is bound or known to be absent. The mutex keeps it
  // apart from a bind() using the same library_.
  void preload() {
    std::lock_guard lock(mutex_);
    if (state_.load(std::memory_order_relaxed) == State::Unopened) library_.preload();
  }

  void countCall(size_t index) { calls_[index].fetch_add(1, std::memory_order_relaxed); }
  // Finds the counter by comparing names one after another. A name that is not in the table gives
  // 0, the same as a function never called, so a misspelt name goes unnoticed.
  uint64_t calls(std::string_view function) const {
    for (size_t i = 0; i < names_.size(); ++i)
      if (function == names_[i]) return calls_[i].load(std::memory_order_relaxed);
    return 0;
  }
  void clearCalls() {
    for (size_t i = 0; i < names_.size(); ++i) calls_[i].store(0, std::memory_order_relaxed);
  }

 private:
  // Only Unopened can change: to Bound when every function was found, or to Absent when an Always
  // open failed or a function was missing. Both then last for the rest of the run.
  enum class State { Unopened, Bound, Absent };

  void bind(Load load) {
    const bool open = load == Load::Always ? library_.open() : library_.openIfLoaded();
    if (!open) {
      // Only a real attempt to open is recorded as a failure. Otherwise a query such as
      // SDL_WasInit, made before start-up, would mark SDL absent, and the SDL_InitSubSystem after
      // it could no longer open it.
      if (load == Load::Always) fail(library_.fileName() + " cannot be loaded (" + library_.error() + ")");
      return;
    }
    for (size_t i = 0; i < names_.size(); ++i) {
      functions_[i] = library_.function<void>(names_[i]);
      // Pointers found before the missing one stay in functions_, but no caller gets them, as
      // functions() gives the array out only when Bound. So a forwarder needs to test the array
      // alone and not the single pointer.
      if (!functions_[i]) return fail(library_.fileName() + " has no function " + names_[i]);
    }
    // Has to follow the loop: a thread without the lock uses the array as soon as it reads Bound,
    // and an earlier store could let it call through a pointer that is still null.
    state_.store(State::Bound, std::memory_order_release);
  }
  void fail(std::string why) {
    // The reason is in place before the state tells of the absence: SDL_GetError gets null from
    // functions() and then asks error() for this text.
    error_ = std::move(why);
    state_.store(State::Absent, std::memory_order_release);
  }

  SharedLibrary library_;
  // Entry i here, functions_[i] and calls_[i] belong to the same table row.
  std::span<const char* const> names_;
  std::vector<void*> functions_;
  std::unique_ptr<std::atomic<uint64_t>[]> calls_;
  // Guards library_, error_ and the step out of Unopened. The counters, and functions_ once bound,
  // are read without it.
  std::mutex mutex_;
  std::atomic<State> state_{State::Unopened};
  std::string error_;
};

// Never destroyed: objects of other files (a test's host held in a static)
// may still call into these libraries while the statics of this one are torn
// down.
Binding& binding(SdlLibrary library) {
  // Filled once, at the first call, while other threads that arrive meanwhile wait. The six
  // bindings are made together, but each opens its library separately, when a call first needs it.
  static Binding* const bindings[] = {new Binding(kTables[0]), new Binding(kTables[1]),
                                      new Binding(kTables[2]), new Binding(kTables[3]),
                                      new Binding(kTables[4]), new Binding(kTables[5])};
  // A library added to kTables needs a Binding above as well; without this check its index would
  // read past the end of bindings.
  static_assert(std::size(bindings) == std::size(kTables));
  return *bindings[static_cast<size_t>(library)];
}

// Off by default, so that a normal run pays one relaxed load for a forwarded call and leaves the
// shared counters alone.
std::atomic<bool> g_countingCalls{false};

Binding& sdl() { return binding(SdlLibrary::Sdl); }
Binding& ttf() { return binding(SdlLibrary::Ttf); }
Binding& fontconfig() { return binding(SdlLibrary::Fontconfig); }
Binding& image() { return binding(SdlLibrary::Image); }
Binding& mixer() { return binding(SdlLibrary::Mixer); }
// Some curl functions have a parameter named curl, which hides this accessor inside them. The
// macros and the definitions below therefore write eng::curl().
Binding& curl() { return binding(SdlLibrary::Curl); }

}  // namespace

const SdlLibraryTable& sdlLibraryTable(SdlLibrary library) { return kTables[static_cast<size_t>(library)]; }

// Opens the library just as a first call into it would, and is true only when all of its functions
// were found. After a failure it answers false each time without another attempt.
bool openSdlLibrary(SdlLibrary library) { return binding(library).functions(Load::Always) != nullptr; }

// Asking does not open the library. An empty text can therefore mean that it is bound or that no
// one has tried it yet; openSdlLibrary tells the two apart.
std::string sdlLibraryError(SdlLibrary library) { return binding(library).error(); }

void preloadSdlLibrary(SdlLibrary library) { binding(library).preload(); }

void countSdlCalls(bool on) {
  // Switched off before the clearing, so that new calls do not add to counters already set to
  // zero. Switching off keeps the numbers for sdlCalls to read, while switching on, even twice in
  // a row, begins a fresh count.
  g_countingCalls.store(false, std::memory_order_relaxed);
  if (!on) return;
  for (SdlLibrary library : {SdlLibrary::Sdl, SdlLibrary::Ttf, SdlLibrary::Fontconfig, SdlLibrary::Image,
                             SdlLibrary::Mixer, SdlLibrary::Curl})
    binding(library).clearCalls();
  g_countingCalls.store(true, std::memory_order_relaxed);
}

// Counts the calls that came through the generated forwarders. The functions written by hand
// below, such as SDL_GetError, are not counted, so their names give 0.
uint64_t sdlCalls(SdlLibrary library, std::string_view function) { return binding(library).calls(function); }

}  // namespace eng

// A bound function of the table, called as itself.
#define GLIMMER_BOUND(fns, lib, name) reinterpret_cast<decltype(&::name)>((fns)[eng::lib##_index::k##name])

// The forwarders do this before they ask for the library, so a call that finds it absent is
// counted too. It expands to an if without braces and has to stand as a statement of its own.
#define GLIMMER_COUNT_CALL(lib, name) \
  if (eng::g_countingCalls.load(std::memory_order_relaxed)) eng::lib().countCall(eng::lib##_index::k##name)

// Defines the function under the library's own name with C linkage. The row for SDL_OpenURL
// becomes int SDL_OpenURL(const char* url), which counts the call, asks for the functions, returns
// -1 when there are none and otherwise passes url to the bound function and returns its answer. In
// void rows failure is void(), an expression that a void function may return, so one macro serves
// both kinds.
#define GLIMMER_FORWARD_Always(lib, failure, ret, name, params, args) \
  extern "C" ret name params {                                        \
    GLIMMER_COUNT_CALL(lib, name);                                    \
    auto* fns = eng::lib().functions(eng::Load::Always);              \
    if (!fns) return failure;                                         \
    return GLIMMER_BOUND(fns, lib, name) args;                        \
  }
// Differs from the one above only in how it asks for the library. SDL_QuitSubSystem in a run that
// never loaded SDL returns without loading it; after SDL_InitSubSystem has bound SDL, it reaches
// the real function.
#define GLIMMER_FORWARD_OnlyIfLoaded(lib, failure, ret, name, params, args) \
  extern "C" ret name params {                                              \
    GLIMMER_COUNT_CALL(lib, name);                                          \
    auto* fns = eng::lib().functions(eng::Load::OnlyIfLoaded);              \
    if (!fns) return failure;                                               \
    return GLIMMER_BOUND(fns, lib, name) args;                              \
  }
// Expands to nothing, yet must exist, because the pasting below builds this name from a Custom
// row. Such a function is either written out further down or, like SDL_SetError, called here only
// through its bound pointer.
#define GLIMMER_FORWARD_Custom(lib, failure, ret, name, params, args)

// A table hands over six arguments, none of which names the library. This adapter adds that word
// and pastes the row's first column onto GLIMMER_FORWARD_, so the row picks its own forwarder. A
// new kind of row needs a macro of the matching name.
#define GLIMMER_SDL_FORWARD(load, failure, ret, name, params, args) \
  GLIMMER_FORWARD_##load(sdl, failure, ret, name, params, args)
#define GLIMMER_TTF_FORWARD(load, failure, ret, name, params, args) \
  GLIMMER_FORWARD_##load(ttf, failure, ret, name, params, args)
#define GLIMMER_FONTCONFIG_FORWARD(load, failure, ret, name, params, args) \
  GLIMMER_FORWARD_##load(fontconfig, failure, ret, name, params, args)
#define GLIMMER_IMAGE_FORWARD(load, failure, ret, name, params, args) \
  GLIMMER_FORWARD_##load(image, failure, ret, name, params, args)
#define GLIMMER_MIXER_FORWARD(load, failure, ret, name, params, args) \
  GLIMMER_FORWARD_##load(mixer, failure, ret, name, params, args)
#define GLIMMER_CURL_FORWARD(load, failure, ret, name, params, args) \
  GLIMMER_FORWARD_##load(curl, failure, ret, name, params, args)

// These six uses produce the definitions, at global scope because the C headers declare the
// functions there. Those declarations are in view, so a row whose result type or parameters
// disagree with its header does not compile.
GLIMMER_SDL_TABLE(GLIMMER_SDL_FORWARD)
GLIMMER_TTF_TABLE(GLIMMER_TTF_FORWARD)
GLIMMER_FONTCONFIG_TABLE(GLIMMER_FONTCONFIG_FORWARD)
GLIMMER_IMAGE_TABLE(GLIMMER_IMAGE_FORWARD)
GLIMMER_MIXER_TABLE(GLIMMER_MIXER_FORWARD)
GLIMMER_CURL_TABLE(GLIMMER_CURL_FORWARD)

extern "C" const char* SDL_GetError(void) {
  if (auto* fns = eng::sdl().functions(eng::Load::Always)) return GLIMMER_BOUND(fns, sdl, SDL_GetError)();
  // error() returns a temporary, so the text needs a place that outlives this call. One string for
  // each thread keeps the pointer good until the same thread asks again, and keeps threads from
  // overwriting each other's text.
  thread_local std::string why;
  why = eng::sdl().error();
  return why.c_str();
}

// Without SDL_ttf, SDL's error text says why.
extern "C" int TTF_Init(void) {
  if (auto* fns = eng::ttf().functions(eng::Load::Always)) return GLIMMER_BOUND(fns, ttf, TTF_Init)();
  // Stores the reason where SDL_GetError will find it; the generated forwarders return their
  // failure without setting a text. If SDL is absent too, nothing is stored, and SDL_GetError
  // tells why SDL itself is missing. The "%s" keeps a percent sign in the reason from being read
  // as a format.
  if (auto* fns = eng::sdl().functions(eng::Load::Always))
    GLIMMER_BOUND(fns, sdl, SDL_SetError)("%s", eng::ttf().error().c_str());
  return -1;
}

// libcurl's option and info are enums, which C++ (unlike C) promotes to int
// where "..." follows: clang warns that starting the list after one is
// undefined, though both compilers start it as they do after an int.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// The value after the option is read as the type the option's number says,
// as libcurl itself reads it.
extern "C" CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
  // The library is asked for before the argument list is started, so the early return has no
  // va_end to make. The parentheses around the function's name keep a macro of that name in the
  // curl header from being expanded.
  auto* fns = eng::curl().functions(eng::Load::Always);
  if (!fns) return CURLE_FAILED_INIT;
  auto* set = GLIMMER_BOUND(fns, curl, curl_easy_setopt);
  va_list ap;
  va_start(ap, option);
  CURLcode result;
  // Options are numbered by type in blocks of 10000, so the tests must run upwards.
  // CURLOPT_TIMEOUT is 13 and is read as a long; CURLOPT_URL is 10002 and falls to the next
  // branch. The caller has to pass a real long, such as 1L, because reading an int from the list
  // as a long is undefined.
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = set(curl, option, va_arg(ap, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    // Strings, header lists and user data all arrive as data pointers and are passed on unchanged.
    result = set(curl, option, va_arg(ap, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    // Callbacks differ in signature, but only the pointer's value matters here: libcurl turns it
    // back into the type the option calls for. CURLOPT_WRITEFUNCTION, 20011, comes this way.
    result = set(curl, option, va_arg(ap, void (*)()));
  } else if (option < CURLOPTTYPE_BLOB) {
    // curl_off_t has 64 bits even where long has 32, so large sizes need their own branch;
    // CURLOPT_INFILESIZE_LARGE is 30115.
    result = set(curl, option, va_arg(ap, curl_off_t));
  } else {
    result = set(curl, option, va_arg(ap, void*));
  }
  va_end(ap);
  return result;
}

// Every answer is written through a pointer.
extern "C" CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
  auto* fns = eng::curl().functions(eng::Load::Always);
  // Nothing is written to the caller's variable in this case, so the returned code must be checked
  // before that variable is read.
  if (!fns) return CURLE_FAILED_INIT;
  va_list ap;
  va_start(ap, info);
  // One read serves every kind of info: the number in info tells libcurl whether the pointer is a
  // long*, a char** or another type.
  void* out = va_arg(ap, void*);
  va_end(ap);
  return GLIMMER_BOUND(fns, curl, curl_easy_getinfo)(curl, info, out);
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
