/*
 * Gives each failed lookup one of three ends: dropped under Suppress, kept in the thread's
 * innermost Hold, or added to the shared list and passed to the listeners. Both scopes are
 * thread-local, while the list and the listeners are shared by all threads behind one mutex.
 */
#include "engine/core/lookup_misses.hpp"

#include <map>
#include <mutex>

namespace eng {
namespace {

struct MissState {
  std::mutex mutex;
  std::vector<LookupMiss> misses;
  std::map<int, std::function<void(const LookupMiss&)>> listeners;
  int nextId = 1;
};

MissState& state() {
  static MissState s;
  return s;
}

thread_local int t_suppress = 0;
thread_local std::vector<LookupMiss>* t_held = nullptr;

}  // namespace

void LookupMisses::record(std::string_view base, std::string_view path, std::string_view wantedType) {
  if (t_suppress > 0) return;
  LookupMiss m{std::string(base), std::string(path), std::string(wantedType)};
  if (t_held) {
    t_held->push_back(std::move(m));
    return;
  }
  // Copied under the lock and called after it: the mutex is not recursive, so a listener calling
  // list() or removeListener() would otherwise deadlock. A listener removed meanwhile can still
  // get this miss.
  std::vector<std::function<void(const LookupMiss&)>> listeners;
  {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.misses.push_back(m);
    for (auto& [id, fn] : s.listeners) listeners.push_back(fn);
  }
  for (auto& fn : listeners) fn(m);
}

std::vector<LookupMiss> LookupMisses::list() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.misses;
}

size_t LookupMisses::count() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.misses.size();
}

void LookupMisses::clear() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.misses.clear();
}

int LookupMisses::addListener(std::function<void(const LookupMiss&)> fn) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(fn));
  return id;
}

void LookupMisses::removeListener(int id) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

bool LookupMisses::suppressed() { return t_suppress > 0; }

LookupMisses::Suppress::Suppress() { ++t_suppress; }
LookupMisses::Suppress::~Suppress() { --t_suppress; }

// Remembers the enclosing Hold so that scopes nest; they must end in reverse order on the thread
// that opened them. Misses not taken vanish with the scope.
LookupMisses::Hold::Hold() : outer_(t_held) { t_held = &held_; }
LookupMisses::Hold::~Hold() { t_held = outer_; }

}  // namespace eng
