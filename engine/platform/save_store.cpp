#include "engine/platform/save_store.hpp"

#include <fcntl.h>
#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/device_clock.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/file_io.hpp"
#include "engine/platform/folder_lock.hpp"
#include "engine/platform/json_text.hpp"

namespace eng {

SaveStore::SaveStore(std::string folder) : folder_(std::move(folder)) {}

bool SaveStore::validSlotId(std::string_view slot) {
  if (slot.empty() || slot.size() > 100 || slot.front() == '.') return false;
  for (char c : slot) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string SaveStore::slotPath(std::string_view slot) const { return folder_ + "/" + std::string(slot); }
std::string SaveStore::backupPath(std::string_view slot) const { return slotPath(slot) + ".bak"; }

bool SaveStore::exists(std::string_view slot) const {
  return validSlotId(slot) && file_io::exists(slotPath(slot));
}

SaveStore::ReadResult SaveStore::load(std::string_view slot) const {
  ReadResult result;
  if (!validSlotId(slot)) {
    Log::error("save store: invalid slot id");
    return result;
  }
  const std::string path = slotPath(slot);
  if (!file_io::exists(path)) return result;
  // A pipe, a device or a file past the bound at the slot's name is no slot:
  // unreadable, and set aside like one.
  auto bytes = file_io::readAll(path, file_io::kSlotMaxBytes);
  std::optional<std::string> text;
  if (bytes) text = json_text::decodeString(*bytes);
  if (!text) {
    Log::error("save store: slot " + std::string(slot) + " is unreadable");
    result.status = ReadStatus::Unreadable;
    return result;
  }
  result.status = ReadStatus::Ok;
  result.text = std::move(*text);
  return result;
}

std::optional<std::string> SaveStore::read(std::string_view slot) const {
  auto r = load(slot);
  if (r.status != ReadStatus::Ok) return std::nullopt;
  return std::move(r.text);
}

std::optional<std::string> SaveStore::readBackup(std::string_view slot) const {
  if (!validSlotId(slot)) return std::nullopt;
  auto bytes = file_io::readAll(backupPath(slot), file_io::kSlotMaxBytes);
  if (!bytes) return std::nullopt;
  return json_text::decodeString(*bytes);
}

bool SaveStore::write(std::string_view slot, std::string_view text, std::string* why, bool replaceBackup) {
  auto fail = [why](int error, std::string line, std::string reason) {
    if (why) {
      *why = std::move(reason);
    } else {
      Log::error(line);
    }
    errno = error;
    return false;
  };
  if (!validSlotId(slot)) return fail(EINVAL, "save store: invalid slot id", "invalid slot id");
  auto encoded = json_text::encodeString(text);
  if (!encoded)
    return fail(EILSEQ, "save store: slot " + std::string(slot) + " text is not UTF-8, not written",
                "text is not UTF-8");
  // The reader refuses a slot past its bound: such a slot is never written,
  // or the next start would find it unreadable. The reason names no size, so
  // that saves growing past the bound one after another are one failure.
  if (encoded->size() > file_io::kSlotMaxBytes) {
    const std::string reason =
        "the save is larger than the slot's bound of " + std::to_string(file_io::kSlotMaxBytes) + " bytes";
    return fail(EFBIG,
                "save store: slot " + std::string(slot) + " not written: " + reason + " (" +
                    std::to_string(encoded->size()) + " bytes)",
                reason);
  }
  if (std::string refusal; !folder_lock::beforeWrite(folder_, &refusal)) {
    const int error = errno;
    return fail(error, "save store: " + refusal + " (" + folder_ + "), slot not written", refusal);
  }
  if (!file_io::makeDirs(folder_)) {
    const int error = errno;
    return fail(error, "save store: cannot create folder " + folder_,
                std::string("cannot create the folder: ") + std::strerror(error));
  }
  const std::string path = slotPath(slot);
  // A link at the slot's name is replaced by the slot itself, as every write
  // renames the new slot over the name; the file it named is left as it was.
  // A link to nothing, or to what is no file (set aside as unreadable), is
  // replaced without a word more.
  std::string linkedTo;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) == 0 &&
      S_ISREG(st.st_mode)) {
    std::error_code ec;
    linkedTo = std::filesystem::read_symlink(path, ec).string();
  }
  file_io::WriteOptions options;
  options.mode = 0600;
  if (replaceBackup) options.backupPath = backupPath(slot);
  if (!file_io::writeAtomically(path, *encoded, options)) {
    const int error = errno;
    const std::string cause = std::strerror(error);
    return fail(
        error,
        "save store: writing slot " + std::string(slot) + " failed (" + cause + "), previous content kept",
        cause);
  }
  if (!linkedTo.empty())
    Log::error("save store: slot " + std::string(slot) + " was a link to " + linkedTo +
               "; it is now a file of its own in " + folder_ + ", and " + linkedTo + " is left as it was");
  return true;
}

std::optional<std::string> SaveStore::setAside(std::string_view slot) {
  if (!validSlotId(slot)) return std::nullopt;
  const std::string path = slotPath(slot);
  if (!file_io::exists(path)) return std::nullopt;
  auto d = DeviceClock::localDate(DeviceClock::utcSeconds());
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, d.hour, d.minute,
                d.second);
  const std::string base = path + ".unreadable-" + stamp;
  file_io::waitWhileStalled();
  if (std::string refusal; !folder_lock::beforeWrite(folder_, &refusal)) {
    const int error = errno;
    Log::error("save store: slot " + std::string(slot) + " not set aside: " + refusal);
    errno = error;
    return std::nullopt;
  }
  for (int n = 0; n < 1000; ++n) {
    std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    // A link refuses an existing name, so nothing is ever overwritten. The
    // slot keeps its own name until the next write renames the new slot
    // over it: a run ended in between leaves the slot beside its backup,
    // which the next start loads, never a backup alone. A folder, which has
    // no links (or a file system without them), is renamed the same careful
    // way.
    bool kept = file_io::linkBeside(path, target, false);
    if (!kept && errno == EPERM) kept = file_io::linkBeside(path, target, true);
    if (kept) {
      // The backup may be the last good save; keep a copy with the set-aside
      // file, since the next writes replace "<slot>.bak".
      file_io::waitWhileStalled();
      const std::string bak = backupPath(slot);
      if (file_io::exists(bak) && !file_io::linkBeside(bak, target + ".bak", false))
        Log::error("save store: the backup was not kept beside " + target + " (" + std::strerror(errno) +
                   ")");
      return target;
    }
    if (errno != EEXIST) break;
  }
  const int failure = errno;
  Log::error("save store: could not set slot " + std::string(slot) + " aside (" + std::strerror(failure) +
             ")");
  errno = failure;
  return std::nullopt;
}

}  // namespace eng
