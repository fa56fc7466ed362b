/*
 * Gives the constants that depend on the build settings their values, joins the server address
 * from its parts, and marks the save event permanent at start-up.
 */
#include "game/masterdata/game_const.hpp"

#include "engine/core/event_bus.hpp"
#include "engine/log/log.hpp"
#include "glimmer_settings.hpp"

const char* const GameConst::tap_client_key = glimmer_settings::kTapClientKey;
const char* const GameConst::tap_game_id = glimmer_settings::kTapGameId;
const char* const GameConst::tap_game_url = glimmer_settings::kTapGameUrl;
const char* const GameConst::GameEncryptoKey = glimmer_settings::kLoginKeyPrefix;
const char* const GameConst::GameUrlKey1 = glimmer_settings::kSaveKey;
const char* const GameConst::GameUrlIv = glimmer_settings::kSaveIv;
const char* const GameConst::DeviceLoginPassword = glimmer_settings::kDeviceLoginPassword;

// Built on the first call and kept, so the returned reference stays valid. The root path follows
// the port directly and has to bring its own leading slash.
const std::string& GameConst::CenterUrl() {
  static const std::string url = std::string(glimmer_settings::kServerHost) + ":" +
                                 std::to_string(glimmer_settings::kServerPort) +
                                 glimmer_settings::kServerRootPath;
  return url;
}

// Appended without a separator too, so the slash between the parts must come from the settings.
const std::string& GameConst::CenterAppPath() {
  static const std::string path = CenterUrl() + glimmer_settings::kServerAppPath;
  return path;
}

void GameConst::Init() {
  eng::Log::info("GameConst init");
  eng::EventBus::get().markPermanent(GameEvent::OnSavePlayerData);
}
