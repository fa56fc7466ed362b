#pragma once
// Durable file writes shared by the stores: a temporary file in the same
// folder, flushed and fsynced, renamed over the target, folder fsynced.
#include <optional>
#include <string>

namespace eng::file_io {

struct WriteOptions {
  unsigned mode = 0644;
  // Keep the target's previous content as `backupPath` (hard link, so the
  // target never disappears for a moment).
  std::string backupPath;
};

// Returns false (and leaves the target as it was) when any step fails.
bool writeAtomically(const std::string& path, const std::string& bytes, const WriteOptions& options = {});

// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> readAll(const std::string& path);

bool exists(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool makeDirs(const std::string& path);

}  // namespace eng::file_io
