#pragma once
// The frame loop. One Engine runs the game; a headless test runs the very same
// frames with a fixed frame time. See scene_object.hpp for the lifecycle.
//
// runFrame(dt), in this fixed order:
//   1. drain the cross-thread queue (MainThreadQueue)
//   2. application notices (focus, pause, quit) to components, then the input
//      dispatcher (the pointer event system)
//   3. start pass
//   4. updates, in component creation order
//   5. timed steps (routines), then frame pollers (HTTP completions)
//   6. scene activation
//   7. end of frame: onDestroy and freeing of destroyed objects, layout
//      hooks, the draw hook
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scheduler.hpp"

namespace eng {

class Engine {
 public:
  static Engine& get();

  void runFrame(float dt);
  // Destroys every scene (onDestroy runs), cancels every step, forgets every
  // hook and resets time: a fresh engine for the next boot.
  void reset();

  // Frame time of the current frame (seconds), total time, frames run.
  float deltaTime() const { return dt_; }
  double time() const { return time_; }
  uint64_t frameCount() const { return frame_; }
  bool inFrame() const { return inFrame_; }

  SceneManager& scenes() { return scenes_; }
  Scheduler& scheduler() { return scheduler_; }

  // Application notices reported by the platform; delivered in slot 2 of the
  // next frame. A quit notice also sets quitRequested().
  void postFocus(bool focused);
  void postPause(bool paused);
  void postQuit();
  // A quit that cannot wait for the next frame (the process ends inside the
  // current call): the waiting notices and the quit are delivered now.
  void deliverQuitNow();
  bool quitRequested() const { return quitRequested_; }

  // Hooks. Ids are for removal.
  using Hook = std::function<void()>;
  void setInputDispatcher(Hook fn) { inputDispatcher_ = std::move(fn); }
  int addFramePoller(Hook fn);
  void removeFramePoller(int id);
  int addLayoutHook(Hook fn);
  void removeLayoutHook(int id);
  void setDrawHook(Hook fn) { drawHook_ = std::move(fn); }
  // Runs once after every frame (the test driver's bookkeeping).
  int addEndOfFrameHook(Hook fn);
  void removeEndOfFrameHook(int id);

  // Engine internals used by SceneObject and Component.
  void registerComponent(Component* c);
  // A component's updates paused (left in the update list until the next
  // sweep) or resumed (put back into it).
  void pauseUpdates(Component* c);
  void resumeUpdates(Component* c);
  void queueDestroyed(std::unique_ptr<SceneObject> obj);
  void queueDestroyedComponent(Component* c);
  size_t liveComponentCount() const { return components_.size(); }

 private:
  Engine() = default;
  void deliverNotices();
  void startPass();
  void updatePass(float dt);
  void endOfFrame();
  void freeDestroyed();
  void compactComponents();

  struct Notice {
    enum class Kind { Focus, Pause, Quit } kind;
    bool value;
  };

  SceneManager scenes_;
  Scheduler scheduler_;
  std::vector<Component*> components_;  // creation order
  std::vector<Component*> updating_;    // the same, without those whose update does nothing or is paused
  // The update pass's place in updating_ and its end, moved by a resume.
  size_t updateAt_ = 0, updateEnd_ = 0;
  bool inUpdatePass_ = false;
  bool pausedInList_ = false;  // a component in updating_ paused since the last sweep
  std::vector<Component*> pendingStart_;
  std::vector<std::unique_ptr<SceneObject>> graveyard_;
  std::vector<Component*> deadComponents_;
  std::vector<Notice> notices_;
  Hook inputDispatcher_;
  Hook drawHook_;
  std::vector<std::pair<int, Hook>> pollers_, layoutHooks_, endHooks_;
  int nextHookId_ = 1;
  uint64_t nextSerial_ = 1;
  uint64_t frame_ = 0;
  double time_ = 0;
  float dt_ = 0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
};

}  // namespace eng
