/*
 * Holds a small map of texts in memory in front of one JSON file. The first call that needs the
 * map reads the file; later calls work from memory. A change is made on a copy, written out whole,
 * and taken over in memory only once the write has succeeded. Nothing here locks, so callers on
 * several threads must take turns.
 */
#include "engine/platform/kv_file.hpp"

#include <cstdio>

#include "engine/log/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/json_text.hpp"

namespace eng::detail {

KeyValueFile::KeyValueFile(std::string path, unsigned mode, std::string logName)
    : path_(std::move(path)), mode_(mode), logName_(std::move(logName)) {}

void KeyValueFile::loadOnce() const {
  if (loaded_) return;
  // Set before the read, so a missing or broken file is looked at once and the map starts empty;
  // later changes made to the file by others are not seen.
  loaded_ = true;
  if (!file_io::exists(path_)) return;
  // Anything but a small regular file there (a pipe, a device, a huge file)
  // is unreadable, and moved aside like a broken one.
  auto bytes = file_io::readAll(path_, file_io::kSmallFileMaxBytes);
  std::optional<json_text::Pairs> pairs;
  if (bytes) pairs = json_text::decodeObject(*bytes);
  if (pairs) {
    // A key given twice keeps its first place and its last value: a=1, b=2, a=3 loads as a=3, b=2.
    for (auto& [k, v] : *pairs) {
      bool replaced = false;
      for (auto& p : pairs_)
        if (p.first == k) {
          p.second = v;
          replaced = true;
        }
      if (!replaced) pairs_.emplace_back(std::move(k), std::move(v));
    }
    return;
  }
  // Keep the broken file for inspection instead of overwriting it later.
  std::string aside = path_ + ".unreadable";
  // With .unreadable and .unreadable-1 taken, the name becomes .unreadable-2. linkBeside refuses a
  // taken name, so an earlier broken file is not replaced.
  for (int n = 1; file_io::exists(aside) && n < 1000; ++n) aside = path_ + ".unreadable-" + std::to_string(n);
  if (file_io::linkBeside(path_, aside, true))
    Log::error(logName_ + ": file is unreadable, moved to " + aside + "; starting empty");
  else
    Log::error(logName_ + ": file is unreadable; starting empty");
}

std::optional<std::string> KeyValueFile::get(std::string_view key) const {
  loadOnce();
  for (const auto& p : pairs_)
    if (p.first == key) return p.second;
  return std::nullopt;
}

std::vector<std::string> KeyValueFile::keys() const {
  loadOnce();
  std::vector<std::string> out;
  for (const auto& p : pairs_) out.push_back(p.first);
  return out;
}

bool KeyValueFile::store(const std::vector<std::pair<std::string, std::string>>& pairs) {
  auto text = json_text::encodeObject(pairs);
  if (!text) {
    Log::error(logName_ + ": a key or value is not UTF-8, not written");
    return false;
  }
  // Refused when the data folder is no longer the one locked (said once there).
  if (!file_io::writeAllowed(path_)) return false;
  auto slash = path_.find_last_of('/');
  // A bare file name has no folder to make, and a slash at 0 means the file stands directly under
  // the root.
  if (slash != std::string::npos && slash > 0) file_io::makeDirs(path_.substr(0, slash));
  file_io::WriteOptions options;
  options.mode = mode_;
  if (!file_io::writeAtomically(path_, *text, options)) {
    Log::error(logName_ + ": writing " + path_ + " failed");
    return false;
  }
  return true;
}

bool KeyValueFile::set(std::string_view key, std::string_view value) {
  loadOnce();
  auto next = pairs_;
  bool found = false;
  for (auto& p : next)
    if (p.first == key) {
      p.second = std::string(value);
      found = true;
    }
  if (!found) next.emplace_back(std::string(key), std::string(value));
  if (!store(next)) return false;
  pairs_ = std::move(next);
  return true;
}

bool KeyValueFile::remove(std::string_view key) {
  loadOnce();
  auto next = pairs_;
  std::erase_if(next, [&](const auto& p) { return p.first == key; });
  // Nothing was erased, so the key was absent: that counts as success and the disk is left alone.
  if (next.size() == pairs_.size()) return true;
  if (!store(next)) return false;
  pairs_ = std::move(next);
  return true;
}

}  // namespace eng::detail
