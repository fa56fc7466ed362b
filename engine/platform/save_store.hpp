#pragma once
// One text per slot identifier, one file per slot in the data folder. The file
// holds the text as a JSON string. A write never leaves a torn slot: it goes
// to a temporary file, is fsynced and renamed over the slot, and the previous
// content stays beside it as "<slot>.bak".
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class SaveStore {
 public:
  explicit SaveStore(std::string folder);

  enum class ReadStatus { Missing, Unreadable, Ok };
  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
  };

  // Missing: no slot file. Unreadable: a file that cannot be read or does not
  // hold a JSON string (logged). A leading UTF-8 byte-order mark is skipped.
  ReadResult load(std::string_view slot) const;
  // The text, or nothing when the slot is missing or unreadable.
  std::optional<std::string> read(std::string_view slot) const;
  // The content the slot had before its last write, if any.
  std::optional<std::string> readBackup(std::string_view slot) const;

  // False (slot unchanged, errno telling the cause) for a bad slot
  // identifier, a text that is not UTF-8, a slot larger than the reader's
  // bound (file_io::kSlotMaxBytes, EFBIG), or any failed file step. The
  // failure is logged here, or, when `why` is given, described there for the
  // caller's one line instead. With `replaceBackup` false the backup stays as
  // it is. A link at the slot's name is replaced by the slot's own file (the
  // file it named left as it was), said in one line.
  bool write(std::string_view slot, std::string_view text, std::string* why = nullptr,
             bool replaceBackup = true);

  // Gives the slot file a second name that collides with nothing and returns
  // that path; nothing when there is no slot file or the link fails. The slot
  // keeps its own name until the next write renames a new slot over it (a
  // folder, which has no links, is moved). The slot's backup, if any, is also
  // kept as "<returned path>.bak".
  std::optional<std::string> setAside(std::string_view slot);

  bool exists(std::string_view slot) const;
  std::string slotPath(std::string_view slot) const;
  std::string backupPath(std::string_view slot) const;
  const std::string& folder() const { return folder_; }

  // Letters, digits, '-', '_' and '.', not starting with '.', at most 100.
  static bool validSlotId(std::string_view slot);

 private:
  std::string folder_;
};

}  // namespace eng
