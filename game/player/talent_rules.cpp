// Talents (points from the level), the six role-talent slots with their
// candidates, and spirit talents (points bought with coins).
#include <vector>

#include "engine/core/event_bus.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/consume_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"

namespace {

// One of these is the price of a talent reset.
constexpr int kTalentItem = 1;
constexpr int kRoleTalentSlots = 6;
constexpr int kSpiritResetDiamonds = 500;

void save() { eng::EventBus::get().broadcast("OnSavePlayerData"); }

void syncBattleSkills() {
  if (PlayerObject* hero = BattleModule::Instance().battlePlayer) hero->syncSkill();
}

// The refresh stone of a refresh type; any unknown type pays the first stone.
int refreshStone(int type) {
  if (type == 2) return 1332;
  if (type == 3) return 1333;
  return 1331;
}

// Picks the weight column for a single-slot refresh. The full refresh does not come through here;
// it reads weight1 directly.
int roleTalentWeight(const MstRoleTalent& row, int type) {
  switch (type) {
    case 1:
      return row.weight1;
    case 2:
      return row.weight2;
    case 3:
      return row.weight3;
    default:
      return 0;
  }
}

}  // namespace

// ---- talents ----

int PlyPlayer::getMaxTalentPoint() const { return level / 10; }

// Free points are derived, not stored: level 57 gives 5 points, and with 3 talent levels studied 2
// remain. Studying therefore deducts nothing, and a reset needs no refund.
int PlyPlayer::getRemainTalentPoint() const {
  int64_t spent = 0;
  for (const auto& [id, talent] : talent_array) spent += talent.level;
  const int64_t remain = static_cast<int64_t>(getMaxTalentPoint()) - spent;
  // Stays at 0 if more is studied than the level now grants.
  return remain > 0 ? static_cast<int>(remain) : 0;
}

int PlyPlayer::getTalentStudyPointByGroup(int group) const {
  const MasterManager& master = MasterManager::Instance();
  int sum = 0;
  for (const auto& [id, talent] : talent_array) {
    const MstTalent* row = master.getTalent(id);
    // Adds levels, not the number of talents: two talents at levels 3 and 2 count as 5. A talent
    // without a table row is left out.
    if (row && row->group == group) sum += talent.level;
  }
  return sum;
}

eng::OrderedMap<int, int> PlyPlayer::getTalentStudyPointByGroupAndFloor(int group) const {
  const MasterManager& master = MasterManager::Instance();
  eng::OrderedMap<int, int> byFloor;
  for (const auto& [id, talent] : talent_array) {
    const MstTalent* row = master.getTalent(id);
    // Levels add up per floor, and a floor with no studied talent of the group gets no entry, so
    // callers must expect missing keys.
    if (row && row->group == group) byFloor[row->floor] += talent.level;
  }
  return byFloor;
}

Refusal PlyPlayer::studyTalentRefusal(int id) const {
  const MstTalent* row = MasterManager::Instance().getTalent(id);
  if (!row) return Refusal::silently();
  // The order of the tests decides which message appears: free points first, then the points spent
  // in the group, then the talent's own limit.
  if (getRemainTalentPoint() <= 0) return Refusal::because("操作失败");
  // need_point is held against the points spent in the whole group, whatever their floor.
  if (getTalentStudyPointByGroup(row->group) < row->need_point) return Refusal::because("条件不满足");
  const PlyTalent* owned = talent_array.find(id);
  if (owned && owned->level >= row->level_limit) return Refusal::because("已达最大等级");
  return Refusal::none();
}

bool PlyPlayer::studyTalent(int id) {
  if (refuse(studyTalentRefusal(id))) return false;
  PlyTalent* talent = talent_array.find(id);
  // A new record starts at level 0, so the increment below serves the first study and later ones
  // alike.
  if (!talent) talent = &talent_array.set(id, PlyTalent::Create(id, 0));
  talent->level += 1;
  recalculate(true);
  save();
  return true;
}

Refusal PlyPlayer::resetTalentRefusal() const {
  if (talent_array.empty()) return Refusal::because("无法遗忘，请选研习");
  if (getItemCount(kTalentItem) < 1) return Refusal::because("材料不足");
  return Refusal::none();
}

bool PlyPlayer::resetTalent() {
  if (refuse(resetTalentRefusal())) return false;
  // Paid before the talents are cleared, so a failed payment leaves them in place.
  if (!ConsumeModule::payCost(*this, kTalentItem, 1, "材料不足")) return false;
  talent_array.clear();
  recalculate(true);
  save();
  return true;
}

// ---- role talents ----

bool PlyPlayer::refreshRoleTalent() {
  // Starts from nothing, so candidates still waiting in the slots are dropped along with the old
  // talents.
  role_talent_array.clear();
  const auto& rows = MasterManager::Instance().MstRoleTalentDict;
  std::vector<int> drawn;
  for (int slot = 1; slot <= kRoleTalentSlots; ++slot) {
    // The pool is rebuilt for each slot without the ids already drawn, so no talent fills two
    // slots.
    std::vector<IdValuePair> weights;
    for (const auto& [id, row] : rows) {
      bool taken = false;
      for (int d : drawn) taken = taken || d == id;
      if (!taken) weights.push_back(IdValuePair::Create(id, row->weight1));
    }
    const int talentId = CommonUtil::randomWeightArray(weights);
    // 0 means the draw found nothing. It is not remembered as drawn, and the slot is still
    // created, holding talent 0.
    if (talentId != 0) drawn.push_back(talentId);
    role_talent_array.set(slot, PlyRoleTalent::Create(slot, talentId));
  }
  recalculate(true);
  save();
  eng::EventBus::get().broadcast("OnUILobbyRefreshTalent");
  return true;
}

Refusal PlyPlayer::refreshRoleTalentByPosRefusal(int pos, int type) const {
  const PlyRoleTalent* slot = role_talent_array.find(pos);
  if (!slot) return Refusal::silently();
  // A waiting candidate must first be accepted or dropped through replaceRoleTalentByPos or
  // removeRoleTalentByPos, so a refresh cannot overwrite it.
  if (slot->new_talent_id > 0) return Refusal::because("操作失败");
  if (getItemCount(refreshStone(type)) < 1) return Refusal::because("材料不足");
  return Refusal::none();
}

bool PlyPlayer::refreshRoleTalentByPos(int pos, int type) {
  if (refuse(refreshRoleTalentByPosRefusal(pos, type))) return false;
  const int stone = refreshStone(type);
  std::vector<IdValuePair> weights;
  for (const auto& [id, row] : MasterManager::Instance().MstRoleTalentDict) {
    bool inSlot = false;
    // Leaves out the talents now in the slots, including the one being refreshed, so the candidate
    // differs from what the slot already holds.
    for (const auto& [slotId, held] : role_talent_array) inSlot = inSlot || held.talent_id == id;
    if (!inSlot) weights.push_back(IdValuePair::Create(id, roleTalentWeight(*row, type)));
  }
  const int candidate = CommonUtil::randomWeightArray(weights);
  // A draw that finds nothing must not cost a stone.
  if (candidate == 0) return false;
  if (!ConsumeModule::payCost(*this, stone, 1, "材料不足")) return false;
  // The candidate merely waits beside the current talent, which stays in force, so no
  // recalculation is needed.
  role_talent_array.at(pos).new_talent_id = candidate;
  save();
  return true;
}

Refusal PlyPlayer::roleTalentCandidateRefusal(int pos) const {
  const PlyRoleTalent* slot = role_talent_array.find(pos);
  if (!slot) return Refusal::silently();
  // Shared by accepting and dropping, since both need a waiting candidate.
  if (slot->new_talent_id == 0) return Refusal::because("操作失败");
  return Refusal::none();
}

bool PlyPlayer::replaceRoleTalentByPos(int pos) {
  if (refuse(roleTalentCandidateRefusal(pos))) return false;
  PlyRoleTalent* slot = role_talent_array.find(pos);
  slot->talent_id = slot->new_talent_id;
  // Cleared after the copy above; this also allows the slot to be refreshed again.
  slot->new_talent_id = 0;
  recalculate(true);
  save();
  return true;
}

bool PlyPlayer::removeRoleTalentByPos(int pos) {
  if (refuse(roleTalentCandidateRefusal(pos))) return false;
  PlyRoleTalent* slot = role_talent_array.find(pos);
  // The talent in force does not change, so a save is enough. The stone paid for the draw is not
  // returned.
  slot->new_talent_id = 0;
  save();
  return true;
}

// ---- spirit talents ----

Refusal PlyPlayer::upgradeSpiritTalentRefusal() const {
  // The row of the next level holds the price of that point; no row means that the last one has
  // been bought.
  const MstSpiritTalentPoint* row = MasterManager::Instance().getSpiritTalentPoint(spirit_talent_level + 1);
  if (!row) return Refusal::because("已达最多天赋点");
  if (coin < row->cost_coin) return Refusal::because("货币不足");
  return Refusal::none();
}

bool PlyPlayer::upgradeSpiritTalent() {
  if (refuse(upgradeSpiritTalentRefusal())) return false;
  const MstSpiritTalentPoint* row = MasterManager::Instance().getSpiritTalentPoint(spirit_talent_level + 1);
  if (!ConsumeModule::payCost(*this, 6001, row->cost_coin, "货币不足")) return false;
  // Counts points bought, not points spent. A new point has no effect until it is studied, so
  // nothing is recalculated here.
  spirit_talent_level += 1;
  save();
  return true;
}

int PlyPlayer::getSpiritTalentTotalPoint() const {
  // Each studied level used one point, so the sum of levels is the number of points spent.
  int sum = 0;
  for (const auto& [id, talent] : spirit_talent_array) sum += talent.level;
  return sum;
}

Refusal PlyPlayer::studySpiritTalentRefusal(int id) const {
  // Compares points spent with points bought: with 12 bought and 12 spent, nothing more can be
  // studied until another is bought or the talents are reset.
  if (getSpiritTalentTotalPoint() >= spirit_talent_level) return Refusal::because("天赋点不够");
  const MstSpiritTalent* row = MasterManager::Instance().getSpiritTalent(id);
  if (!row) return Refusal::silently();
  const PlySpiritTalent* talent = spirit_talent_array.find(id);
  if ((talent ? talent->level : 0) >= row->level_limit) return Refusal::because("已达最大等级");
  return Refusal::none();
}

bool PlyPlayer::studySpiritTalent(int id) {
  if (refuse(studySpiritTalentRefusal(id))) return false;
  PlySpiritTalent* talent = spirit_talent_array.find(id);
  // Read before the record is created, so the first study gives level 1 whatever level a new
  // record starts with.
  const int current = talent ? talent->level : 0;
  if (!talent) talent = &spirit_talent_array.set(id, PlySpiritTalent::Create(id));
  talent->level = current + 1;
  recalculate(true);
  save();
  // Follows the recalculation, so that a hero in battle picks up the new values.
  syncBattleSkills();
  return true;
}

Refusal PlyPlayer::resetSpiritTalentRefusal() const {
  // Tests spent points rather than bought ones, so a player with nothing studied is not charged
  // for a reset.
  if (getSpiritTalentTotalPoint() == 0) return Refusal::because("暂未学习任何天赋点，无法遗忘");
  if (diamond < kSpiritResetDiamonds) return Refusal::because("货币不足");
  return Refusal::none();
}

bool PlyPlayer::resetSpiritTalent() {
  if (refuse(resetSpiritTalentRefusal())) return false;
  // 6000 is the item id under which diamonds are paid. The talents are cleared after the payment
  // succeeds.
  if (!ConsumeModule::payCost(*this, 6000, kSpiritResetDiamonds, "货币不足")) return false;
  // spirit_talent_level is left alone, so the bought points become free again: 12 bought and 12
  // spent turns into 12 to spend.
  spirit_talent_array.clear();
  recalculate(true);
  save();
  syncBattleSkills();
  return true;
}
