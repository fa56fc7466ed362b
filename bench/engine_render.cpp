// One drawn frame of a lobby-sized scene: 300 world sprites under the main
// camera and 50 Chinese texts over them, offscreen (software) and headless.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_runtime.hpp"

namespace {

// Draws one fixed scene through two renderers. buildLobbyScene fills the shared engine and runs a
// single frame; the timed loops then only draw, so the scene's updates stay out of the figures.
// Each benchmark resets the engine at the end, and the builder resets it at the start, so no
// objects carry over between runs.
const std::string kAssets = GLIMMER_SOURCE_DIR "/assets";

void buildLobbyScene() {
  eng::Engine::get().reset();
  eng::Resources::get().setRoot(kAssets);
  eng::UiRuntime::registerComponents();
  eng::SceneObject* cam = eng::SceneObject::create("Main Camera");
  cam->addComponent<eng::Camera>();
  eng::SceneObject* map = eng::SceneObject::create("Map");
  const char* sprites[] = {"Images/UI/icon_coin", "Images/UI/icon_diamond", "Images/UI/icon_star",
                           "Images/UI/quality/q3", "Images/Missing/monster"};
  for (int i = 0; i < 300; ++i) {
    eng::SceneObject* o = eng::SceneObject::create("M" + std::to_string(i), map);
    // Twenty columns by fifteen rows; i / 20 is an integer division. Object 45 is in column 5, row
    // 2, at x -1.6, y -4.4.
    o->setLocalPosition({-3.4f + (i % 20) * 0.36f, -6 + (i / 20) * 0.8f, 0});
    auto* sr = o->addComponent<eng::SpriteRenderer>();
    sr->setSpritePath(sprites[i % 5]);
    // Five sprites against three orders share no factor, so every sprite occurs at every order and
    // sorting has to mix them.
    sr->setSortingOrder(i % 3);
  }
  eng::SceneObject* ui = eng::SceneObject::createUI("UIRoot");
  ui->rectTransform()->stretchToParent();
  for (int i = 0; i < 50; ++i) {
    eng::SceneObject* t = eng::SceneObject::createUI("T" + std::to_string(i), ui);
    t->rectTransform()->setSizeDelta({300, 40});
    // Two columns, 300 apart like the texts' width, run down 25 rows from y 600 to -552.
    t->rectTransform()->setAnchoredPosition({(i % 2) * 300.0f - 150, 600 - (i / 2) * 48.0f});
    auto* text = t->addComponent<eng::Text>();
    // The number runs from 1000 to 2813 in steps of 37, so no two texts are the same string.
    text->setText("攻击力 +" + std::to_string(1000 + i * 37) + " <color=#FFB300>暴击</color>");
    text->setFontSize(28);
    text->setColor({1, 1, 1, 1});
  }
  eng::Engine::get().runFrame(1.0f / 60);
}

void BM_DrawFrameOffscreen(benchmark::State& state) {
  buildLobbyScene();
  eng::RendererConfig cfg;
  cfg.kind = eng::RendererKind::Offscreen;
  cfg.assetRoot = kAssets;
  eng::SdlRenderer r(cfg);
  eng::UiRuntime::drawScene(r);  // loads textures and glyphs once
  for (auto _ : state) {
    eng::UiRuntime::drawScene(r);
    r.endFrame();
  }
  state.counters["images"] = r.stats().images;
  state.counters["texts"] = r.stats().texts;
  eng::Engine::get().reset();
}
BENCHMARK(BM_DrawFrameOffscreen)->Unit(benchmark::kMillisecond);

void BM_DrawFrameHeadless(benchmark::State& state) {
  buildLobbyScene();
  eng::NullRenderer r(kAssets);
  // No draw precedes this loop, so the first iteration's one-time work is timed too.
  for (auto _ : state) eng::UiRuntime::drawScene(r);
  state.counters["images"] = r.stats().images;
  state.counters["texts"] = r.stats().texts;
  eng::Engine::get().reset();
}
BENCHMARK(BM_DrawFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
