#pragma once
// Plain managers: one instance per class, made on first use. Init is never
// called here; each manager's owner calls it once at its point in start-up.
//
//   class GameModule : public Singleton<GameModule> { public: void Init() override; };
//   GameModule::Instance().Init();
#include <functional>
#include <memory>
#include <vector>

namespace singleton_detail {
// Every plain singleton that has been made registers how to forget itself, so
// that a test can boot a fresh game in the same process.
void registerReleaser(void (*release)());
}  // namespace singleton_detail

// Forgets every plain singleton made so far (tests booting a fresh game).
void ReleaseAllSingletons();

template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  static T& Instance() {
    auto& slot = storage();
    if (!slot) {
      slot.reset(new T());
      if (!registered()) {
        registered() = true;
        singleton_detail::registerReleaser(&Singleton::Release);
      }
    }
    return *slot;
  }

  static bool HasInstance() { return storage() != nullptr; }

  // The next Instance() makes a new one.
  static void Release() { storage().reset(); }

  virtual void Init() {}

 private:
  static std::unique_ptr<T>& storage() {
    static std::unique_ptr<T> instance;
    return instance;
  }
  static bool& registered() {
    static bool flag = false;
    return flag;
  }
};
