#pragma once
// Every lookup that finds nothing (a node path, a component, a resource) is
// recorded here for tests. The recorder writes nothing to the game's log
// (the resources say a missing template or picture once, themselves).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct LookupMiss {
  std::string base;        // where the lookup started: an object path, "Resources", "Scenes"
  std::string path;        // what was asked for
  std::string wantedType;  // "SceneObject", a component class, "Template", "Sprite", ...
  bool operator==(const LookupMiss&) const = default;
};

class LookupMisses {
 public:
  static void record(std::string_view base, std::string_view path, std::string_view wantedType);
  static std::vector<LookupMiss> list();
  static size_t count();
  static void clear();
  // Called on every new miss (the test driver's strict mode).
  static int addListener(std::function<void(const LookupMiss&)> fn);
  static void removeListener(int id);
  // Lookups made inside a Suppress scope are not recorded (probing code).
  static bool suppressed();
  class Suppress {
   public:
    Suppress();
    ~Suppress();
    Suppress(const Suppress&) = delete;
    Suppress& operator=(const Suppress&) = delete;
  };
  // Misses met on this thread inside a Hold scope are kept in it instead of
  // recorded, so that the thread the work was done for records them itself
  // (record each of take()), where its Suppress scope and its listeners are.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    std::vector<LookupMiss> take() { return std::move(held_); }

   private:
    std::vector<LookupMiss> held_;
    std::vector<LookupMiss>* outer_;
  };
};

}  // namespace eng
