/*
 * Runs the hero: it turns player properties into combat values, keeps swords and target current,
 * and moves the camera along. When the attack timer runs out, onUpdate puts a DaoGuang into the
 * battle's skillArray; that object flies for its lifetime and then calls attack on the hero, which
 * deals the hits. Spells enter the same skillArray through useSkill. The hero must be owned by a
 * shared pointer before swords, lights or spells are made for it.
 */
#include "game/battle/player_object.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "game/battle/battle_module.hpp"
#include "game/battle/spell_object.hpp"
#include "game/battle/sword_object.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/object_pool_manager.hpp"

namespace {
const PlyPlayer* player() { return DataManager::HasInstance() ? DataManager::Instance().player.get() : nullptr; }
}  // namespace

// Gives zero when no player data exists, so the stat getters built on it need no check of their
// own.
eng::BigInt PlayerObject::P(int id) {
  const PlyPlayer* p = player();
  return p ? p->getPropertyValue(id) : eng::BigInt(0);
}
float PlayerObject::R(int id) { return bigToReal(P(id)); }
int64_t PlayerObject::I(int id) { return eng::saturateToInt64(P(id)); }

// Works in ten-thousandths, where 10000 is a factor of one. With a value of 5000, property 35 at 0
// and a factor of 2000, the result is 15000 / 10000 × 1.2 = 1.8.
float PlayerObject::spellValue(int valueId, int factorId) {
  int64_t sum = I(valueId) + I(35) + 10000;
  return static_cast<float>(sum) / 10000.0f * (static_cast<float>(I(factorId)) / 10000.0f + 1.0f);
}

// The added 1 gives one cast even when both properties are zero.
int64_t PlayerObject::count(int id) { return I(id) + I(37) + 1; }

PlayerObject::PlayerObject(eng::SceneObject* parent, const std::string& path) {
  swordCount = 1;
  cameraOffset = {};
  type = 1;
  team = 1;
  isInit = false;
  templatePath = path;
  skillArray.clear();
  // Leaving here, or after a failed instantiate, keeps isInit false, and onUpdate then does
  // nothing.
  if (path.empty()) return;
  eng::SceneObject* obj = eng::Resources::get().instantiate(path, parent);
  if (!obj) return;
  sceneObject = obj;
  sceneNode = obj;
  obj->setParent(parent);
  obj->setLocalPosition({0, 0, 0});
  if (eng::SceneObject* img = obj->probe("Img")) {
    renderer = img->getComponent<eng::SpriteRenderer>();
    animator = img->getComponent<eng::Animator>();
  }
  initSceneObjectProperty();
  obj->setPosition({-3.0f, 1.71f, 0});
  healthBarNode = obj->probe("HealthBar/Health");
  eng::Vec3 cam{};
  if (eng::Camera* c = eng::Camera::main())
    if (eng::SceneObject* co = c->sceneObject()) cam = co->position();
  eng::Vec3 hero = position();
  // Measured after the hero has been placed, because afterMove adds this offset to the hero's
  // position to find the camera's. The depth is fixed at -10 instead of measured.
  cameraOffset = {cam.x - hero.x, cam.y - hero.y, -10.0f};
  reset();
  isInit = true;
}

void PlayerObject::reset() {
  // Both health values are set before onHealthChange redraws the bar.
  health_point = P(3);
  max_health_point = health_point;
  target.reset();
  isDead = false;
  const PlyPlayer* p = player();
  attack_interval = p ? p->getAttackInterval() : eng::BigInt(1500);
  onHealthChange();
  syncSkill();
}

void PlayerObject::syncSkill() {
  const PlyPlayer* p = player();
  if (!p) return;
  swordCount = static_cast<int32_t>(p->sword_array.size());
  swordSplitCount = eng::saturateToInt32(p->getPropertyValue(37));
  // Ten-thousandths on top of one: a property of 2500 gives a rate of 1.25.
  bulletRangeRate = static_cast<float>(eng::saturateToInt64(p->getPropertyValue(35))) / 10000.0f + 1.0f;
  syncSwords();
}

void PlayerObject::syncSwords() {
  // Not inside the hero's own construction (no shared owner yet): the first
  // update makes them, so the element ids keep their order.
  if (weak_from_this().expired()) return;
  size_t want = swordCount > 0 ? static_cast<size_t>(swordCount) : 0;
  // Shrinks from the back, so the remaining swords keep the index that decided their resting
  // place.
  while (swordArray.size() > want) {
    swordArray.back()->Clear();
    swordArray.pop_back();
  }
  eng::SceneObject* parent = BattleModule::Instance().mapTransform.get();
  while (swordArray.size() < want) {
    // The next index is the current size: sword 0 rests 0.6 left of the hero, sword 1 0.95 and
    // sword 2 1.3, each 0.9 above.
    eng::Vec3 rest = position() + swordRestOffset(static_cast<int>(swordArray.size()));
    swordArray.push_back(std::make_shared<SwordObject>(parent, this, rest, "Prefabs/Game/Sword"));
  }
}

void PlayerObject::useSkill(int skillId) {
  auto& battle = BattleModule::Instance();
  eng::SceneObject* root = battle.mapTransform.get();
  // Picks a random enemy afresh for each cast and skips that cast when there is none. The spell is
  // stored under its own id, which lets several spells of one skill run side by side.
  auto cast = [&](auto make, auto countOf) {
    for (int64_t i = 0; i < countOf(); ++i) {
      BattleObject* enemy = battle.getRandomEnemy(1);
      if (!enemy) continue;
      std::shared_ptr<SkillObject> spell = make(root, enemy);
      battle.skillArray[spell->id] = spell;
    }
  };
  switch (skillId) {
    case 11001:
      cast([this](eng::SceneObject* r, BattleObject* e) { return std::make_shared<SkillFeng>(r, this, e); },
           [this] { return getSkillFengCount(); });
      break;
    case 11002:
      cast([this](eng::SceneObject* r, BattleObject* e) { return std::make_shared<SkillFireBall>(r, this, e); },
           [this] { return getSkillHuoCount(); });
      break;
    case 11003:
      cast([this](eng::SceneObject* r, BattleObject* e) { return std::make_shared<SkillIce>(r, this, e); },
           [this] { return getSkillBingCount(); });
      break;
    case 11004:
      cast([this](eng::SceneObject* r, BattleObject* e) { return std::make_shared<SkillThor>(r, this, e); },
           [this] { return getSkillLeiCount(); });
      break;
    default:
      break;
  }
}

void PlayerObject::onUpdate(float delta) {
  if (!isInit) return;
  // A negative swordCount counts as zero here; cast straight to size_t it would become a huge
  // number and never match.
  if (swordArray.size() != static_cast<size_t>(std::max(swordCount, 0))) syncSwords();
  for (size_t i = 0; i < swordArray.size(); ++i) swordArray[i]->onUpdate(delta);
  // A dead target, or one whose node is gone, is dropped before the search below, so a replacement
  // can be found in the same update.
  if (target && (target->isDead || !target->sceneNode.get())) target.reset();
  auto& battle = BattleModule::Instance();
  if (!target) {
    BattleObject* t = battle.getNearestEnemyByRadius(position(), 1, 100.0f);
    // Returns before the timer advances, so attackTimer stands still while no enemy is within 100
    // units.
    if (!t) return;
    target = t->shared_from_this();
  }
  attackTimer += delta;
  if (attackTimer >= getAttackInterval()) {
    attackTimer = 0;
    auto light = std::make_shared<DaoGuang>(battle.mapTransform.get(), this);
    battle.skillArray[light->id] = light;
  }
}

// With property 13 at 2000 the radius is 1.2 × 5 = 6.
float PlayerObject::attackRadius() { return (static_cast<float>(I(13)) / 10000.0f + 1.0f) * 5.0f; }

void PlayerObject::attack() {
  auto& battle = BattleModule::Instance();
  auto enemies = battle.getEnemyArrayByRadius(position(), 1, attackRadius());
  // With nobody in range there are no hits and no attack animation.
  if (enemies.empty()) return;
  int hits = CommonUtil::Random() <= eng::saturateToInt32(P(17)) ? 2 : 1;
  // A second, separate roll: success gives three hits whatever the first roll gave.
  if (CommonUtil::Random() <= eng::saturateToInt32(P(18))) hits = 3;
  for (BattleObject* e : enemies)
    for (int i = 0; i < hits; ++i) e->onAttackHurt(this, 1.0f);
  if (eng::Animator* a = animator.get()) a->setTrigger("attack");
}

// Skill 1 is the plain attack and uses the attack interval. For the four spells the speed stat is
// taken off the table's cooldown, both divided by 1000: a cd of 8000 and a speed of 1500 give 8 -
// 1.5 = 6.5. The result stays at 0.01 or more, and a skill with no table row starts from 1.
float PlayerObject::getSkillCd(int skillId) {
  if (skillId == 1) return getAttackInterval();
  float base = 1.0f;
  if (const MstSkill* row = MasterManager::Instance().getSkill(skillId)) base = static_cast<float>(row->cd) / 1000.0f;
  float reduction = 0;
  switch (skillId) {
    case 11001:
      reduction = getSkillFengSpeed() / 1000.0f;
      break;
    case 11002:
      reduction = getSkillHuoSpeed() / 1000.0f;
      break;
    case 11003:
      reduction = getSkillBingSpeed() / 1000.0f;
      break;
    case 11004:
      reduction = getSkillLeiSpeed() / 1000.0f;
      break;
    default:
      break;
  }
  return std::max(base - reduction, 0.01f);
}

bool PlayerObject::canDoubleSkill() { return CommonUtil::Random() <= P(17); }

void PlayerObject::afterMove() {
  eng::SceneObject* n = node();
  eng::Camera* cam = eng::Camera::main();
  if (!n) return;
  eng::Vec3 p = n->position();
  // The hero is held inside the field first, so the camera below follows the clamped position.
  p.x = std::clamp(p.x, -12.9f, 12.9f);
  p.y = std::clamp(p.y, -15.1f, 15.1f);
  n->setPosition(p);
  if (!cam || !cam->sceneObject()) return;
  eng::SceneObject* co = cam->sceneObject();
  float halfW = cam->pixelWidth() / 200.0f;
  float halfH = cam->pixelHeight() / 200.0f;
  // A wide view gets a limit that grows with it: at halfW 6 the limit is 11.2, so cx may reach
  // 12.9 + 11.2 - 6 = 18.1, and halfW cancels out for larger views. At halfW 5 the limit is 10 and
  // cx may reach 17.9.
  float limitX = halfW > 5.4f ? halfW + 5.2f : 10.0f;
  float limitY = halfH > 9.6f ? halfH + 0.4f : 10.0f;
  eng::Vec3 now = co->position();
  float cx = p.x + cameraOffset.x;
  float cy = p.y + cameraOffset.y;
  eng::Vec3 next = now;
  // Each axis is tested by itself, so a camera stopped at a side edge can still follow the hero up
  // and down.
  if (!(cx - halfW < -12.9f - limitX || cx + halfW > 12.9f + limitX)) next.x = cx;
  if (!(cy + halfH > 15.1f + limitY || cy - halfH < -15.1f - limitY)) next.y = cy;
  next.z = cameraOffset.z;
  co->setPosition(next);
}

void PlayerObject::Clear() {
  if (eng::SceneObject* obj = sceneObject.get()) ObjectPoolManager::Instance().recycleGameObject(templatePath, obj);
  // The handles are dropped once the node is back in the pool, since the pool may hand it to
  // another object.
  sceneObject.reset();
  sceneNode.reset();
}

DaoGuang::DaoGuang(eng::SceneObject* parent_, PlayerObject* owner_) {
  // The shared pointer keeps the hero alive for as long as the light exists.
  if (owner_) owner = owner_->shared_from_this();
  parent = parent_;
  type = 4;
  team = owner_ ? owner_->team : 0;
  isInit = false;
  int r = eng::Random::get().rangeInt(0, 131);
  // The random part changes only the starting height: a draw of 50 gives y = 1.5.
  born_pos = {-2.0f, static_cast<float>(r + 100) / 100.0f, 0};
  targetPos = born_pos;
  templatePath = skillPath;
  eng::SceneObject* obj = ObjectPoolManager::Instance().getGameObject(skillPath);
  if (!obj) return;
  sceneObject = obj;
  sceneNode = obj;
  obj->setParent(parent_);
  obj->setPosition(born_pos);
  initSceneObjectProperty();
  isInit = true;
}

void DaoGuang::onUpdate(float delta) {
  if (!isInit) return;
  if (owner && owner->isDead) isDead = true;
  lifeTimer += delta;
  if (lifeTimer >= life_interval) {
    // The hits are measured from the hero's position at this moment, not from where the light has
    // got to. The cast is needed because owner is held as a BattleObject, which the light knows
    // only as its base type.
    if (auto* hero = dynamic_cast<PlayerObject*>(owner.get())) hero->attack();
    isDead = true;
  }
  if (eng::SceneObject* n = node()) {
    eng::Vec3 p = n->position();
    n->setPosition({p.x + 5.0f * delta, p.y, p.z});
    // Turns the node's up direction to the right, along its flight.
    n->setUp({1, 0, 0});
  }
}

void DaoGuang::Clear() {
  if (eng::SceneObject* obj = sceneObject.get()) ObjectPoolManager::Instance().recycleGameObject(skillPath, obj);
  sceneObject.reset();
  sceneNode.reset();
}
