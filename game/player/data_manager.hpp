#pragma once
// The data hub of a running game: the one player object, the login token, the
// game clock's two values, the server's switches and ad counters, and the
// parameter bag handed to the next screen. It loads the local save at
// start-up and writes it on request.
#include <cstdint>
#include <memory>
#include <string>

#include "game/player/game_info.hpp"
#include "game/shell/singleton.hpp"

class PlyPlayer;
class PlayerObserver;
class ParamInfo;
class DBPlayer;
namespace eng {
class ScriptRunner;
}

class DataManager : public Singleton<DataManager> {
 public:
  // What the start-up load found in the save slot. LoadedBackup: the slot was
  // unreadable (it is set aside before the next save) and the backup beside
  // it was loaded instead; Unreadable: neither could be read, a new game.
  enum class LoadResult { NotLoaded, Missing, Unreadable, Loaded, LoadedBackup };

  DataManager();
  ~DataManager() override;

  // Never logged.
  std::string token;
  int32_t platform = 1;
  // The game clock: the server's time (seconds since 1970, 0 until known) and
  // the frame time counted since it was set. These name the clock state that
  // CommonUtil reads, so there is one clock in the game.
  int64_t& serverTime;
  double& systemDeltaTime;
  GameInfo gameInfo;
  AdInfo adInfo;
  // The one player object; made by Init, replaced only by createNewSave and
  // loadFromCloud.
  std::unique_ptr<PlyPlayer> player;
  // A tool's watcher of the player's rules (player_observer.hpp); null in the
  // game. Not owned.
  PlayerObserver* playerObserver = nullptr;
  // Hand-over slot: store a bag just before opening the screen that reads it.
  std::shared_ptr<ParamInfo> viewCallBackParam;

  // Logs "DataManager init", makes the new-game player and loads the save.
  void Init() override;
  // Reads the save slot into `player`; an unreadable slot is set aside before
  // the first save of the run and its backup is loaded, or, when that cannot
  // be read either, a new-game player stays.
  void load();
  // Takes a snapshot of the current player's save record and hands it to the
  // save writer thread, which writes the requests in order, the newest
  // waiting one replacing an older one not yet begun. False when no save
  // could be requested. A failed write is logged there; the old slot stays
  // and the next request tries again. The quit's save, once written, says so
  // in the log (a later request that replaces it before it begins carries
  // that on).
  enum class SaveCause { Play, Quit };
  bool save(SaveCause cause = SaveCause::Play);
  // Waits until every requested save is written (quitting does); false when
  // the last write failed.
  bool flushSaves();
  // The cause (an errno value) of the run's first failed save, once: the
  // first call after it gives it, every other call 0. Where the start-up has
  // already said that this run is not saved, 0.
  int takeFirstSaveFailure();
  // The save value of the current player: compact JSON, AES, Base64. On the
  // calling thread.
  std::string getSaveContent();
  // The compact JSON content of the current player's save record.
  std::string getSaveJson();
  void afterLoad();
  // A fresh new-game player in place of the current one; writes nothing.
  void createNewSave();
  // Decodes a save value as load does; on success the loaded player replaces
  // the current one, otherwise the current one stays and false comes back.
  bool loadFromCloud(const std::string& json);
  // Loads the plain JSON content (as getSaveJson gives it) onto a fresh
  // new-game player; on failure `why` says what was wrong and nothing changes.
  bool loadFromJson(const std::string& json, std::string* why = nullptr);

  void setServerTime(int64_t time);
  void addSystemDeltaTime(double time);

  const GameInfo& getGameInfo() const { return gameInfo; }
  const AdInfo& getAdInfo() const { return adInfo; }
  // Every switch is on only when its field is exactly 1.
  bool isGm() const { return gameInfo.is_gm == 1; }
  bool isOpenAd() const { return gameInfo.open_ad == 1; }
  bool isOpenAdIos() const { return gameInfo.open_ad_ios == 1; }
  bool isQQOpen() const { return gameInfo.qq_state == 1; }
  bool isQQOpenIos() const { return gameInfo.qq_state_ios == 1; }
  bool isActiveCodeIos() const { return gameInfo.ios_active_code == 1; }
  bool isTapScoreOpen() const { return gameInfo.tap_score_state == 1; }
  const std::string& getQQUrl() const { return gameInfo.qq_url; }
  // Rolls 1..10000 and answers whether tapad_percent is below the roll.
  bool isPlayToponAd() const;

  LoadResult lastLoadResult() const { return lastLoad_; }

  // The script runner's "player" (the save record as one line of compact
  // JSON) and "player-load FILE" (that JSON loaded onto a fresh new-game
  // player, as a cloud load does). They are chained into the engine's
  // command hook when the game starts; tests may register them directly.
  static void RegisterScriptCommands(eng::ScriptRunner& runner);

 private:
  // Converts a decoded record onto a fresh new-game player; null when the
  // record cannot be taken (why says what).
  std::unique_ptr<PlyPlayer> playerFromRecord(const DBPlayer& record, std::string* why);
  struct SaveWriter;
  SaveWriter& writer();

  LoadResult lastLoad_ = LoadResult::NotLoaded;
  // The slot held a save that could not be read; the save writer moves it
  // aside before the first write of this load replaces it.
  bool unreadableSlotPending_ = false;
  // Loads so far, so that the writer tells one load's slot from the next.
  uint64_t loads_ = 0;
  // The slot was damaged at load: the backup is the last save known to be
  // good, and no write of this run replaces it.
  bool backupKept_ = false;
  // Made by the first save; owned, but never joined in a forked child (the
  // thread is not there).
  SaveWriter* writer_ = nullptr;
};
