#pragma once
// A bare engine with the widgets installed on the null renderer, layouts
// built from template JSON and pointer input posted as the window would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/resources/layout_template.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/ui_runtime.hpp"

namespace eng::uitest {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::get().reset();
    Input::get().clear();
    LookupMisses::clear();
    Resources::get().setRoot(GLIMMER_SOURCE_DIR "/assets");
    renderer_ = std::make_unique<NullRenderer>(GLIMMER_SOURCE_DIR "/assets");
    UiRuntime::install(renderer_.get());
  }
  void TearDown() override {
    Engine::get().reset();
    UiRuntime::install(nullptr);
  }

  SceneObject* build(const std::string& json) {
    std::string error;
    auto node = parseTemplateNode(json, error);
    EXPECT_TRUE(node.has_value()) << error;
    if (!node) return nullptr;
    SceneObject* o = instantiateTemplate(*node, nullptr, "test");
    frame();
    return o;
  }
  void frame(float dt = 1.0f / 60) { Engine::get().runFrame(dt); }
  void post(PointerEvent::Type type, float x, float y) {
    PointerEvent e;
    e.type = type;
    e.position = {x, y};
    Input::get().postPointer(e);
  }
  // Each call is one frame, as a real pointer would arrive.
  void down(float x, float y) { post(PointerEvent::Type::Down, x, y), frame(); }
  void move(float x, float y) { post(PointerEvent::Type::Move, x, y), frame(); }
  void up(float x, float y) { post(PointerEvent::Type::Up, x, y), frame(); }
  void tap(float x, float y) {
    post(PointerEvent::Type::Down, x, y);
    post(PointerEvent::Type::Up, x, y);
    frame();
  }
  // A drag in steps of at most 50 px, one frame each.
  void drag(Vec2 from, Vec2 to) {
    down(from.x, from.y);
    Vec2 d = to - from;
    int steps = std::max(1, int(std::ceil(std::max(std::fabs(d.x), std::fabs(d.y)) / 50)));
    for (int i = 1; i <= steps; ++i) move(from.x + d.x * i / steps, from.y + d.y * i / steps);
    up(to.x, to.y);
  }

  std::unique_ptr<NullRenderer> renderer_;
};

}  // namespace eng::uitest
