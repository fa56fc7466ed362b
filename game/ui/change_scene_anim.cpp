/*
 * Drives a curtain with a state machine that update steps each frame. startAnim brings the node to
 * the origin, resets both halves and enters state 2, where the halves slide; state 3 only waits,
 * and hideAnim parks the node at hidePos in state 1. endAnim jumps straight to the wait. awake
 * resolves the halves by the paths configure may have replaced.
 */
#include "game/ui/change_scene_anim.hpp"

void ChangeSceneAnim::configure(const eng::PropertyBag& f) {
  auto num = [&](const char* key, float& out) {
    // A missing key keeps the member's present value, which is also the fallback handed to
    // asFloat.
    if (const auto* v = f.get(key)) out = v->asFloat(out);
  };
  if (const auto* v = f.get("top")) topPath_ = v->asString(topPath_);
  if (const auto* v = f.get("bottom")) bottomPath_ = v->asString(bottomPath_);
  num("topStart", topStart);
  num("topEnd", topEnd);
  num("bottomStart", bottomStart);
  num("bottomEnd", bottomEnd);
  num("anim_interval", anim_interval);
  num("end_interval", end_interval);
  num("topSpeed", topSpeed);
  num("bottomSpeed", bottomSpeed);
}

void ChangeSceneAnim::awake() {
  hidePos = {5627, 0, 0};
  state = 1;
  // A half that is not found leaves its handle empty, and later steps skip it.
  if (eng::SceneObject* t = sceneObject()->find(topPath_)) top = t->handle();
  if (eng::SceneObject* b = sceneObject()->find(bottomPath_)) bottom = b->handle();
}

void ChangeSceneAnim::start() { sceneObject()->setLocalPosition(hidePos); }

void ChangeSceneAnim::placeHalves() {
  if (eng::SceneObject* t = top.get()) t->setLocalPosition({0, topStart, 0});
  if (eng::SceneObject* b = bottom.get()) b->setLocalPosition({0, bottomStart, 0});
}

void ChangeSceneAnim::startAnim(int type) {
  sceneObject()->setLocalPosition({0, 0, 0});
  animTimer = 0;
  placeHalves();
  animType = type;
  state = 2;
}

void ChangeSceneAnim::endAnim() {
  endTimer = 0;
  state = 3;
}

void ChangeSceneAnim::hideAnim() {
  animTimer = 0;
  endTimer = 0;
  state = 1;
  sceneObject()->setLocalPosition(hidePos);
  placeHalves();
}

void ChangeSceneAnim::update(float dt) {
  if (state == 2) {
    animTimer += dt;
    if (anim_interval <= animTimer) {
      endTimer = 0;
      state = 3;
    }
    // The halves still move in the frame that ends state 2, so the distance is speed times all the
    // time summed: 1000 a second over three 0.1 s frames is 300.
    if (eng::SceneObject* t = top.get()) {
      eng::Vec3 p = t->localPosition();
      t->setLocalPosition({p.x, p.y - topSpeed * dt, p.z});
    }
    if (eng::SceneObject* b = bottom.get()) {
      eng::Vec3 p = b->localPosition();
      b->setLocalPosition({p.x, p.y + bottomSpeed * dt, p.z});
    }
  } else if (state == 3) {
    endTimer += dt;
    if (end_interval <= endTimer) hideAnim();
  }
}
