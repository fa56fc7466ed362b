// The worker pool: every task runs once whatever the threads, on no more
// threads than the CPUs the process may use; what the tasks report (errors,
// lookup misses) reaches the thread that ran the loop, in task order.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/lookup_misses.hpp"
#include "engine/core/worker_pool.hpp"
#include "support/one_cpu.hpp"

using namespace eng;

namespace {

using test_support::OneCpu;

TEST(WorkerPool, IsSizedByTheCpusTheProcessMayRunOn) {
  cpu_set_t mask;
  ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  EXPECT_EQ(usableCpuCount(), static_cast<size_t>(CPU_COUNT(&mask)));
  EXPECT_EQ(WorkerPool(64).threadLimit(), usableCpuCount());
  EXPECT_EQ(WorkerPool(1).threadLimit(), 1u);
  OneCpu pinned;
  EXPECT_EQ(usableCpuCount(), 1u);
  WorkerPool pool(8);
  EXPECT_EQ(pool.threadLimit(), 1u);
  pool.allowThreads(8);
  EXPECT_EQ(pool.threads(), 1u) << "no thread beyond the one CPU";
  std::set<std::thread::id> ran;
  pool.forEach(50, [&](size_t, size_t slot) {
    EXPECT_EQ(slot, 0u);
    ran.insert(std::this_thread::get_id());
  });
  EXPECT_EQ(ran, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(WorkerPool, EveryTaskOfEveryLoopRunsOnceNestedLoopsIncluded) {
  constexpr size_t kAtOnce = ~size_t{0};
  struct Case {
    size_t threads;
    size_t outer;
    size_t inner;   // 0: no inner loops
    size_t growAt;  // the task that asks for the threads; kAtOnce: asked before the loop
  };
  const Case cases[] = {{1, 0, 0, kAtOnce},   {1, 7, 0, kAtOnce},    {1, 5, 9, kAtOnce},
                        {2, 1, 0, kAtOnce},   {2, 300, 0, kAtOnce},  {4, 40, 17, kAtOnce},
                        {8, 3, 200, kAtOnce}, {8, 1000, 0, kAtOnce}, {8, 64, 64, kAtOnce},
                        {8, 300, 0, 10},      {4, 30, 30, 3},        {8, 47, 40, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.outer) + " x " +
                 std::to_string(c.inner) + (c.growAt == kAtOnce ? "" : ", asked for in a task"));
    WorkerPool pool(c.threads);
    if (c.growAt == kAtOnce) pool.allowThreads(c.threads);
    const size_t inner = std::max<size_t>(1, c.inner);
    std::vector<std::atomic<int>> runs(c.outer * inner);
    std::vector<std::atomic<int>> slotsBusy(pool.threadLimit());
    std::atomic<bool> slotShared{false};
    pool.forEach(c.outer, [&](size_t i, size_t slot) {
      if (slot >= pool.threadLimit() || slotsBusy[slot]++ != 0) slotShared = true;
      if (i == c.growAt) pool.allowThreads(c.threads);
      if (c.inner == 0)
        ++runs[i];
      else
        pool.forEach(c.inner, [&](size_t j, size_t) { ++runs[i * inner + j]; });
      --slotsBusy[slot];
    });
    for (size_t k = 0; k < runs.size(); ++k) EXPECT_EQ(runs[k].load(), 1) << "task " << k;
    EXPECT_FALSE(slotShared) << "two threads ran tasks as one slot at once";
    EXPECT_EQ(pool.threads(), c.outer > c.growAt || c.growAt == kAtOnce ? pool.threadLimit() : 1u);
  }
}

// The first failure in task order is reported, whichever thread met it and
// whenever; the tasks after it run all the same.
TEST(WorkerPool, TheFirstFailureInTaskOrderIsRethrownAfterEveryTaskRan) {
  struct Case {
    size_t threads;
    std::vector<size_t> failing;
    size_t count;
  };
  const Case cases[] = {{1, {3, 7}, 10}, {4, {3, 7}, 10}, {4, {199, 5}, 200}, {8, {0}, 500}, {8, {499}, 500}};
  for (const Case& c : cases) {
    WorkerPool pool(c.threads);
    pool.allowThreads(c.threads);
    std::atomic<size_t> ran{0};
    std::string caught;
    try {
      pool.forEach(c.count, [&](size_t i, size_t) {
        ++ran;
        for (size_t f : c.failing)
          if (f == i) throw std::runtime_error("task " + std::to_string(i));
      });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    size_t first = c.count;
    for (size_t f : c.failing) first = std::min(first, f);
    EXPECT_EQ(caught, "task " + std::to_string(first));
    EXPECT_EQ(ran.load(), c.count);
  }
}

// A lookup miss met on a worker is recorded on the thread that ran the loop,
// where a Suppress scope keeps it out and listeners run.
TEST(WorkerPool, LookupMissesOfTasksAreRecordedOnTheLoopsThreadInTaskOrder) {
  if (usableCpuCount() < 2) GTEST_SKIP() << "needs two CPUs to run a task on a worker";
  const std::thread::id self = std::this_thread::get_id();
  std::mutex m;
  std::vector<std::pair<std::string, std::thread::id>> heard;
  const int listener = LookupMisses::addListener([&](const LookupMiss& miss) {
    std::lock_guard lock(m);
    heard.emplace_back(miss.path, std::this_thread::get_id());
  });
  WorkerPool pool(2);
  pool.allowThreads(2);
  ASSERT_EQ(pool.threads(), 2u);
  auto run = [&] {
    // Both tasks wait for each other: one of them runs on the worker.
    std::latch both(2);
    std::set<std::thread::id> threads;
    pool.forEach(2, [&](size_t i, size_t) {
      both.arrive_and_wait();
      {
        std::lock_guard lock(m);
        threads.insert(std::this_thread::get_id());
      }
      LookupMisses::record("Test", "task " + std::to_string(i), "Text");
    });
    EXPECT_EQ(threads.size(), 2u);
  };
  LookupMisses::clear();
  {
    LookupMisses::Suppress quiet;
    run();
  }
  EXPECT_EQ(LookupMisses::count(), 0u) << "a miss on the worker escaped the Suppress scope";
  EXPECT_TRUE(heard.empty());
  run();
  LookupMisses::removeListener(listener);
  const std::vector<std::pair<std::string, std::thread::id>> expected{{"task 0", self}, {"task 1", self}};
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(LookupMisses::count(), 2u);
  LookupMisses::clear();
}

// Workers come only when asked for: until then the loop's own thread runs
// everything.
TEST(WorkerPool, WithoutAskingForThreadsEverythingRunsOnTheCallingThread) {
  WorkerPool pool(8);
  EXPECT_EQ(pool.threads(), 1u);
  std::set<std::thread::id> ran;
  pool.forEach(100, [&](size_t, size_t slot) {
    EXPECT_EQ(slot, 0u);
    ran.insert(std::this_thread::get_id());
  });
  EXPECT_EQ(ran, std::set<std::thread::id>{std::this_thread::get_id()});
}

}  // namespace
