#pragma once
// An insertion-ordered map: iteration follows the order in which keys were
// first added. Assigning to an existing key keeps its place; erasing removes
// it (a later re-insert goes to the end). Lookups are hashed.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <unordered_map>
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
    index_.clear();
  }

  bool contains(const K& key) const { return index_.count(key) != 0; }

  V* find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const V* find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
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
    auto it = index_.find(key);
    if (it != index_.end()) return entries_[it->second].second;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }

  // Replaces the value of an existing key in place, or appends a new entry.
  V& set(const K& key, V value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      entries_[it->second].second = std::move(value);
      return entries_[it->second].second;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
    return entries_.back().second;
  }

  bool erase(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    size_t pos = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    for (size_t i = pos; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    return true;
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  const value_type& entryAt(size_t i) const { return entries_[i]; }
  value_type& entryAt(size_t i) { return entries_[i]; }

 private:
  std::vector<value_type> entries_;
  std::unordered_map<K, size_t, Hash> index_;
};

}  // namespace eng
