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

BoundRule BoundRule::guarded(CheckFn check, ActFn then, ActFn refused) {
  BoundRule rule;
  rule.act = [check, then = std::move(then), refused = std::move(refused)] {
    // What runs may close the screen or rebind this button: run a copy.
    const ActFn run = refuse(check ? check() : Refusal::silently()) ? refused : then;
    if (run) run();
  };
  rule.check = std::move(check);
  return rule;
}

BoundRule BoundRule::acting(CheckFn check, ActFn act) { return {std::move(check), std::move(act)}; }

BoundButton* BoundButton::Bind(eng::Button* button, BoundRule rule, LookFn look) {
  if (!button || !button->sceneObject()) return nullptr;
  BoundButton* bound = button->sceneObject()->getComponent<BoundButton>();
  if (!bound) {
    bound = button->sceneObject()->addComponent<BoundButton>();
    bound->button_ = button;
    bound->live_ = true;
    live().push_back(bound);
    button->onClick.addListener([bound] { bound->press(); });
  }
  bound->rule_ = std::move(rule);
  bound->look_ = std::move(look);
  bound->refreshLook();
  return bound;
}

void BoundButton::press() {
  // The act may close the screen or rebind this button: run a copy.
  const ActFn run = rule_.act;
  if (run) run();
  RefreshAll();
}

void BoundButton::refreshLook() {
  if (!button_ || isDestroyed()) return;
  if (look_)
    look_(refusal());
  else
    button_->setDimmed(static_cast<bool>(refusal()));
}

void BoundButton::setPressable(eng::Button* button, bool pressable) {
  if (button && button->interactable() != pressable) button->setInteractable(pressable);
}

const std::vector<BoundButton*>& BoundButton::Live() { return live(); }

void BoundButton::RefreshAll() {
  for (size_t i = 0; i < live().size(); ++i) {
    BoundButton* b = live()[i];
    eng::SceneObject* obj = b->sceneObject();
    if (!b->isDestroyed() && obj && !obj->isDestroyed() && obj->activeInHierarchy()) b->refreshLook();
  }
}

void BoundButton::InstallRefresh(std::function<void()> before) {
  static int hook = 0;
  eng::Engine& engine = eng::Engine::get();
  if (hook) engine.removeLayoutHook(hook);
  hook = engine.addLayoutHook([before = std::move(before)] {
    if (before) before();
    RefreshAll();
  });
}

void BoundButton::forget() {
  if (!live_) return;
  live_ = false;
  std::erase(live(), this);
}

void BoundButton::onDestroy() { forget(); }

BoundButton::~BoundButton() { forget(); }
