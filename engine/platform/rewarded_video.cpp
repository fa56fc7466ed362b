/*
 * Provides rewarded videos without an ad network: one provider plays back scripted outcomes and
 * records the calls made to it, the other counts down a pretended video through poll. Their shared
 * base keeps the subscribers and sends them events, while AdWorker runs tasks one by one, in
 * order, on its own thread. The scripted provider delivers results in place, on a worker or at the
 * next poll; the local one posts them to its worker, so its listeners run off the calling thread.
 * In both, a load makes a placement ready and a show that starts uses that up.
 */
#include "engine/platform/rewarded_video.hpp"

#include "engine/log/log.hpp"

namespace eng {

// ---- RewardedVideoProvider ----

int RewardedVideoProvider::subscribe(RewardedVideoEvents events) {
  std::lock_guard lock(subsMutex_);
  // Ids count upwards and are not handed out again after unsubscribe, so a stale id cannot remove
  // a later subscriber.
  int id = nextId_++;
  subs_[id] = std::move(events);
  return id;
}

void RewardedVideoProvider::unsubscribe(int id) {
  std::lock_guard lock(subsMutex_);
  subs_.erase(id);
}

// The emit methods call into this copy after subsMutex_ is released, so a callback may subscribe
// or unsubscribe without deadlock. The price is that a subscriber removed while an event is being
// sent may still receive that event.
std::vector<RewardedVideoEvents> RewardedVideoProvider::snapshot() const {
  std::lock_guard lock(subsMutex_);
  std::vector<RewardedVideoEvents> out;
  for (const auto& [id, e] : subs_) out.push_back(e);
  return out;
}

void RewardedVideoProvider::emitLoaded(const std::string& placement) {
  for (auto& e : snapshot())
    if (e.onVideoLoaded) e.onVideoLoaded(placement);
}
void RewardedVideoProvider::emitLoadFailed(const std::string& placement, const std::string& code,
                                           const std::string& message) {
  for (auto& e : snapshot())
    if (e.onLoadFailed) e.onLoadFailed(placement, code, message);
}
void RewardedVideoProvider::emitReward() {
  for (auto& e : snapshot())
    if (e.onRewardEarned) e.onRewardEarned();
}
void RewardedVideoProvider::emitPlayFailed(const std::string& message) {
  for (auto& e : snapshot())
    if (e.onPlayFailed) e.onPlayFailed(message);
}
void RewardedVideoProvider::emitClosed() {
  for (auto& e : snapshot())
    if (e.onVideoClosed) e.onVideoClosed();
}
void RewardedVideoProvider::emitPlayedToEnd() {
  for (auto& e : snapshot())
    if (e.onPlayedToEnd) e.onPlayedToEnd();
}

// ---- AdWorker ----

AdWorker::AdWorker() : thread_([this] { run(); }) {}

// Tasks still queued are run before the join returns, because run leaves its loop only when the
// queue is empty. What those tasks use must therefore outlive this call, and a task must not
// destroy its own worker.
AdWorker::~AdWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

void AdWorker::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  cv_.notify_all();
}

// Must not be called from a task: busy_ stays true until that task returns, so the wait would
// never end.
void AdWorker::waitIdle() {
  std::unique_lock lock(mutex_);
  idleCv_.wait(lock, [&] { return tasks_.empty() && !busy_; });
}

void AdWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    cv_.wait(lock, [&] { return stop_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // stopping with nothing left to run
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    // Set under the same lock as the pop, so waitIdle cannot see an empty queue and take the
    // worker for idle while this task still has to run.
    busy_ = true;
    // The task runs unlocked so that it may post further tasks; those keep waitIdle waiting as
    // well.
    lock.unlock();
    task();
    lock.lock();
    busy_ = false;
    if (tasks_.empty()) idleCv_.notify_all();
  }
}

// ---- ScriptedRewardedVideo ----

ScriptedRewardedVideo::ScriptedRewardedVideo() = default;

// The worker is finished first, while the other members still exist: its queued tasks hold this
// and use the ready table and the subscribers.
ScriptedRewardedVideo::~ScriptedRewardedVideo() { worker_.reset(); }

void ScriptedRewardedVideo::setInitResult(bool ok, std::string message) {
  initOk_ = ok;
  initMessage_ = std::move(message);
}

void ScriptedRewardedVideo::setReady(const std::string& placement, bool ready) {
  std::lock_guard lock(mutex_);
  ready_[placement] = ready;
}

// Each call queues one failure, and each load takes one from the front. After two calls the next
// two loads fail in that order and the third succeeds.
void ScriptedRewardedVideo::failNextLoad(std::string code, std::string message) {
  std::lock_guard lock(mutex_);
  loadFailures_.emplace_back(std::move(code), std::move(message));
}

// Unlike a queued load failure, the outcome holds for every later show until it is set again.
void ScriptedRewardedVideo::setShowOutcome(ShowOutcome outcome, std::string failMessage) {
  showOutcome_ = outcome;
  showFailMessage_ = std::move(failMessage);
}

std::vector<ScriptedRewardedVideo::Call> ScriptedRewardedVideo::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int ScriptedRewardedVideo::consentDialogsShown() const {
  std::lock_guard lock(mutex_);
  return consentDialogs_;
}

std::string ScriptedRewardedVideo::appId() const {
  std::lock_guard lock(mutex_);
  return appId_;
}

std::string ScriptedRewardedVideo::appKey() const {
  std::lock_guard lock(mutex_);
  return appKey_;
}

void ScriptedRewardedVideo::record(Call call) const {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

void ScriptedRewardedVideo::waitIdle() {
  if (worker_) worker_->waitIdle();
}

// Callers let go of mutex_ first: an immediate task may lock it again through setReady, and the
// NextPoll case locks it here.
void ScriptedRewardedVideo::deliver(std::function<void()> task) {
  switch (delivery_) {
    case Delivery::Immediate:
      task();
      break;
    case Delivery::Worker:
      if (!worker_) worker_ = std::make_unique<AdWorker>();
      worker_->post(std::move(task));
      break;
    case Delivery::NextPoll: {
      std::lock_guard lock(mutex_);
      pollQueue_.push_back(std::move(task));
      break;
    }
  }
}

void ScriptedRewardedVideo::poll(float) {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole queue lets the tasks run without the lock. A task that delivers another one
    // puts it in the emptied queue, so it waits for the following poll.
    batch.swap(pollQueue_);
  }
  for (auto& t : batch) t();
}

void ScriptedRewardedVideo::init(const std::string& appId, const std::string& appKey,
                                 std::shared_ptr<AdInitListener> listener) {
  {
    std::lock_guard lock(mutex_);
    appId_ = appId;
    appKey_ = appKey;
  }
  record({"init", {}, {}});
  if (!listener) return;
  // Copied now, so a later setInitResult does not change an answer that is already waiting for
  // delivery.
  bool ok = initOk_;
  std::string msg = initMessage_;
  deliver([listener, ok, msg] {
    if (ok)
      listener->onInitSuccess();
    else
      listener->onInitFailed(msg);
  });
}

void ScriptedRewardedVideo::requestUserLocation(std::shared_ptr<UserLocationListener> listener) {
  record({"location", {}, {}});
  if (!listener) return;
  UserLocation where = location_;
  deliver([listener, where] { listener->onUserLocation(where); });
}

void ScriptedRewardedVideo::showConsentDialog() {
  record({"consentDialog", {}, {}});
  std::lock_guard lock(mutex_);
  ++consentDialogs_;
}

bool ScriptedRewardedVideo::isReady(const std::string& placement) const {
  record({"isReady", placement, {}});
  std::lock_guard lock(mutex_);
  auto it = ready_.find(placement);
  return it != ready_.end() && it->second;
}

void ScriptedRewardedVideo::load(const std::string& placement, const AdPairs& pairs) {
  record({"load", placement, pairs});
  std::optional<std::pair<std::string, std::string>> failure;
  {
    std::lock_guard lock(mutex_);
    if (!loadFailures_.empty()) {
      // A failing load leaves the placement's readiness as it was.
      failure = loadFailures_.front();
      loadFailures_.pop_front();
    }
  }
  if (failure) {
    deliver([this, placement, failure] { emitLoadFailed(placement, failure->first, failure->second); });
    return;
  }
  deliver([this, placement] {
    // Ready before the event goes out, so a listener may call show from onVideoLoaded. With
    // delayed delivery the placement is not ready until this task runs.
    setReady(placement, true);
    emitLoaded(placement);
  });
}

void ScriptedRewardedVideo::show(const std::string& placement, const AdPairs& pairs) {
  record({"show", placement, pairs});
  ShowOutcome outcome = showOutcome_;
  std::string failMessage = showFailMessage_;
  bool wasReady;
  {
    std::lock_guard lock(mutex_);
    // Readiness is used up at the call, not at delivery, so a second show without another load
    // fails even if the first has not been delivered yet.
    wasReady = ready_[placement];
    ready_[placement] = false;
  }
  // A show without a loaded video fails whatever outcome was scripted.
  if (!wasReady) outcome = ShowOutcome::PlayFail;
  if (!wasReady) failMessage = "no video ready for " + placement;
  deliver([this, outcome, failMessage] {
    switch (outcome) {
      // The reward comes before the close, so a listener that settles up on closing already knows
      // of it.
      case ShowOutcome::Reward:
        emitReward();
        emitPlayedToEnd();
        emitClosed();
        break;
      case ShowOutcome::PlayFail:
        emitPlayFailed(failMessage);
        break;
      case ShowOutcome::ClosedEarly:
        emitClosed();
        break;
    }
  });
}

// ---- LocalRewardedVideo ----

LocalRewardedVideo::LocalRewardedVideo(float videoSeconds, FailMode failMode)
    : videoSeconds_(videoSeconds > 0 ? videoSeconds : 0.0f), failMode_(failMode) {}

LocalRewardedVideo::~LocalRewardedVideo() = default;

void LocalRewardedVideo::setFailMode(FailMode mode) {
  std::lock_guard lock(mutex_);
  failMode_ = mode;
}

LocalRewardedVideo::FailMode LocalRewardedVideo::failMode() const {
  std::lock_guard lock(mutex_);
  return failMode_;
}

LocalRewardedVideo::Overlay LocalRewardedVideo::overlay() const {
  std::lock_guard lock(mutex_);
  return overlay_;
}

void LocalRewardedVideo::waitIdle() { worker_.waitIdle(); }

void LocalRewardedVideo::init(const std::string&, const std::string&,
                              std::shared_ptr<AdInitListener> listener) {
  if (listener) worker_.post([listener] { listener->onInitSuccess(); });
}

void LocalRewardedVideo::requestUserLocation(std::shared_ptr<UserLocationListener> listener) {
  if (listener) worker_.post([listener] { listener->onUserLocation(UserLocation::OutsideEu); });
}

bool LocalRewardedVideo::isReady(const std::string& placement) const {
  std::lock_guard lock(mutex_);
  auto it = ready_.find(placement);
  return it != ready_.end() && it->second;
}

void LocalRewardedVideo::load(const std::string& placement, const AdPairs&) {
  // failMode takes mutex_ and releases it again, so this check has to stay outside the locked
  // block below.
  if (failMode() == FailMode::Load) {
    worker_.post([this, placement] { emitLoadFailed(placement, "1", "local video set to fail"); });
    return;
  }
  {
    std::lock_guard lock(mutex_);
    ready_[placement] = true;
  }
  worker_.post([this, placement] { emitLoaded(placement); });
}

void LocalRewardedVideo::show(const std::string& placement, const AdPairs&) {
  std::lock_guard lock(mutex_);
  bool ready = ready_[placement];
  // A refused show returns before readiness is cleared, so a loaded video stays available for the
  // next try. The forced failure is named first, then a running video, then a missing one.
  if (failMode_ == FailMode::Play || !ready || overlay_.active) {
    std::string msg = failMode_ == FailMode::Play ? "local video set to fail"
                      : overlay_.active           ? "a video is already playing"
                                                  : "no video loaded";
    worker_.post([this, msg] { emitPlayFailed(msg); });
    return;
  }
  ready_[placement] = false;
  overlay_ = Overlay{true, placement, videoSeconds_, false};
  // A video without length is rewarded at once, as poll skips overlays already rewarded. The
  // overlay still stays active until closeOverlay.
  if (videoSeconds_ <= 0) {
    overlay_.rewarded = true;
    worker_.post([this] {
      emitReward();
      emitPlayedToEnd();
    });
  }
}

void LocalRewardedVideo::poll(float dt) {
  std::lock_guard lock(mutex_);
  // The rewarded flag keeps the reward to one per show, although the overlay stays active after
  // the countdown.
  if (!overlay_.active || overlay_.rewarded) return;
  overlay_.secondsLeft -= dt;
  // With 5 seconds and steps of 2 the rest goes 3, 1, -1: the third poll sets it to 0 and sends
  // the reward.
  if (overlay_.secondsLeft > 0) return;
  overlay_.secondsLeft = 0;
  overlay_.rewarded = true;
  // Posting under mutex_ only queues the task; the listeners run on the worker, where they may
  // call back into this provider.
  worker_.post([this] {
    emitReward();
    emitPlayedToEnd();
  });
}

void LocalRewardedVideo::closeOverlay() {
  std::lock_guard lock(mutex_);
  if (!overlay_.active) return;
  // Closing before the countdown ends drops the rest of it, so only the closed event follows and
  // no reward. After a full countdown the reward was posted earlier, and the worker's order keeps
  // it ahead of the close.
  overlay_ = Overlay{};
  worker_.post([this] { emitClosed(); });
}

}  // namespace eng
