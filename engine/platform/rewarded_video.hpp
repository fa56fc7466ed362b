#pragma once
// What a game needs of a rewarded-video ad SDK, and two providers of it: a
// scripted one for tests and a local one for the desktop build (no real ad
// network exists here). Events and listener answers may arrive on a worker
// thread: a game must hand them to its main thread (eng::MainThreadQueue).
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng {

using AdPairs = std::map<std::string, std::string>;

// Values of the SDK's location and consent constants.
enum class UserLocation { Unknown = 0, InEu = 1, OutsideEu = 2 };
enum class ConsentLevel { Unknown = 0, Given = 1, Denied = 2 };

class AdInitListener {
 public:
  virtual ~AdInitListener() = default;
  virtual void onInitSuccess() = 0;
  virtual void onInitFailed(const std::string& message) = 0;
};

class UserLocationListener {
 public:
  virtual ~UserLocationListener() = default;
  virtual void onUserLocation(UserLocation location) = 0;
};

// The six rewarded-video events. Any of them may be left empty.
struct RewardedVideoEvents {
  std::function<void(const std::string& placement)> onVideoLoaded;
  std::function<void(const std::string& placement, const std::string& code, const std::string& message)>
      onLoadFailed;
  std::function<void()> onRewardEarned;
  std::function<void(const std::string& message)> onPlayFailed;
  std::function<void()> onVideoClosed;
  std::function<void()> onPlayedToEnd;
};

class RewardedVideoProvider {
 public:
  virtual ~RewardedVideoProvider() = default;

  virtual void init(const std::string& appId, const std::string& appKey,
                    std::shared_ptr<AdInitListener> listener) = 0;
  virtual void requestUserLocation(std::shared_ptr<UserLocationListener> listener) = 0;
  virtual ConsentLevel consentLevel() const = 0;
  virtual void showConsentDialog() = 0;

  // Adds a set of event handlers; returns its id.
  int subscribe(RewardedVideoEvents events);
  void unsubscribe(int id);

  virtual bool isReady(const std::string& placement) const = 0;
  virtual void load(const std::string& placement, const AdPairs& pairs) = 0;
  virtual void show(const std::string& placement, const AdPairs& pairs) = 0;

  // Called by the frame loop once a frame with the frame time.
  virtual void poll(float dt) { (void)dt; }

 protected:
  // Deliver an event to every subscriber, on the calling thread.
  void emitLoaded(const std::string& placement);
  void emitLoadFailed(const std::string& placement, const std::string& code, const std::string& message);
  void emitReward();
  void emitPlayFailed(const std::string& message);
  void emitClosed();
  void emitPlayedToEnd();

 private:
  std::vector<RewardedVideoEvents> snapshot() const;
  mutable std::mutex subsMutex_;
  std::map<int, RewardedVideoEvents> subs_;
  int nextId_ = 1;
};

// Runs posted work on one worker thread, in order (a stand-in for an SDK's
// own thread).
class AdWorker {
 public:
  AdWorker();
  ~AdWorker();
  void post(std::function<void()> task);
  // Blocks until every task posted so far has run.
  void waitIdle();
  std::thread::id threadId() const { return thread_.get_id(); }

 private:
  void run();
  std::mutex mutex_;
  std::condition_variable cv_;
  std::condition_variable idleCv_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

// Test provider: records every call and answers as scripted.
class ScriptedRewardedVideo : public RewardedVideoProvider {
 public:
  enum class Delivery { Immediate, Worker, NextPoll };
  enum class ShowOutcome { Reward, PlayFail, ClosedEarly };

  struct Call {
    std::string op;  // "init", "location", "consentDialog", "isReady", "load", "show"
    std::string placement;
    AdPairs pairs;
  };

  ScriptedRewardedVideo();
  ~ScriptedRewardedVideo() override;

  // Script: how calls are answered.
  void setDelivery(Delivery delivery) { delivery_ = delivery; }
  void setInitResult(bool ok, std::string message = {});
  void setUserLocation(UserLocation location) { location_ = location; }
  void setConsentLevel(ConsentLevel level) { consent_ = level; }
  void setReady(const std::string& placement, bool ready);
  // The next load of a placement fails with code and message; otherwise loads succeed.
  void failNextLoad(std::string code, std::string message);
  // The answer to shows (default Reward: reward earned, played to end, closed).
  void setShowOutcome(ShowOutcome outcome, std::string failMessage = "play failed");

  // Inspect.
  std::vector<Call> calls() const;
  int consentDialogsShown() const;
  std::string appId() const;
  std::string appKey() const;
  // Waits until worker-delivered events have all been sent.
  void waitIdle();

  void init(const std::string& appId, const std::string& appKey,
            std::shared_ptr<AdInitListener> listener) override;
  void requestUserLocation(std::shared_ptr<UserLocationListener> listener) override;
  ConsentLevel consentLevel() const override { return consent_; }
  void showConsentDialog() override;
  bool isReady(const std::string& placement) const override;
  void load(const std::string& placement, const AdPairs& pairs) override;
  void show(const std::string& placement, const AdPairs& pairs) override;
  void poll(float dt) override;

 private:
  void deliver(std::function<void()> task);
  void record(Call call) const;

  Delivery delivery_ = Delivery::Immediate;
  bool initOk_ = true;
  std::string initMessage_;
  UserLocation location_ = UserLocation::OutsideEu;
  ConsentLevel consent_ = ConsentLevel::Given;
  ShowOutcome showOutcome_ = ShowOutcome::Reward;
  std::string showFailMessage_;
  std::deque<std::pair<std::string, std::string>> loadFailures_;
  mutable std::mutex mutex_;
  mutable std::vector<Call> calls_;
  std::map<std::string, bool> ready_;
  std::string appId_, appKey_;
  int consentDialogs_ = 0;
  std::vector<std::function<void()>> pollQueue_;
  std::unique_ptr<AdWorker> worker_;
};

// Desktop provider. A shown video is a full-screen overlay with a countdown
// that the game (or the renderer) draws from overlay(); when the countdown
// ends the reward is earned, and the close button then closes it. Closing
// before the end gives no reward. Events come from a worker thread, as a real
// SDK's would.
class LocalRewardedVideo : public RewardedVideoProvider {
 public:
  enum class FailMode { None, Load, Play };

  struct Overlay {
    bool active = false;
    std::string placement;
    float secondsLeft = 0;  // 0 once the reward is earned
    bool rewarded = false;  // the countdown has ended
  };

  explicit LocalRewardedVideo(float videoSeconds = 5.0f, FailMode failMode = FailMode::None);
  ~LocalRewardedVideo() override;

  void setFailMode(FailMode mode);
  FailMode failMode() const;
  Overlay overlay() const;
  // The overlay's close button.
  void closeOverlay();
  // Waits until every event sent so far has been delivered (tests).
  void waitIdle();

  void init(const std::string& appId, const std::string& appKey,
            std::shared_ptr<AdInitListener> listener) override;
  void requestUserLocation(std::shared_ptr<UserLocationListener> listener) override;
  ConsentLevel consentLevel() const override { return ConsentLevel::Given; }
  void showConsentDialog() override {}
  bool isReady(const std::string& placement) const override;
  void load(const std::string& placement, const AdPairs& pairs) override;
  void show(const std::string& placement, const AdPairs& pairs) override;
  void poll(float dt) override;

 private:
  const float videoSeconds_;
  mutable std::mutex mutex_;
  FailMode failMode_;
  std::map<std::string, bool> ready_;
  Overlay overlay_;
  AdWorker worker_;
};

}  // namespace eng
