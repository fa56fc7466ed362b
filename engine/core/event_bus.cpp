/*
 * Keeps listeners per event name and calls them in the order they were added. A broadcast runs
 * over a copy of the list, and removals are noted in a shared set so that the loop can pass over
 * entries its copy still holds.
 */
#include "engine/core/event_bus.hpp"

#include <algorithm>

namespace eng {

EventBus& EventBus::get() {
  static EventBus bus;
  return bus;
}

EventBus::ListenerId EventBus::addListener(const std::string& event, Listener listener) {
  ListenerId id = nextId_++;
  listeners_[event].push_back({id, std::move(listener)});
  return id;
}

void EventBus::removeListener(const std::string& event, ListenerId id) {
  auto it = listeners_.find(event);
  if (it == listeners_.end()) return;
  auto& v = it->second;
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Entry& e) { return e.id == id; }), v.end());
  removed_.insert(id);
}

void EventBus::broadcast(const std::string& event) {
  auto it = listeners_.find(event);
  if (it == listeners_.end() || it->second.empty()) return;
  // Copying the functions also keeps a listener's callable alive when it removes itself during its
  // own call.
  std::vector<Entry> snapshot = it->second;
  removed_.clear();
  for (auto& e : snapshot) {
    // A listener removed by an earlier one in this broadcast is skipped.
    if (removed_.count(e.id)) continue;
    e.fn();
  }
}

void EventBus::markPermanent(const std::string& event) { permanent_.insert(event); }
bool EventBus::isPermanent(const std::string& event) const { return permanent_.count(event) != 0; }

void EventBus::dropNonPermanentListeners() {
  for (auto it = listeners_.begin(); it != listeners_.end();) {
    if (permanent_.count(it->first)) {
      ++it;
    } else {
      // Noted as in removeListener, since a broadcast in progress may still hold these entries in
      // its snapshot.
      for (auto& e : it->second) removed_.insert(e.id);
      it = listeners_.erase(it);
    }
  }
}

size_t EventBus::listenerCount(const std::string& event) const {
  auto it = listeners_.find(event);
  return it == listeners_.end() ? 0 : it->second.size();
}

// nextId_ keeps counting, so an id from before the reset cannot match a later listener.
void EventBus::reset() {
  listeners_.clear();
  permanent_.clear();
  removed_.clear();
}

}  // namespace eng
