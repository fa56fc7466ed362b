/*
 * Runs coroutines and step functions in slices, each lasting until the next wait. Starting one
 * wraps it in an entry and advances it at once; later ticks test its wait and advance it again
 * when that is over. An ended or cancelled entry is only marked finished and stripped of its code,
 * and the next tick to complete its walk drops it from the list.
 */
#include "engine/core/scheduler.hpp"

#include <algorithm>
#include <exception>

#include "engine/log/log.hpp"

namespace eng {

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::engineMessage(LogLevel::Error, std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::engineMessage(LogLevel::Error, "routine failed with an unknown exception");
  }
  pending = Wait::done();
}

RoutineId Scheduler::add(std::unique_ptr<Entry> e, uint64_t frame) {
  e->id = nextId_++;
  RoutineId id = e->id;
  Entry* raw = e.get();
  // Listed before its first slice, so that code in the slice can already find it. The raw pointer
  // stays good if that slice starts others and the vector grows, since entries live on the heap.
  entries_.push_back(std::move(e));
  advance(*raw, frame);
  return id;
}

RoutineId Scheduler::start(Component* owner, Routine routine) {
  auto e = std::make_unique<Entry>();
  e->owner = owner;
  e->coro = routine.release();
  // Ids count up from 1, so 0 means nothing was started.
  if (!e->coro) return 0;
  return add(std::move(e), currentFrame_);
}

RoutineId Scheduler::start(Component* owner, StepFunction step) {
  if (!step) return 0;
  auto e = std::make_unique<Entry>();
  e->owner = owner;
  e->step = std::move(step);
  return add(std::move(e), currentFrame_);
}

void Scheduler::advance(Entry& e, uint64_t frame) {
  e.running = true;
  Wait next;
  if (e.coro) {
    e.coro.promise().pending = Wait::done();
    e.coro.resume();
    next = e.coro.done() ? Wait::done() : std::move(e.coro.promise().pending);
  } else {
    try {
      next = e.step();
    } catch (const std::exception& ex) {
      Log::engineMessage(LogLevel::Error, std::string("step failed: ") + ex.what());
      next = Wait::done();
    }
  }
  e.running = false;
  if (e.cancelled || next.kind == Wait::Kind::Done) {
    finish(e);
    return;
  }
  e.wait = std::move(next);
  e.sinceFrame = frame;
  e.elapsed = 0;
}

void Scheduler::finish(Entry& e) {
  e.finished = true;
  if (e.coro) {
    // The coroutine stays suspended at its end, so its frame lives until destroyed here.
    e.coro.destroy();
    e.coro = {};
  }
  e.step = nullptr;
  e.wait.condition = nullptr;
}

void Scheduler::stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e->id == id && !e->finished) {
      e->cancelled = true;
      // A coroutine must not be destroyed while it runs; one stopping itself is only marked, and
      // advance finishes it once the slice returns.
      if (!e->running) finish(*e);
    }
  }
}

void Scheduler::stopOwnedBy(const Component* owner) {
  // Entries without an owner would all match null.
  if (!owner) return;
  for (auto& e : entries_) {
    if (e->owner == owner && !e->finished) {
      e->cancelled = true;
      if (!e->running) finish(*e);
    }
  }
}

bool Scheduler::isRunning(RoutineId id) const {
  for (auto& e : entries_)
    if (e->id == id) return !e->finished;
  return false;
}

size_t Scheduler::count() const {
  size_t n = 0;
  for (auto& e : entries_) n += e->finished ? 0 : 1;
  return n;
}

void Scheduler::tick(float dt, uint64_t frame) {
  // Entries added while ticking land at the end and are skipped by their
  // frame number; walk by index since the vector may grow.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry* e = entries_[i].get();
    // An entry advanced in frame 10 is first tested in frame 11.
    if (e->finished || e->cancelled || e->sinceFrame >= frame) continue;
    bool ready = false;
    switch (e->wait.kind) {
      case Wait::Kind::Seconds:
        e->elapsed += dt;
        // With a wait of 0.5 and ticks of 0.2, the third tick (0.6) is the first to pass; the
        // surplus is dropped, as advance restarts from 0.
        ready = e->elapsed >= e->wait.duration;
        break;
      case Wait::Kind::Frame:
        ready = true;
        break;
      case Wait::Kind::Until:
        ready = !e->wait.condition || e->wait.condition();
        break;
      case Wait::Kind::Done:
        ready = true;
        break;
    }
    if (e->cancelled) {
      if (!e->finished) finish(*e);
      continue;
    }
    if (ready) advance(*e, frame);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e->finished; }),
                 entries_.end());
}

void Scheduler::clear() {
  for (auto& e : entries_) {
    e->cancelled = true;
    if (!e->running && !e->finished) finish(*e);
  }
  entries_.clear();
}

}  // namespace eng
