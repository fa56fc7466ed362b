/*
 * Passes slot calls straight to the platform's save store and keeps no state here, so results and
 * failures are the store's. Reading a slot with its status is the one call that does more: it
 * turns the store's result into the class's own type, which spares callers the store's types.
 * Quitting is a request to the platform and writes no slot first.
 */
#include "game/player/save_manager.hpp"

#include "engine/platform/platform.hpp"
#include "engine/platform/save_store.hpp"

std::optional<std::string> SaveManager::LoadData(const std::string& path) {
  return eng::Platform::saveStore().read(path);
}

SaveManager::Slot SaveManager::ReadSlot(const std::string& path) {
  auto read = eng::Platform::saveStore().load(path);
  Slot slot;
  switch (read.status) {
    case eng::SaveStore::ReadStatus::Missing:
      slot.status = SlotStatus::Missing;
      break;
    case eng::SaveStore::ReadStatus::Unreadable:
      slot.status = SlotStatus::Unreadable;
      break;
    case eng::SaveStore::ReadStatus::Ok:
      slot.status = SlotStatus::Ok;
      break;
  }
  // The text is moved over whatever the status, so callers must look at the status before they use
  // it.
  slot.text = std::move(read.text);
  return slot;
}

std::optional<std::string> SaveManager::LoadBackup(const std::string& path) {
  return eng::Platform::saveStore().readBackup(path);
}

std::string SaveManager::BackupPath(const std::string& path) {
  return eng::Platform::saveStore().backupPath(path);
}

bool SaveManager::SaveData(const std::string& path, const std::string& data) {
  return eng::Platform::saveStore().write(path, data);
}

bool SaveManager::HasSlot(const std::string& path) { return eng::Platform::saveStore().exists(path); }

std::optional<std::string> SaveManager::SetAside(const std::string& path) {
  return eng::Platform::saveStore().setAside(path);
}

void SaveManager::QuitGame() { eng::Platform::requestQuit(); }
