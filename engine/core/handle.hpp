#pragma once
// Weak, generation-checked handles. A handle reads as none once its target is
// destroyed (at the destroy call, not at the end of the frame), and a slot that
// is reused later never revives an old handle.
#include <cstdint>
#include <vector>

namespace eng {

class SceneObject;
class Component;

namespace detail {

class HandleTable {
 public:
  static HandleTable& get();
  // Returns a slot index (never 0) holding p with the slot's current generation.
  uint32_t acquire(void* p);
  // Bumps the generation so that every handle to the slot reads as none.
  void release(uint32_t index);
  uint32_t generation(uint32_t index) const { return slots_[index].gen; }
  void* resolve(uint32_t index, uint32_t gen) const {
    if (index == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.gen == gen ? s.ptr : nullptr;
  }
  size_t liveCount() const { return live_; }
  // Asks for the slot resolve() reads (reads nothing itself).
  void prefetch(uint32_t index) const {
    if (index < slots_.size()) __builtin_prefetch(&slots_[index]);
  }

 private:
  struct Slot {
    void* ptr = nullptr;
    uint32_t gen = 1;
  };
  std::vector<Slot> slots_{Slot{}};
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace detail

class ObjHandle {
 public:
  ObjHandle() = default;
  ObjHandle(const SceneObject* obj);  // none for nullptr
  SceneObject* get() const {
    return static_cast<SceneObject*>(detail::HandleTable::get().resolve(index_, gen_));
  }
  SceneObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Asks for what get() reads, ahead of it.
  void prefetch() const { detail::HandleTable::get().prefetch(index_); }
  bool operator==(const ObjHandle& o) const { return index_ == o.index_ && gen_ == o.gen_; }
  void reset() { index_ = gen_ = 0; }

 private:
  uint32_t index_ = 0, gen_ = 0;
};

class ComponentHandleBase {
 public:
  ComponentHandleBase() = default;
  ComponentHandleBase(const Component* c);
  Component* getBase() const {
    return static_cast<Component*>(detail::HandleTable::get().resolve(index_, gen_));
  }
  bool operator==(const ComponentHandleBase& o) const { return index_ == o.index_ && gen_ == o.gen_; }
  void reset() { index_ = gen_ = 0; }

 private:
  uint32_t index_ = 0, gen_ = 0;
};

template <class T>
class CompHandle : public ComponentHandleBase {
 public:
  CompHandle() = default;
  CompHandle(const T* c) : ComponentHandleBase(c) {}
  T* get() const { return static_cast<T*>(getBase()); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return getBase() != nullptr; }
};

}  // namespace eng
