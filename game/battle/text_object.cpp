/*
 * Shows short-lived marks with scene objects taken from the pool, ages them in onUpdate and gives
 * the objects back in Clear. Rising texts and death effects take their object in the constructor,
 * while a monster's damage mark waits for its random delay. The end of a lifetime only sets
 * isDead, so whoever holds the mark has to call Clear to return the object.
 */
#include "game/battle/text_object.hpp"

#include "engine/core/random.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/battle_module.hpp"
#include "game/battle/my_sprite_effect.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/object_pool_manager.hpp"

TextObject::TextObject() { id = BattleModule::Instance().generateElementId(); }

// Reads templatePath, parent and bornPos, so a constructor must set these before the call.
// Position, rotation and scale are set anew because a pooled object may still carry those of its
// last use.
bool FloatingText::place() {
  eng::SceneObject* obj = ObjectPoolManager::Instance().getGameObject(templatePath);
  if (!obj) return false;
  sceneObject = obj;
  sceneNode = obj;
  obj->setParent(parent.get());
  if (eng::RectTransform* rt = obj->rectTransform()) {
    // Both anchors in the lower left corner make the anchored position count from there, which
    // keepInPanel relies on when it compares y with the panel's height.
    rt->setAnchors({0, 0}, {0, 0});
    rt->setAnchoredPosition({0, 0});
  }
  obj->setLocalRotation(eng::Quat::identity());
  obj->setLocalScale({1, 1, 1});
  if (eng::RectTransform* rt = obj->rectTransform())
    rt->setAnchoredPosition({bornPos.x, bornPos.y});
  else
    obj->setLocalPosition({bornPos.x, bornPos.y, 0});
  keepInPanel();
  return true;
}

// The panel ends at the battle's top edge: a mark lifted past it ends there
// instead of standing over the lobby's top bar.
void FloatingText::keepInPanel() {
  eng::SceneObject* n = sceneNode.get();
  eng::SceneObject* panel = parent.get();
  eng::RectTransform* rt = n ? n->rectTransform() : nullptr;
  eng::RectTransform* area = panel ? panel->rectTransform() : nullptr;
  if (!rt || !area) return;
  // The part of the mark above its pivot has to fit too: in a panel 1000 high, a mark 100 high
  // with its pivot at 0.5 may go up to 1000 - 50 = 950.
  const float highest = area->size().y - rt->size().y * (1 - rt->pivot().y);
  const eng::Vec2 p = rt->anchoredPosition();
  if (p.y > highest) rt->setAnchoredPosition({p.x, highest});
}

// A mark cleared before it was placed has no object and returns nothing, and a second call finds
// the handles empty. templatePath must still be the one place() used, since the pool takes the
// object back under that name.
void FloatingText::Clear() {
  if (eng::SceneObject* obj = sceneObject.get())
    ObjectPoolManager::Instance().recycleGameObject(templatePath, obj);
  sceneObject.reset();
  sceneNode.reset();
}

DamageTextObject::DamageTextObject(eng::SceneObject* parent_, eng::Vec3 target, const eng::BigInt& damage_,
                                   bool isCritical_) {
  templatePath = "Prefabs/Game/DamageMO";
  lifeTime = 0.4f;
  moveSpeed = 250.0f;
  parent = parent_;
  targetPos = target;
  damage = damage_;
  isCritical = isCritical_;
  bornPos = {target.x, target.y + 200.0f, 0};
  int a = eng::Random::get().rangeInt(5, 26);
  startTime = static_cast<float>(a) / 100.0f;
  // The delay is added to the lifetime so that the mark stays 0.4 s whatever was drawn: 10 gives a
  // start at 0.10 s and an end at 0.50 s.
  lifeTime = static_cast<float>(a) / 100.0f + 0.4f;
  isInit = true;
}

void DamageTextObject::onUpdate(float delta) {
  deadTimer += delta;
  if (deadTimer >= lifeTime) onDeath();
  if (!startFlag && deadTimer >= startTime) {
    // Set before placing, so the pool is asked just once, even if it has nothing to give.
    startFlag = true;
    place();
  }
}

void RisingText::onUpdate(float delta) {
  if (!isInit) return;
  deadTimer += delta;
  if (deadTimer >= lifeTime) onDeath();
  if (eng::SceneObject* n = sceneNode.get()) {
    if (eng::RectTransform* rt = n->rectTransform()) {
      eng::Vec2 p = rt->anchoredPosition();
      rt->setAnchoredPosition({p.x, p.y + moveSpeed * delta});
    }
  }
  // Checked after the move, as a text at speed 550 climbs about 165 in 0.3 s and can pass the top
  // edge. It then stays at the edge for the rest of its time.
  keepInPanel();
}

namespace {
// Needs the scene node that place() sets, so it runs after a successful placing. A template
// without a text component leaves uiText empty and is shown as it is.
void styleText(FloatingText& t, const std::string& text, int size, const char* color) {
  eng::SceneObject* n = t.sceneNode.get();
  eng::Text* ui = n ? n->getComponentInChildren<eng::Text>(true) : nullptr;
  t.uiText = ui;
  if (!ui) return;
  ui->setFontSize(size);
  ui->setColor(CommonUtil::GetColor(color));
  ui->setText(text);
}
}  // namespace

PlayerDamageTextObject::PlayerDamageTextObject(eng::SceneObject* parent_, eng::Vec3 target,
                                               const eng::BigInt& damage_, bool isCritical_) {
  templatePath = "Prefabs/Game/TextMO";
  lifeTime = 0.3f;
  moveSpeed = 550.0f;
  parent = parent_;
  targetPos = target;
  damage = damage_;
  isCritical = isCritical_;
  bornPos = {target.x, target.y + 50.0f, 0};
  if (!place()) return;
  if (isCritical)
    styleText(*this, CommonUtil::FormatNumber(damage), 50, "#FFB300");
  else
    styleText(*this, CommonUtil::FormatNumber(damage), 39, "#FFF17A");
  isInit = true;
}

PlayerTextObject::PlayerTextObject(eng::SceneObject* parent_, eng::Vec3 target, const std::string& text) {
  templatePath = "Prefabs/Game/TextMO";
  lifeTime = 0.3f;
  moveSpeed = 550.0f;
  parent = parent_;
  targetPos = target;
  showText = text;
  bornPos = {target.x, target.y + 50.0f, 0};
  if (!place()) return;
  styleText(*this, showText, 39, "#E1FF00");
  isInit = true;
}

DeathEffect::DeathEffect(eng::SceneObject* parent_, eng::Vec3 born) {
  id = BattleModule::Instance().generateElementId();
  parent = parent_;
  bornPos = born;
  eng::SceneObject* obj = ObjectPoolManager::Instance().getGameObject(skillPath);
  if (!obj) return;
  sceneObject = obj;
  sceneNode = obj;
  obj->setParent(parent_);
  obj->setPosition(bornPos);
  // The effect is started by hand for each use, since the object may come from the pool with its
  // animation already played. Without an "Img" child the mark still lives out its time.
  if (eng::SceneObject* img = obj->probe("Img"))
    if (auto* fx = img->getComponent<MySpriteEffect>()) fx->Play();
  isInit = true;
}

void DeathEffect::onUpdate(float delta) {
  if (!isInit) return;
  lifeTimer += delta;
  if (lifeTimer >= life_interval) onDeath();
}

void DeathEffect::Clear() {
  if (eng::SceneObject* obj = sceneObject.get())
    ObjectPoolManager::Instance().recycleGameObject(skillPath, obj);
  sceneObject.reset();
  sceneNode.reset();
}
