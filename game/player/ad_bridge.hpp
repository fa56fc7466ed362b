#pragma once
// The one way the player rules ask for a rewarded video. The game's ad bridge
// implements it and installs itself; it must report an earned reward on the
// main thread through PlayerModule::WatchAdSuccess(false, extraInfo, adType),
// once per reward.
//
//   class ChannelManager : ... { void PlayAd(int adType) override; ... };
//   AdBridge::install(&channelManager);   // not owned; install(nullptr) removes it
//
// Without an installed bridge a video request is logged and grants nothing.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/main_thread_queue.hpp"
#include "game/player/player_module.hpp"

class AdBridge {
 public:
  virtual ~AdBridge() = default;

  // The two video paths; the server's share picks one of them for each play.
  virtual void PlayAd(int adType) = 0;
  virtual void PlayTapAD(int adType) = 0;

  // The bridge in use; null when none is installed.
  static AdBridge* current();
  static void install(AdBridge* bridge);
};

// Test stand-in: records the plays and, when told, reports the reward of the
// latest play the way the SDK does, from outside the frame: the reward takes
// effect at the start of the next frame.
class ScriptedAdBridge : public AdBridge {
 public:
  struct Play {
    std::string path;  // "PlayAd" or "PlayTapAD"
    int adType = 0;
  };

  ScriptedAdBridge() { AdBridge::install(this); }
  ~ScriptedAdBridge() override {
    if (AdBridge::current() == this) AdBridge::install(nullptr);
  }
  ScriptedAdBridge(const ScriptedAdBridge&) = delete;
  ScriptedAdBridge& operator=(const ScriptedAdBridge&) = delete;

  void PlayAd(int adType) override {
    plays.push_back({"PlayAd", adType});
    lastAdType = adType;
  }
  void PlayTapAD(int adType) override {
    plays.push_back({"PlayTapAD", adType});
    lastAdType = adType;
  }

  // The SDK's reward event for the latest play.
  void reportReward(std::string extraInfo = {}) {
    const int adType = lastAdType;
    eng::MainThreadQueue::get().post([adType, extraInfo = std::move(extraInfo)] {
      PlayerModule::Instance().WatchAdSuccess(false, extraInfo, adType);
    });
  }

  std::vector<Play> plays;
  int lastAdType = 1;
};
