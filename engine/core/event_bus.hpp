#pragma once
// String-keyed event broadcaster. Listeners of events not marked permanent are
// dropped when a scene finishes loading. Broadcasting an event nobody listens
// to does nothing. Broadcast walks a snapshot, so a listener may add or remove
// listeners (including itself) while being called.
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class EventBus {
 public:
  using Listener = std::function<void()>;
  using ListenerId = int;

  static EventBus& get();

  ListenerId addListener(const std::string& event, Listener listener);
  void removeListener(const std::string& event, ListenerId id);
  void broadcast(const std::string& event);

  void markPermanent(const std::string& event);
  bool isPermanent(const std::string& event) const;
  // Called by the scene manager when a scene has loaded.
  void dropNonPermanentListeners();
  size_t listenerCount(const std::string& event) const;
  // Forget everything (tests booting a fresh game).
  void reset();

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::unordered_map<std::string, std::vector<Entry>> listeners_;
  std::unordered_set<std::string> permanent_;
  std::unordered_set<ListenerId> removed_;
  ListenerId nextId_ = 1;
};

}  // namespace eng
