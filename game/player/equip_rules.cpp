// Equipment pieces: rolling them from drops, the bag of 500 places with its
// auto-sell rules, sales for the sword material, wearing, locking, upgrading,
// washing; and opening packet items into their rewards.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/event_bus.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/consume_module.hpp"
#include "game/player/drop_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"

namespace {

// Counts the pieces in equip_array, not the worn ones. addEquip does not check it, so code that
// must stay within it compares first, as dropEquip does.
constexpr int kBagLimit = 500;
constexpr int kUpgradeItem = 1003;
constexpr int kWashItem = 1004;
constexpr int kSaleItem = 1001;
constexpr int kNamePartCount = 50;
// A roll of this size spans a word's whole value range.
constexpr float kRollScale = 10000.0f;

void broadcast(const char* event) { eng::EventBus::get().broadcast(event); }

// A word's value at an equipment level for a roll lo..hi; 0, without a roll,
// when the word has no value row at that level.
eng::BigInt rollWordValue(int wordId, int level, int lo, int hi) {
  const MstEquipProperty* row = MasterManager::Instance().getEquipProperty(wordId, level);
  if (!row) return 0;
  const int r = CommonUtil::Random(lo, hi);
  // Moves from property_value1 toward property_value2 by the roll's share of 10000: with 100 and
  // 200, a roll of 5000 gives 150 and a roll of 10000 reaches 200.
  return row->property_value1 + CommonUtil::EnhanceMult(row->property_value2 - row->property_value1,
                                                        static_cast<float>(r) / kRollScale);
}

// The static empty list gives a missing base row something that outlives the call, since the
// result is a reference.
const std::vector<IdValuePair>& advanceWords(const MstEquipBase* base) {
  static const std::vector<IdValuePair> kNone;
  return base ? base->advance_word_array : kNone;
}

int64_t countOf(const eng::BigInt& count) { return std::max<int64_t>(0, eng::saturateToInt64(count)); }

// No drop can keep more than a bag's worth, so no more pieces are ever built:
// a gift of two thousand million pieces must not build them all first.
constexpr int64_t kRollLimit = kBagLimit;

int64_t saleValue(const std::vector<PlyEquip>& pieces) {
  int64_t sum = 0;
  for (const PlyEquip& piece : pieces) {
    if (const MstEquipBase* base = MasterManager::Instance().getEquipBase(piece.level, piece.quality)) {
      sum += base->sell_coin;
    }
  }
  return sum;
}

// What `rest` unbuilt pieces of a drop sell for: each quality's share of the
// rolls 1..sum (the weighted pick's own rule) times its price, rounded down.
eng::BigInt unrolledSaleValue(const MstEquipDrop& drop, int level, const eng::BigInt& rest) {
  // With shares 50, 30 and 20 at prices 10, 20 and 100, the weighted sum is 500 + 600 + 2000 =
  // 3100, so 10 pieces bring 3100 * 10 / 100 = 310.
  int64_t sum = 0;
  for (const IdValuePair& e : drop.quality_pool) sum += e.value;
  if (sum <= 0 || rest <= 0) return 0;
  eng::BigInt weighted = 0;
  int64_t running = 0;
  int64_t covered = 0;
  for (const IdValuePair& e : drop.quality_pool) {
    running += e.value;
    // Only the part of the running total not yet covered counts, so the shares add up to sum even
    // with a negative entry: 5, -3, 4 has sum 6 and gives 5, nothing, 1.
    const int64_t take = std::clamp<int64_t>(running, 0, sum) - covered;
    if (take <= 0) continue;
    covered += take;
    if (const MstEquipBase* base = MasterManager::Instance().getEquipBase(level, e.id)) {
      weighted += eng::bigFromInt64(take) * base->sell_coin;
    }
  }
  return eng::BigInt(weighted * rest / eng::bigFromInt64(sum));
}

}  // namespace

// Builds the pieces but puts none in the bag; dropEquip decides where each goes. The result is
// empty without a drop row or with a count below 1.
std::vector<PlyEquip> PlyPlayer::randomEquip(int equipConfigId, const eng::BigInt& count) {
  std::vector<PlyEquip> pieces;
  const MasterManager& master = MasterManager::Instance();
  const MstEquipDrop* drop = master.getEquipDrop(equipConfigId);
  if (!drop) return pieces;
  const int64_t n = std::min(countOf(count), kRollLimit);
  for (int64_t i = 0; i < n; ++i) {
    // Every built piece uses up an id, even one that is sold at once. generateId draws on the same
    // counter, which keeps the two from handing out the same id.
    const int64_t id = record_id;
    record_id += 1;
    const int typeIndex = CommonUtil::RandomListIndex(static_cast<int>(drop->equip_type.size()));
    const int type = drop->equip_type.empty() ? 0 : drop->equip_type[static_cast<size_t>(typeIndex)];
    const int quality = CommonUtil::randomWeightArray(drop->quality_pool);
    const int modelId = master.getRandomEquipModel(type);
    const int imgId = master.getRandomEquipModel(type);
    const int firstNameId = CommonUtil::Random(1, kNamePartCount);
    const int secondNameId = CommonUtil::Random(1, kNamePartCount);
    const int level = equip_level;
    // Each quality has its own band of 2000: quality 1 rolls 1..2000, quality 3 rolls 4001..6000,
    // quality 5 rolls 8001..10000. All words of the piece share the band, so a better quality
    // lands nearer property_value2.
    const int lo = 2000 * quality - 1999;
    const int hi = 2000 * quality;
    const MstEquipBase* base = master.getEquipBase(level, quality);

    const int baseWordId = MasterManager::getBaseWordIdByType(type);
    const eng::BigInt baseWordValue = rollWordValue(baseWordId, level, lo, hi);
    int extraWordId = 0;
    eng::BigInt extraWordValue = 0;
    // The extra word depends on the base word having a value row at this level; otherwise it stays
    // word 0 with value 0 and draws nothing.
    if (master.getEquipProperty(baseWordId, level)) {
      extraWordId = base ? CommonUtil::randomWeightArray(base->word_type_array) : 0;
      extraWordValue = rollWordValue(extraWordId, level, lo, hi);
    }
    // A missing base row still gives `quality` entries (word 0, value 0), so
    // every piece carries as many advance words as its quality says.
    std::vector<IdValuePairBig> advance;
    for (int k = 0; k < quality; ++k) {
      const int wordId = CommonUtil::randomWeightArray(advanceWords(base));
      advance.push_back(IdValuePairBig::Create(wordId, rollWordValue(wordId, level, lo, hi)));
    }
    pieces.push_back(PlyEquip::Create(id, type, level, quality, modelId, imgId, firstNameId, secondNameId, 0,
                                      0, baseWordId, baseWordValue, 0, extraWordId, extraWordValue, 0, 0, 0,
                                      0, std::move(advance)));
  }
  return pieces;
}

// Pieces whose quality has rule 1 go straight to sale; the others fill the bag in rolled order,
// and what no longer fits is sold too. With 498 held and 5 to keep, 2 go in and 3 are sold.
void PlyPlayer::dropEquip(int equipConfigId, const eng::BigInt& count) {
  std::vector<PlyEquip> sale;
  std::vector<PlyEquip> keep;
  for (PlyEquip& piece : randomEquip(equipConfigId, count)) {
    (getBagRule(piece.quality) == 1 ? sale : keep).push_back(std::move(piece));
  }
  int n = getEquipCount();
  for (PlyEquip& piece : keep) {
    if (n < kBagLimit) {
      addEquip(piece);
      ++n;
    } else {
      sale.push_back(std::move(piece));
    }
  }
  // Pieces past the roll limit could never be kept: they are sold unbuilt,
  // in the same one payment.
  eng::BigInt coin = eng::bigFromInt64(saleValue(sale));
  const MstEquipDrop* drop = MasterManager::Instance().getEquipDrop(equipConfigId);
  // A count of 1200 builds 500 pieces and prices the other 700 by their average. It uses
  // equip_level, the level randomEquip gave the built ones.
  if (drop && count > kRollLimit) coin += unrolledSaleValue(*drop, equip_level, count - kRollLimit);
  if (coin > 0) DropModule::dropOne(*this, 1, kSaleItem, coin);
  // The whole requested count enters the history, sold and unbuilt pieces included. Adding in 64
  // bits before the clamp keeps two large int values from overflowing.
  const int64_t sum = static_cast<int64_t>(history_equip_count) + eng::saturateToInt32(count);
  history_equip_count = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void PlyPlayer::addEquip(const PlyEquip& equip) { equip_array.set(equip.id, equip); }

// Looks in the bag first, then among the worn pieces. Only losing a worn piece calls recalculate;
// an unknown id changes nothing.
void PlyPlayer::removeEquip(int64_t id) {
  if (equip_array.erase(id)) return;
  for (const auto& [slot, piece] : wear_equip_array) {
    if (piece.id == id) {
      // The entry that holds the piece goes; its key is its type on any sound save.
      const int key = slot;
      // The key is a copy because slot refers into the entry being erased, and the return that
      // follows keeps the loop from stepping on from it.
      wear_equip_array.erase(key);
      recalculate(true);
      return;
    }
  }
}

PlyEquip* PlyPlayer::getEquip(int64_t id) {
  if (PlyEquip* piece = equip_array.find(id)) return piece;
  for (auto& [slot, piece] : wear_equip_array) {
    if (piece.id == id) return &piece;
  }
  return nullptr;
}

bool PlyPlayer::isEquipInWear(int64_t id) const {
  return std::any_of(wear_equip_array.begin(), wear_equip_array.end(),
                     [id](const auto& entry) { return entry.second.id == id; });
}

int PlyPlayer::getEquipCount() const { return static_cast<int>(equip_array.size()); }

int PlyPlayer::getEquipBagLimit() const { return kBagLimit; }

eng::OrderedMap<int, int> PlyPlayer::getEquipCountArray() const {
  eng::OrderedMap<int, int> counts;
  for (const auto& [id, piece] : equip_array) counts[piece.type] += 1;
  return counts;
}

int64_t PlyPlayer::generateId() { return record_id++; }

// Pays for the pieces but removes none; taking them out is the caller's part, as in
// sellPlayerEquip. A sum of 0 grants nothing and still returns true.
bool PlyPlayer::sellEquip(const std::vector<PlyEquip>& equips) {
  const int64_t sum = saleValue(equips);
  if (sum > 0) DropModule::dropOne(*this, 1, kSaleItem, eng::bigFromInt64(sum));
  return true;
}

// Does not look at locks, so callers filter first: the single-id overload through its refusal,
// sellAllEquipByRule through its own test.
bool PlyPlayer::sellPlayerEquip(const std::vector<int64_t>& ids) {
  std::vector<PlyEquip> sale;
  for (int64_t id : ids) {
    const PlyEquip* piece = getEquip(id);
    if (!piece) continue;
    // Copied before removeEquip destroys the stored piece. An id listed twice is no longer found
    // the second time, so it is paid once.
    sale.push_back(*piece);
    removeEquip(id);
  }
  sellEquip(sale);
  broadcast("OnSavePlayerData");
  return true;
}

bool PlyPlayer::sellPlayerEquip(int64_t id) {
  if (refuse(sellPlayerEquipRefusal(id))) return false;
  return sellPlayerEquip(std::vector<int64_t>{id});
}

void PlyPlayer::lockEquip(int64_t id, int isLock) {
  PlyEquip* piece = getEquip(id);
  if (!piece) return;
  // A value of 1 blocks upgrade, wash and single sale; the sale by rule takes only pieces where
  // this is exactly 0.
  piece->is_lock = isLock;
  broadcast("OnSavePlayerData");
}

// A quality without a rule gives 0, so its pieces are kept; 1 means sell.
int PlyPlayer::getBagRule(int quality) const {
  const IdValuePair* rule = bag_rule_array.find(quality);
  return rule ? rule->value : 0;
}

bool PlyPlayer::setBagRule(int quality, int isOpen) {
  bag_rule_array.set(quality, IdValuePair::Create(quality, isOpen));
  broadcast("OnSavePlayerData");
  return true;
}

// Uses the same test as sellAllEquipByRule; change both together, or the refusal and the sale will
// disagree.
Refusal PlyPlayer::sellAllEquipByRuleRefusal() const {
  for (const auto& [id, piece] : equip_array)
    if (piece.is_lock == 0 && getBagRule(piece.quality) == 1) return Refusal::none();
  // Nothing the rules would sell: the press sells nothing.
  return Refusal::silently();
}

bool PlyPlayer::sellAllEquipByRule() {
  // The ids are gathered first because selling erases from equip_array, which must not happen
  // while the loop walks it.
  std::vector<int64_t> ids;
  for (const auto& [id, piece] : equip_array) {
    if (piece.is_lock == 0 && getBagRule(piece.quality) == 1) ids.push_back(id);
  }
  return sellPlayerEquip(ids);
}

bool PlyPlayer::equipWear(int64_t id) {
  const PlyEquip* found = equip_array.find(id);
  if (!found) return false;
  // A copy, since the changes to equip_array below could leave the pointer dangling. The worn
  // piece of the same type returns to the bag before the new one takes its slot.
  const PlyEquip piece = *found;
  if (const PlyEquip* worn = wear_equip_array.find(piece.type)) {
    const PlyEquip old = *worn;
    wear_equip_array.erase(piece.type);
    addEquip(old);
  }
  wear_equip_array.set(piece.type, piece);
  equip_array.erase(id);
  recalculate(true);
  broadcast("OnSavePlayerData");
  return true;
}

bool PlyPlayer::equipTakeOff(int type) {
  const PlyEquip* worn = wear_equip_array.find(type);
  if (!worn) return false;
  const PlyEquip piece = *worn;
  addEquip(piece);
  wear_equip_array.erase(type);
  recalculate(true);
  broadcast("OnSavePlayerData");
  return true;
}

namespace {

const PlyEquip* heldEquip(const PlyPlayer& player, int64_t id) {
  if (const PlyEquip* piece = player.equip_array.find(id)) return piece;
  for (const auto& [slot, piece] : player.wear_equip_array)
    if (piece.id == id) return &piece;
  return nullptr;
}

}  // namespace

Refusal PlyPlayer::equipUpgradeRefusal(int64_t id) const {
  const PlyEquip* piece = heldEquip(*this, id);
  if (!piece) return Refusal::silently();
  if (piece->is_lock == 1) return Refusal::because("已加锁，无法操作");
  if (piece->upgrade_level >= kUpgradeLevelCap) return Refusal::because("已达最大等级");
  // The price is the next level's number: going from level 4 to 5 takes 5 of item 1003.
  // equipUpgrade computes the same cost, so both must change together.
  if (getItemCount(kUpgradeItem) < piece->upgrade_level + 1) return Refusal::because("材料不足");
  return Refusal::none();
}

Refusal PlyPlayer::sellPlayerEquipRefusal(int64_t id) const {
  const PlyEquip* piece = heldEquip(*this, id);
  if (!piece) return Refusal::silently();
  if (piece->is_lock == 1) return Refusal::because("已加锁，无法操作");
  return Refusal::none();
}

Refusal PlyPlayer::equipWashRefusal(int64_t id) const {
  const PlyEquip* piece = heldEquip(*this, id);
  if (!piece) return Refusal::silently();
  if (piece->is_lock == 1) return Refusal::because("已加锁，无法操作");
  // equipWash reads the base row without testing it, so it relies on this check.
  if (!MasterManager::Instance().getEquipBase(piece->level, piece->quality)) return Refusal::silently();
  if (getItemCount(kWashItem) < 1) return Refusal::because("材料不足");
  return Refusal::none();
}

bool PlyPlayer::equipUpgrade(int64_t id) {
  if (refuse(equipUpgradeRefusal(id))) return false;
  const PlyEquip* piece = getEquip(id);
  const int cost = piece->upgrade_level + 1;
  if (!ConsumeModule::payCost(*this, kUpgradeItem, cost, "材料不足")) return false;
  getEquip(id)->upgrade_level += 1;
  recalculate(true);
  broadcast("OnSavePlayerData");
  return true;
}

bool PlyPlayer::equipWash(int64_t id) {
  if (refuse(equipWashRefusal(id))) return false;
  const PlyEquip* piece = getEquip(id);
  const MstEquipBase* base = MasterManager::Instance().getEquipBase(piece->level, piece->quality);
  if (!ConsumeModule::payCost(*this, kWashItem, 1, "材料不足")) return false;

  PlyEquip* target = getEquip(id);
  const int quality = target->quality;
  // The same bands as a drop, but starting one lower: quality 3 washes within 4000..6000. Only the
  // advance words are rerolled; the base and extra words stay.
  const int lo = 2000 * quality - 2000;
  const int hi = 2000 * quality;
  // All words are rolled before any is written, and a piece carrying fewer
  // than `quality` words is filled up, so a paid wash always rewrites whole.
  std::vector<IdValuePairBig> words;
  for (int i = 0; i < quality; ++i) {
    const int wordId = CommonUtil::randomWeightArray(base->advance_word_array);
    words.push_back(IdValuePairBig::Create(wordId, rollWordValue(wordId, target->level, lo, hi)));
  }
  std::vector<IdValuePairBig>& advance = target->advance_property_array;
  // Grows the list when needed but does not shrink it, so entries past quality keep their old
  // words.
  if (advance.size() < words.size()) advance.resize(words.size());
  std::copy(words.begin(), words.end(), advance.begin());
  recalculate(true);
  broadcast("OnSavePlayerData");
  return true;
}

// Opens only items of type 4 or 5. The checks come before any grant, so asking for 5 with 3 held
// returns false and changes nothing; on success the rewards are given first and the packets
// removed after.
bool PlyPlayer::usePacketItem(int id, const eng::BigInt& count) {
  const MstItem* item = MasterManager::Instance().getItem(id);
  if (!item || (item->type != 4 && item->type != 5)) return false;
  const eng::BigInt held = getItemCount(id);
  // A count below 1 would hand items back through the removal.
  if (count < 1 || held <= 0 || held < count) return false;
  const std::vector<DropConfigElement> rewards = item->rewardArray;
  DropModule::doDropTimes(*this, rewards, count);
  removeItem(id, count);
  return true;
}
