/*
 * Runs the frame loop and owns the lists that carry components from creation to freeing. A
 * registered component waits in the start list, is updated from the update list once started, and
 * stays allocated after its destruction until the end of the frame. The lists hold raw pointers,
 * so dead components must leave them before their memory is freed. Callbacks may add, pause or
 * destroy things while a pass runs, so passes work on moved or copied lists, or on indices that
 * are kept adjusted.
 */
#include "engine/core/engine.hpp"

#include <algorithm>

#include "engine/core/event_bus.hpp"
#include "engine/core/input.hpp"
#include "engine/core/main_thread_queue.hpp"

namespace eng {

Engine& Engine::get() {
  static Engine e;
  return e;
}

void Engine::runFrame(float dt) {
  ++frame_;
  dt_ = dt;
  time_ += dt;
  inFrame_ = true;
  scheduler_.setFrame(frame_);

  // 1. Cross-thread hand-over.
  MainThreadQueue::get().drain();
  // 2. Notices, then input.
  deliverNotices();
  if (inputDispatcher_) inputDispatcher_();
  Input::get().takePointerEvents();
  Input::get().takeText();
  // 3. Start pass.
  startPass();
  // 4. Updates.
  updatePass(dt);
  // 5. Timed steps, then pollers.
  scheduler_.tick(dt, frame_);
  {
    // The copy lets a poller add or remove pollers while the loop runs. An added one first runs
    // next frame; one removed by an earlier poller still runs this frame.
    auto pollers = pollers_;
    for (auto& [id, fn] : pollers)
      if (fn) fn();
  }
  // 6. Scene activation.
  scenes_.processLoads(frame_);
  // 7. End of frame.
  endOfFrame();
  inFrame_ = false;
  {
    auto hooks = endHooks_;
    for (auto& [id, fn] : hooks)
      if (fn) fn();
  }
}

void Engine::deliverNotices() {
  if (notices_.empty()) return;
  // Notices posted by a handler land in the emptied list and wait for the next delivery.
  auto batch = std::move(notices_);
  notices_.clear();
  for (const Notice& n : batch) {
    // The count is fixed per notice, so components created by a handler do not get that notice.
    // Indexing stays valid if the vector grows.
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = components_[i];
      if (!c->isActiveAndEnabled()) continue;
      switch (n.kind) {
        case Notice::Kind::Focus:
          c->onApplicationFocus(n.value);
          break;
        case Notice::Kind::Pause:
          c->onApplicationPause(n.value);
          break;
        case Notice::Kind::Quit:
          c->onApplicationQuit();
          break;
      }
    }
  }
}

void Engine::startPass() {
  // Components created by a start() are started in the same pass.
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    // Inactive components go back into pendingStart_ and wait for a later pass; destroyed or
    // already started ones drop out. A round that starts nothing ends the pass, since otherwise
    // the waiting ones would be retried up to the limit of 64 rounds.
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    bool startedAny = false;
    for (size_t i = 0; i < batch.size(); ++i) {
      Component* c = batch[i];
      if (c->destroyed_ || c->started_) continue;
      if (!c->isActiveAndEnabled()) {
        pendingStart_.push_back(c);
        continue;
      }
      // Set before the call, so code reached from start() already sees the component as started.
      c->started_ = true;
      startedAny = true;
      c->start();
    }
    if (!startedAny) break;
  }
}

void Engine::updatePass(float dt) {
  // Components added during the pass are not started yet and are skipped.
  // A resume during the pass moves updateAt_ and updateEnd_ (resumeUpdates).
  updateEnd_ = updating_.size();
  inUpdatePass_ = true;
  bool noop = false;
  for (updateAt_ = 0; updateAt_ < updateEnd_; ++updateAt_) {
    const size_t i = updateAt_;
    // Components and their objects lie all over the heap: ask ahead.
    if (i + 16 < updateEnd_) __builtin_prefetch(updating_[i + 16]);
    // Reading owner_ touches the component itself, so this runs at a shorter distance, after the
    // prefetch at 16 has had time to fetch it.
    if (i + 8 < updateEnd_) __builtin_prefetch(updating_[i + 8]->owner_);
    Component* c = updating_[i];
    if (!c->started_ || c->destroyed_ || !c->enabled_ || c->updatesPaused_) continue;
    SceneObject* o = c->owner_;
    if (!o->activeInTree_ || o->destroyed_) continue;
    c->update(dt);
    // Read after the call, so a flag set during update() is noticed in the same pass.
    noop = noop || c->updateIsNoop_;
  }
  inUpdatePass_ = false;
  // Removal waits until the loop is over because erasing inside it would shift the indices.
  // Clearing inUpdateList_ is what allows resumeUpdates to insert the component again. One paused
  // and resumed before the sweep simply stays.
  if (noop || pausedInList_) {
    std::erase_if(updating_, [](Component* c) {
      const bool out = c->updateIsNoop_ || c->updatesPaused_;
      if (out) c->inUpdateList_ = false;
      return out;
    });
    pausedInList_ = false;
  }
}

void Engine::pauseUpdates(Component* c) {
  // Swept out at the end of the next update pass, which skips it till then.
  if (c->inUpdateList_) pausedInList_ = true;
}

void Engine::resumeUpdates(Component* c) {
  // Serials are handed out from 1, so 0 means not registered yet; registerComponent will add such
  // a component itself.
  if (c->inUpdateList_ || c->destroyed_ || !c->serial_) return;
  // The list is in creation order, which serials follow.
  auto at = std::lower_bound(updating_.begin(), updating_.end(), c,
                             [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
  const size_t pos = static_cast<size_t>(at - updating_.begin());
  updating_.insert(at, c);
  c->inUpdateList_ = true;
  // With serials 1, 3, 5 and 3 being updated, updateAt_ is 1 and updateEnd_ is 3. Resuming 2
  // inserts at 1, so updateAt_ becomes 2 and still points at 3, which is not updated twice.
  // Resuming 4 inserts at 2, so only updateEnd_ moves and 4 gets its turn this frame.
  if (!inUpdatePass_) return;
  // Before the one being updated: its turn this frame is over. After it: still to come.
  if (pos <= updateAt_) ++updateAt_;
  if (pos <= updateEnd_) ++updateEnd_;
}

void Engine::endOfFrame() {
  // Freeing comes first so that layout and drawing run after the destroyed objects are gone.
  freeDestroyed();
  {
    auto hooks = layoutHooks_;
    for (auto& [id, fn] : hooks)
      if (fn) fn();
  }
  if (drawHook_) drawHook_();
}

namespace {

// Lists parents before their children, the order in which a destroyed tree gets its final notices.
// The list is complete before the first notice goes out.
void collectPreOrder(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (size_t i = 0; i < o->childCount(); ++i) collectPreOrder(o->child(i), out);
}

}  // namespace

void Engine::freeDestroyed() {
  // onDestroy may destroy more: repeat until nothing is left.
  for (int round = 0; round < 64 && (!graveyard_.empty() || !deadComponents_.empty()); ++round) {
    // Both lists are emptied into locals, so whatever a final notice destroys is queued for the
    // next round instead of changing the lists being walked.
    auto objects = std::move(graveyard_);
    graveyard_.clear();
    auto comps = std::move(deadComponents_);
    deadComponents_.clear();
    for (Component* c : comps) ComponentAccess::finalNotice(c);
    for (auto& obj : objects) {
      std::vector<SceneObject*> nodes;
      collectPreOrder(obj.get(), nodes);
      for (SceneObject* n : nodes)
        for (size_t i = 0; i < n->componentCount(); ++i) ComponentAccess::finalNotice(n->componentAt(i));
    }
    // Unhook from the frame lists before freeing.
    compactComponents();
    // Erasing the owning pointer frees the component. Its owner may itself be in objects, when the
    // component was destroyed first and the object later in the same frame, so objects must be
    // cleared only after this loop.
    for (Component* c : comps) {
      SceneObject* o = c->owner_;
      auto& v = o->components_;
      v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
      o->recomputeComponentKinds();
    }
    objects.clear();
  }
}

// Reads destroyed_ through each pointer, so it has to run while the dead components are still
// allocated.
void Engine::compactComponents() {
  auto dead = [](Component* c) { return c->destroyed_; };
  components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
  updating_.erase(std::remove_if(updating_.begin(), updating_.end(), dead), updating_.end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
}

void Engine::registerComponent(Component* c) {
  // Serials rise with registration, which keeps updating_ sorted for the binary search in
  // resumeUpdates. A component registered while paused stays out of that list until resumed.
  c->serial_ = nextSerial_++;
  components_.push_back(c);
  if (!c->updatesPaused_) {
    updating_.push_back(c);
    c->inUpdateList_ = true;
  }
  pendingStart_.push_back(c);
}

// Takes ownership and keeps the object alive until freeDestroyed; null is ignored.
void Engine::queueDestroyed(std::unique_ptr<SceneObject> obj) {
  if (obj) graveyard_.push_back(std::move(obj));
}

void Engine::queueDestroyedComponent(Component* c) {
  // A component of an object that is itself going is handled with the object.
  if (c->owner_ && c->owner_->destroyed_) return;
  deadComponents_.push_back(c);
}

void Engine::postFocus(bool focused) { notices_.push_back({Notice::Kind::Focus, focused}); }
void Engine::postPause(bool paused) { notices_.push_back({Notice::Kind::Pause, paused}); }
void Engine::postQuit() {
  notices_.push_back({Notice::Kind::Quit, true});
  quitRequested_ = true;
}

void Engine::deliverQuitNow() {
  postQuit();
  deliverNotices();
}

int Engine::addFramePoller(Hook fn) {
  // The three hook lists share one counter, which reset() does not rewind, so an old id cannot
  // remove a newer hook.
  int id = nextHookId_++;
  pollers_.emplace_back(id, std::move(fn));
  return id;
}
void Engine::removeFramePoller(int id) {
  pollers_.erase(std::remove_if(pollers_.begin(), pollers_.end(), [id](auto& p) { return p.first == id; }),
                 pollers_.end());
}
int Engine::addLayoutHook(Hook fn) {
  int id = nextHookId_++;
  layoutHooks_.emplace_back(id, std::move(fn));
  return id;
}
void Engine::removeLayoutHook(int id) {
  layoutHooks_.erase(
      std::remove_if(layoutHooks_.begin(), layoutHooks_.end(), [id](auto& p) { return p.first == id; }),
      layoutHooks_.end());
}
int Engine::addEndOfFrameHook(Hook fn) {
  int id = nextHookId_++;
  endHooks_.emplace_back(id, std::move(fn));
  return id;
}
void Engine::removeEndOfFrameHook(int id) {
  endHooks_.erase(std::remove_if(endHooks_.begin(), endHooks_.end(), [id](auto& p) { return p.first == id; }),
                  endHooks_.end());
}

void Engine::reset() {
  scheduler_.clear();
  // Destroy every object through the normal path so that onDestroy runs.
  for (Scene* s : scenes_.loadedScenes())
    for (SceneObject* r : s->roots()) SceneObject::destroy(r);
  freeDestroyed();
  // Cleared a second time to drop steps scheduled by onDestroy handlers during the freeing above.
  scheduler_.clear();
  components_.clear();
  updating_.clear();
  pendingStart_.clear();
  scenes_.reset();
  notices_.clear();
  inputDispatcher_ = nullptr;
  drawHook_ = nullptr;
  pollers_.clear();
  layoutHooks_.clear();
  endHooks_.clear();
  Input::get().clear();
  frame_ = 0;
  time_ = 0;
  dt_ = 0;
  quitRequested_ = false;
  scheduler_.setFrame(0);
}

}  // namespace eng
