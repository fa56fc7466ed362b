#include "engine/testing/test_host.hpp"

#include <stdlib.h>

#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/core/device_clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/net/http_client.hpp"
#include "engine/platform/app_notices.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/sdks.hpp"
#include "engine/testing/runtime.hpp"

namespace eng {

TestHost::TestHost(TestHostOptions options) : options_(std::move(options)) {
  if (options_.boot) boot();
}

TestHost::~TestHost() { cleanup(); }

void TestHost::cleanup() {
  if (strictId_) LookupMisses::removeListener(strictId_);
  strictId_ = 0;
  Runtime::get().shutdown();
  logs_.reset();
  if (options_.quietStderr) Log::setStderrEnabled(true);
  if (options_.fakeClock) {
    DeviceClock::clearFake();
    DeviceClock::setFixedZoneOffset(std::nullopt);
  }
  if (ownDataDir_ && !dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  ownDataDir_ = false;
}

bool TestHost::boot() {
  if (Runtime::get().booted()) Runtime::get().shutdown();
  if (dataDir_.empty()) {
    if (options_.dataDir.empty() && options_.tempDataDir) {
      std::string tmpl = (std::filesystem::temp_directory_path() / "glimmer-test-XXXXXX").string();
      if (mkdtemp(tmpl.data())) {
        dataDir_ = tmpl;
        ownDataDir_ = true;
      }
    } else {
      dataDir_ = options_.dataDir;
    }
  }
  logs_.reset();
  if (options_.captureLogs) logs_ = std::make_unique<LogCapture>();
  if (options_.quietStderr) Log::setStderrEnabled(false);
  quit_ = false;
  RunOptions ro;
  ro.headless = options_.headless;
  ro.server = options_.server;
  ro.assetsDir = options_.assetsDir;
  ro.dataDir = dataDir_;
  ro.seed = options_.seed;
  ro.dt = options_.dt;
  if (options_.fakeClock) {
    ro.fakeClockMillis = options_.clockMillis;
    ro.zoneOffsetSeconds = options_.zoneOffsetSeconds;
  }
  ro.sceneIndex = options_.sceneIndex;
  http_ = nullptr;
  // The transport goes in before the scene loads: start-up may send requests.
  if (options_.scriptedHttp) http_ = &HttpClient::get().useScripted();
  Sdks::reset();
  ads_ = options_.scriptedAds ? &Sdks::useScriptedRewardedVideo() : nullptr;
  return Runtime::get().boot(ro);
}

LogCapture& TestHost::logs() {
  if (!logs_) logs_ = std::make_unique<LogCapture>();
  return *logs_;
}

void TestHost::runFrames(int n) {
  Runtime& rt = Runtime::get();
  for (int i = 0; i < n && !quit_; ++i) {
    if (!(rt.windowed() ? rt.step() : rt.step(options_.dt))) quit_ = true;
  }
}

void TestHost::runSeconds(float s) {
  if (s <= 0) return;
  // Count the frames in double so that 1.0 s at 1/32 s is exactly 32 frames.
  const double wanted = std::ceil(static_cast<double>(s) / options_.dt - 1e-6);
  // A count past the int range (a script's "seconds 1e30") runs as many as fit.
  runFrames(wanted >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(wanted));
}

bool TestHost::runUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames && !quit_; ++i) {
    runFrames(1);
    if (pred()) return true;
  }
  return false;
}

SceneObject* TestHost::find(std::string_view path) {
  if (!path.empty() && path.front() == '@') {
    size_t slash = path.find('/');
    std::string_view screen =
        path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
    SceneObject* root = GameHooks::get().screenRoot ? GameHooks::get().screenRoot(screen) : nullptr;
    if (!root || root->isDestroyed()) {
      LookupMisses::record("Screens", path, "SceneObject");
      return nullptr;
    }
    if (slash == std::string_view::npos) return root;
    return root->find(path.substr(slash + 1));
  }
  return Engine::get().scenes().findPath(path);
}

bool TestHost::exists(std::string_view path) { return find(path) != nullptr; }

std::optional<bool> TestHost::active(std::string_view path) {
  SceneObject* o = find(path);
  if (!o) return std::nullopt;
  return o->activeInHierarchy();
}

namespace {

bool centreOf(SceneObject* o, Vec2& out) {
  if (!o || !o->activeInHierarchy() || !o->rectTransform()) return false;
  out = o->rectTransform()->worldRect().center();
  return true;
}

}  // namespace

void TestHost::pointerAt(Vec2 p, bool down) {
  Input::get().setPointerPosition(p);
  Input::get().postPointer({down ? PointerEvent::Type::Down : PointerEvent::Type::Up, p, 0});
}

bool TestHost::pointerDown(std::string_view path) {
  Vec2 p;
  if (!centreOf(find(path), p)) return false;
  pointerAt(p, true);
  runFrames(1);
  return true;
}

bool TestHost::pointerUp(std::string_view path) {
  Vec2 p;
  if (!centreOf(find(path), p)) return false;
  pointerAt(p, false);
  runFrames(1);
  return true;
}

bool TestHost::press(std::string_view path) {
  Vec2 p;
  if (!centreOf(find(path), p)) return false;
  pointerAt(p, true);
  pointerAt(p, false);
  runFrames(1);
  return true;
}

bool TestHost::hold(std::string_view path, float seconds) {
  Vec2 p;
  if (!centreOf(find(path), p)) return false;
  pointerAt(p, true);
  runSeconds(seconds);
  pointerAt(p, false);
  runFrames(1);
  return true;
}

bool TestHost::type(std::string_view path, std::string_view text) {
  SceneObject* o = find(path);
  if (!o || !o->activeInHierarchy()) return false;
  for (const char* key : {"input", "text"}) {
    for (size_t i = 0; i < o->componentCount(); ++i) {
      Component* c = o->componentAt(i);
      if (!c->isDestroyed() && c->setProperty(key, PropertyValue(std::string(text)))) {
        runFrames(1);
        return true;
      }
    }
  }
  return false;
}

void TestHost::focus(bool focused) { AppNotices::get().focus(focused); }
void TestHost::pause(bool paused) { AppNotices::get().pause(paused); }

std::optional<PropertyValue> TestHost::property(std::string_view path, std::string_view key) {
  SceneObject* o = find(path);
  if (!o) return std::nullopt;
  for (size_t i = 0; i < o->componentCount(); ++i) {
    Component* c = o->componentAt(i);
    PropertyValue v;
    if (!c->isDestroyed() && c->getProperty(key, v)) return v;
  }
  return std::nullopt;
}

std::optional<std::string> TestHost::text(std::string_view path) {
  auto v = property(path, "text");
  if (!v) return std::nullopt;
  return v->asString();
}

std::optional<Color> TestHost::color(std::string_view path) {
  auto v = property(path, "color");
  if (!v) return std::nullopt;
  return v->asColor();
}

std::optional<std::string> TestHost::sprite(std::string_view path) {
  auto v = property(path, "sprite");
  if (!v) return std::nullopt;
  return v->asString();
}

std::optional<float> TestHost::sliderValue(std::string_view path) {
  auto v = property(path, "value");
  if (!v) return std::nullopt;
  return v->asFloat();
}

std::optional<float> TestHost::fillAmount(std::string_view path) {
  auto v = property(path, "fillAmount");
  if (!v) return std::nullopt;
  return v->asFloat();
}

std::optional<bool> TestHost::interactable(std::string_view path) {
  auto v = property(path, "interactable");
  if (!v) return std::nullopt;
  return v->asBool();
}

void TestHost::setStrict(std::function<void(const LookupMiss&)> fn) {
  if (strictId_) LookupMisses::removeListener(strictId_);
  strictId_ = fn ? LookupMisses::addListener(std::move(fn)) : 0;
}

ScriptedTransport& TestHost::http() {
  if (!http_) http_ = &HttpClient::get().useScripted();
  return *http_;
}

ScriptedRewardedVideo& TestHost::ads() {
  if (!ads_) ads_ = &Sdks::useScriptedRewardedVideo();
  return *ads_;
}

SaveStore& TestHost::saveStore() { return Platform::saveStore(); }

void TestHost::advanceClock(int64_t millis) { DeviceClock::advanceFake(millis); }

}  // namespace eng
