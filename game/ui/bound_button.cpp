#include "game/ui/bound_button.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"

namespace {
// Never destroyed: a host kept in a static (a fuzz target's) frees its buttons
// at exit, after this list would otherwise be gone.
std::vector<BoundButton*>& live() {
  static auto* all = new std::vector<BoundButton*>;
  return *all;
}
}  // namespace

BoundButton* BoundButton::Bind(eng::Button* button, RefusalFn refusal, ActFn act, ActFn refused) {
  if (!button || !button->sceneObject()) return nullptr;
  BoundButton* bound = button->sceneObject()->getComponent<BoundButton>();
  if (!bound) {
    bound = button->sceneObject()->addComponent<BoundButton>();
    bound->button_ = button;
    bound->live_ = true;
    live().push_back(bound);
    button->onClick.addListener([bound] { bound->press(); });
  }
  bound->refusal_ = std::move(refusal);
  bound->act_ = std::move(act);
  bound->refused_ = std::move(refused);
  bound->refreshLook();
  return bound;
}

void BoundButton::press() {
  // What runs may close the screen or rebind this button: run a copy.
  ActFn run = refuse(refusal()) ? refused_ : act_;
  if (run) run();
  RefreshAll();
}

void BoundButton::refreshLook() {
  if (button_ && !isDestroyed()) button_->setDimmed(static_cast<bool>(refusal()));
}

const std::vector<BoundButton*>& BoundButton::Live() { return live(); }

void BoundButton::RefreshAll() {
  for (size_t i = 0; i < live().size(); ++i) {
    BoundButton* b = live()[i];
    eng::SceneObject* obj = b->sceneObject();
    if (!b->isDestroyed() && obj && !obj->isDestroyed() && obj->activeInHierarchy()) b->refreshLook();
  }
}

void BoundButton::InstallRefresh() {
  static int hook = 0;
  eng::Engine& engine = eng::Engine::get();
  if (hook) engine.removeLayoutHook(hook);
  hook = engine.addLayoutHook(&BoundButton::RefreshAll);
}

void BoundButton::forget() {
  if (!live_) return;
  live_ = false;
  std::erase(live(), this);
}

void BoundButton::onDestroy() { forget(); }

BoundButton::~BoundButton() { forget(); }
