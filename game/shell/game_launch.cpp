#include "game/shell/game_launch.hpp"

#include <cstdlib>

#include "engine/core/big_int.hpp"
#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/platform/platform.hpp"
#include "engine/resources/json_value.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/net/channel_manager.hpp"
#include "game/net/http_module.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/audio_manager.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/object_pool_manager.hpp"
#include "game/shell/reply_error.hpp"
#include "game/ui/ui_manager.hpp"

namespace {
// "text as int": a string holding a decimal 32-bit integer.
int32_t wholeNumber(std::string_view text, const char* what) {
  auto v = eng::parseBigInt(text);
  if (!v || *v > INT32_MAX || *v < INT32_MIN) throw ReplyError(std::string(what) + " is not a whole number");
  return static_cast<int32_t>(v->get_si());
}

eng::JsonValue member(const eng::JsonValue& obj, const char* key) {
  auto v = obj.find(key);
  if (!v) throw ReplyError(std::string("version reply has no \"") + key + "\"");
  return *v;
}

int32_t readInt(const eng::JsonValue& obj, const char* key) {
  auto v = member(obj, key).getInt32();
  if (!v) throw ReplyError(std::string("version reply \"") + key + "\" is not an int");
  return *v;
}

std::string readText(const eng::JsonValue& obj, const char* key) {
  auto v = member(obj, key).getString();
  if (!v) throw ReplyError(std::string("version reply \"") + key + "\" is not a text");
  return std::string(*v);
}
}  // namespace

void GameLaunch::Init() { eng::Log::info("GameLaunch init"); }

void GameLaunch::start() {
  ObjectPoolManager::Startup();
  MasterManager::Instance().Init();
  if (!MasterManager::Instance().isLoaded()) {
    // The error line is out; running on with missing tables would only fail
    // later and farther from the cause. The run ends after this frame,
    // through the normal shutdown, with a failure status.
    eng::Platform::requestQuit(EXIT_FAILURE);
    return;
  }
  // libcurl loads on a thread of its own while the save is read; the version
  // check below waits for what is left of it. Started any earlier, it would
  // hold up the table workers' start.
  eng::HttpClient::get().prepare();
  GameConst::Instance().Init();
  UIManager::Startup();
  DataManager::Instance().Init();
  NoticeManager::Startup();
  HttpModule::checkGameVersion([this](const std::string& r) { onCheckGameVersionSuccess(r); },
                               [this](const std::string& e) { onCheckGameVersionFail(e); });
}

void GameLaunch::onCheckGameVersionSuccess(const std::string& reply) {
  eng::Log::info("onCheckGameVersionSuccess " + eng::logSafe(reply));
  struct VersionReply {
    int32_t serverVersion = 0;
    int32_t appVersion = 0;
    std::string tapGameId;
    std::string tapGameUrl;
  } read;
  // A reply that cannot be read (a proxy's HTML page, a missing field) is a
  // failed request: the game goes on offline instead of holding at launch.
  try {
    eng::JsonDocument doc;
    if (!doc.parse(reply)) throw ReplyError("version reply is not JSON: " + doc.error());
    eng::JsonValue root = doc.root();
    if (root.isNull()) {
      eng::Log::info("onCheckGameVersionSuccess error" + eng::logSafe(reply));
      return;
    }
    int32_t code = readInt(root, "code");
    if (code != 0) {
      eng::Log::info("onCheckGameVersionSuccess error code:" + std::to_string(code));
      return;
    }
    read.serverVersion = wholeNumber(readText(root, "app_version"), "app_version");
    read.appVersion = wholeNumber(eng::Platform::appVersionText(), "the app's version");
    (void)readInt(root, "server_time");
    read.tapGameId = readText(root, "tap_game_id");
    read.tapGameUrl = readText(root, "tap_game_url");
  } catch (const ReplyError& e) {
    eng::Log::error(std::string("onCheckGameVersionSuccess cannot read the reply, going on offline: ") +
                    e.what());
    onCheckGameVersionFail(e.what());
    return;
  }
  auto& info = DataManager::Instance().gameInfo;
  info.tap_game_id = read.tapGameId;
  info.tap_game_url = read.tapGameUrl;
  if (read.serverVersion > read.appVersion) {
    UIManager::Instance().OpenUI("UIVersion");
    return;
  }
  StartNormalLogin();
}

void GameLaunch::onCheckGameVersionFail(const std::string&) {
  auto& info = DataManager::Instance().gameInfo;
  info.tap_game_id = GameConst::tap_game_id;
  info.tap_game_url = GameConst::tap_game_url;
  StartNormalLogin();
}

void GameLaunch::StartLogin() { StartNormalLogin(); }

void GameLaunch::StartNormalLogin() {
  eng::Log::info("StartNormalLogin ");
  std::string deviceId = eng::Platform::deviceId();
  DataManager::Instance().token = deviceId;
  // The answer is never read: the device identifier stays the token.
  HttpModule::login(deviceId, GameConst::DeviceLoginPassword, nullptr, nullptr);
  StartGame();
}

void GameLaunch::StartTapLogin() {
  eng::Log::info("StartTapLogin ");
  // The store's login kit does not exist on the desktop; nothing to create.
}

void GameLaunch::StartGame() {
  eng::Log::info("StartGame platform:" + std::to_string(DataManager::Instance().platform));
  AudioManager::Startup();
  ChannelManager::Instance().Init();
  GameManager::Startup();
  UIManager::Instance().OpenUI("UIStart");
}
