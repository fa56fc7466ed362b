#pragma once
// Work spread over the CPUs the process may run on, for loops of independent
// tasks (start-up loading). The thread that made the pool takes part in each
// of its loops; workers are started only when asked for (allowThreads), so
// that a small piece of work stays on that thread alone.
//
// Each loop returns once all its tasks ran, and then, on the thread that ran
// the loop and in task order whatever thread ran each one:
//   - the lookup misses the tasks met are recorded (so that thread's
//     LookupMisses::Suppress scope and listeners see them, never a worker),
//   - the first exception in task order is rethrown; the tasks after it have
//     run all the same.
// A task may run a loop of its own (the rows of one table): idle threads take
// from the loops opened earliest first, and the pool's own thread, done with
// its share, helps with the loops opened after its own.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

// The CPUs this process may run on (its affinity mask, as taskset sets it),
// at least 1.
size_t usableCpuCount();

class WorkerPool {
 public:
  // (index, slot): slot tells the running threads apart, 0 for the pool's
  // own thread, below threadLimit(), for scratch kept per thread.
  using Task = std::function<void(size_t index, size_t slot)>;

  // At most `limit` threads, the calling one included, and never more than
  // usableCpuCount().
  explicit WorkerPool(size_t limit);
  // Stops and joins the workers; no loop may be running.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  size_t threadLimit() const { return limit_; }
  // Threads taking tasks now, the pool's own included.
  size_t threads() const;
  // Starts workers until `count` threads take tasks (within the limit). May
  // be called from a task. When the system gives no more threads, the ones
  // running do the rest.
  void allowThreads(size_t count);

  // Runs task(i, slot) for every i below count; see above. Call it from the
  // thread that made the pool or from one of its tasks.
  void forEach(size_t count, const Task& task);

 private:
  struct Loop;
  void workerMain(size_t slot);
  // A task of any open loop (of one opened after `after`, when given).
  bool claim(const Loop* after, Loop*& loop, size_t& index);
  void runOne(Loop& loop, size_t index, size_t slot);
  size_t currentSlot() const;
  bool insideTask() const;

  const size_t limit_;
  std::atomic<size_t> wanted_{1};  // threads asked for, within the limit
  std::mutex starting_;            // held by the one thread starting workers
  mutable std::mutex mutex_;
  std::condition_variable work_;      // a loop opened, or stopping: for workers
  std::condition_variable finished_;  // a loop done, or opened: for the threads running loops
  std::vector<Loop*> open_;           // in the order they were opened
  std::vector<std::thread> workers_;
  bool stopping_ = false;
  std::atomic<bool> noMoreThreads_{false};
};

}  // namespace eng
