#pragma once
// The process's outside SDKs: one rewarded-video provider and one store
// provider. The desktop build gets the local video provider (its fail mode
// comes from the environment variable GLIMMER_LOCAL_AD_FAIL: "load" or
// "play"); tests install the scripted one. The frame loop calls poll() once a
// frame.
#include <memory>
#include <string_view>

#include "engine/platform/rewarded_video.hpp"
#include "engine/platform/store_provider.hpp"

namespace eng {

class Sdks {
 public:
  static RewardedVideoProvider& rewardedVideo();
  static void setRewardedVideo(std::unique_ptr<RewardedVideoProvider> provider);
  static ScriptedRewardedVideo& useScriptedRewardedVideo();
  // The local provider when it is the one in use (the overlay reads it), else nullptr.
  static LocalRewardedVideo* localRewardedVideo();

  // Default: no store page patterns, so the review page reports failure and
  // the update page opens its web fallback. The game installs its patterns.
  static StoreProvider& store();
  static void setStore(std::unique_ptr<StoreProvider> provider);

  static void poll(float dt);
  // Drops both providers (the next use makes the defaults again).
  static void reset();

  // "load" / "play" -> that mode; anything else -> None.
  static LocalRewardedVideo::FailMode parseFailMode(std::string_view text);
};

}  // namespace eng
