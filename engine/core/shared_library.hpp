#pragma once
// A shared library opened at run time instead of by the program loader, so
// that starting the process (and `--help`) does not wait for it and the many
// libraries it pulls in. The backends that use one (sound, HTTP, image
// files) work without it: they say so once and carry on silent, offline or
// with placeholders.
//
// The name to open is the library's runtime soname, or the value of an
// environment variable when that is set (a test points it at a file that
// does not exist to play a machine without the library).
//
// The libraries the engine calls are bound through tables of their functions
// (engine/platform/sdl_libraries.cpp), each opened with one of these.
#include <string>

namespace eng {

class SharedLibrary {
 public:
  SharedLibrary(std::string soname, std::string envOverride);
  // The library stays loaded: code in it may still run at exit.
  ~SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The name open() uses: the override's value when set, else the soname.
  std::string fileName() const;

  // Starts loading the library on a thread of its own and returns at once; a
  // later open() then finds it loaded, or waits for the load in progress.
  // Any failure is left for open() to report.
  void preload() const;

  // Loads the library once; later calls answer the same. False when it
  // cannot be loaded or lacks one of the functions bound since (error() says
  // why).
  bool open();
  // Opens the library only when the process has it loaded already (an
  // earlier open, or another library that needs it); never loads it. False
  // otherwise, and a later open() still tries.
  bool openIfLoaded();
  bool isOpen() const { return handle_ != nullptr && error_.empty(); }
  const std::string& error() const { return error_; }

  // A function of the opened library; null (and open() false from then on)
  // when it is missing.
  template <class Signature>
  Signature* function(const char* name) {
    return reinterpret_cast<Signature*>(symbol(name));
  }

 private:
  void* symbol(const char* name);

  std::string soname_;
  std::string envOverride_;
  bool tried_ = false;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace eng
