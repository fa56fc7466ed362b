#pragma once
// Running totals of the levelled tables that grant battle properties (the two
// collections and the two tracks): entry k sums every row up to the k-th
// level in 64 bits, by property id, so the derivation reads one entry instead
// of walking the levels. Built once when the registry loads.
#include <array>
#include <cstdint>
#include <vector>

#include "game/masterdata/shared_records.hpp"

struct MstPropertyTotals {
  // Battle property ids 1..38; other ids are never read.
  static constexpr int kIds = 39;
  std::array<int64_t, kIds> flat{};
  std::array<int64_t, kIds> rate{};
};

class MstPropertyTrack {
 public:
  // Rows as (level, its triples). Triples of type 0 or below are skipped when
  // skipUntyped (the collections), otherwise they count as rates (the tracks).
  void build(std::vector<std::pair<int32_t, std::vector<const MstProperty*>>> rows, bool skipUntyped);
  void clear();

  // The totals of every row with a level from 1 to `level`; null when no row
  // is that low. Meaningful only when exact().
  const MstPropertyTotals* upTo(int32_t level) const;
  // False when a running total leaves 64 bits: the caller then sums the rows.
  bool exact() const { return exact_; }

 private:
  std::vector<int32_t> levels_;
  std::vector<MstPropertyTotals> totals_;
  bool exact_ = true;
};
