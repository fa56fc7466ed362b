#pragma once
// The one hand-over from other threads to the game thread: any thread posts a
// task, the frame loop drains the queue at the start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
 public:
  static MainThreadQueue& get() {
    static MainThreadQueue q;
    return q;
  }

  void post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }

  // Runs every task posted before the call, in posting order. Tasks posted
  // while draining wait for the next drain.
  size_t drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(tasks_);
    }
    for (auto& t : batch) t();
    return batch.size();
  }

  size_t pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace eng
