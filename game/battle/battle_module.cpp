/*
 * Drives the fight: onUpdate() first asks checkMapOver() whether the map has ended, then sweeps
 * out the dead, then updates the hero, monsters, bullets, skills, texts, death effects and the
 * map. Death is only a flag until a later frame's sweep, so an object killed midway keeps its
 * place in the list. A win, a loss and changeMap() all meet in gameOver(), which empties the lists
 * and lets initMap() build the next map. The target queries read the same lists and return plain
 * pointers that own nothing.
 */
#include "game/battle/battle_module.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object_arena.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/camera.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_manager.hpp"

BattleModule::~BattleModule() {
  // Targets point both ways between the hero and the monsters.
  for (auto& [id, m] : monsterArray) m->target.reset();
  if (hero_) hero_->target.reset();
}

void BattleModule::Init() {
  eng::Log::info("BattleModule init");
  monsterArray.clear();
  bulletArray.clear();
  skillArray.clear();
  textArray.clear();
  deathEffectArray.clear();
  removeIdArray.clear();
  mapTransform = eng::Engine::get().scenes().findRoot("Map");
  createHero();
  battleView.reset();
  if (UIManager::HasInstance())
    if (UIBaseView* view = UIManager::Instance().getUIView("UILobby"))
      if (view->className() == "UILobbyView") battleView = view;
  initMap(false);
}

// battlePlayer is a plain pointer to what hero_ owns, so the two must be set together or
// battlePlayer would dangle.
void BattleModule::createHero() {
  hero_ = std::make_shared<PlayerObject>(mapTransform.get(), "Prefabs/Game/Player");
  battlePlayer = hero_.get();
}

namespace {
// The parts of a monster its update always reads.
void prefetchParts(const MonsterObject* m) {
  __builtin_prefetch(m);
  __builtin_prefetch(&m->state);
}
}  // namespace

void BattleModule::onUpdate(float delta) {
  if (!battlePlayer) return;
  cameraLooked_ = false;
  inFrame_ = true;
  // Comes before the loops because it may empty every list and replace the map through gameOver().
  checkMapOver();

  removeIdArray.clear();
  for (size_t i = 0; i < monsterArray.size(); ++i) {
    if (i + 8 < monsterArray.size()) __builtin_prefetch(monsterArray.at(i + 8).second.get());
    auto& [id, m] = monsterArray.at(i);
    // A dead monster in state 6 stays in the list; it goes in the first sweep that finds it in
    // another state.
    if (m->isDead && m->state != 6) {
      m->Clear();
      removeIdArray.push_back(id);
    }
  }
  monsterArray.eraseIds(removeIdArray);
  removeIdArray.clear();
  for (auto& [id, b] : bulletArray) {
    if (b->isDead) {
      b->Clear();
      removeIdArray.push_back(id);
    }
  }
  bulletArray.eraseIds(removeIdArray);
  removeIdArray.clear();
  for (auto& [id, s] : skillArray) {
    if (s->isDead) {
      s->Clear();
      removeIdArray.push_back(id);
    }
  }
  skillArray.eraseIds(removeIdArray);
  removeIdArray.clear();
  // Last first, as the texts have always been cleared; then one pass removes them.
  for (size_t i = textArray.size(); i-- > 0;)
    if (textArray[i]->isDead) textArray[i]->Clear();
  std::erase_if(textArray, [](const auto& t) { return t->isDead; });
  for (size_t i = deathEffectArray.size(); i-- > 0;)
    if (deathEffectArray[i]->isDead) deathEffectArray[i]->Clear();
  std::erase_if(deathEffectArray, [](const auto& d) { return d->isDead; });

  // The hero goes first: whatever its update adds to the lists below gets a first update in this
  // same frame.
  battlePlayer->onUpdate(delta);
  // Indexed: an update may add to the list it is in.
  for (size_t i = 0; i < monsterArray.size(); ++i) {
    // The monsters and their scene nodes lie all over the heap: ask for the
    // ones a few places ahead while this one runs (the monster, then the
    // handle entry of its node, then the node).
    if (i + 12 < monsterArray.size()) prefetchParts(monsterArray.at(i + 12).second.get());
    if (i + 8 < monsterArray.size())
      if (const MonsterObject* m = monsterArray.at(i + 8).second.get(); m->updateReadsNode(delta))
        m->prefetchNodeHandle();
    // The three distances give each fetch time to arrive before the next one needs it: monster 12
    // is asked for at i = 0, its handle entry at i = 4, its node at i = 8, and it runs at i = 12.
    if (i + 4 < monsterArray.size())
      if (const MonsterObject* m = monsterArray.at(i + 4).second.get(); m->updateReadsNode(delta))
        if (eng::SceneObject* n = m->node()) __builtin_prefetch(n);
    monsterArray.at(i).second->onUpdate(delta);
  }
  for (size_t i = 0; i < bulletArray.size(); ++i) {
    if (i + 8 < bulletArray.size()) {
      const BulletObject* b = bulletArray.at(i + 8).second.get();
      __builtin_prefetch(b);
      __builtin_prefetch(&b->sceneNode);
      __builtin_prefetch(&b->owner);
    }
    if (i + 4 < bulletArray.size()) {
      const BulletObject* b = bulletArray.at(i + 4).second.get();
      __builtin_prefetch(b->owner.get());
      if (eng::SceneObject* n = b->node()) __builtin_prefetch(n);
    }
    bulletArray.at(i).second->onUpdate(delta);
  }
  for (size_t i = 0; i < skillArray.size(); ++i) skillArray.at(i).second->onUpdate(delta);
  for (size_t i = 0; i < textArray.size(); ++i) textArray[i]->onUpdate(delta);
  for (size_t i = 0; i < deathEffectArray.size(); ++i) deathEffectArray[i]->onUpdate(delta);
  if (map) map->onUpdate(delta);
  battleTime += delta;
  mapTime += delta;
  inFrame_ = false;
}

// The order of the tests ranks the outcomes: a dead hero loses even with the field empty, and a
// cleared map wins even in the frame that reaches 40 seconds.
void BattleModule::checkMapOver() {
  if (battlePlayer && battlePlayer->isDead) {
    if (NoticeManager::HasInstance()) NoticeManager::Instance().addMessage("您已死亡，请重新再来！");
    gameOver(true);
    return;
  }
  if (!map) return;
  // An empty field is not enough: before refresh_all is set, a map with no living monster at the
  // moment would count as won.
  if (map->refresh_all && getMonsterCount() == 0) {
    // The reward comes before gameOver(), which zeroes mapTime and replaces this map.
    map->sendWinReward();
    choose_map_type = 1;
    // Type 1 with id 0 counts as no choice in initMap(), which then takes the map stored in the
    // player.
    choose_map_id = 0;
    choose_map_level = 0;
    gameOver(false);
    return;
  }
  if (map->hasRefreshBoss && battleTime >= 40.0f) gameOver(true);
}

void BattleModule::changeMap(int mapType, int mapId, int mapLevel) {
  choose_map_type = mapType;
  choose_map_id = mapId;
  choose_map_level = mapLevel;
  gameOver(false);
}

// Unlike the sweep in onUpdate(), it takes the living too, and monsters in state 6. The hero is in
// none of these lists.
void BattleModule::clearAll() {
  for (auto& [id, m] : monsterArray) m->Clear();
  monsterArray.clear();
  for (auto& [id, b] : bulletArray) b->Clear();
  bulletArray.clear();
  for (auto& [id, s] : skillArray) s->Clear();
  skillArray.clear();
  for (auto& t : textArray) t->Clear();
  textArray.clear();
  for (auto& d : deathEffectArray) d->Clear();
  deathEffectArray.clear();
}

// Ends the map after a win as well as a loss. The lists are emptied first, so what the new map
// adds while it is built is kept.
void BattleModule::gameOver(bool usePass) {
  clearAll();
  battleTime = 0;
  mapTime = 0;
  initMap(usePass);
}

void BattleModule::initMap(bool usePass) {
  if (!battlePlayer) createHero();
  battlePlayer->reset();
  PlyPlayer* player = DataManager::HasInstance() ? DataManager::Instance().player.get() : nullptr;
  // Types other than 0 and 1 pass unchecked: (1, 3, 0) is empty, (2, 0, 0) is not.
  bool empty = choose_map_type == 0 || (choose_map_type == 1 && (choose_map_id == 0 || choose_map_level == 0));
  if (empty && player) {
    choose_map_type = 1;
    choose_map_id = player->choose_map_id;
    choose_map_level = player->choose_map_level;
  }
  // Overrides the choice and writes it to the player too, so later maps without a choice start
  // there as well. After a lost type 2 map, a passed map 3 at level 5 gives type 1, map 3, level
  // 5. Without a player the old choice is played again.
  if (usePass && player) {
    player->choose_map_id = player->pass_max_map_id;
    player->choose_map_level = player->pass_max_map_level;
    choose_map_type = 1;
    choose_map_id = player->choose_map_id;
    choose_map_level = player->choose_map_level;
  }
  switch (choose_map_type) {
    case 2:
      map = std::make_unique<MapChallenge>(choose_map_id, choose_map_level);
      break;
    case 3:
      map = std::make_unique<MapTower>(choose_map_id, choose_map_level);
      break;
    case 4:
      map = std::make_unique<MapEquip>(choose_map_id, choose_map_level);
      break;
    case 5:
      map = std::make_unique<MapForm>(choose_map_id, choose_map_level);
      break;
    default:
      map = std::make_unique<MapDaily>(choose_map_id, choose_map_level);
      break;
  }
  // Init() comes here without gameOver(), so the clocks are zeroed here as well.
  battleTime = 0;
  mapTime = 0;
}

void BattleModule::createMonster(int monsterId, eng::Vec3 pos) {
  // Thousands of monsters, walked every frame: kept close together.
  auto m = std::allocate_shared<MonsterObject>(eng::ArenaAllocator<MonsterObject>{}, mapTransform.get(), pos,
                                               monsterId, false);
  // Ids count up, so a new monster goes last: the ascending order holds, and an update loop that
  // is running still reaches it.
  monsterArray[m->id] = m;
}

void BattleModule::createBoss(int monsterId, eng::Vec3 pos) {
  auto m = std::allocate_shared<MonsterBoss2001>(eng::ArenaAllocator<MonsterBoss2001>{}, mapTransform.get(),
                                                 pos, monsterId, true);
  monsterArray[m->id] = m;
}

// The dead are left out because they stay listed until swept; otherwise a win would come late, or
// not at all while one is in state 6.
int BattleModule::getMonsterCount() const {
  int n = 0;
  for (const auto& [id, m] : monsterArray)
    if (!m->isDead) ++n;
  return n;
}

int BattleModule::getMapRemainMonsterCount() const {
  if (!map) return 0;
  return map->getMapRemainMonsterCount() + getMonsterCount();
}

eng::BigInt BattleModule::getMapArmor() const { return map ? map->monsterProperty.armor_point : eng::BigInt(0); }

namespace {
bool within(BattleObject* o, eng::Vec3 pos, float radius) { return eng::Vec3::distance(o->position(), pos) <= radius; }
}  // namespace

// team is the asker's: team 1 gets monsters in ascending id order, another team gets the hero or
// nothing.
std::vector<BattleObject*> BattleModule::getEnemyArrayByRadius(eng::Vec3 pos, int team, float radius) const {
  std::vector<BattleObject*> out;
  if (team == 1) {
    for (const auto& [id, m] : monsterArray)
      if (m->canBeTarget() && within(m.get(), pos, radius)) out.push_back(m.get());
  } else if (battlePlayer && battlePlayer->canBeTarget() && within(battlePlayer, pos, radius)) {
    out.push_back(battlePlayer);
  }
  return out;
}

// Another team than 1 gets the hero at whatever distance; the radius limits only the search among
// monsters.
BattleObject* BattleModule::getNearestEnemyByRadius(eng::Vec3 pos, int team, float radius) const {
  if (team != 1) return battlePlayer && battlePlayer->canBeTarget() ? battlePlayer : nullptr;
  float best = 0;
  BattleObject* found = nullptr;
  for (const auto& [id, m] : monsterArray) {
    if (!m->canBeTarget()) continue;
    float d = eng::Vec3::distance(m->position(), pos);
    if (d > radius) continue;
    if (d < best || best == 0) {
      best = d;
      found = m.get();
    }
  }
  return found;
}

BattleObject* BattleModule::getFarthestEnemyByRadius(eng::Vec3 pos, int team, float radius) const {
  if (team != 1) return battlePlayer && battlePlayer->canBeTarget() ? battlePlayer : nullptr;
  float best = 0;
  BattleObject* found = nullptr;
  for (const auto& [id, m] : monsterArray) {
    if (!m->canBeTarget()) continue;
    float d = eng::Vec3::distance(m->position(), pos);
    if (d > radius) continue;
    // best == 0 lets in the first monster even at distance 0. With radius 6 and distances 3, 7 and
    // 5, 3 is taken, 7 is skipped above and 5 replaces 3.
    if (d > best || best == 0) {
      best = d;
      found = m.get();
    }
  }
  return found;
}

namespace {
BattleObject* pick(const std::vector<BattleObject*>& list) {
  // An empty list must leave here, or the bounds below would be 0 and -1.
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(CommonUtil::Random(0, static_cast<int>(list.size()) - 1))];
}
}  // namespace

BattleObject* BattleModule::getRandomEnemy(int team) const {
  std::vector<BattleObject*> list;
  if (team == 1) {
    for (const auto& [id, m] : monsterArray)
      if (m->canBeTarget()) list.push_back(m.get());
  } else if (battlePlayer && battlePlayer->canBeTarget()) {
    list.push_back(battlePlayer);
  }
  return pick(list);
}

BattleObject* BattleModule::getRandomEnemyByRadius(eng::Vec3 pos, int team, float radius) const {
  std::vector<BattleObject*> list;
  if (team == 1) {
    list = getEnemyArrayByRadius(pos, team, radius);
  } else if (battlePlayer && battlePlayer->canBeTarget()) {
    list.push_back(battlePlayer);
  }
  return pick(list);
}

// Here team is the object's own, the reverse of the queries above: type 1 with team 1 is the hero.
// These are the three values initSceneObjectProperty() gives a node's tag. A dead object not yet
// swept is still found.
BattleObject* BattleModule::getBattleObject(int64_t id, int type, int team) const {
  switch (type) {
    case 4: {
      auto it = skillArray.find(id);
      return it == skillArray.end() ? nullptr : it->second.get();
    }
    case 2: {
      auto it = bulletArray.find(id);
      return it == bulletArray.end() ? nullptr : it->second.get();
    }
    case 1: {
      if (team == 1) return battlePlayer && battlePlayer->id == id ? battlePlayer : nullptr;
      auto it = monsterArray.find(id);
      return it == monsterArray.end() ? nullptr : it->second.get();
    }
    default:
      return nullptr;
  }
}

eng::SceneObject* BattleModule::getBattlePanelTransform() const {
  UIBaseView* view = battleView.get();
  eng::SceneObject* root = view ? view->sceneObject() : nullptr;
  return root ? root->probe("ContentRoot/DamagePanel") : nullptr;
}

eng::Vec3 BattleModule::worldToScreenPoint(eng::Vec3 world) const {
  if (!inFrame_ || !cameraLooked_) {
    camera_ = eng::Camera::main();
    // True only inside onUpdate(), so calls from elsewhere look the camera up each time. A failed
    // lookup is remembered too, which saves walking the scene again for the next text.
    cameraLooked_ = inFrame_;
  }
  eng::Camera* cam = camera_.get();
  if (cam) return cam->worldToScreenPoint(world);
  eng::Vec2 s = eng::WorldCamera{}.worldToScreenPoint(world.xy());
  return {s.x, s.y, world.z};
}
