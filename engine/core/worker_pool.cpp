#include "engine/core/worker_pool.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>

#include "engine/core/lookup_misses.hpp"

namespace eng {

namespace {
// Which pool's worker this thread is, and as which slot.
thread_local const WorkerPool* t_workerOf = nullptr;
thread_local size_t t_slot = 0;
// The pool whose task this thread is running now.
thread_local const WorkerPool* t_taskOf = nullptr;
}  // namespace

size_t usableCpuCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<size_t>(n);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

struct WorkerPool::Loop {
  Loop(size_t n, const Task& t) : count(n), task(t), errors(n), misses(n) {}
  const size_t count;
  const Task& task;
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  // One place per task: each is written by the one thread that ran it and
  // read once every task is done.
  std::vector<std::exception_ptr> errors;
  std::vector<std::vector<LookupMiss>> misses;
};

WorkerPool::WorkerPool(size_t limit) : limit_(std::max<size_t>(1, std::min(limit, usableCpuCount()))) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& t : workers_) t.join();
}

size_t WorkerPool::threads() const {
  std::lock_guard lock(mutex_);
  return workers_.size() + 1;
}

void WorkerPool::allowThreads(size_t count) {
  size_t wanted = wanted_.load();
  const size_t target = std::min(count, limit_);
  while (wanted < target && !wanted_.compare_exchange_weak(wanted, target)) {
  }
  // Started outside the lock that the running threads take for each task;
  // while one thread starts workers (as many as anyone wants, also what is
  // asked for meanwhile), the others go on with their tasks.
  while (!noMoreThreads_ && threads() < wanted_.load()) {
    std::unique_lock starting(starting_, std::try_to_lock);
    if (!starting) return;
    for (size_t slot = threads(); slot < wanted_.load() && !noMoreThreads_; ++slot) {
      try {
        std::thread t(&WorkerPool::workerMain, this, slot);
        std::lock_guard lock(mutex_);
        workers_.push_back(std::move(t));
      } catch (const std::system_error&) {
        noMoreThreads_ = true;
      }
    }
  }
}

size_t WorkerPool::currentSlot() const { return t_workerOf == this ? t_slot : 0; }
bool WorkerPool::insideTask() const { return t_taskOf == this; }

bool WorkerPool::claim(const Loop* after, Loop*& loop, size_t& index) {
  auto it = open_.begin();
  if (after) it = std::find(open_.begin(), open_.end(), after) + 1;
  for (; it < open_.end(); ++it) {
    const size_t i = (*it)->next.fetch_add(1, std::memory_order_relaxed);
    if (i < (*it)->count) {
      loop = *it;
      index = i;
      return true;
    }
  }
  return false;
}

void WorkerPool::runOne(Loop& loop, size_t index, size_t slot) {
  const WorkerPool* outerTask = t_taskOf;
  t_taskOf = this;
  {
    LookupMisses::Hold hold;
    try {
      loop.task(index, slot);
    } catch (...) {
      loop.errors[index] = std::current_exception();
    }
    loop.misses[index] = hold.take();
  }
  t_taskOf = outerTask;
  // Read before counting this task done: once the last one is counted the
  // loop's owner may return, and the loop is gone.
  const size_t count = loop.count;
  if (loop.done.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
    // Under the lock, so that a thread about to wait sees either the count or the notice.
    std::lock_guard lock(mutex_);
    finished_.notify_all();
  }
}

void WorkerPool::workerMain(size_t slot) {
  t_workerOf = this;
  t_slot = slot;
  std::unique_lock lock(mutex_);
  for (;;) {
    Loop* loop = nullptr;
    size_t index = 0;
    work_.wait(lock, [&] { return stopping_ || claim(nullptr, loop, index); });
    if (!loop) return;
    lock.unlock();
    runOne(*loop, index, slot);
    lock.lock();
  }
}

void WorkerPool::forEach(size_t count, const Task& task) {
  if (count == 0) return;
  Loop loop(count, task);
  const size_t slot = currentSlot();
  // A task waiting for its own loop helps no other: it may hold its slot's
  // scratch across the loop.
  const bool helps = !insideTask();
  {
    std::lock_guard lock(mutex_);
    open_.push_back(&loop);
  }
  work_.notify_all();
  finished_.notify_all();  // a helper waiting for its own loop
  for (size_t i; (i = loop.next.fetch_add(1, std::memory_order_relaxed)) < count;) runOne(loop, i, slot);
  auto allDone = [&] { return loop.done.load(std::memory_order_acquire) == count; };
  {
    std::unique_lock lock(mutex_);
    for (;;) {
      Loop* other = nullptr;
      size_t index = 0;
      finished_.wait(lock, [&] { return allDone() || (helps && claim(&loop, other, index)); });
      if (!other) break;
      lock.unlock();
      runOne(*other, index, slot);
      lock.lock();
    }
    open_.erase(std::find(open_.begin(), open_.end(), &loop));
  }
  for (const std::vector<LookupMiss>& misses : loop.misses)
    for (const LookupMiss& m : misses) LookupMisses::record(m.base, m.path, m.wantedType);
  for (const std::exception_ptr& e : loop.errors)
    if (e) std::rethrow_exception(e);
}

}  // namespace eng
