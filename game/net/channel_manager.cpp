/*
 * Connects the rewarded-video SDK to the player's rewards. A request stores its ad type and extra
 * text, then either shows a ready video or loads one and shows it from the load callback. A reward
 * event queues a copy of that request and posts a main-thread task, which drains the queue into
 * the player module. SDK and store callbacks reach the manager through a shared Link whose owner
 * is cleared at destruction, so a late event finds nobody to call.
 */
#include "game/net/channel_manager.hpp"

#include <filesystem>

#include "engine/app/run_loop.hpp"
#include "engine/core/main_thread_queue.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/json_text.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/sdks.hpp"
#include "engine/platform/store_provider.hpp"
#include "game/net/ad_overlay.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/player_module.hpp"
#include "glimmer_settings.hpp"

namespace {
constexpr const char* kReviewPagePattern = glimmer_settings::kStoreReviewPattern;
constexpr const char* kUpdatePagePattern = glimmer_settings::kStoreUpdatePattern;

// Posted after each queued reward; an earlier drain may already have taken it.
void drainOnMainThread() {
  eng::MainThreadQueue::get().post([] {
    // The check runs inside the task, not at posting time, because the manager may be gone by
    // then.
    if (ChannelManager::HasInstance()) ChannelManager::Instance().drainPendingRewards();
  });
}
}  // namespace

ChannelManager::ChannelManager() : link_(std::make_shared<Link>()) {
  link_->owner = this;
  AdBridge::install(this);
}

ChannelManager::~ChannelManager() {
  {
    // Taking the lock waits for a callback already at work inside the manager; later ones see a
    // null owner and return.
    std::lock_guard lock(link_->mutex);
    link_->owner = nullptr;
  }
  // Removes the bridge only if it is still this object, so one installed since then stays in
  // place.
  if (AdBridge::current() == this) AdBridge::install(nullptr);
}

void ChannelManager::Init() {
  // A run without a window keeps whatever store provider is already set and gets no overlay.
  if (eng::Runtime::get().windowed()) {
    eng::Sdks::setStore(std::make_unique<eng::UrlStoreProvider>(kReviewPagePattern, kUpdatePagePattern));
    AdOverlay::Install();
  }
}

// Goes with a load and with the direct show in PlayAd; type 3, for example, sends "UserExtraData"
// as "3". The show that follows a load passes no pairs.
eng::AdPairs ChannelManager::adPairs(int type) const {
  return {{"UserId", DataManager::Instance().token}, {"UserExtraData", std::to_string(type)}};
}

void ChannelManager::InitAD(const std::string& appIdStr, const std::string& appKeyStr,
                            const std::string& placementStr) {
  eng::Log::info("ChannelManager InitAD");
  InitializeAds(appIdStr, appKeyStr, placementStr);
}

void ChannelManager::InitializeAds(const std::string& appIdStr, const std::string& appKeyStr,
                                   const std::string& placementStr) {
  appID = appIdStr;
  appKey = appKeyStr;
  placement = placementStr;
  auto& sdk = eng::Sdks::rewardedVideo();
  sdk.requestUserLocation(std::make_shared<GetLocationListener>());
  sdk.init(appID, appKey, std::make_shared<AInitListener>());
}

// Shows a ready video at once, otherwise starts a load and leaves the showing to onAdLoad. It does
// not touch adExtraInfo; a caller with extra text goes through LoadAD.
void ChannelManager::PlayAd(int type) {
  {
    // The lock ends before the SDK is called: onReward takes the same mutex, so an SDK that
    // reports from inside show or load must not find it held.
    std::lock_guard lock(pendingMutex_);
    adType = type;
  }
  auto& sdk = eng::Sdks::rewardedVideo();
  if (sdk.isReady(placement)) {
    // A video can be ready before our first load (the SDK preloads); its
    // reward would be lost if the events were not hooked yet.
    subscribeAdEvents();
    sdk.show(placement, adPairs(type));
    return;
  }
  LoadVideo(placement, type);
}

void ChannelManager::PlayTapAD(int type) {
  eng::Log::info("PlayTapAD adType:" + std::to_string(type));
  {
    std::lock_guard lock(pendingMutex_);
    adType = type;
  }
  PlayAd(type);
}

void ChannelManager::subscribeAdEvents() {
  auto& sdk = eng::Sdks::rewardedVideo();
  // Subscribes once per manager, however many videos are loaded; a second subscription could
  // deliver a reward twice.
  if (!initAdCallback) {
    initAdCallback = true;
    eng::Log::info("begin initAdCallback");
    std::weak_ptr<Link> weak = link_;
    // Runs fn under the link's lock, so the destructor cannot get past clearing the owner while fn
    // is using the manager. An expired link or a null owner drops the event.
    auto withOwner = [weak](auto&& fn) {
      if (auto link = weak.lock()) {
        std::lock_guard lock(link->mutex);
        if (link->owner) fn(*link->owner);
      }
    };
    eng::RewardedVideoEvents events;
    events.onVideoLoaded = [withOwner](const std::string& p) {
      withOwner([&](ChannelManager& c) { c.onAdLoad(p); });
    };
    events.onLoadFailed = [withOwner](const std::string& p, const std::string& code, const std::string& msg) {
      withOwner([&](ChannelManager& c) { c.onAdLoadFail(p, code, msg); });
    };
    events.onRewardEarned = [withOwner] { withOwner([](ChannelManager& c) { c.onReward(); }); };
    events.onPlayFailed = [withOwner](const std::string& msg) {
      withOwner([&](ChannelManager& c) { c.onAdVideoPlayFail(msg); });
    };
    events.onVideoClosed = [withOwner] { withOwner([](ChannelManager& c) { c.onAdVideoClosedEvent(); }); };
    events.onPlayedToEnd = [withOwner] { withOwner([](ChannelManager& c) { c.onAdVideoEndEvent(); }); };
    sdk.subscribe(std::move(events));
  }
}

void ChannelManager::LoadVideo(const std::string& placementStr, int type) {
  subscribeAdEvents();
  eng::Sdks::rewardedVideo().load(placementStr, adPairs(type));
}

void ChannelManager::RealPlayAd(const std::string& p) {
  auto& sdk = eng::Sdks::rewardedVideo();
  // Readiness is checked again; a placement that is not ready is passed over without a retry.
  if (sdk.isReady(p)) sdk.show(p, {});
}

void ChannelManager::LoadAD(const std::string& extraInfo, int type) {
  eng::Log::info("准备加载广告 参数：" + extraInfo);
  {
    // Text and type change under one lock, so onReward cannot pair the new text with the old type.
    std::lock_guard lock(pendingMutex_);
    adExtraInfo = extraInfo;
    adType = type;
  }
  PlayAd(type);
}

// Applies the current request at once on the calling thread, past the queue. The copy is made
// under the lock and applied after it, so player rules that start another ad do not meet a held
// mutex.
void ChannelManager::WatchADSuccess() {
  PendingReward now;
  {
    std::lock_guard lock(pendingMutex_);
    now = {adType, adExtraInfo};
  }
  applyReward(now);
}

void ChannelManager::applyReward(const PendingReward& reward) {
  eng::Log::info("观看广告成功 ：");
  PlayerModule::Instance().WatchAdSuccess(false, reward.extraInfo, reward.adType);
}

void ChannelManager::WatchADFail() { eng::Log::info("观看广告失败 ："); }

void ChannelManager::OpenTapTalk(const std::string& gameId) {
  std::weak_ptr<Link> weak = link_;
  // The answer may outlive the manager, so the flag is set through the link, as with the ad
  // events. A page that did not open leaves the flag unchanged.
  eng::Sdks::store().openReviewPage(gameId, [weak](bool opened) {
    if (!opened) return;
    if (auto link = weak.lock()) {
      std::lock_guard lock(link->mutex);
      if (link->owner) link->owner->tapTalkFlag.store(1);
    }
  });
}

void ChannelManager::OpenTapUpdate(const std::string& gameId, const std::string& url) {
  // The store answers before returning; the answer is not used.
  eng::Sdks::store().openUpdatePage(gameId, url, [](bool) {});
}

void ChannelManager::tapADCallback() { eng::Log::info("tapADCallback init returned"); }

// Worked out on first use and cached, so a later change of the data directory is not picked up.
// weakly_canonical accepts a path whose last parts do not exist yet; on an error the directory is
// used as given. Either way a slash is appended.
const std::string& ChannelManager::FullPath() {
  if (innerPath.empty()) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(eng::Platform::dataDir(), ec);
    innerPath = ec ? eng::Platform::dataDir() : canonical.string();
    innerPath += "/";
  }
  return innerPath;
}

void ChannelManager::onAdLoad(const std::string& placementId) {
  eng::Log::info("Developer callback onAdLoad :" + placementId);
  // Completes a PlayAd that found nothing ready: the video is shown as soon as its load is
  // reported.
  RealPlayAd(placementId);
}

void ChannelManager::onAdLoadFail(const std::string& placementId, const std::string& code,
                                  const std::string& message) {
  eng::Log::info("Developer callback onAdLoadFail :" + placementId + "--erg.code:" + code +
                 "--msg:" + message);
}

void ChannelManager::onReward() {
  eng::Log::info("Developer onReward------");
  {
    std::lock_guard lock(pendingMutex_);
    // Type and text are copied now, so a request made before the drain cannot change what this
    // reward grants.
    pending_.push_back({adType, adExtraInfo});
  }
  drainOnMainThread();
  eng::Log::info("success");
}

void ChannelManager::onAdVideoPlayFail(const std::string& message) {
  eng::Log::info("Developer onAdVideoClosedEvent------->" +
                 eng::json_text::encodeString(message).value_or("\"\""));
  WatchADFail();
}

void ChannelManager::onAdVideoClosedEvent() {
  eng::Log::info("Developer onRewardedVideoAdPlayClosed------isReward:");
}

void ChannelManager::onAdVideoEndEvent() { eng::Log::info("Developer onRewardedVideoAdPlayEnd------"); }

// Swapping under the lock empties the queue in one step, so two drains cannot apply the same
// reward, and the player rules run with the lock free. Rewards that arrive meanwhile wait for the
// next drain; the result counts only those applied here.
size_t ChannelManager::drainPendingRewards() {
  std::vector<PendingReward> batch;
  {
    std::lock_guard lock(pendingMutex_);
    batch.swap(pending_);
  }
  for (const auto& r : batch) applyReward(r);
  return batch.size();
}

size_t ChannelManager::pendingRewardCount() const {
  std::lock_guard lock(pendingMutex_);
  return pending_.size();
}

void AInitListener::onInitSuccess() { eng::Log::info("初始化成功"); }

void AInitListener::onInitFailed(const std::string& message) { eng::Log::info("初始化失败：" + message); }

void GetLocationListener::onUserLocation(eng::UserLocation location) {
  eng::Log::info("Developer callback didGetUserLocation(): " + std::to_string(static_cast<int>(location)));
  auto& sdk = eng::Sdks::rewardedVideo();
  // The dialog is for EU players whose consent is still Unknown; at any other consent level nobody
  // is asked again.
  if (location == eng::UserLocation::InEu && sdk.consentLevel() == eng::ConsentLevel::Unknown)
    sdk.showConsentDialog();
}

void RewardVideoInteractionListener::OnRewardVerify(void*, bool, int, const std::string&, int,
                                                    const std::string&) {
  if (ChannelManager::HasInstance()) ChannelManager::Instance().onReward();
}

void RewardVideoAdLoadListener::OnRewardVideoAdLoad() {
  // The second SDK is never initialised and its handle never set.
  if (!ChannelManager::HasInstance() || !ChannelManager::Instance().tapRewardVideoAd) return;
}

FangchenMi::FangchenMi(std::string id, bool identity) : clientId(std::move(id)), identityLogin(identity) {}

// Cancelling the identity step asks the platform to quit, so play does not continue without it.
void FangchenMi::onIdentityCancelled() { eng::Platform::requestQuit(); }
