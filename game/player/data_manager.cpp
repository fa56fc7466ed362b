#include "game/player/data_manager.hpp"

#include <fstream>
#include <sstream>

#include "engine/log/log.hpp"
#include "engine/testing/runtime.hpp"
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
std::optional<DBPlayer> decodeSaveValue(const std::string& value, std::string* why) {
  auto content = Crypto::aesDecode(value, GameConst::GameUrlKey1, GameConst::GameUrlIv);
  if (!content) {
    if (why) *why = "not a Base64 text of whole cipher blocks";
    return std::nullopt;
  }
  return DBPlayerJson::read(*content, why);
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

}  // namespace

DataManager::DataManager()
    : serverTime(gameClockState().serverTime),
      systemDeltaTime(gameClockState().systemDeltaTime),
      viewCallBackParam(std::make_shared<ParamInfo>()) {}

DataManager::~DataManager() = default;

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
  const SaveManager::Slot slot = SaveManager::Instance().ReadSlot(GameConst::SavePath);
  if (slot.status == SaveManager::SlotStatus::Missing) {
    eng::Log::error("load json error json is null");
    lastLoad_ = LoadResult::Missing;
    unreadableSlotPending_ = false;
    return;
  }
  std::string why = "the slot file does not hold a stored text";
  std::unique_ptr<PlyPlayer> loaded;
  if (slot.status == SaveManager::SlotStatus::Ok) {
    if (auto record = decodeSaveValue(slot.text, &why)) {
      // Converted into a copy of the current new-game player, so that a
      // record that fails half-way leaves nothing half-loaded behind.
      if (!player) player = std::make_unique<PlyPlayer>(PlyPlayer::Create());
      loaded = std::make_unique<PlyPlayer>(*player);
      try {
        loaded->loadFromData(*record);
      } catch (const SaveFormatError& error) {
        why = error.what();
        loaded.reset();
      }
    }
  }
  if (!loaded) {
    eng::Log::error(kUnreadableLine);
    eng::Log::error("save slot unreadable (" + why + "); it is kept and set aside before the next save");
    lastLoad_ = LoadResult::Unreadable;
    unreadableSlotPending_ = true;
    if (!player) {
      player = std::make_unique<PlyPlayer>(PlyPlayer::Create());
      afterLoad();
    }
    return;
  }
  player = std::move(loaded);
  lastLoad_ = LoadResult::Loaded;
  unreadableSlotPending_ = false;
  afterLoad();
}

void DataManager::setAsideUnreadableSlot() {
  unreadableSlotPending_ = false;
  // Gone already (moved or removed by hand): nothing left to keep.
  if (!SaveManager::Instance().HasSlot(GameConst::SavePath)) return;
  if (auto moved = SaveManager::Instance().SetAside(GameConst::SavePath)) {
    eng::Log::error("unreadable save set aside as " + *moved);
  } else {
    eng::Log::error("unreadable save could not be set aside; saving goes on");
  }
}

std::string DataManager::getSaveJson() {
  return player ? DBPlayerJson::write(player->saveToData()) : std::string();
}

std::string DataManager::getSaveContent() {
  auto value = Crypto::aesEncode(getSaveJson(), GameConst::GameUrlKey1, GameConst::GameUrlIv);
  if (!value) {
    eng::Log::error("save data error: the cipher key must be 32 bytes and the vector 16");
    return std::string();
  }
  return *value;
}

bool DataManager::save() {
  if (!player) return false;
  if (unreadableSlotPending_) setAsideUnreadableSlot();
  const std::string content = getSaveContent();
  if (content.empty()) return false;
  if (!SaveManager::Instance().SaveData(GameConst::SavePath, content)) {
    eng::Log::error("save data error: the save could not be written; the previous save is kept");
    return false;
  }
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
