#pragma once
// SDL2, SDL2_ttf, fontconfig, SDL2_image, SDL2_mixer and libcurl are opened
// at their first use (sdl_libraries.cpp), each bound whole: every function the
// engine calls in it is looked up when it opens, and a library that lacks one
// is absent as a whole, so its fallback runs (offscreen or no drawing, boxes
// for text, placeholders for pictures, no sound, no network) instead of some
// of its calls failing.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace eng {

enum class SdlLibrary { Sdl, Ttf, Fontconfig, Image, Mixer, Curl };

struct SdlLibraryTable {
  const char* soname;
  const char* envOverride;  // names another file to open instead (tests)
  std::span<const char* const> functions;
};

// The library's file and the functions bound from it.
const SdlLibraryTable& sdlLibraryTable(SdlLibrary library);

// Opens the library once and binds its whole table; false when it cannot be
// loaded or lacks a function of it (sdlLibraryError says which).
bool openSdlLibrary(SdlLibrary library);
// Why the library is absent; empty while it has not failed.
std::string sdlLibraryError(SdlLibrary library);
// Starts loading the library on a thread of its own (see SharedLibrary).
void preloadSdlLibrary(SdlLibrary library);

// Tests: every call the engine makes into these libraries passes one
// forwarder, so what reached a library (presents, copies) is counted there,
// by function, while counting is on. Turning it on starts from zero.
void countSdlCalls(bool on);
uint64_t sdlCalls(SdlLibrary library, std::string_view function);

}  // namespace eng
