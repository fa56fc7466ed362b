#include "engine/core/shared_library.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace eng {
namespace {

// The loads started by preload(), joined at exit so that none is cut off
// half-way through a library's constructors.
class Preloads {
 public:
  void start(std::string file) {
    std::lock_guard lock(mutex_);
    if (!started_.insert(file).second) return;
    threads_.emplace_back([file = std::move(file)] {
      // Kept loaded on purpose: the backend's own open() then finds it at once.
      (void)::dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    });
  }
  ~Preloads() {
    // A forked child (a death test) has copies of the parent's thread handles
    // but none of its threads: joining one there waits on a thread that does
    // not exist (AddressSanitizer stops on it). They go to a list that is
    // never freed, so none ends joinable.
    if (::getpid() != owner_) {
      static auto* abandoned = new std::vector<std::thread>();
      for (std::thread& t : threads_) abandoned->push_back(std::move(t));
      return;
    }
    for (std::thread& t : threads_) t.join();
  }

 private:
  const pid_t owner_ = ::getpid();
  std::mutex mutex_;
  std::set<std::string> started_;
  std::vector<std::thread> threads_;
};

Preloads& preloads() {
  static Preloads p;
  return p;
}

}  // namespace

SharedLibrary::SharedLibrary(std::string soname, std::string envOverride)
    : soname_(std::move(soname)), envOverride_(std::move(envOverride)) {}

std::string SharedLibrary::fileName() const {
  if (!envOverride_.empty())
    if (const char* v = std::getenv(envOverride_.c_str()); v && *v) return v;
  return soname_;
}

void SharedLibrary::preload() const {
  if (!tried_) preloads().start(fileName());
}

bool SharedLibrary::open() {
  if (!tried_) {
    tried_ = true;
    const std::string file = fileName();
    // Lazy binding: only the functions called are ever resolved.
    handle_ = ::dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle_) {
      const char* why = ::dlerror();
      error_ = why ? why : file + " cannot be loaded";
    }
  }
  return isOpen();
}

bool SharedLibrary::openIfLoaded() {
  if (!tried_) {
    handle_ = ::dlopen(fileName().c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle_) return false;
    tried_ = true;
  }
  return isOpen();
}

void* SharedLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  ::dlerror();
  void* address = ::dlsym(handle_, name);
  if (!address && error_.empty()) error_ = fileName() + " has no function " + name;
  return address;
}

}  // namespace eng
