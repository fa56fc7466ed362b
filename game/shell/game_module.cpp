/*
 * Drives the player module and, from the same per-frame call, a 30-second poll of the server
 * clock. A readable reply goes into DataManager, an unreadable one is thrown as ReplyError, and a
 * failed request only feeds the failure streak.
 */
#include "game/shell/game_module.hpp"

#include "engine/log/log.hpp"
#include "engine/resources/json_value.hpp"
#include "game/net/http_module.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/player_module.hpp"
#include "game/shell/reply_error.hpp"

void GameModule::Init() {
  eng::Log::info("GameModule init");
  PlayerModule::Instance().Init();
}

void GameModule::onUpdate(float delta) {
  PlayerModule::Instance().onUpdate(delta);
  getServerTimeTimer += delta;
  // Restarted from zero as the request goes out, not when it is answered, so a failed request also
  // waits a full 30 seconds; at 29.99 + 0.02 the extra 0.01 is dropped.
  if (getServerTimeTimer >= 30.0f) {
    getServerTimeTimer = 0.0f;
    HttpModule::getServerTime([this](const std::string& r) { onGetServerTimeSuccess(r); },
                              [this](const std::string& e) { onGetServerTimeFail(e); });
  }
}

void GameModule::onUpdateSecond() { PlayerModule::Instance().onUpdateSecond(); }

void GameModule::onGetServerTimeSuccess(const std::string& reply) {
  // Counted before parsing: a reply ends the streak even when it is rejected below.
  serverTimeFailures_.succeeded();
  eng::Log::info("onGetServerTimeSuccess " + eng::logSafe(reply));
  eng::JsonDocument doc;
  if (!doc.parse(reply)) throw ReplyError("server time reply is not JSON: " + doc.error());
  eng::JsonValue root = doc.root();
  if (root.isNull()) {
    eng::Log::info("onGetServerTimeSuccess error" + eng::logSafe(reply));
    return;
  }
  auto time = root.find("time");
  if (!time || !time->getInt32()) throw ReplyError("server time reply has no 32-bit \"time\"");
  DataManager::Instance().setServerTime(static_cast<int64_t>(reply::readServerTime(root, "time")));
}

void GameModule::onGetServerTimeFail(const std::string& error) {
  if (serverTimeFailures_.failed(error)) eng::Log::info("onGetServerTimeFail " + error);
}
