#include "engine/core/shared_library.hpp"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// Reads exactly `size` bytes at `offset`.
bool readAt(int fd, void* out, size_t size, uint64_t offset) {
  auto* to = static_cast<char*>(out);
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pread(fd, to + done, size - done, static_cast<off_t>(offset + done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

template <class Ehdr, class Phdr>
std::string shortfallOf(int fd, uint64_t size) {
  Ehdr header;
  if (!readAt(fd, &header, sizeof header, 0)) return {};
  if (header.e_phentsize != sizeof(Phdr)) return {};
  // An end past 64 bits counts as the largest.
  const auto end = [](uint64_t at, uint64_t length) {
    return at > UINT64_MAX - length ? UINT64_MAX : at + length;
  };
  uint64_t needed = end(header.e_phoff, uint64_t{header.e_phnum} * sizeof(Phdr));
  if (needed <= size) {
    for (unsigned i = 0; i < header.e_phnum; ++i) {
      Phdr ph;
      if (!readAt(fd, &ph, sizeof ph, header.e_phoff + uint64_t{i} * sizeof(Phdr))) return {};
      if (ph.p_type == PT_LOAD) needed = std::max(needed, end(ph.p_offset, ph.p_filesz));
    }
  }
  if (needed <= size) return {};
  return "it is " + std::to_string(size) + " bytes, and its program headers need " + std::to_string(needed);
}

// Why a library file is too short for what its program headers map, or
// empty. The loader maps each segment as the headers say: a page past the
// end of a cut-off file (an interrupted copy or download) is mapped all the
// same, and touching it kills the process with SIGBUS. Anything else the
// loader itself refuses with a message.
std::string elfShortfall(const std::string& file) {
  // Not blocking: a FIFO of that name is no library, and opening it for
  // reading would wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  std::string why;
  struct stat st {};
  unsigned char ident[EI_NIDENT];
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readAt(fd, ident, sizeof ident, 0) &&
      std::memcmp(ident, ELFMAG, SELFMAG) == 0) {
    const auto size = static_cast<uint64_t>(st.st_size);
    if (ident[EI_CLASS] == ELFCLASS64) why = shortfallOf<Elf64_Ehdr, Elf64_Phdr>(fd, size);
    if (ident[EI_CLASS] == ELFCLASS32) why = shortfallOf<Elf32_Ehdr, Elf32_Phdr>(fd, size);
  }
  ::close(fd);
  return why;
}

// The check above, for a name the loader takes as a path (a bare soname is
// looked up in the system's folders, whose files the system installed).
std::string shortfallOfPath(const std::string& file) {
  if (file.find('/') == std::string::npos) return {};
  return elfShortfall(file);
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
  if (tried_) return;
  const std::string file = fileName();
  // A file too short to load is left to open(), which says so.
  if (shortfallOfPath(file).empty()) preloads().start(file);
}

bool SharedLibrary::open() {
  if (!tried_) {
    tried_ = true;
    const std::string file = fileName();
    if (const std::string shortfall = shortfallOfPath(file); !shortfall.empty()) {
      error_ = file + " is shorter than its program headers say (" + shortfall + ")";
      return false;
    }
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
