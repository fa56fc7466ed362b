/*
 * Drives a running game from a test: finds scene objects by path, posts pointer events or sets
 * properties, runs frames so that these take effect, and reads the results back from components.
 * Paths go through find, which starts at a scene root or, after an @, at a screen; press, hold and
 * type also ask first whether the node's centre can be reached. The game is state shared by the
 * process (Runtime, Input, HttpClient, Platform), so boot starts it afresh and cleanup shuts it
 * down. An attached host leaves both to the owner of the loop.
 */
#include "engine/testing/test_host.hpp"

#include <stdlib.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/app/run_loop.hpp"
#include "engine/core/device_clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/net/http_client.hpp"
#include "engine/platform/app_notices.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/sdks.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/ui/component_kinds.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_check.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui_runtime.hpp"

namespace eng {

// With attached and boot both off, nothing is set up until the test calls boot(). An attached host
// prepares at once, so that its log capture can be in place before the loop's owner boots the
// game.
TestHost::TestHost(TestHostOptions options) : options_(std::move(options)) {
  if (options_.attached) {
    prepare();
  } else if (options_.boot) {
    boot();
  }
}

TestHost::~TestHost() { cleanup(); }

// The order matters: the strict listener goes first, so lookups made during shutdown no longer
// reach the test; the game shuts down while its log capture and data folder are still there; the
// folder is deleted last.
void TestHost::cleanup() {
  if (strictId_) LookupMisses::removeListener(strictId_);
  strictId_ = 0;
  if (!options_.attached) Runtime::get().shutdown();
  logs_.reset();
  if (options_.quietStderr) Log::setStderrEnabled(true);
  if (options_.fakeClockMillis) {
    DeviceClock::clearFake();
    DeviceClock::setFixedZoneOffset(std::nullopt);
  }
  // A folder named in the options is left alone; just one made by prepare is deleted. The
  // error_code form reports a failure without throwing, as this runs in the destructor.
  if (ownDataDir_ && !dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  ownDataDir_ = false;
}

void TestHost::prepare() {
  // A folder chosen by an earlier boot of this host is kept, so a test can boot again and find
  // what the last run saved.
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
  http_ = nullptr;
  // The transport goes in before the scene loads: start-up may send requests.
  if (options_.scriptedHttp) http_ = &HttpClient::get().useScripted();
  Sdks::reset();
  ads_ = options_.scriptedAds ? &Sdks::useScriptedRewardedVideo() : nullptr;
}

bool TestHost::boot() {
  if (options_.attached) return Runtime::get().booted();
  if (Runtime::get().booted()) Runtime::get().shutdown();
  // What the run before left on the platform (a quit asked for, an exit
  // status, the data folder's files) is not this run's.
  Platform::resetForTests();
  prepare();
  RunOptions run = options_;
  // options_.dataDir is empty when the folder is a temporary one, so the folder prepare settled on
  // is put in.
  run.dataDir = dataDir_;
  return Runtime::get().boot(run);
}

LogCapture& TestHost::logs() {
  if (!logs_) logs_ = std::make_unique<LogCapture>();
  return *logs_;
}

void TestHost::runFrames(int n) { Runtime::get().runFrames(n); }

bool TestHost::quitRequested() const { return Runtime::get().quitRequested(); }

void TestHost::runSeconds(float s) { Runtime::get().runSeconds(s); }

// The frame comes before the question: a condition that already holds still costs one frame, and
// maxFrames 0 gives false without asking. A quit ends the loop, though pred is asked once more
// after the frame that brought it.
bool TestHost::runUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames && !quitRequested(); ++i) {
    runFrames(1);
    if (pred()) return true;
  }
  return false;
}

namespace {

// "Cell#3" -> ("Cell", 3); any other step -> (step, 0).
std::pair<std::string_view, int> indexedStep(std::string_view step) {
  size_t hash = step.rfind('#');
  if (hash == std::string_view::npos || hash == 0 || hash + 1 >= step.size()) return {step, 0};
  int n = 0;
  for (size_t i = hash + 1; i < step.size(); ++i) {
    // The limit is checked before the multiplication: n is at most 100000 there, so it grows to
    // 1000009 at most and cannot overflow an int. "Cell#12" goes 0, 1, 12; "Cell#3b" stops at the
    // b and counts as a plain name.
    if (step[i] < '0' || step[i] > '9' || n > 100000) return {step, 0};
    n = n * 10 + (step[i] - '0');
  }
  return {step.substr(0, hash), n};
}

// Counts from 1 over the live children: with the second of three Cells destroyed, "Cell#2" is the
// third. A plain step has index 0, which turns the counting off, so the first child of that name
// is returned after the loop.
SceneObject* childByStep(SceneObject* parent, std::string_view step) {
  auto [name, index] = indexedStep(step);
  int seen = 0;
  SceneObject* exact = nullptr;
  for (size_t i = 0; i < parent->childCount(); ++i) {
    SceneObject* c = parent->child(i);
    if (!c || c->isDestroyed()) continue;
    if (!exact && c->name() == step) exact = c;
    if (index > 0 && c->name() == name && ++seen == index) return exact ? exact : c;
  }
  return exact;
}

// A walk that understands "Name#N" steps; a name that itself ends in "#N"
// is still found by its own name first.
SceneObject* walk(SceneObject* from, std::string_view rest) {
  SceneObject* cur = from;
  while (cur && !rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view step = rest.substr(0, slash);
    // An empty step ends the walk, so "A//B" finds nothing; a slash at the end leaves no step, so
    // "A/" finds A.
    cur = step.empty() ? nullptr : childByStep(cur, step);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return cur && !cur->isDestroyed() ? cur : nullptr;
}

// Tells find whether the engine's own lookup will do or walk is needed. "Cell#0" counts as plain,
// since an index starts at 1.
bool hasIndexedStep(std::string_view path) {
  size_t at = 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    std::string_view step =
        path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    if (indexedStep(step).second > 0) return true;
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return false;
}

}  // namespace

SceneObject* TestHost::find(std::string_view path) {
  const bool indexed = hasIndexedStep(path);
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
    if (!indexed) return root->find(path.substr(slash + 1));
    SceneObject* o = walk(root, path.substr(slash + 1));
    // walk keeps no record, so the miss is written here, relative to the screen's root.
    if (!o) LookupMisses::record(root->path(), path.substr(slash + 1), "SceneObject");
    return o;
  }
  if (!indexed) return Engine::get().scenes().findPath(path);
  std::string_view p = path;
  if (!p.empty() && p.front() == '/') p.remove_prefix(1);
  size_t slash = p.find('/');
  SceneObject* root = nullptr;
  std::string_view first = p.substr(0, slash);
  // The count starts anew in each scene, so "Row#2" needs two live roots named Row in one scene.
  // The first scene with a matching root decides: if the rest is not under that root, later scenes
  // are not tried.
  for (Scene* s : Engine::get().scenes().loadedScenes()) {
    auto [name, index] = indexedStep(first);
    int seen = 0;
    for (size_t i = 0; i < s->rootCount() && !root; ++i) {
      SceneObject* r = s->root(i);
      if (r && !r->isDestroyed() && r->name() == name && (index == 0 || ++seen == index)) root = r;
    }
    if (root) break;
  }
  SceneObject* o =
      root ? (slash == std::string_view::npos ? root : walk(root, p.substr(slash + 1))) : nullptr;
  if (!o) LookupMisses::record("Scenes", path, "SceneObject");
  return o;
}

// Asking counts as a lookup: a screen that is not there is recorded as a miss, and a strict host
// reports it.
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

// The innermost open screen holding the object, or none.
SceneObject* screenOf(const SceneObject* o,
                      const std::vector<std::pair<std::string, SceneObject*>>& screens) {
  // A root replaces the best so far just when it lies inside it, so the order of the list does not
  // matter.
  SceneObject* best = nullptr;
  for (const auto& [name, root] : screens)
    if (root && (o == root || o->isChildOf(root)) && (!best || root->isChildOf(best))) best = root;
  return best;
}

// Whether a is drawn after b: the UI draws in tree order.
bool drawnAfter(const SceneObject* a, const SceneObject* b) {
  // Both chains run from the object to its root and are compared from the root down. Where they
  // part, the two ancestors are siblings, and the higher index is drawn later. Objects under
  // different roots have no order here and give false.
  std::vector<const SceneObject*> pa, pb;
  for (const SceneObject* o = a; o; o = o->parent()) pa.push_back(o);
  for (const SceneObject* o = b; o; o = o->parent()) pb.push_back(o);
  if (pa.back() != pb.back()) return false;
  size_t ia = pa.size(), ib = pb.size();
  while (ia > 0 && ib > 0 && pa[ia - 1] == pb[ib - 1]) --ia, --ib;
  if (ia == 0 || ib == 0) return false;  // one holds the other
  return pa[ia - 1]->siblingIndex() > pb[ib - 1]->siblingIndex();
}

Component* pressTaker(SceneObject* o) {
  Component* c = EventSystem::handlerFor(o, kPointerDown);
  return c ? c : EventSystem::handlerFor(o, kPointerClick);
}

}  // namespace

// An empty answer means a press at the centre gets through; otherwise it is the reason, ready to
// print. Just the centre is tested, so a node half hidden under a panel passes while its centre is
// free.
std::string TestHost::unreachable(std::string_view path) {
  SceneObject* o = find(path);
  if (!o) return "not found";
  if (!o->activeInHierarchy()) return "not active";
  if (!o->rectTransform()) return "not a UI node";
  const Vec2 p = o->rectTransform()->worldRect().center();
  // A list's viewport, or any clipping mask above the node, cuts it off there.
  for (const SceneObject* a = o->parent(); a; a = a->parent()) {
    bool outside = a->hasComponentKinds(kinds::kMask) && a->rectTransform() &&
                   !a->rectTransform()->worldRect().contains(p);
    if (auto* list = a->getComponent<ScrollView>(); list && list->enabled())
      if (RectTransform* view = list->viewport()) outside = outside || !view->worldRect().contains(p);
    if (outside) return "scrolled out of view";
  }
  SceneObject* hit = EventSystem::get().raycast(p);
  // A hit on a label inside the button, or on the parent that carries it, counts as the node
  // itself. No hit at all passes too.
  if (!hit || hit == o || hit->isChildOf(o) || o->isChildOf(hit)) return "";
  if (GameHooks::get().openScreens) {
    const auto screens = GameHooks::get().openScreens();
    if (screenOf(hit, screens) != screenOf(o, screens)) return "covered by " + pathOf(hit);
  }
  // Inside its own screen, what is drawn over it (a popup's panel) takes the
  // press, unless it hands it on to the same button.
  Component* taker = pressTaker(o);
  // An icon laid over a button passes if its press ends in the same component; with no taker for
  // o, anything drawn later covers it.
  if (drawnAfter(hit, o) && (!taker || pressTaker(hit) != taker)) return "covered by " + pathOf(hit);
  return "";
}

// Only posts the event; the callers run the frame that handles it.
void TestHost::pointerAt(Vec2 p, bool down) {
  Input::get().setPointerPosition(p);
  Input::get().postPointer({down ? PointerEvent::Type::Down : PointerEvent::Type::Up, p, 0});
}

// Skips the unreachable check and leaves the pointer down, so a test can run frames before
// pointerUp, which may name another node to release over.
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
  if (!unreachable(path).empty() || !centreOf(find(path), p)) return false;
  // Both events are posted ahead of a single frame; hold puts its frames between them.
  pointerAt(p, true);
  pointerAt(p, false);
  runFrames(1);
  return true;
}

bool TestHost::hold(std::string_view path, float seconds) {
  Vec2 p;
  if (!unreachable(path).empty() || !centreOf(find(path), p)) return false;
  pointerAt(p, true);
  runSeconds(seconds);
  // Released where it went down: p was taken before the wait, so the node may have moved or gone
  // meanwhile.
  pointerAt(p, false);
  runFrames(1);
  return true;
}

bool TestHost::type(std::string_view path, std::string_view text) {
  if (!unreachable(path).empty()) return false;
  SceneObject* o = find(path);
  // The components are all offered "input" before one is offered "text", so an input field wins
  // over a label on the same object. A refused key moves on to the next component; if none
  // accepts, no frame runs.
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

void TestHost::tap(float x, float y) {
  // y comes from the top while canvas points run upward: on a canvas 1280 high, y 100 becomes
  // 1180.
  const Vec2 p{x, float(kCanvasHeight) - y};
  pointerAt(p, true);
  pointerAt(p, false);
  runFrames(2);
}

bool TestHost::drag(std::string_view path, float dx, float dy) {
  Vec2 from;
  if (!centreOf(find(path), from)) return false;
  stroke(from, dx, dy);
  return true;
}

void TestHost::dragFrom(float x, float y, float dx, float dy) {
  stroke({x, float(kCanvasHeight) - y}, dx, dy);
}

void TestHost::stroke(Vec2 from, float dx, float dy) {
  // Canvas points run upward; dy runs down the screen.
  const Vec2 by{dx, -dy};
  constexpr int kSteps = 8;
  pointerAt(from, true);
  runFrames(1);
  for (int i = 1; i <= kSteps; ++i) {
    // Each point is worked out from the start, not added to the last, so step 8 lands on from +
    // by. For dy 80, by.y is -80 and each step lowers the pointer by 10.
    const Vec2 p = from + by * (float(i) / kSteps);
    Input::get().setPointerPosition(p);
    Input::get().postPointer({PointerEvent::Type::Move, p, 0});
    runFrames(1);
  }
  // A finger held still before it lifts: the list stops where it was left.
  const Vec2 to = from + by;
  Input::get().postPointer({PointerEvent::Type::Move, to, 0});
  runFrames(1);
  pointerAt(to, false);
  runFrames(2);
}

size_t TestHost::pendingRequests() const {
  size_t n = HttpClient::get().inFlight();
  // Requests the game still holds back count as well; without them a wait could end before they
  // were sent.
  if (GameHooks::get().queuedRequests) n += GameHooks::get().queuedRequests();
  return n;
}

bool TestHost::waitNet(float maxSeconds) {
  using Clock = std::chrono::steady_clock;
  // The deadline is in real time, since replies come at the network's pace. A negative limit
  // counts as zero, which still runs the first frame.
  const auto giveUp = Clock::now() + std::chrono::duration<double>(std::max(0.0f, maxSeconds));
  const auto frame = std::chrono::duration<double>(options_.dt);
  // One frame first: a request made by the last command goes out in it.
  runFrames(1);
  while (pendingRequests() > 0 && !quitRequested()) {
    if (Clock::now() >= giveUp) return false;
    // Taken before the frame, so the frame's own work is part of its length and the loop does not
    // run faster than options_.dt.
    const auto next = Clock::now() + frame;
    runFrames(1);
    std::this_thread::sleep_until(next);
  }
  // The frame after the last reply: what it started (a screen's refresh) runs.
  runFrames(1);
  // Counted again: a request sent in that last frame makes the answer false.
  return pendingRequests() == 0;
}

// Builds a path in the form find reads: up to the nearest screen root, then down again, as in
// "@Shop/List/Cell#2".
std::string TestHost::pathOf(const SceneObject* obj) const {
  if (!obj) return "";
  std::vector<std::pair<std::string, SceneObject*>> screens;
  if (GameHooks::get().openScreens) screens = GameHooks::get().openScreens();
  std::vector<const SceneObject*> chain;
  std::string head;
  for (const SceneObject* n = obj; n; n = n->parent()) {
    for (auto& [name, root] : screens) {
      if (root == n) {
        head = "@" + name;
        break;
      }
    }
    if (!head.empty()) break;
    chain.push_back(n);
  }
  std::string out = head;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const SceneObject* n = *it;
    // same ends as the number of live siblings with this name, index as the place of n among them,
    // from 1. A lone Cell stays "Cell"; the second of two becomes "Cell#2".
    int same = 0, index = 0;
    if (const SceneObject* p = n->parent()) {
      for (size_t i = 0; i < p->childCount(); ++i) {
        const SceneObject* c = p->child(i);
        if (!c || c->isDestroyed() || c->name() != n->name()) continue;
        ++same;
        if (c == n) index = same;
      }
    }
    if (!out.empty()) out += '/';
    out += n->name();
    if (same > 1) out += "#" + std::to_string(index);
  }
  return out;
}

std::vector<LookupMiss> TestHost::lookupMisses() const {
  Image::recordShownStandIns();
  return LookupMisses::list();
}

std::vector<std::string> TestHost::layoutFaults() {
  std::vector<std::string> out;
  Renderer* r = UiRuntime::renderer();
  if (!r) return out;
  std::vector<SceneObject*> groups;
  if (GameHooks::get().openScreens)
    for (auto& [name, root] : GameHooks::get().openScreens())
      if (root && !root->isDestroyed()) groups.push_back(root);
  LayoutCheckOptions options;
  if (GameHooks::get().toasts) options.toasts = GameHooks::get().toasts();
  // Measured with the glyphs a window or a screenshot draws, not the table
  // a headless frame lays out with: a font unlike it cannot pass unseen.
  auto* headless = dynamic_cast<NullRenderer*>(r);
  // Held just for the check and switched back right after it, since headless frames lay out with
  // the table.
  if (headless) headless->measureWithDrawnFont(true);
  const std::vector<LayoutFault> faults = checkLayout(*r, groups, options);
  if (headless) headless->measureWithDrawnFont(false);
  for (const LayoutFault& f : faults) {
    std::string line = "layout ";
    switch (f.kind) {
      case LayoutFault::Kind::Overflow:
        line += "OVERFLOW " + pathOf(f.first);
        break;
      case LayoutFault::Kind::Wide:
        line += "WIDE " + pathOf(f.first);
        break;
      case LayoutFault::Kind::Small:
        line += "SMALL " + pathOf(f.first);
        break;
      case LayoutFault::Kind::Outside:
        line += "OUTSIDE " + pathOf(f.first);
        break;
      case LayoutFault::Kind::Clipped:
        line += "CLIPPED " + pathOf(f.first);
        break;
      case LayoutFault::Kind::Covered:
        line += "COVERED " + pathOf(f.first) + " " + pathOf(f.second);
        break;
      case LayoutFault::Kind::Contrast: {
        // Cut, not rounded: a ratio just under 3 never prints as 3.00.
        char ratio[16];
        // A ratio of 2.999 becomes 299.9, is cut to 299 and prints as 2.99; "%.2f" alone would
        // print 3.00.
        std::snprintf(ratio, sizeof ratio, "%.2f", std::floor(f.ratio * 100) / 100);
        line += "CONTRAST " + pathOf(f.first) + " " + ratio;
        break;
      }
      case LayoutFault::Kind::Split:
        line += "SPLIT " + pathOf(f.first);
        break;
      case LayoutFault::Kind::Missing: {
        // The characters by code (a box would print as itself), the first few.
        constexpr size_t kNamed = 4;
        line += "MISSING " + pathOf(f.first);
        // Six characters print the first four and then " and 2 more"; an é prints as U+00E9.
        for (size_t i = 0; i < f.characters.size() && i < kNamed; ++i) {
          char code[16];
          std::snprintf(code, sizeof code, " U+%04X", unsigned(f.characters[i]));
          line += code;
        }
        if (f.characters.size() > kNamed)
          line += " and " + std::to_string(f.characters.size() - kNamed) + " more";
        break;
      }
      case LayoutFault::Kind::Overlap:
        line += "OVERLAP " + pathOf(f.first) + " " + pathOf(f.second);
        break;
    }
    out.push_back(std::move(line));
  }
  return out;
}

void TestHost::focus(bool focused) { AppNotices::get().focus(focused); }
void TestHost::pause(bool paused) { AppNotices::get().pause(paused); }

std::optional<PropertyValue> TestHost::property(std::string_view path, std::string_view key) {
  SceneObject* o = find(path);
  if (!o) return std::nullopt;
  // The first live component that knows the key answers. A missing object and a key that no
  // component knows both give nullopt.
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

std::optional<std::string> TestHost::look(std::string_view path) {
  const auto on = interactable(path);
  if (!on) return std::nullopt;
  const auto dimmed = property(path, "dimmed");
  const auto drawn = property(path, "drawnSprite");
  // Disabled outranks dim, and a node without "dimmed" counts as bright. With no sprite the whole
  // answer reads, say, "dim none".
  std::string out = !*on ? "disabled" : dimmed && dimmed->asBool() ? "dim" : "bright";
  const std::string sprite = drawn ? drawn->asString() : std::string();
  out += " " + (sprite.empty() ? std::string("none") : sprite);
  return out;
}

void TestHost::setStrict(std::function<void(const LookupMiss&)> fn) {
  // One listener per host: the old one goes first, and an empty fn just removes it. Id 0 stands
  // for none.
  if (strictId_) LookupMisses::removeListener(strictId_);
  strictId_ = fn ? LookupMisses::addListener(std::move(fn)) : 0;
}

ScriptedTransport& TestHost::http() {
  // With scriptedHttp off, the first call switches the shared client to the scripted transport
  // from then on.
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
