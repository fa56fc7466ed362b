#pragma once
// A copy of one of the system's libraries cut off after its first page, as an
// interrupted copy or download leaves it: the ELF and program headers are
// whole, the segments they map run past the file's end.
#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

// The file the loader opens for `soname`; empty when it is not installed.
inline std::string libraryFile(const char* soname) {
  void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
  link_map* map = nullptr;
  if (!handle || ::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
  return map->l_name;
}

// Writes the first `keep` bytes of `soname`'s file to `to`; false when the
// library is not there.
inline bool writeCutLibrary(const char* soname, const std::filesystem::path& to, size_t keep = 4096) {
  const std::string from = libraryFile(soname);
  if (from.empty()) return false;
  std::ifstream in(from, std::ios::binary);
  std::string bytes(keep, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(keep));
  bytes.resize(static_cast<size_t>(in.gcount()));
  std::ofstream(to, std::ios::binary | std::ios::trunc) << bytes;
  return bytes.size() == keep;
}

}  // namespace test_support
