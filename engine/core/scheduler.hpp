#pragma once
// Timed asynchronous steps on the main thread.
//
// Two ways to write one, both owned by a component (Component::startRoutine /
// startSteps) and cancelled when their owner is destroyed:
//
//   Routine MyComp::fetch() {            // a C++20 coroutine (member function:
//     co_await Wait::seconds(0.5f);      // coroutine lambdas with captures
//     co_await Wait::frame();            // dangle once the lambda is gone)
//     co_await Wait::until([this] { return ready_; });
//   }
//
//   startSteps([n = 0]() mutable -> Wait {     // a step function, called again
//     if (++n > 3) return Wait::done();       // whenever its wait ends
//     return Wait::seconds(0.5f);
//   });
//
// Both run at once up to their first wait. Waits are checked in the frame's
// step slot (after the updates), never in the frame that started them:
// seconds add up the frame times of the following frames; a frame wait ends in
// the next frame; an until-condition is tested once per frame from the next
// frame on.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Component;

struct Wait {
  enum class Kind { Seconds, Frame, Until, Done };
  Kind kind = Kind::Frame;
  float duration = 0;
  std::function<bool()> condition;

  static Wait seconds(float s) { return Wait{Kind::Seconds, s, {}}; }
  static Wait frame() { return Wait{Kind::Frame, 0, {}}; }
  static Wait until(std::function<bool()> c) { return Wait{Kind::Until, 0, std::move(c)}; }
  static Wait done() { return Wait{Kind::Done, 0, {}}; }
};

using StepFunction = std::function<Wait()>;
using RoutineId = uint64_t;

class Routine {
 public:
  struct promise_type {
    Wait pending;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    auto await_transform(Wait w) {
      pending = std::move(w);
      return std::suspend_always{};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

class Scheduler {
 public:
  // owner may be null for an engine-level step that only stop() ends.
  RoutineId start(Component* owner, Routine routine);
  RoutineId start(Component* owner, StepFunction step);
  void stop(RoutineId id);
  void stopOwnedBy(const Component* owner);
  bool isRunning(RoutineId id) const;
  size_t count() const;

  // The frame loop sets the running frame first; steps started in a frame
  // are first checked in the next one.
  void setFrame(uint64_t frame) { currentFrame_ = frame; }
  // The frame loop's step slot.
  void tick(float dt, uint64_t frame);
  void clear();

 private:
  struct Entry {
    RoutineId id = 0;
    const Component* owner = nullptr;
    Routine::Handle coro;
    StepFunction step;
    Wait wait;
    uint64_t sinceFrame = 0;
    float elapsed = 0;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
  };
  // Runs the entry up to its next wait.
  void advance(Entry& e, uint64_t frame);
  void finish(Entry& e);
  RoutineId add(std::unique_ptr<Entry> e, uint64_t frame);

  std::vector<std::unique_ptr<Entry>> entries_;
  RoutineId nextId_ = 1;
  uint64_t currentFrame_ = 0;
};

}  // namespace eng
