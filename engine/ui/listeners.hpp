#pragma once
// A list of listeners, as the widgets' click and value events use. Invoking
// walks a copy, so a listener may add or remove listeners (or destroy the
// widget's screen) while it runs.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Listeners {
 public:
  using Fn = std::function<void(Args...)>;

  int addListener(Fn fn) {
    int id = nextId_++;
    list_.emplace_back(id, std::move(fn));
    return id;
  }
  void removeListener(int id) {
    std::erase_if(list_, [id](const auto& p) { return p.first == id; });
  }
  void removeAllListeners() { list_.clear(); }
  size_t size() const { return list_.size(); }

  void invoke(Args... args) const {
    auto copy = list_;
    for (auto& [id, fn] : copy)
      if (fn) fn(args...);
  }

 private:
  std::vector<std::pair<int, Fn>> list_;
  int nextId_ = 1;
};

using ClickEvent = Listeners<>;

}  // namespace eng
