#pragma once
// A flat key -> text map kept in one JSON file, rewritten atomically on change.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::detail {

class KeyValueFile {
 public:
  KeyValueFile(std::string path, unsigned mode, std::string logName);

  std::optional<std::string> get(std::string_view key) const;
  // Both write the whole file at once; false when that fails (the map in
  // memory is left as it was before the call).
  bool set(std::string_view key, std::string_view value);
  bool remove(std::string_view key);
  std::vector<std::string> keys() const;
  const std::string& path() const { return path_; }

 private:
  void loadOnce() const;
  bool store(const std::vector<std::pair<std::string, std::string>>& pairs);

  std::string path_;
  unsigned mode_;
  std::string logName_;
  mutable bool loaded_ = false;
  mutable std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace eng::detail
