// Role training: the seven role properties, role forms, the role star,
// bloodlines, energy bullets, the kill-fed and ad-fed tracks and the two
// collections.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/event_bus.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/blood_caps.hpp"
#include "game/player/consume_module.hpp"
#include "game/player/drop_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/notice_manager.hpp"

namespace {

// Applies the player's training purchases. Most of them are a pair: a const refusal method that
// returns the first unmet condition, and an action that asks it again, pays through payChecked and
// only then writes the new level or record. Because payment comes before the write, a failed
// payment leaves the progress as it was. Most actions end in changed, which derives the properties
// before it asks for the save.
constexpr int kDiamond = 6000;
constexpr int kCoin = 6001;
constexpr int kFormItem = 1;
constexpr int kBloodStarItem = 1002;
constexpr int kAdTrackItem = 1006;
constexpr int kRoleUpgradeTask = 7;
constexpr int kBloodRefundPerLevel = 5;

void toast(const char* text) { NoticeManager::Instance().addMessage(text); }
void broadcast(const char* event) { eng::EventBus::get().broadcast(event); }

// Pays the checked costs in one go; costs of 0 are left out so that a free
// step never depends on the catalogue row of its item.
bool payChecked(PlyPlayer& player, const std::vector<ConsumeModule::Cost>& costs) {
  std::vector<ConsumeModule::Cost> due;
  for (const ConsumeModule::Cost& c : costs) {
    if (c.count > 0) due.push_back(c);
  }
  // With nothing left to pay this is true without calling payCosts, so a wholly free step
  // succeeds.
  return due.empty() || ConsumeModule::payCosts(player, due);
}

// Derive and request a save: the tail of every change here.
void changed(PlyPlayer& player) {
  // The derivation goes first, so whatever answers the save request finds the new battle point.
  player.recalculate(true);
  broadcast("OnSavePlayerData");
}

}  // namespace

// The first level decides: a press that buys at least one acts.
Refusal PlyPlayer::upgradeRolePropertyRefusal(int type) const {
  // Looks the level up without entering it, since this method is const. A type with no entry
  // counts as level 0, so the row asked for is that of level 1.
  const int* from = role_property_level_array.find(type);
  const MstRoleProperty* row = MasterManager::Instance().getRoleProperty((from ? *from : 0) + 1);
  if (!row) return Refusal::silently();
  const eng::BigInt cost = row->getCoin(type);
  // A cost or value of 0 means the row offers nothing for this type, so its track ends here
  // without a message.
  if (cost == 0 || row->getValue(type) == 0) return Refusal::silently();
  if (coin < cost) return Refusal::because("货币不足");
  return Refusal::none();
}

bool PlyPlayer::upgradeRoleProperty(int type, int count) {
  // Reading the level enters a missing type at level 0, refused or not.
  const int from = role_property_level_array[type];
  if (refuse(upgradeRolePropertyRefusal(type))) return false;
  // A count below 1 buys one level, and the task counts what was asked for,
  // so it is read as 1 throughout: a negative count must not undo task progress.
  const int requested = std::max(count, 1);
  const MasterManager& master = MasterManager::Instance();
  eng::BigInt total = 0;
  int k = 0;
  // Adds up prices until the count is reached, the rows end or the coins fall short. With 100
  // coins, prices of 40, 50 and 60 and a request for 5, total reaches 90 after two levels; the
  // third would need 150, so the toast shows and the two levels are still bought.
  do {
    const MstRoleProperty* row = master.getRoleProperty(from + k + 1);
    if (!row) break;
    const eng::BigInt cost = row->getCoin(type);
    if (cost == 0 || row->getValue(type) == 0) break;
    if (coin < total + cost) {
      toast("货币不足");
      break;
    }
    total += cost;
    ++k;
  } while (k < requested);
  if (k == 0) return false;
  if (!payChecked(*this, {{kCoin, total, "货币不足"}})) return false;
  // Only the k levels that were paid for are entered, which can be fewer than requested.
  role_property_level_array.set(type, from + k);
  recalculate(true);
  // Stands between the derivation and the save request so that the task progress is in place when
  // the save is asked for; calling changed instead would leave no room for it.
  doTask(kRoleUpgradeTask, requested);
  broadcast("OnSavePlayerData");
  return true;
}

Refusal PlyPlayer::unlockRoleFormRefusal(int id) const {
  // An owned form is turned away before any price is looked at, so it cannot be paid for twice.
  if (role_form_array.contains(id)) return Refusal::silently();
  const MstRoleForm* row = MasterManager::Instance().getRoleForm(id);
  if (!row) return Refusal::because("已达最大等级");
  if (level < row->need_level) return Refusal::because("境界不足");
  if (coin < row->cost_coin) return Refusal::because("货币不足");
  if (getItemCount(kFormItem) < row->cost_item) return Refusal::because("材料不足");
  return Refusal::none();
}

bool PlyPlayer::unlockRoleForm(int id) {
  if (refuse(unlockRoleFormRefusal(id))) return false;
  // Not null here, because the refusal has just turned away an id without a row.
  const MstRoleForm* row = MasterManager::Instance().getRoleForm(id);
  if (!payChecked(*this, {{kCoin, row->cost_coin, "货币不足"}, {kFormItem, row->cost_item, "材料不足"}})) {
    return false;
  }
  role_form_array.set(id, PlyRoleForm::Create(id));
  broadcast("OnSavePlayerData");
  return true;
}

bool PlyPlayer::useRoleForm(int id) {
  if (!role_form_array.contains(id)) return false;
  role_form_id = id;
  changed(*this);
  return true;
}

bool PlyPlayer::removeRoleForm() {
  // 0 stands for no form worn. The form itself stays in role_form_array and can be put on again.
  role_form_id = 0;
  changed(*this);
  return true;
}

Refusal PlyPlayer::upgradeRoleStarRefusal() const {
  // Conditions and price come from the row of the star being bought, not of the one held.
  const MstRoleStar* row = MasterManager::Instance().getRoleStar(role_star_level + 1);
  if (!row) return Refusal::silently();
  if (level < row->need_level) return Refusal::because("条件不满足");
  if (getItemCount(kFormItem) < row->cost_item_count) return Refusal::because("材料不足");
  if (coin < eng::bigFromInt64(row->cost_coin)) return Refusal::because("货币不足");
  return Refusal::none();
}

bool PlyPlayer::upgradeRoleStar() {
  if (refuse(upgradeRoleStarRefusal())) return false;
  const MstRoleStar* row = MasterManager::Instance().getRoleStar(role_star_level + 1);
  if (!payChecked(*this, {{kFormItem, row->cost_item_count, "材料不足"},
                          {kCoin, eng::bigFromInt64(row->cost_coin), "货币不足"}})) {
    return false;
  }
  role_star_level += 1;
  changed(*this);
  return true;
}

// One talent point for each player level: at level 30 the bloodline levels of all kinds together
// can reach 30.
int PlyPlayer::getBloodTotalLevel() const { return level; }

int PlyPlayer::getBloodUseLevel() const {
  // Summed in 64 bits and saturated at the end, so the total cannot wrap to a negative number and
  // open the budget again.
  int64_t sum = 0;
  for (const auto& [kind, blood] : blood_array) sum += blood.level;
  return eng::saturateToInt32(eng::bigFromInt64(sum));
}

Refusal PlyPlayer::upgradeBloodRefusal(int id) const {
  // The shared budget is tested before the kind's own cap, so with no points left the text speaks
  // of points even for a bloodline at its cap.
  if (getBloodUseLevel() >= getBloodTotalLevel()) return Refusal::because("天赋点不够");
  const PlyBlood* blood = blood_array.find(id);
  if (blood && blood->level >= bloodLevelCap(id)) return Refusal::because("已达最大等级");
  return Refusal::none();
}

bool PlyPlayer::upgradeBlood(int id) {
  if (refuse(upgradeBloodRefusal(id))) return false;
  const PlyBlood* blood = blood_array.find(id);
  // The first level of a kind makes its record, which has to exist before the at call below.
  if (!blood) blood_array.set(id, PlyBlood::Create(id));
  blood_array.at(id).level += 1;
  changed(*this);
  return true;
}

Refusal PlyPlayer::resetBloodRefusal() const {
  // Tested before the price, so a reset that would give nothing back takes no diamonds.
  if (getBloodUseLevel() <= 0) return Refusal::because("暂未学习任何天赋点，无法遗忘");
  if (diamond < kBloodResetPrice) return Refusal::because("货币不足");
  return Refusal::none();
}

bool PlyPlayer::resetBlood() {
  if (refuse(resetBloodRefusal())) return false;
  if (!payChecked(*this, {{kDiamond, kBloodResetPrice, "货币不足"}})) return false;
  int64_t reset = 0;
  // Only the levels go to 0. The records stay, and with them the stars bought through
  // upgradeBloodStar.
  for (auto& [kind, blood] : blood_array) {
    reset += blood.level;
    blood.level = 0;
  }
  // The refund depends on the sum gathered before the levels were cleared: 12 levels give back 12
  // * 5 = 60 form items.
  DropModule::dropOne(*this, 1, kFormItem, eng::bigFromInt64(reset * kBloodRefundPerLevel));
  changed(*this);
  return true;
}

// No star costs coins. payChecked leaves the 0 out, so only the star items are taken.
eng::BigInt PlyPlayer::getBloodStarCostCoin(int /*nextStar*/) const { return 0; }

Refusal PlyPlayer::upgradeBloodStarRefusal(int id) const {
  const PlyBlood* blood = blood_array.find(id);
  if (blood && blood->star >= kBloodStarCap) return Refusal::because("已达最大等级");
  const int star = blood ? blood->star : 0;
  // The price rises by ten with each star held: the first star costs 10 * 0 + 10 = 10 items, the
  // step from 3 to 4 costs 40.
  const eng::BigInt itemCost = 10 * star + 10;
  if (getItemCount(kBloodStarItem) < itemCost) return Refusal::because("材料不足");
  const eng::BigInt coinCost = getBloodStarCostCoin(star + 1);
  if (coin < coinCost) return Refusal::because("货币不足");
  return Refusal::none();
}

bool PlyPlayer::upgradeBloodStar(int id) {
  if (refuse(upgradeBloodStarRefusal(id))) return false;
  const PlyBlood* blood = blood_array.find(id);
  const int star = blood ? blood->star : 0;
  // Has to stay the same formula as in the refusal, or the amount tested and the amount charged
  // would differ.
  const eng::BigInt itemCost = 10 * star + 10;
  const eng::BigInt coinCost = getBloodStarCostCoin(star + 1);
  if (!payChecked(*this, {{kBloodStarItem, itemCost, "材料不足"}, {kCoin, coinCost, "货币不足"}}))
    return false;
  // A star can be bought for a kind that has no level yet, so the record may have to be made here
  // too.
  if (!blood_array.contains(id)) blood_array.set(id, PlyBlood::Create(id));
  blood_array.at(id).star += 1;
  changed(*this);
  return true;
}

int PlyPlayer::getBulletValue(int id) const {
  const PlyBullet* bullet = bullet_array.find(id);
  // A bullet without a record reads the row of level 0; if there is no such row the value is 0.
  const MstBullet* row = MasterManager::Instance().getBullet(bullet ? bullet->level : 0);
  return row ? row->getParam(id) : 0;
}

Refusal PlyPlayer::upgradeBulletRefusal(int id) const {
  const PlyBullet* bullet = bullet_array.find(id);
  const int from = bullet ? bullet->level : 0;
  const MstBullet* row = MasterManager::Instance().getBullet(from + 1);
  const int cost = row ? row->getCost(id) : 0;
  // A missing row and a cost of 0 both end the track, so they share the maximum-level text.
  if (cost == 0) return Refusal::because("已达最大等级");
  // The bullet's id is also the id of the item that pays for it.
  if (getItemCount(id) < cost) return Refusal::because("材料不足");
  return Refusal::none();
}

bool PlyPlayer::upgradeBullet(int id) {
  if (refuse(upgradeBulletRefusal(id))) return false;
  const PlyBullet* bullet = bullet_array.find(id);
  const int from = bullet ? bullet->level : 0;
  const MstBullet* row = MasterManager::Instance().getBullet(from + 1);
  const int cost = row ? row->getCost(id) : 0;
  if (!payChecked(*this, {{id, cost, "材料不足"}})) return false;
  if (!bullet_array.contains(id)) bullet_array.set(id, PlyBullet::Create(id));
  bullet_array.at(id).level = from + 1;
  changed(*this);
  return true;
}

Refusal PlyPlayer::upgradeTimeSystemRefusal(int id) const {
  // Levels are bought strictly in order. At level 4 only id 5 passes, and once 5 is bought a
  // second request for it is refused.
  if (id != time_system_level + 1) return Refusal::because("请先解锁上一级");
  const MstTimeSystem* row = MasterManager::Instance().getTimeSystem(id);
  if (!row) return Refusal::silently();
  if (time_system_energy < row->need_time) return Refusal::because("条件不满足");
  if (coin < row->cost_coin) return Refusal::because("货币不足");
  return Refusal::none();
}

bool PlyPlayer::upgradeTimeSystem(int id) {
  if (refuse(upgradeTimeSystemRefusal(id))) return false;
  const MstTimeSystem* row = MasterManager::Instance().getTimeSystem(id);
  if (!payChecked(*this, {{kCoin, row->cost_coin, "货币不足"}})) return false;
  // The energy is spent and not merely compared: with 500 gathered and 300 needed, 200 carry over
  // to the next level.
  time_system_energy -= row->need_time;
  time_system_level = id;
  changed(*this);
  return true;
}

Refusal PlyPlayer::upgradeAdvertiseProeprtyRefusal(int id) const {
  if (id != advertise_property_level + 1) return Refusal::because("请先解锁上一级");
  const MstAdvertiseProperty* row = MasterManager::Instance().getAdvertiseProperty(id);
  if (!row) return Refusal::silently();
  // The watch count is only a threshold and is not reduced by the purchase, unlike the energy of
  // the time system.
  if (advertise_info.total_watch_count < row->need_count) return Refusal::because("条件不满足");
  // Both shortfalls show the currency text.
  if (coin < row->cost_coin || getItemCount(kAdTrackItem) < row->cost_item)
    return Refusal::because("货币不足");
  return Refusal::none();
}

bool PlyPlayer::upgradeAdvertiseProeprty(int id) {
  if (refuse(upgradeAdvertiseProeprtyRefusal(id))) return false;
  const MstAdvertiseProperty* row = MasterManager::Instance().getAdvertiseProperty(id);
  // Both shortfalls show the currency text.
  if (!payChecked(*this, {{kCoin, row->cost_coin, "货币不足"}, {kAdTrackItem, row->cost_item, "货币不足"}})) {
    return false;
  }
  advertise_property_level = id;
  changed(*this);
  return true;
}

Refusal PlyPlayer::buyCollectRefusal(int type, int level) const {
  // Type 1 means the equipment collection, any other value the ring collection. The parameter
  // level hides the player's own level in this method.
  const int& current = type == 1 ? collect_equip_level : collect_ring_level;
  if (level != current + 1) return Refusal::because("请先购买上一件");
  const MstCollect* row = MasterManager::Instance().getCollect(type, level);
  if (!row) return Refusal::silently();
  if (coin < row->need_coin) return Refusal::because("货币不足");
  return Refusal::none();
}

bool PlyPlayer::buyCollect(int type, int level) {
  if (refuse(buyCollectRefusal(type, level))) return false;
  // A reference, so that the assignment after the payment writes the chosen collection's field.
  int& current = type == 1 ? collect_equip_level : collect_ring_level;
  const MstCollect* row = MasterManager::Instance().getCollect(type, level);
  if (!payChecked(*this, {{kCoin, row->need_coin, "货币不足"}})) return false;
  current = level;
  changed(*this);
  return true;
}
