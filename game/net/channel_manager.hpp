#pragma once
// The game's bridge to the rewarded-video SDK and to the app store's pages.
//
//   ChannelManager::Instance().InitAD(appId, appKey, placement);   // ad switch on
//   PlayerModule::Instance().PlayAd(1, false);   // reaches PlayAd / PlayTapAD here
//   ChannelManager::Instance().OpenTapTalk(gameId);   // tapTalkFlag 1 once it opened
//
// Creating the bridge installs it as the player rules' AdBridge. The SDK may
// report a reward on any thread: it is queued under a lock and applied on the
// main thread at the start of the next frame, once each, in arrival order.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/rewarded_video.hpp"
#include "game/player/ad_bridge.hpp"
#include "game/shell/singleton.hpp"

class ChannelManager : public Singleton<ChannelManager>, public AdBridge {
 public:
  ChannelManager();
  ~ChannelManager() override;
  ChannelManager(const ChannelManager&) = delete;
  ChannelManager& operator=(const ChannelManager&) = delete;

  std::string appID;
  std::string appKey;
  std::string placement;
  // Set by the store SDK's completion, read by the store-reward screen.
  std::atomic<int> tapTalkFlag{0};
  bool initAdCallback = false;
  std::string adExtraInfo;
  int adType = 1;
  std::string innerPath;

  // Members of a second video SDK and of the channel that nothing uses.
  std::shared_ptr<void> tapRewardVideoAd;
  std::function<void(float)> onProgress;
  std::function<void(bool)> onResult;
  std::function<void(float)> onDownloadProgress;
  std::function<void(bool)> onDownloadResult;
  std::function<void()> onCheat;
  const std::string& getChannelName() const { return channelName; }
  void setChannelName(const std::string& v) { channelName = v; }
  const std::string& getNoticeVersion() const { return noticeVersion; }
  void setNoticeVersion(const std::string& v) { noticeVersion = v; }
  const std::string& getResVersion() const { return resVersion; }
  void setResVersion(const std::string& v) { resVersion = v; }
  const std::string& getAppVersion() const { return appVersion; }
  void setAppVersion(const std::string& v) { appVersion = v; }
  const std::string& getSvnVersion() const { return svnVersion; }
  void setSvnVersion(const std::string& v) { svnVersion = v; }
  const std::string& getSaveDataPath() const { return saveDataPath; }
  void setSaveDataPath(const std::string& v) { saveDataPath = v; }

  // In a windowed run, points the store SDK at the store's pages for this
  // game; headless runs keep the engine's default (no review page).
  void Init() override;

  void InitAD(const std::string& appIdStr, const std::string& appKeyStr, const std::string& placementStr);
  void InitializeAds(const std::string& appIdStr, const std::string& appKeyStr, const std::string& placementStr);
  void PlayAd(int adType) override;
  void PlayTapAD(int adType) override;
  void LoadVideo(const std::string& placementStr, int adType);
  // Hooks the SDK's six events once; every show must come after it.
  void subscribeAdEvents();
  void RealPlayAd(const std::string& p);
  void LoadAD(const std::string& extraInfo, int adType);
  void WatchADSuccess();
  void WatchADFail();
  void OpenTapTalk(const std::string& gameId);
  void OpenTapUpdate(const std::string& gameId, const std::string& url);
  void tapADCallback();
  // The app's private files folder followed by "/".
  const std::string& FullPath();

  // The SDK's rewarded-video events (any thread).
  void onAdLoad(const std::string& placementId);
  void onAdLoadFail(const std::string& placementId, const std::string& code, const std::string& message);
  void onReward();
  void onAdVideoPlayFail(const std::string& message);
  void onAdVideoClosedEvent();
  void onAdVideoEndEvent();

  // Main thread: applies every reward reported so far, in arrival order.
  size_t drainPendingRewards();
  size_t pendingRewardCount() const;

 private:
  struct PendingReward {
    int adType;
    std::string extraInfo;
  };
  // Lets SDK callbacks outlive the bridge safely: they reach it only while
  // it is alive.
  struct Link {
    std::recursive_mutex mutex;
    ChannelManager* owner = nullptr;
  };
  eng::AdPairs adPairs(int type) const;
  void applyReward(const PendingReward& reward);

  std::shared_ptr<Link> link_;
  mutable std::mutex pendingMutex_;
  std::vector<PendingReward> pending_;
  std::string channelName, noticeVersion, resVersion, appVersion, svnVersion, saveDataPath;
};

// The ad SDK's initialisation answer: logged only.
class AInitListener : public eng::AdInitListener {
 public:
  void onInitSuccess() override;
  void onInitFailed(const std::string& message) override;
};

// The user's location: a user in the European Union who has not yet given
// consent is shown the SDK's consent dialog.
class GetLocationListener : public eng::UserLocationListener {
 public:
  void onUserLocation(eng::UserLocation location) override;
};

// ---- A second rewarded-video SDK that nothing creates. ----

class RewardVideoInteractionListener {
 public:
  void OnAdShow() {}
  void OnAdClose() {}
  void OnVideoComplete() {}
  void OnVideoError() {}
  void OnSkippedVideo() {}
  // A reward: queued for the main thread like the mediation SDK's.
  void OnRewardVerify(void* ad, bool rewardVerify, int rewardAmount, const std::string& rewardName, int code,
                      const std::string& msg);
};

class RewardVideoAdLoadListener {
 public:
  void OnRewardVideoAdCached() {}
  // Shows the video only when that SDK is initialised and the bridge holds its
  // handle, which never happens here.
  void OnRewardVideoAdLoad();
  void OnError(int code, const std::string& message) {
    (void)code;
    (void)message;
  }
};

// Privacy answers given to that SDK.
struct FormalCustomControllerWrapper {
  bool isCanUseLocation() const { return false; }
  const void* getLocation() const { return nullptr; }
  bool isCanUsePhoneState() const { return true; }
  std::string getDevImei() const { return ""; }
  bool isCanUseWifiState() const { return true; }
  bool isCanUseWriteExternal() const { return true; }
  const void* getDevOaid() const { return nullptr; }
  bool alist() const { return true; }
  bool isCanUseAndroidId() const { return true; }
  const void* getCustomUser() const { return nullptr; }
};

class CustomUserAction {
 public:
  explicit CustomUserAction(void* context) : context(context) {}
  void* context;
  void OnSuccess() {}
  void OnError(int code, const std::string& message) {
    (void)code;
    (void)message;
  }
};

// The store's login kit with identity verification; only an uncalled
// start-up path would create it.
class FangchenMi {
 public:
  FangchenMi(std::string clientId, bool identityLogin);
  // What the kit is given, in order: id, identity login, false, true, true.
  std::string clientId;
  bool identityLogin;
  bool arg3 = false, arg4 = true, arg5 = true;

  // The player cancelled the identity entry: the app quits.
  void onIdentityCancelled();
  void onIdentityLogin() {}
  void onTimeout() {}
  void onLogout() {}
};
