#pragma once
// A dictionary from a first key to a dictionary from a second key to a value.
// Both levels keep the order in which keys were first added.
#include "engine/core/ordered_map.hpp"

template <class K1, class K2, class V>
class MultiKeyDictionary {
 public:
  using Inner = eng::OrderedMap<K2, V>;

  // The inner dictionary of the first key, added empty when absent.
  Inner& operator[](const K1& key) { return outer_[key]; }

  bool ContainsKey(const K1& first, const K2& second) const {
    const Inner* inner = outer_.find(first);
    return inner != nullptr && inner->contains(second);
  }

  size_t size() const { return outer_.size(); }
  auto begin() { return outer_.begin(); }
  auto end() { return outer_.end(); }
  auto begin() const { return outer_.begin(); }
  auto end() const { return outer_.end(); }

 private:
  eng::OrderedMap<K1, Inner> outer_;
};
