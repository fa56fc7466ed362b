#include "game/player/data_manager.hpp"

#include <openssl/crypto.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/app/run_loop.hpp"
#include "engine/core/failure_streak.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/folder_lock.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/process_start.hpp"
#include "engine/platform/save_store.hpp"
#include "engine/testing/script_runner.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/masterdata/shared_records.hpp"
#include "game/player/crypto.hpp"
#include "game/player/db_json.hpp"
#include "game/player/db_packed.hpp"
#include "game/player/db_player.hpp"
#include "game/player/ply_player.hpp"
#include "game/player/save_manager.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/game_clock.hpp"

namespace {

constexpr const char* kUnreadableLine = "load data error player is null";

// Deciphers a stored save value into its record; nullopt with the reason
// when any step fails.
std::optional<DBPlayer> decodeSaveValue(const std::string& value, std::string* why,
                                        DBPlayerJson::Fields fields = DBPlayerJson::Fields::Any) {
  auto content = Crypto::aesDecode(value, GameConst::GameUrlKey1, GameConst::GameUrlIv);
  if (!content) {
    if (why) *why = "not a Base64 text of whole cipher blocks";
    return std::nullopt;
  }
  return DBPlayerJson::read(*content, why, fields);
}

// Chains the save commands into the engine's command hook before the game's
// start-up installs its own (which keeps what was chained before it).
const bool kCommandsChained = [] {
  auto& hooks = eng::GameHooks::get();
  auto previous = hooks.registerCommands;
  hooks.registerCommands = [previous](eng::ScriptRunner& runner) {
    if (previous) previous(runner);
    DataManager::RegisterScriptCommands(runner);
  };
  return true;
}();

constexpr const char* kCipherSettingsLine =
    "save data error: the cipher key must be 32 bytes and the vector 16";

// The cipher envelope of a save record's JSON; nullopt when the key or vector
// is malformed (logged unless `quiet`).
std::optional<std::string> encodeSaveJson(const std::string& json, bool quiet = false) {
  auto value = Crypto::aesEncode(json, GameConst::GameUrlKey1, GameConst::GameUrlIv);
  if (!value && !quiet) eng::Log::error(kCipherSettingsLine);
  return value;
}

}  // namespace

// One thread that turns save records into slot files: JSON, cipher, Base64,
// then the store's atomic write with its fsyncs, none of it on the main
// thread. Requests are written in order; a request that arrives while an
// older one is still waiting replaces it, since only the newest matters.
struct DataManager::SaveWriter {
  struct Request {
    DBPlayer record;
    std::string folder;
    bool replaceBackup = true;
    // The load this save follows, and whether it found the slot unreadable:
    // such a slot is moved aside (here, never on the main thread) before the
    // first write of that load would replace it.
    uint64_t load = 0;
    bool unreadableSlot = false;
    bool quit = false;
  };

  SaveWriter() : owner(::getpid()), thread([this] { run(); }) {
    // A process that ends without releasing the hub must still finish the
    // last write, and before the cipher library's own exit cleanup, which is
    // registered at its first use: so the library is set up first and the
    // drain registered after it (exit handlers run in reverse order).
    static const bool registered = [] {
      OPENSSL_init_crypto(0, nullptr);
      std::atexit([] {
        SaveWriter* w = live.load();
        if (w && w->owner == ::getpid()) w->flush();
      });
      return true;
    }();
    (void)registered;
    live.store(this);
  }
  ~SaveWriter() {
    SaveWriter* self = this;
    live.compare_exchange_strong(self, nullptr);
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    thread.join();
  }

  void request(Request r) {
    {
      std::lock_guard lock(mutex);
      r.quit = r.quit || (waiting && waiting->quit);
      waiting = std::move(r);
      ++requested;
    }
    wake.notify_all();
  }

  bool flush() {
    std::unique_lock lock(mutex);
    const uint64_t target = requested;
    done.wait(lock, [&] { return finished >= target; });
    return lastOk;
  }

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return waiting.has_value() || stopping; });
      if (!waiting) return;
      Request r = std::move(*waiting);
      waiting.reset();
      const uint64_t upTo = requested;
      lock.unlock();
      bool ok = false;
      {
        // A second quit signal meanwhile is told that the save waits for the disk.
        eng::process_start::DiskWait diskWait;
        ok = write(r);
      }
      if (ok && r.quit) eng::Log::info("save data: the quit save is written");
      lock.lock();
      lastOk = ok;
      finished = upTo;
      done.notify_all();
    }
  }

  // A disk that keeps failing (full, read-only) fails every save the same
  // way: the line is written when saving starts failing and when it works
  // again, with the count, not for every attempt; a failed quit save, the
  // run's last word, always says so.
  bool write(const Request& r) {
    if (r.load != seenLoad) {
      seenLoad = r.load;
      asidePending = r.unreadableSlot;
      writtenSinceLoad = false;
    }
    if (asidePending && !setAside(r.folder)) return false;
    auto value = encodeSaveJson(DBPlayerJson::write(r.record), true);
    if (!value) {
      if (failures.failed(kCipherSettingsLine)) eng::Log::error(kCipherSettingsLine);
      noteFailure(EINVAL);
      return false;
    }
    std::string why;
    eng::SaveStore store(r.folder);
    if (!store.write(GameConst::SavePath, *value, &why, r.replaceBackup)) {
      const int error = errno;
      // Where the start-up has said that nothing is saved, that line stands alone.
      if (failures.failed(why) || r.quit) {
        if (!eng::folder_lock::savingEnded())
          eng::Log::error(std::string("save data error: the ") + (r.quit ? "quit " : "") +
                          "save could not be written (" + why + "); " + whatIsKept(store, r));
      }
      noteFailure(error);
      return false;
    }
    writtenSinceLoad = true;
    if (const uint64_t failed = failures.succeeded())
      eng::Log::info("save data: saving works again after " + std::to_string(failed) +
                     (failed == 1 ? " failed attempt" : " failed attempts"));
    return true;
  }

  // What a failed write leaves of this player on the disk, as the line says it.
  std::string whatIsKept(const eng::SaveStore& store, const Request& r) const {
    if (writtenSinceLoad || (!r.unreadableSlot && store.exists(GameConst::SavePath)))
      return "the previous save is kept";
    std::error_code ec;
    if (std::filesystem::is_regular_file(store.backupPath(GameConst::SavePath), ec))
      return "the backup is kept";
    return "there is no earlier save";
  }

  // The run's first failure is handed to the main thread, to be shown once.
  void noteFailure(int error) {
    if (failureNoted) return;
    failureNoted = true;
    firstFailure.store(error != 0 ? error : EIO);
  }

  // False while the unreadable slot is still in the way: the save is then not
  // written, so that it never replaces what may still be recovered by hand.
  bool setAside(const std::string& folder) {
    eng::SaveStore store(folder);
    // Gone already (moved or removed by hand): nothing left to keep.
    if (!store.exists(GameConst::SavePath)) {
      asidePending = false;
      return true;
    }
    if (auto moved = store.setAside(GameConst::SavePath)) {
      eng::Log::error("unreadable save set aside as " + *moved);
      asidePending = false;
      return true;
    }
    const int error = errno;
    const std::string why = std::string("the unreadable save cannot be set aside: ") + std::strerror(error);
    if (failures.failed(why))
      eng::Log::error("save data error: " + why + "; the save is not written over it and is tried again");
    noteFailure(error);
    return false;
  }

  static inline std::atomic<SaveWriter*> live{nullptr};
  // The writer thread's alone.
  eng::FailureStreak failures;
  uint64_t seenLoad = 0;
  bool asidePending = false;
  // A save of the current load is on disk.
  bool writtenSinceLoad = false;
  bool failureNoted = false;
  // Written by the writer thread once, taken by the main thread.
  std::atomic<int> firstFailure{0};
  const pid_t owner;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable done;
  std::optional<Request> waiting;
  uint64_t requested = 0;
  uint64_t finished = 0;
  bool lastOk = true;
  bool stopping = false;
  std::thread thread;
};

DataManager::DataManager()
    : serverTime(gameClockState().serverTime),
      systemDeltaTime(gameClockState().systemDeltaTime),
      viewCallBackParam(std::make_shared<ParamInfo>()) {}

DataManager::~DataManager() {
  // The last requested save is written before the hub goes (quitting ends here).
  if (writer_ && writer_->owner == ::getpid()) delete writer_;
}

DataManager::SaveWriter& DataManager::writer() {
  // A forked child has the parent's writer without its thread (and perhaps
  // with its lock held): it is left alone and the child gets its own.
  if (!writer_ || writer_->owner != ::getpid()) writer_ = new SaveWriter();
  return *writer_;
}

bool DataManager::flushSaves() {
  if (!writer_ || writer_->owner != ::getpid()) return true;
  return writer_->flush();
}

int DataManager::takeFirstSaveFailure() {
  if (!writer_ || writer_->owner != ::getpid()) return 0;
  const int error = writer_->firstFailure.exchange(0);
  return eng::folder_lock::savingEnded() ? 0 : error;
}

void DataManager::Init() {
  eng::Log::info("DataManager init");
  platform = 1;
  gameInfo = GameInfo();
  adInfo = AdInfo();
  viewCallBackParam = std::make_shared<ParamInfo>();
  player = std::make_unique<PlyPlayer>(PlyPlayer::Create());
  load();
}

std::unique_ptr<PlyPlayer> DataManager::playerFromRecord(const DBPlayer& record, std::string* why) {
  auto loaded = std::make_unique<PlyPlayer>(PlyPlayer::Create());
  try {
    loaded->loadFromData(record);
  } catch (const SaveFormatError& error) {
    if (why) *why = error.what();
    return nullptr;
  }
  return loaded;
}

void DataManager::load() {
  // The slot is read only once every requested save is on disk.
  flushSaves();
  ++loads_;
  const SaveManager::Slot slot = SaveManager::Instance().ReadSlot(GameConst::SavePath);
  std::string why = "the slot file does not hold a stored text";
  std::unique_ptr<PlyPlayer> loaded;
  const bool madeHere = !player;
  if (madeHere) player = std::make_unique<PlyPlayer>(PlyPlayer::Create());
  // Converted into a copy of the current new-game player, so that a record
  // that fails half-way leaves nothing half-loaded behind.
  auto convert = [this](const std::string& value, std::string* reason) -> std::unique_ptr<PlyPlayer> {
    auto record = decodeSaveValue(value, reason, DBPlayerJson::Fields::EverySaveField);
    if (!record) return nullptr;
    auto next = std::make_unique<PlyPlayer>(*player);
    try {
      next->loadFromData(*record);
    } catch (const SaveFormatError& error) {
      if (reason) *reason = error.what();
      return nullptr;
    }
    return next;
  };
  if (slot.status == SaveManager::SlotStatus::Missing) {
    eng::Log::error("load json error json is null");
    lastLoad_ = LoadResult::Missing;
    unreadableSlotPending_ = false;
    // A backup without its slot (the slot removed, or a link to nothing at
    // its name) may be all that is left of a player: it is that player,
    // loaded as beside an unreadable slot, and the run's saves never replace
    // it. One that cannot be read is kept too, and a new game starts.
    std::error_code ec;
    const std::string backupPath = SaveManager::Instance().BackupPath(GameConst::SavePath);
    backupKept_ = std::filesystem::is_regular_file(backupPath, ec);
    if (!backupKept_) return;
    std::string reason = "it cannot be read";
    if (auto backup = SaveManager::Instance().LoadBackup(GameConst::SavePath)) {
      reason = "it does not decode";
      loaded = convert(*backup, &reason);
    }
    if (!loaded) {
      eng::Log::error("save backup not loaded (the backup is unreadable: " + reason + "); a new game starts");
      return;
    }
    eng::Log::error("save loaded from the backup " + backupPath);
    lastLoad_ = LoadResult::LoadedBackup;
    player = std::move(loaded);
    afterLoad();
    return;
  }
  if (slot.status == SaveManager::SlotStatus::Ok) loaded = convert(slot.text, &why);
  if (!loaded) {
    eng::Log::error(kUnreadableLine);
    eng::Log::error("save slot unreadable (" + why + "); it is kept and set aside before the next save");
    lastLoad_ = LoadResult::Unreadable;
    unreadableSlotPending_ = true;
    backupKept_ = true;
    // The copy kept by the last good write may still be whole.
    std::string backupWhy = "no readable backup";
    if (auto backup = SaveManager::Instance().LoadBackup(GameConst::SavePath)) {
      std::string reason = "it does not decode";
      loaded = convert(*backup, &reason);
      backupWhy = "the backup is unreadable: " + reason;
    }
    if (loaded) {
      eng::Log::error("save loaded from the backup " +
                      SaveManager::Instance().BackupPath(GameConst::SavePath));
      lastLoad_ = LoadResult::LoadedBackup;
      player = std::move(loaded);
      afterLoad();
      return;
    }
    eng::Log::error("save backup not loaded (" + backupWhy + "); a new game starts");
    if (madeHere) afterLoad();
    return;
  }
  player = std::move(loaded);
  lastLoad_ = LoadResult::Loaded;
  unreadableSlotPending_ = false;
  backupKept_ = false;
  afterLoad();
}

std::string DataManager::getSaveJson() {
  return player ? DBPlayerJson::write(player->saveToData()) : std::string();
}

std::string DataManager::getSaveContent() { return encodeSaveJson(getSaveJson()).value_or(std::string()); }

bool DataManager::save(SaveCause cause) {
  if (!player) return false;
  writer().request({player->saveToData(), eng::Platform::saveStore().folder(), !backupKept_, loads_,
                    unreadableSlotPending_, cause == SaveCause::Quit});
  return true;
}

void DataManager::afterLoad() {
  if (player) player->recalculate(false);
}

void DataManager::createNewSave() {
  player = std::make_unique<PlyPlayer>(PlyPlayer::Create());
  afterLoad();
}

bool DataManager::loadFromCloud(const std::string& json) {
  std::string why;
  std::unique_ptr<PlyPlayer> loaded;
  if (auto record = decodeSaveValue(json, &why)) loaded = playerFromRecord(*record, &why);
  if (!loaded) {
    eng::Log::error(kUnreadableLine);
    return false;
  }
  player = std::move(loaded);
  afterLoad();
  return true;
}

bool DataManager::loadFromJson(const std::string& json, std::string* why) {
  std::unique_ptr<PlyPlayer> loaded;
  if (auto record = DBPlayerJson::read(json, why)) loaded = playerFromRecord(*record, why);
  if (!loaded) return false;
  player = std::move(loaded);
  afterLoad();
  return true;
}

void DataManager::setServerTime(int64_t time) { gameClockState().setServerTime(time); }

void DataManager::addSystemDeltaTime(double time) { systemDeltaTime += time; }

bool DataManager::isPlayToponAd() const { return gameInfo.tapad_percent < CommonUtil::Random(); }

void DataManager::RegisterScriptCommands(eng::ScriptRunner& runner) {
  runner.registerCommand(
      "player", [](eng::TestHost&, const std::vector<std::string>&, const std::string&, std::ostream& out) {
        if (!HasInstance() || !Instance().player) {
          out << "error player is not loaded";
          return;
        }
        out << Instance().getSaveJson();
      });
  runner.registerCommand("player-load", [](eng::TestHost&, const std::vector<std::string>& args,
                                           const std::string&, std::ostream& out) {
    if (args.empty()) {
      out << "player-load = error a file is needed";
      return;
    }
    // Before the start-up has read the data folder's save, a record put in
    // place now would be replaced by that read a few frames later.
    if (!HasInstance() || Instance().lastLoadResult() == LoadResult::NotLoaded) {
      out << "player-load = error the game has not loaded its save yet; run frames first";
      return;
    }
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
      out << "player-load = error cannot read " << args[0];
      return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    if (Instance().loadFromJson(text.str(), &why)) {
      out << "player-load = ok";
    } else {
      out << "player-load = error " << why;
    }
  });
}
