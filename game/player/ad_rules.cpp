// The one entry of rewarded actions and the routing of their rewards.
#include <string>

#include "engine/log/log.hpp"
#include "game/player/ad_bridge.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/player_module.hpp"
#include "game/player/ply_player.hpp"

namespace {
// Not owned: whoever installs a bridge must take it out before destroying it, as ScriptedAdBridge
// does in its destructor.
AdBridge* g_adBridge = nullptr;

constexpr int kAdTask = 9;
}  // namespace

AdBridge* AdBridge::current() { return g_adBridge; }
void AdBridge::install(AdBridge* bridge) { g_adBridge = bridge; }

Refusal PlayerModule::PlayAdRefusal() const {
  if (!DataManager::Instance().isOpenAd()) return Refusal::silently();
  return Refusal::none();
}

// The ad switch comes first, so even a free play is refused while ads are closed. A free play
// needs no bridge and is rewarded at once; otherwise this call only starts the video, and the
// reward comes later through WatchAdSuccess.
void PlayerModule::PlayAd(int adType, bool isFree) {
  DataManager& hub = DataManager::Instance();
  if (refuse(PlayAdRefusal())) return;
  if (isFree) {
    WatchAdSuccess(true, "", adType);
    return;
  }
  // Compares tapad_percent with a random draw, so repeated plays of one type can take different
  // paths.
  const bool toponPath = hub.isPlayToponAd();
  AdBridge* bridge = AdBridge::current();
  if (!bridge) {
    eng::Log::error("PlayAd no ad bridge, type " + std::to_string(adType));
    return;
  }
  if (toponPath) {
    eng::Log::info("PlayAd PlayAd " + std::to_string(adType));
    bridge->PlayAd(adType);
  } else {
    eng::Log::info("PlayAd PlayTapAD " + std::to_string(adType));
    bridge->PlayTapAD(adType);
  }
}

// A type outside 1 to 4, say 7, brings no reward but still advances the task and the flag. Without
// a player only the log line is written.
void PlayerModule::WatchAdSuccess(bool isFree, const std::string& adExtraInfo, int adType) {
  eng::Log::info("WatchAdSuccess " + adExtraInfo);
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  switch (adType) {
    case 1:
      player->getAdvertiseReward(isFree);
      break;
    case 2:
      player->getHookReward(3);
      break;
    case 3:
      player->getEnergyBuff();
      break;
    case 4:
      player->getAutoBoxReward(3);
      break;
    default:
      break;
  }
  // Counted even when the reward itself was refused.
  player->doTask(kAdTask, 1);
  if (player->first_reward_flag == 0) player->first_reward_flag = 1;
}
