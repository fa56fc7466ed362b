#pragma once
// The battle's object lists: one dense array of (id, object) pairs kept in
// ascending id order, found by binary search on the id. Ids are handed out
// rising, so a new object is appended; walking the array is walking by id,
// the order every rule and the replay depend on.
//
//   IdArray<MonsterObject> monsters;
//   monsters[m->id] = m;                       // append (or replace)
//   for (auto& [id, m] : monsters) m->onUpdate(dt);
//   monsters.eraseIds(deadIds);                // one pass
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class IdArray {
 public:
  using value_type = std::pair<int64_t, std::shared_ptr<T>>;
  using Storage = std::vector<value_type>;
  using iterator = typename Storage::iterator;
  using const_iterator = typename Storage::const_iterator;
  using reverse_iterator = typename Storage::reverse_iterator;
  using const_reverse_iterator = typename Storage::const_reverse_iterator;

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }
  value_type& at(size_t i) { return items_[i]; }
  const value_type& at(size_t i) const { return items_[i]; }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  reverse_iterator rbegin() { return items_.rbegin(); }
  reverse_iterator rend() { return items_.rend(); }
  const_reverse_iterator rbegin() const { return items_.rbegin(); }
  const_reverse_iterator rend() const { return items_.rend(); }

  // The slot of id, made (empty) when missing.
  std::shared_ptr<T>& operator[](int64_t id) {
    if (items_.empty() || items_.back().first < id) return items_.emplace_back(id, nullptr).second;
    auto it = lowerBound(items_, id);
    if (it != items_.end() && it->first == id) return it->second;
    return items_.insert(it, value_type(id, nullptr))->second;
  }

  iterator find(int64_t id) { return findIn(items_, id); }
  const_iterator find(int64_t id) const { return findIn(items_, id); }

  size_t erase(int64_t id) {
    auto it = find(id);
    if (it == items_.end()) return 0;
    items_.erase(it);
    return 1;
  }

  // Removes the entries of the given ids (in any order) in one pass, keeping
  // the order of the rest.
  void eraseIds(const std::vector<int64_t>& ids) {
    if (ids.empty()) return;
    if (std::is_sorted(ids.begin(), ids.end())) return eraseSorted(ids);
    std::vector<int64_t> sorted(ids);
    std::sort(sorted.begin(), sorted.end());
    eraseSorted(sorted);
  }

 private:
  void eraseSorted(const std::vector<int64_t>& ids) {
    size_t next = 0, out = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      while (next < ids.size() && ids[next] < items_[i].first) ++next;
      if (next < ids.size() && ids[next] == items_[i].first) continue;
      if (out != i) items_[out] = std::move(items_[i]);
      ++out;
    }
    items_.resize(out);
  }

  template <class Items>
  static auto lowerBound(Items& items, int64_t id) {
    return std::lower_bound(items.begin(), items.end(), id,
                            [](const value_type& v, int64_t key) { return v.first < key; });
  }
  template <class Items>
  static auto findIn(Items& items, int64_t id) {
    auto it = lowerBound(items, id);
    return it != items.end() && it->first == id ? it : items.end();
  }

  Storage items_;
};
