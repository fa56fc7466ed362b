/*
 * Runs three requests in a row, each sent from the success handler of the one before: game info,
 * ad info, server time. The results go into the shared DataManager, not into the screen. A failed
 * request, an unreadable reply or, for ad info, a nonzero code is logged and ends the chain there,
 * so whatever the later steps would have filled keeps its old value. The server time is stored
 * twice, from the first reply and from the last, and the offline time is worked out again only
 * after the last.
 */
#include "game/screens/entry/ui_start_view.hpp"

#include "engine/log/log.hpp"
#include "game/net/channel_manager.hpp"
#include "game/net/http_module.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/game_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIStartView::awake() {
  StartGameBtn = UIUtil::FindScaleButton(sceneObject(), "ContentRoot/StartGameBtn");
  if (StartGameBtn) StartGameBtn->onClick.addListener([this] { onStartGameBtnClick(); });
}

void UIStartView::start() {
  UIBaseView::start();
  sendGameInfoRequest();
}

// Both handlers are static functions, so the request carries no pointer to the screen.
void UIStartView::sendGameInfoRequest() { HttpModule::getGameInfo(onGetGameInfoSuccess, onGetGameInfoFail); }

void UIStartView::onStartGameBtnClick() { GameManager::Instance().switchScene(1); }

void UIStartView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIStart"); }

void UIStartView::onGetGameInfoSuccess(const std::string& reply) {
  eng::Log::info("onGetGameInfoSuccess " + eng::logSafe(reply));
  eng::JsonDocument doc;
  eng::JsonValue root = reply::parse(doc, reply, "onGetGameInfoSuccess");
  // Returning here leaves gameInfo and the clock untouched and sends no ad request.
  if (root.isNull()) {
    eng::Log::info("onGetGameInfoSuccess error" + eng::logSafe(reply));
    return;
  }
  DataManager& hub = DataManager::Instance();
  GameInfo& info = hub.gameInfo;
  info.open_ad = reply::readInt(root, "open_ad");
  info.open_ad_ios = reply::readInt(root, "open_ad_ios");
  info.topon_app_id = reply::readText(root, "topon_app_id");
  info.topon_app_key = reply::readText(root, "topon_app_key");
  info.topon_app_placement = reply::readText(root, "topon_app_placement");
  info.qq_state = reply::readInt(root, "qq_state");
  info.qq_state_ios = reply::readInt(root, "qq_state_ios");
  info.qq_url = reply::readText(root, "qq_url");
  info.is_gm = reply::readInt(root, "is_gm");
  info.tapad_percent = reply::readInt(root, "tapad_percent");
  info.tap_score_state = reply::readInt(root, "tap_score_state");
  info.tap_score_map_id = reply::readInt(root, "tap_score_map_id");
  info.ios_active_code = reply::readInt(root, "ios_active_code");
  hub.setServerTime(reply::readServerTime(root, "server_time"));
  // InitAD gets the ids stored just above, so this has to stay below the reads.
  if (hub.isOpenAd())
    ChannelManager::Instance().InitAD(info.topon_app_id, info.topon_app_key, info.topon_app_placement);
  // The player may not exist yet when the reply comes, so it is checked before use.
  if (hub.isGm() && hub.player) hub.player->recalculate(true);
  // Sent whether or not ads are open, because the server time request hangs on its reply.
  HttpModule::getAdInfo(onGetAdInfoSuccess, onGetAdInfoFail);
}

// The chain stops at its first step: the ad counters and the server time are not asked for.
void UIStartView::onGetGameInfoFail(const std::string& error) {
  eng::Log::info("onGetGameInfoFail " + error);
}

void UIStartView::onGetAdInfoSuccess(const std::string& reply) {
  eng::Log::info("onGetAdInfoSuccess " + eng::logSafe(reply));
  eng::JsonDocument doc;
  eng::JsonValue root = reply::parse(doc, reply, "onGetAdInfoSuccess");
  if (root.isNull()) {
    eng::Log::info("onGetAdInfoSuccess error" + eng::logSafe(reply));
    return;
  }
  int32_t code = reply::readInt(root, "code");
  // The code is checked before adInfo is touched, so a refused request cannot overwrite the
  // counters with values from an error reply. It also means that the server time is not requested.
  if (code != 0) {
    eng::Log::info("onGetAdInfoSuccess error code:" + std::to_string(code));
    return;
  }
  AdInfo& ad = DataManager::Instance().adInfo;
  ad.uid = reply::readAnyAsInt(root, "uid");
  ad.flag = reply::readAnyAsInt(root, "flag");
  ad.advertise_count = reply::readInt(root, "advertise_count");
  ad.watch_time = reply::readInt(root, "watch_time");
  ad.total_watch_count = reply::readInt(root, "total_watch_count");
  ad.energy_time = reply::readInt(root, "energy_time");
  ad.advertise_coin = reply::readInt(root, "advertise_coin");
  ad.name = reply::readText(root, "name");
  ad.coin = reply::readInt(root, "coin");
  ad.next_source_time_1 = reply::readInt(root, "next_source_time_1");
  ad.next_source_time_2 = reply::readInt(root, "next_source_time_2");
  ad.next_source_time_3 = reply::readInt(root, "next_source_time_3");
  ad.next_source_time_4 = reply::readInt(root, "next_source_time_4");
  ad.history_win_count = reply::readInt(root, "history_win_count");
  ad.history_lose_count = reply::readInt(root, "history_lose_count");
  ad.buy_hero_count_1 = reply::readInt(root, "buy_hero_count_1");
  ad.buy_hero_count_2 = reply::readInt(root, "buy_hero_count_2");
  ad.buy_hero_count_3 = reply::readInt(root, "buy_hero_count_3");
  HttpModule::getServerTime(onGetServerTimeSuccess, onGetServerTimeFail);
}

// The time from the game info reply stays in use, since the last request is not sent.
void UIStartView::onGetAdInfoFail(const std::string& error) { eng::Log::info("onGetAdInfoFail " + error); }

void UIStartView::onGetServerTimeSuccess(const std::string& reply) {
  eng::Log::info("onGetServerTimeSuccess " + eng::logSafe(reply));
  eng::JsonDocument doc;
  eng::JsonValue root = reply::parse(doc, reply, "onGetServerTimeSuccess");
  if (root.isNull()) {
    eng::Log::info("onGetServerTimeSuccess error" + eng::logSafe(reply));
    return;
  }
  DataManager& hub = DataManager::Instance();
  // The new time is stored first, so that the offline calculation after it can work with the fresh
  // value.
  hub.setServerTime(reply::readServerTime(root, "time"));
  if (hub.player) hub.player->reculateOfflineTime();
}

// The hub keeps the time it already had, and the offline time is not recalculated here.
void UIStartView::onGetServerTimeFail(const std::string& error) {
  eng::Log::info("onGetServerTimeFail " + error);
}
