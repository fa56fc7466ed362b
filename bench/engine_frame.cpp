// One frame of 10 000 scene objects with one component each. The counter
// "ns_per_object" is the frame time divided by the object count.
#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"

namespace {

class Spinner : public eng::Component {
 public:
  float angle = 0;

 protected:
  void update(float dt) override { angle += 90.0f * dt; }
};

void BM_FrameOfObjects(benchmark::State& state) {
  eng::Engine& e = eng::Engine::get();
  e.reset();
  const int count = static_cast<int>(state.range(0));
  eng::SceneObject* root = eng::SceneObject::create("Root");
  // Ten groups of children, like screens and pooled battle objects.
  for (int g = 0; g < 10; ++g) {
    eng::SceneObject* group = eng::SceneObject::create("Group" + std::to_string(g), root);
    for (int i = 0; i < count / 10; ++i)
      eng::SceneObject::create("Obj" + std::to_string(i), group)->addComponent<Spinner>();
  }
  e.runFrame(1.0f / 60.0f);  // start pass
  for (auto _ : state) e.runFrame(1.0f / 60.0f);
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  e.reset();
}
BENCHMARK(BM_FrameOfObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating and destroying a 50-node subtree per frame (a screen opening and
// closing, a list rebuilding its cells).
void BM_CreateDestroySubtree(benchmark::State& state) {
  eng::Engine& e = eng::Engine::get();
  e.reset();
  for (auto _ : state) {
    eng::SceneObject* top = eng::SceneObject::createUI("Screen");
    for (int i = 0; i < 49; ++i) eng::SceneObject::createUI("Cell", top)->addComponent<Spinner>();
    eng::SceneObject::destroy(top);
    e.runFrame(1.0f / 60.0f);
  }
  e.reset();
}
BENCHMARK(BM_CreateDestroySubtree)->Unit(benchmark::kMicrosecond);

}  // namespace
