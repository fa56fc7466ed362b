#pragma once
// An insertion-ordered map: iteration follows the order in which keys were
// first added. Assigning to an existing key keeps its place; erasing removes
// it (a later re-insert goes to the end). Lookups in a small map walk its
// entries; past kLinearLimit entries an open-addressing index of positions
// answers them, so a map costs two arrays and no allocation per entry.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace eng {

template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    slots_.clear();
  }

  bool contains(const K& key) const { return position(key) != kNone; }

  V* find(const K& key) {
    size_t pos = position(key);
    return pos == kNone ? nullptr : &entries_[pos].second;
  }
  const V* find(const K& key) const {
    size_t pos = position(key);
    return pos == kNone ? nullptr : &entries_[pos].second;
  }

  V& at(const K& key) {
    V* v = find(key);
    if (!v) throw std::out_of_range("OrderedMap::at: missing key");
    return *v;
  }
  const V& at(const K& key) const {
    const V* v = find(key);
    if (!v) throw std::out_of_range("OrderedMap::at: missing key");
    return *v;
  }

  // Inserts a default value at the end when the key is new.
  V& operator[](const K& key) {
    size_t pos = position(key);
    if (pos != kNone) return entries_[pos].second;
    entries_.emplace_back(key, V{});
    indexLast();
    return entries_.back().second;
  }

  // Replaces the value of an existing key in place, or appends a new entry.
  V& set(const K& key, V value) {
    size_t pos = position(key);
    if (pos != kNone) {
      entries_[pos].second = std::move(value);
      return entries_[pos].second;
    }
    entries_.emplace_back(key, std::move(value));
    indexLast();
    return entries_.back().second;
  }

  bool erase(const K& key) {
    size_t pos = position(key);
    if (pos == kNone) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    if (!slots_.empty()) rebuildIndex(entries_.size());
    return true;
  }

  // Room for n entries without moving them (and, past the walked size, an
  // index that needs no rehash).
  void reserve(size_t n) {
    entries_.reserve(n);
    if (n > kLinearLimit && slotsFor(n) > slots_.size()) rebuildIndex(n);
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  const value_type& entryAt(size_t i) const { return entries_[i]; }
  value_type& entryAt(size_t i) { return entries_[i]; }

 private:
  static constexpr size_t kLinearLimit = 8;
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // A power of two at least twice n: probes stay short.
  static size_t slotsFor(size_t n) {
    size_t slots = 16;
    while (slots < 2 * n) slots *= 2;
    return slots;
  }

  size_t home(const K& key) const {
    // Fibonacci hashing spreads the identity hash of consecutive ids.
    uint64_t h = static_cast<uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> shift_);
  }

  size_t position(const K& key) const {
    if (slots_.empty()) {
      for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == key) return i;
      return kNone;
    }
    const size_t mask = slots_.size() - 1;
    for (size_t i = home(key);; i = (i + 1) & mask) {
      uint32_t slot = slots_[i];
      if (slot == 0) return kNone;
      if (entries_[slot - 1].first == key) return slot - 1;
    }
  }

  void place(size_t pos) {
    const size_t mask = slots_.size() - 1;
    size_t i = home(entries_[pos].first);
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = static_cast<uint32_t>(pos + 1);
  }

  // Room for `capacity` entries, with every current entry placed.
  void rebuildIndex(size_t capacity) {
    if (entries_.empty() && capacity <= kLinearLimit) {
      slots_.clear();
      return;
    }
    size_t slots = slotsFor(std::max(capacity, entries_.size()));
    slots_.assign(slots, 0);
    shift_ = 64;
    for (size_t n = slots; n > 1; n >>= 1) --shift_;
    for (size_t pos = 0; pos < entries_.size(); ++pos) place(pos);
  }

  // Called after an append: indexes the new entry, or every entry once the
  // map outgrows walking.
  void indexLast() {
    if (slots_.empty()) {
      if (entries_.size() > kLinearLimit) rebuildIndex(entries_.size());
    } else if (2 * entries_.size() > slots_.size()) {
      rebuildIndex(entries_.size());
    } else {
      place(entries_.size() - 1);
    }
  }

  std::vector<value_type> entries_;
  // Empty while the map is walked; otherwise a power-of-two table holding
  // each entry's position + 1 (0 marks a free slot).
  std::vector<uint32_t> slots_;
  unsigned shift_ = 60;  // 64 - log2(slots_.size())
};

}  // namespace eng
