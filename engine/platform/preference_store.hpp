#pragma once
// Preferences: key -> text in one file, rewritten atomically on every change.
// Secrets belong in ProtectedStore, never here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/kv_file.hpp"

namespace eng {

class PreferenceStore {
 public:
  explicit PreferenceStore(std::string path);

  std::optional<std::string> get(std::string_view key) const { return file_.get(key); }
  std::string getString(std::string_view key, std::string_view fallback = "") const;
  bool has(std::string_view key) const { return file_.get(key).has_value(); }
  bool set(std::string_view key, std::string_view value) { return file_.set(key, value); }
  bool remove(std::string_view key) { return file_.remove(key); }
  std::vector<std::string> keys() const { return file_.keys(); }
  const std::string& path() const { return file_.path(); }

 private:
  detail::KeyValueFile file_;
};

// Secrets: a separate file with mode 0600 whose values are enciphered with
// AES-256-GCM (the key name is authenticated with each value) under a random
// per-install key kept in its own 0600 file. Values never reach the log.
class ProtectedStore {
 public:
  ProtectedStore(std::string path, std::string keyPath);

  // Nothing when the key is absent or its value cannot be deciphered (logged
  // by key name only).
  std::optional<std::string> get(std::string_view key) const;
  bool has(std::string_view key) const { return file_.get(key).has_value(); }
  bool set(std::string_view key, std::string_view value);
  bool remove(std::string_view key) { return file_.remove(key); }
  const std::string& path() const { return file_.path(); }
  const std::string& keyPath() const { return keyPath_; }

 private:
  // The install key, created on first need; empty when it cannot be had.
  std::string installKey(bool create) const;

  detail::KeyValueFile file_;
  std::string keyPath_;
  mutable std::string key_;
};

}  // namespace eng
