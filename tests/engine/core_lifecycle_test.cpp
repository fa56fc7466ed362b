/*
 * Drives the engine frame by frame through runFrame and compares what happened, and in which
 * order, with exact lists. Probe and Pausing write to the shared g_trace, which take() returns and
 * empties, so a test can split the record at any point; other tests use local component types that
 * write to their own variables. The engine, event bus and lookup misses are global state, so the
 * fixture resets them before each test. Calls made between frames matter as much as the frames,
 * because some effects are immediate and others wait for the next frame or the end of the current
 * one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/event_bus.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/core/main_thread_queue.hpp"
#include "engine/resources/layout_template.hpp"

using namespace eng;

namespace {

std::vector<std::string> g_trace;

// Records every lifecycle call with its object's name.
class Probe : public Component {
 public:
  // A template entry without a tag gets "?".
  void configure(const PropertyBag& f) override { tag = f.getString("tag", "?"); }
  std::string tag;
  // Called after the update entry is written, so a hook that destroys its own object still leaves
  // that entry. Hooks capture test locals by reference, which holds only while no frame runs after
  // the test body has returned.
  std::function<void()> onUpdate;

 protected:
  void awake() override { g_trace.push_back("awake " + sceneObject()->name()); }
  void onEnable() override { g_trace.push_back("enable " + sceneObject()->name()); }
  void onDisable() override { g_trace.push_back("disable " + sceneObject()->name()); }
  void start() override { g_trace.push_back("start " + sceneObject()->name()); }
  void update(float) override {
    g_trace.push_back("update " + sceneObject()->name());
    if (onUpdate) onUpdate();
  }
  void onDestroy() override { g_trace.push_back("destroy " + sceneObject()->name()); }
  void onApplicationFocus(bool f) override { g_trace.push_back(std::string("focus ") + (f ? "1" : "0")); }
};

class EngineTest : public ::testing::Test {
 protected:
  // The trace is cleared after the engine reset, so entries written by components that go away in
  // the reset can't leak into the next test. The name registered here is the "type" that the JSON
  // template uses.
  void SetUp() override {
    Engine::get().reset();
    EventBus::get().reset();
    LookupMisses::clear();
    g_trace.clear();
    ComponentRegistry::registerType<Probe>("Probe");
  }
  void TearDown() override { Engine::get().reset(); }
  static std::vector<std::string> take() {
    auto t = g_trace;
    g_trace.clear();
    return t;
  }
};

TEST_F(EngineTest, FrameRunsItsSlotsInTheFixedOrder) {
  std::vector<std::string> order;
  Engine& e = Engine::get();
  auto* obj = SceneObject::create("A");
  auto* p = obj->addComponent<Probe>();
  p->onUpdate = [&] { order.push_back("update"); };
  e.setInputDispatcher([&] { order.push_back("input"); });
  e.addFramePoller([&] { order.push_back("poller"); });
  e.addLayoutHook([&] { order.push_back("layout"); });
  e.setDrawHook([&] { order.push_back("draw"); });
  e.scenes().addSceneLoadedListener([&](Scene&) { order.push_back("scene-loaded"); });
  // Any index gives a scene called S with no build function, so the load itself adds no objects to
  // the trace.
  e.scenes().setSourceLoader([](int) { return std::optional<SceneSource>(SceneSource{"S", nullptr}); });
  // The second argument lets the scene activate without a later setAllowSceneActivation call,
  // unlike the load in the ninety percent test.
  auto load = e.scenes().loadSceneAsync(1, true);
  MainThreadQueue::get().post([&] { order.push_back("queue"); });
  e.postFocus(false);
  struct Stepper : Component {
    std::vector<std::string>* order;
    Routine run() {
      co_await Wait::frame();
      order->push_back("step");
    }
  };
  auto* st = SceneObject::create("B")->addComponent<Stepper>();
  st->order = &order;
  // The body runs up to its first wait inside this call, so "step" can only be pushed by a later
  // frame.
  st->startRoutine(st->run());
  class Destroyed : public Component {
   public:
    std::vector<std::string>* order;
    void onDestroy() override { order->push_back("onDestroy"); }
  };
  auto* doomed = SceneObject::create("C");
  doomed->addComponent<Destroyed>()->order = &order;
  // Drops the awake and enable entries of the set-up, so that index 0 below is the first entry of
  // the frame.
  take();
  // A's update destroys C, yet "onDestroy" is expected only after the poller: destruction is
  // requested here and carried out near the end of the frame. Setting doomed to null keeps the
  // second frame from destroying it again.
  p->onUpdate = [&] {
    order.push_back("update");
    if (doomed) SceneObject::destroy(doomed), doomed = nullptr;
  };
  e.runFrame(0.1f);
  std::vector<std::string> expected = {"queue",  "input",     "update", "step",
                                       "poller", "onDestroy", "layout", "draw"};
  EXPECT_EQ(order, expected);
  auto trace = take();
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[0], "focus 0");  // notices come before the start pass
  EXPECT_EQ(trace[1], "start A");
  // The scene file was read this frame; it activates in a later one.
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  // The second frame has no "queue" or "step", since the posted job and the routine each ran once
  // and are finished.
  order.clear();
  e.runFrame(0.1f);
  EXPECT_TRUE(load->isDone());
  // The old scene (with A) goes at activation, after its last update.
  EXPECT_EQ(order, (std::vector<std::string>{"input", "update", "poller", "scene-loaded", "layout", "draw"}));
}

TEST_F(EngineTest, InstantiateWakesEveryComponentInPreOrderInsideTheCall) {
  std::string error;
  auto node = parseTemplateNode(R"({"name":"Root","components":[{"type":"Probe","tag":"r"}],
    "children":[{"name":"Off","active":false,"components":[{"type":"Probe"}],
                 "children":[{"name":"Deep","components":[{"type":"Probe"}]}]},
                {"name":"On","components":[{"type":"Probe","tag":"x"}]}]})",
                                error);
  ASSERT_TRUE(node) << error;
  SceneObject* root = instantiateTemplate(*node, nullptr, "Test/Tpl");
  // Awake ran for all four, inactive ones included, before the call returned,
  // then onEnable for those active in the tree.
  auto trace = take();
  std::vector<std::string> awakes;
  // rfind with position 0 is a prefix test. Only the awake calls are compared: parent before
  // child, and the whole Off subtree before its sibling On.
  for (auto& t : trace)
    if (t.rfind("awake", 0) == 0) awakes.push_back(t);
  EXPECT_EQ(awakes, (std::vector<std::string>{"awake Root", "awake Off", "awake Deep", "awake On"}));
  EXPECT_EQ(root->getComponent<Probe>()->tag, "r");
  // Deep is not switched off itself; it is inactive because its parent Off is. The lookup still
  // reaches it.
  EXPECT_FALSE(root->find("Off/Deep")->activeInHierarchy());
  Engine::get().runFrame(0.1f);
  trace = take();
  EXPECT_EQ(trace, (std::vector<std::string>{"start Root", "start On", "update Root", "update On"}));
  // Activating the subtree starts its components in the next frame.
  root->find("Off")->setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"enable Off", "enable Deep"}));
  // Both starts come before any update, and the updates follow the order of the tree, not of
  // starting: Off and Deep run between Root and On although they started a frame later.
  Engine::get().runFrame(0.1f);
  EXPECT_EQ(take(), (std::vector<std::string>{"start Off", "start Deep", "update Root", "update Off",
                                              "update Deep", "update On"}));
}

TEST_F(EngineTest, HandlerDestroyingItsOwnObjectKeepsRunningAndFreesAtEndOfFrame) {
  SceneObject* screen = SceneObject::create("Screen");
  SceneObject* cell = SceneObject::create("Cell", screen);
  auto* p = cell->addComponent<Probe>();
  // Handles turn false at the destroy call itself, while the raw pointer p stays usable until the
  // frame ends. The handler checks both, and probeH also shows that destroying the parent takes
  // the child's components along.
  ObjHandle screenH = screen->handle();
  CompHandle<Probe> probeH = p;
  bool ranAfter = false;
  p->onUpdate = [&] {
    SceneObject::destroy(screen);
    // Still usable inside the handler; gone for everybody else.
    ranAfter = p->sceneObject()->name() == "Cell";
    EXPECT_FALSE(screenH);
    EXPECT_FALSE(probeH);
    EXPECT_EQ(Engine::get().scenes().activeScene()->findRoot("Screen"), nullptr);
    EXPECT_TRUE(g_trace.back() == "update Cell");  // no destroy notice yet
  };
  Engine::get().runFrame(0.1f);
  EXPECT_TRUE(ranAfter);
  auto trace = take();
  EXPECT_EQ(trace.back(), "destroy Cell");
  Engine::get().runFrame(0.1f);
  EXPECT_TRUE(take().empty());  // no more updates
}

TEST_F(EngineTest, RoutinesWaitAndAreCancelledWithTheirOwner) {
  struct Waiter : Component {
    std::vector<std::string> log;
    bool flag = false;
    Routine run() {
      log.push_back("begin");
      co_await Wait::seconds(0.5f);
      log.push_back("after 0.5");
      co_await Wait::until([this] { return flag; });
      log.push_back("flag");
      co_await Wait::seconds(10);
      log.push_back("never");
    }
  };
  auto* obj = SceneObject::create("W");
  auto* w = obj->addComponent<Waiter>();
  w->startRoutine(w->run());
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));  // runs at once up to the first wait
  // 0.125 is exact in binary, so four frames add up to exactly 0.5 and the wait ends on the
  // fourth. With steps of 0.1, rounding could move it by a frame.
  for (int i = 0; i < 4; ++i) Engine::get().runFrame(0.125f);
  EXPECT_EQ(w->log.size(), 2u);
  w->flag = true;
  Engine::get().runFrame(0.125f);
  EXPECT_EQ(w->log.back(), "flag");
  // The one routine left is now in its 10 second wait. The count must drop to 0 at the destroy
  // call, without a frame in between.
  EXPECT_EQ(Engine::get().scheduler().count(), 1u);
  SceneObject::destroy(obj);
  EXPECT_EQ(Engine::get().scheduler().count(), 0u);
  // A hundred frames make 12.5 s, past the 10 s wait, so a routine still scheduled would resume
  // here on a destroyed component. The log went with that component and can't be read any more.
  for (int i = 0; i < 100; ++i) Engine::get().runFrame(0.125f);
}

TEST_F(EngineTest, StepFunctionDestroyingItsOwnerDuringTheStep) {
  struct Self : Component {};
  auto* obj = SceneObject::create("S");
  auto* c = obj->addComponent<Self>();
  int calls = 0;
  // The second call destroys the owner and still returns a wait. The scheduler must drop that
  // wait, so the remaining frames add no third call.
  c->startSteps([&]() -> Wait {
    if (++calls == 2) SceneObject::destroy(obj);
    return Wait::frame();
  });
  for (int i = 0; i < 5; ++i) Engine::get().runFrame(0.1f);
  EXPECT_EQ(calls, 2);
}

TEST_F(EngineTest, SceneLoadHoldsAtNinetyPercentAndNoticesBeforeStepsResume) {
  Engine& e = Engine::get();
  e.scenes().setSourceLoader([](int index) -> std::optional<SceneSource> {
    if (index != 1) return std::nullopt;
    return SceneSource{"Lobby", [](Scene& s) { SceneObject::createRoot("Map", &s, false); }};
  });
  SceneObject* keep = SceneObject::create("Boot");
  // The switching routine belongs to a component on Boot, and routines are cancelled with their
  // owner. Without this call Boot would go with the old scene and the routine would never see the
  // load finish.
  SceneObject::dontDestroyOnLoad(keep);
  SceneObject* gone = SceneObject::create("Old");
  ObjHandle goneH = gone->handle();
  // Listeners of a permanent event outlast the scene change and the others are dropped, which is
  // why the broadcasts at the end count 1 for Save and 0 for Other.
  EventBus::get().markPermanent("Save");
  int saves = 0, others = 0;
  EventBus::get().addListener("Save", [&] { ++saves; });
  EventBus::get().addListener("Other", [&] { ++others; });

  struct Switcher : Component {
    std::shared_ptr<SceneLoad> load;
    std::vector<std::string>* events;
    Routine run() {
      load = Engine::get().scenes().loadSceneAsync(1);
      // The first check sees 0.9 and allows activation; the next one, half a second later, sees
      // the finished load and leaves the loop. Keeping three characters of to_string turns
      // "0.900000" into "0.9".
      while (true) {
        co_await Wait::seconds(0.5f);
        events->push_back("check " + std::to_string(load->progress()).substr(0, 3));
        if (load->progress() >= 0.9f) load->setAllowSceneActivation(true);
        if (load->isDone()) break;
      }
      events->push_back("resumed");
    }
  };
  std::vector<std::string> events;
  e.scenes().addSceneLoadedListener([&](Scene& s) { events.push_back("loaded " + s.name()); });
  auto* sw = keep->addComponent<Switcher>();
  sw->events = &events;
  sw->startRoutine(sw->run());
  // The limit of 20 frames, 2 s of engine time, turns a load that never finishes into a failed
  // assertion and not an endless loop.
  for (int i = 0; i < 20 && !sw->load->isDone(); ++i) {
    e.runFrame(0.1f);
    if (!sw->load->allowSceneActivation()) {
      EXPECT_LE(sw->load->progress(), 0.9f);
    }
  }
  ASSERT_TRUE(sw->load->isDone());
  // The load can finish while the routine is still inside a 0.5 s wait; six frames of 0.1 s are
  // enough to bring it to its last check.
  for (int i = 0; i < 6; ++i) e.runFrame(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"check 0.9", "loaded Lobby", "check 1.0", "resumed"}));
  EXPECT_FALSE(goneH);
  EXPECT_TRUE(e.scenes().findRoot("Boot"));
  EXPECT_TRUE(e.scenes().findRoot("Map"));
  EventBus::get().broadcast("Save");
  EventBus::get().broadcast("Other");
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(others, 0);
}

TEST_F(EngineTest, LookupsThatFindNothingAreRecorded) {
  SceneObject* root = SceneObject::create("UIRoot");
  SceneObject* layer = SceneObject::create("NormalLayer", root);
  SceneObject::create("Hidden", layer)->setActive(false);
  // An empty path means the object itself and is not a miss.
  EXPECT_EQ(root->find(""), root);
  EXPECT_TRUE(root->find("NormalLayer/Hidden"));  // inactive still found
  EXPECT_EQ(LookupMisses::count(), 0u);
  EXPECT_EQ(root->find("NormalLayer/Missing"), nullptr);
  // The object exists but has no Probe, which counts as a miss too, recorded with the component
  // type that was wanted.
  EXPECT_EQ(root->findComponent<Probe>("NormalLayer"), nullptr);
  EXPECT_EQ(Engine::get().scenes().findRoot("Map"), nullptr);
  EXPECT_EQ(root->probe("Nope"), nullptr);  // probes are silent
  EXPECT_EQ(Engine::get().scenes().findPath("/UIRoot/NormalLayer"), layer);
  auto misses = LookupMisses::list();
  ASSERT_EQ(misses.size(), 3u);
  EXPECT_EQ(misses[0], (LookupMiss{"UIRoot", "NormalLayer/Missing", "SceneObject"}));
  // The type name includes its namespace, so moving or renaming Probe changes this string.
  EXPECT_EQ(misses[1].wantedType, "(anonymous namespace)::Probe");
  EXPECT_EQ(misses[2], (LookupMiss{"Scenes", "Map", "SceneObject"}));
}

}  // namespace

namespace {

TEST_F(EngineTest, ComponentThenItsObjectDestroyedGetsOneDestroyNotice) {
  SceneObject* o = SceneObject::create("Both");
  auto* p = o->addComponent<Probe>();
  auto* q = o->addComponent<Probe>();
  Engine::get().runFrame(0.1f);
  take();
  Component::destroy(p);
  SceneObject::destroy(o);
  Engine::get().runFrame(0.1f);
  auto trace = take();
  // Both components write the same text, as the entry holds the object's name. Two entries mean
  // one each for p and q; a third would mean p was notified twice, once for itself and once for
  // its object.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "destroy Both"), 2) << "one for each component";
  (void)q;
}

TEST_F(EngineTest, DisabledComponentStartsWhenEnabledAndObjectsMadeInUpdateStartNextFrame) {
  SceneObject* o = SceneObject::create("Late");
  auto* p = o->addComponent<Probe>();
  // Disabled before any frame has run, so the component is awake but its start is held back until
  // it is enabled.
  p->setEnabled(false);
  SceneObject* spawner = SceneObject::create("Spawner");
  auto* s = spawner->addComponent<Probe>();
  bool spawned = false;
  s->onUpdate = [&] {
    if (!spawned) spawned = true, SceneObject::create("Child")->addComponent<Probe>();
  };
  take();
  Engine::get().runFrame(0.1f);
  // The child was made during updates: woken at once, started next frame.
  EXPECT_EQ(take(),
            (std::vector<std::string>{"start Spawner", "update Spawner", "awake Child", "enable Child"}));
  p->setEnabled(true);
  Engine::get().runFrame(0.1f);
  // The enable entry comes from the setEnabled call, before the frame. Then all starts run before
  // the first update, and the updates keep creation order: Late, Spawner, Child.
  EXPECT_EQ(take(), (std::vector<std::string>{"enable Late", "start Late", "start Child", "update Late",
                                              "update Spawner", "update Child"}));
}

}  // namespace

namespace {

TEST_F(EngineTest, WorkFromOtherThreadsRunsOnTheMainThreadAtTheNextFrame) {
  std::thread::id ranOn;
  std::thread worker([&] { MainThreadQueue::get().post([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first ensures that the job has been posted and that reading ranOn below is no data
  // race. A default thread id stands for no thread, so the comparison shows that the job has not
  // run.
  worker.join();
  EXPECT_EQ(ranOn, std::thread::id());  // nothing runs before the frame
  Engine::get().runFrame(0.1f);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(EngineTest, NoticesReachActiveComponentsOnly) {
  struct Notices : Component {
    std::vector<std::string>* log;
    void onApplicationFocus(bool f) override { log->push_back(std::string("focus ") + (f ? "1" : "0")); }
    void onApplicationPause(bool p) override { log->push_back(std::string("pause ") + (p ? "1" : "0")); }
    void onApplicationQuit() override { log->push_back("quit"); }
  };
  std::vector<std::string> on, off;
  SceneObject::create("On")->addComponent<Notices>()->log = &on;
  SceneObject* hidden = SceneObject::create("Off");
  hidden->addComponent<Notices>()->log = &off;
  hidden->setActive(false);
  Engine& e = Engine::get();
  // Posting only queues the notices. The frame delivers them in the order posted, and the two
  // focus changes are not merged into one.
  e.postFocus(false);
  e.postPause(true);
  e.postFocus(true);
  EXPECT_TRUE(on.empty());
  e.runFrame(0.1f);
  EXPECT_EQ(on, (std::vector<std::string>{"focus 0", "pause 1", "focus 1"}));
  EXPECT_FALSE(e.quitRequested());
  // The request is visible at once through quitRequested, but components hear of it only in the
  // next frame.
  e.postQuit();
  EXPECT_TRUE(e.quitRequested());
  e.runFrame(0.1f);
  EXPECT_EQ(on.back(), "quit");
  EXPECT_TRUE(off.empty());
}

}  // namespace

namespace {

// Updates that pause and resume: the pass keeps creation order, skips a paused
// component, and a component resumed during the pass is updated in that frame
// exactly when its turn is still to come.
class Pausing : public Component {
 public:
  void pause(bool paused) { setUpdatesPaused(paused); }
  std::function<void()> onUpdate;

 protected:
  // The name is written before the hook runs, so a component that pauses itself still counts in
  // that frame and is missing from the next.
  void update(float) override {
    g_trace.push_back(sceneObject()->name());
    if (onUpdate) onUpdate();
  }
};

// One row of the table: who is paused beforehand, who acts on whom, and the names expected in the
// frame of the action and in the one after. In "resumed after its turn", C resumes A when the pass
// is already beyond A, so the first frame gives B, C, D and the second all four.
struct PauseCase {
  const char* what;
  std::vector<const char*> pausedBefore;  // paused before the first frame
  const char* actor;                      // whose update acts
  const char* target;
  bool resume;                             // resumes the target (else pauses it)
  bool twice;                              // acts a second time in the same update (pause then resume)
  std::vector<std::string> first, second;  // the names updated in the next two frames
};

TEST_F(EngineTest, PausedUpdatesAreSkippedAndResumeInCreationOrder) {
  const std::vector<PauseCase> cases = {
      {"paused before the frame", {"C"}, nullptr, nullptr, false, false, {"A", "B", "D"}, {"A", "B", "D"}},
      {"resumed later in the pass", {"D"}, "B", "D", true, false, {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
      {"resumed next in line", {"C"}, "B", "C", true, false, {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
      {"resumed after its turn", {"A"}, "C", "A", true, false, {"B", "C", "D"}, {"A", "B", "C", "D"}},
      {"pauses itself", {}, "B", "B", false, false, {"A", "B", "C", "D"}, {"A", "C", "D"}},
      {"paused before its turn", {}, "B", "C", false, false, {"A", "B", "D"}, {"A", "B", "D"}},
      {"paused and resumed in one update",
       {},
       "B",
       "D",
       false,
       true,
       {"A", "B", "C", "D"},
       {"A", "B", "C", "D"}},
      {"resumed and paused again in one update",
       {"D"},
       "B",
       "D",
       true,
       true,
       {"A", "B", "C"},
       {"A", "B", "C"}},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an empty engine, or the objects of the case before would be updated as well.
    Engine::get().reset();
    std::map<std::string, Pausing*> byName;
    for (const char* n : {"A", "B", "C", "D"}) byName[n] = SceneObject::create(n)->addComponent<Pausing>();
    Engine::get().runFrame(0.1f);  // the start pass
    for (const char* n : c.pausedBefore) byName[n]->pause(true);
    Engine::get().runFrame(0.1f);  // sweeps the paused ones out
    // Discards the names from the two preparing frames, so that the first take() holds the frame
    // of the action alone.
    g_trace.clear();
    // The hook stays installed for the second frame; this flag makes it act only in the first, so
    // the second list shows the lasting effect.
    bool acted = false;  // lives as long as the update that reads it
    if (c.actor) {
      byName[c.actor]->onUpdate = [&, target = byName[c.target]] {
        if (acted) return;
        acted = true;
        // The second call is the opposite of the first. With resume false and twice true, the
        // target is paused and then resumed, so D is updated in both frames as if nothing had
        // happened.
        target->pause(!c.resume);
        if (c.twice) target->pause(c.resume);
      };
    }
    Engine::get().runFrame(0.1f);
    EXPECT_EQ(take(), c.first);
    Engine::get().runFrame(0.1f);
    EXPECT_EQ(take(), c.second);
  }
}

}  // namespace
