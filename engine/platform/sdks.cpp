/*
 * Keeps one video and one store provider in a static shared by every function here. The getters
 * make a default when none is there, and the setters replace what is there. Replacing or resetting
 * destroys the old provider, so references handed out before then must not be used again.
 */
#include "engine/platform/sdks.hpp"

#include <cstdlib>

namespace eng {
namespace {

struct SdkState {
  std::unique_ptr<RewardedVideoProvider> video;
  std::unique_ptr<StoreProvider> store;
};

SdkState& state() {
  static SdkState s;
  return s;
}

}  // namespace

LocalRewardedVideo::FailMode Sdks::parseFailMode(std::string_view text) {
  if (text == "load") return LocalRewardedVideo::FailMode::Load;
  if (text == "play") return LocalRewardedVideo::FailMode::Play;
  return LocalRewardedVideo::FailMode::None;
}

RewardedVideoProvider& Sdks::rewardedVideo() {
  auto& s = state();
  if (!s.video) {
    const char* fail = std::getenv("GLIMMER_LOCAL_AD_FAIL");
    s.video = std::make_unique<LocalRewardedVideo>(5.0f, parseFailMode(fail ? fail : ""));
  }
  return *s.video;
}

void Sdks::setRewardedVideo(std::unique_ptr<RewardedVideoProvider> provider) {
  state().video = std::move(provider);
}

ScriptedRewardedVideo& Sdks::useScriptedRewardedVideo() {
  auto p = std::make_unique<ScriptedRewardedVideo>();
  // Taken before the move, which leaves p null; the object itself stays where it is.
  ScriptedRewardedVideo& ref = *p;
  state().video = std::move(p);
  return ref;
}

LocalRewardedVideo* Sdks::localRewardedVideo() {
  return dynamic_cast<LocalRewardedVideo*>(state().video.get());
}

StoreProvider& Sdks::store() {
  auto& s = state();
  if (!s.store) s.store = std::make_unique<UrlStoreProvider>("", "");
  return *s.store;
}

void Sdks::setStore(std::unique_ptr<StoreProvider> provider) { state().store = std::move(provider); }

void Sdks::poll(float dt) {
  // Polling makes no provider: before the first use there is nothing to drive.
  if (state().video) state().video->poll(dt);
}

void Sdks::reset() {
  state().video.reset();
  state().store.reset();
}

}  // namespace eng
