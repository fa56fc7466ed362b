#pragma once
// A thin wrapper of the engine's save store: one text per slot, written
// atomically (temporary file, fsync, rename; the previous content kept
// beside it), in the game's data folder.
#include <optional>
#include <string>

#include "game/shell/singleton.hpp"

class SaveManager : public Singleton<SaveManager> {
 public:
  enum class SlotStatus { Missing, Unreadable, Ok };
  struct Slot {
    SlotStatus status = SlotStatus::Missing;
    std::string text;
  };

  // The stored text; nullopt when the slot does not exist or cannot be read.
  std::optional<std::string> LoadData(const std::string& path);
  // Tells a missing slot from one whose file cannot be read as a stored text.
  Slot ReadSlot(const std::string& path);
  // The text the slot held before its last write; nullopt when there is none
  // or it cannot be read.
  std::optional<std::string> LoadBackup(const std::string& path);
  // Where that backup lives (for the log).
  std::string BackupPath(const std::string& path);
  // Replaces the slot's text; false (logged by the store, the old slot kept)
  // when the write failed.
  bool SaveData(const std::string& path, const std::string& data);
  // Whether the slot has a file, readable or not.
  bool HasSlot(const std::string& path);
  // Gives the slot's file a new name beside it that replaces nothing (the
  // slot keeps its own until the next write); the new path, or nullopt when
  // there is no file or the link failed.
  std::optional<std::string> SetAside(const std::string& path);
  void QuitGame();
};
