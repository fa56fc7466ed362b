/*
 * Turns snapshots of the player's holdings into income per minute, and values a change in minutes
 * of that income. begin() comes first, as worth() needs its prices; each openStretch is then
 * paired with a closeStretch, which appends the stretch the rates are read from.
 */
#include "ledger.hpp"

#include <algorithm>

#include "engine/core/big_int.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"

namespace {
const PlyPlayer& player() { return *DataManager::Instance().player; }
double toD(const eng::BigInt& v) { return eng::bigToDouble(v); }
}  // namespace

void Ledger::begin() {
  prices_ = std::make_unique<Prices>();
  double sum = 0;
  // Needs of 10 and 20 give sums of 0, 10 and 30; the last one serves a level past the table.
  for (int n = 0;; ++n) {
    const MstLevel* row = MasterManager::Instance().getLevel(n);
    if (!row) break;
    expBefore_.push_back(sum);
    sum += toD(row->need_exp);
  }
  expBefore_.push_back(sum);
}

Holdings Ledger::holdings() const {
  const PlyPlayer& p = player();
  Holdings h;
  h.coin = toD(p.coin);
  h.diamond = toD(p.diamond);
  // Adding the sum of the levels below makes experience one running total, comparable across a
  // level-up.
  const int lv = std::clamp(p.level, 0, static_cast<int>(expBefore_.size()) - 1);
  h.exp = expBefore_.empty() ? 0 : expBefore_[static_cast<size_t>(lv)] + toD(p.exp);
  for (const auto& [id, item] : p.item_array) h.items[id] = toD(item.count);
  h.equipment = static_cast<int>(p.equip_array.size() + p.wear_equip_array.size());
  return h;
}

void Ledger::openStretch(int64_t frame) {
  stretchStart_ = holdings();
  stretchFrame_ = frame;
  stretchStage_ = player().getMapIndex();
}

void Ledger::closeStretch(int64_t frame, float frameSeconds) {
  const Holdings now = holdings();
  const int stage = player().getMapIndex();
  // A net fall counts as no income, and -1 marks a stretch whose stage changed.
  stretches_.push_back(
      {std::max(0.0, now.coin - stretchStart_.coin), std::max(0.0, now.exp - stretchStart_.exp),
       static_cast<double>(frame - stretchFrame_) * frameSeconds, stage == stretchStage_ ? stage : -1});
}

void Ledger::lastMinuteRates(double& coin, double& exp) const {
  double c = 0, e = 0, seconds = 0;
  for (size_t i = stretches_.size() > 2 ? stretches_.size() - 2 : 0; i < stretches_.size(); ++i)
    c += stretches_[i].coin, e += stretches_[i].exp, seconds += stretches_[i].seconds;
  coin = seconds > 0 ? c * 60.0 / seconds : 0;
  exp = seconds > 0 ? e * 60.0 / seconds : 0;
}

void Ledger::sameStageRates(double& coin, double& exp) const {
  double c = 0, e = 0, seconds = 0;
  const int stage = stretches_.empty() ? 0 : stretches_.back().stage;
  // Walks back from the newest stretch and stops at the first with another stage: 5, 7, 7 uses the
  // last two.
  for (size_t i = stretches_.size(), n = 0; i-- > 0 && n < 4 && stretches_[i].stage == stage; ++n)
    c += stretches_[i].coin, e += stretches_[i].exp, seconds += stretches_[i].seconds;
  coin = seconds > 0 ? c * 60.0 / seconds : 0;
  exp = seconds > 0 ? e * 60.0 / seconds : 0;
}

double Ledger::worth(const Holdings& before, const Holdings& after) const {
  double gained = 0, lost = 0;
  prices_->change(before, after, gained, lost);
  double w = 0, cr = 0, er = 0;
  lastMinuteRates(cr, er);
  // Gains of 300 against costs of 120 at 100 a minute are worth 3 minutes. Without income the part
  // counts as nothing.
  if (cr > 0) w = std::max(gained, lost) / cr;
  if (er > 0 && after.exp > before.exp) w = std::max(w, (after.exp - before.exp) / er);
  return w;
}
