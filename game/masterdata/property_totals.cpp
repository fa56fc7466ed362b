/*
 * Sorts levelled rows and folds them into two parallel arrays, levels and cumulative totals, which
 * a binary search then reads. One value or sum that does not fit 64 bits drops the whole table, so
 * check exact() before taking a null from upTo to mean no bonus.
 */
#include "game/masterdata/property_totals.hpp"

#include <algorithm>

void MstPropertyTrack::clear() {
  levels_.clear();
  totals_.clear();
  exact_ = true;
}

void MstPropertyTrack::build(std::vector<std::pair<int32_t, std::vector<const MstProperty*>>> rows,
                             bool skipUntyped) {
  clear();
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  MstPropertyTotals running;
  levels_.reserve(rows.size());
  totals_.reserve(rows.size());
  for (const auto& [level, properties] : rows) {
    if (level < 1) continue;
    for (const MstProperty* p : properties) {
      if (skipUntyped && p->type <= 0) continue;
      if (p->id < 1 || p->id >= MstPropertyTotals::kIds) continue;
      if (!mpz_fits_slong_p(p->value.get_mpz_t())) {
        exact_ = false;
        continue;
      }
      int64_t& slot = p->type == 1 ? running.flat[p->id] : running.rate[p->id];
      if (__builtin_add_overflow(slot, p->value.get_si(), &slot)) exact_ = false;
    }
    // Rows that share a level overwrite one entry: levels 1, 3, 3, 5 leave 1, 3, 5, and upTo(4)
    // lands on the entry for 3.
    if (!levels_.empty() && levels_.back() == level) {
      totals_.back() = running;
    } else {
      levels_.push_back(level);
      totals_.push_back(running);
    }
  }
  if (!exact_) {
    levels_.clear();
    totals_.clear();
  }
}

const MstPropertyTotals* MstPropertyTrack::upTo(int32_t level) const {
  auto it = std::upper_bound(levels_.begin(), levels_.end(), level);
  if (it == levels_.begin()) return nullptr;
  return &totals_[static_cast<size_t>(it - levels_.begin()) - 1];
}
