/*
 * Draws a full-screen panel that mirrors the state of the local rewarded video. Install creates
 * the host object and build lays out the mask, texts and button; from then on update polls the
 * provider and sets visibility and wording. The button only asks the provider to close, and the
 * panel goes away once update sees the state inactive.
 */
#include "game/net/ad_overlay.hpp"

#include <cmath>
#include <string>

#include "engine/platform/sdks.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

eng::SceneObject* makeNode(const std::string& name, eng::SceneObject* parent, eng::Vec2 anchorMin,
                           eng::Vec2 anchorMax, eng::Vec2 pos, eng::Vec2 size) {
  eng::SceneObject* o = eng::SceneObject::createUI(name, parent);
  auto* rt = o->rectTransform();
  rt->setAnchors(anchorMin, anchorMax);
  rt->setAnchoredPosition(pos);
  rt->setSizeDelta(size);
  return o;
}

// Anchors from 0 to 1 with zero extra size make the label fill its parent. Raycasts are off so
// that the label does not catch a press meant for the button under it.
eng::Text* makeText(eng::SceneObject* parent, const std::string& text, int size) {
  eng::SceneObject* o = makeNode("Text", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* t = o->addComponent<eng::Text>();
  t->setText(text);
  t->setFontSize(size);
  t->setAlignment(eng::TextAnchor::MiddleCenter);
  t->setColor({1, 1, 1, 1});
  t->setRaycastTarget(false);
  return t;
}

}  // namespace

void AdOverlay::Install() {
  eng::SceneObject* top = UIManager::Instance().GetLayer("TopLayer");
  if (!top || top->probe("AdOverlay")) return;
  eng::SceneObject* host = eng::SceneObject::createUI("AdOverlay", top);
  host->rectTransform()->stretchToParent();
  host->addComponent<AdOverlay>()->build();
}

void AdOverlay::build() {
  panel_ = makeNode("Panel", sceneObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // The dark mask takes every press, so nothing under the "video" reacts.
  auto* mask = panel_->addComponent<eng::Image>();
  mask->setColor({0.02f, 0.02f, 0.05f, 0.92f});
  eng::SceneObject* title = makeNode("Title", panel_, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {640, 80});
  makeText(title, "视频播放中", 44);
  eng::SceneObject* count = makeNode("Countdown", panel_, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {640, 60});
  countdown_ = makeText(count, "", 32);
  eng::SceneObject* btn = makeNode("CloseBtn", panel_, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -110}, {260, 88});
  auto* btnImage = btn->addComponent<eng::Image>();
  btnImage->setSpritePath("Images/UI/button_green");
  auto* button = btn->addComponent<eng::Button>();
  closeLabel_ = makeText(btn, "关闭", 34);
  // The provider is looked up at each press, so the listener keeps no pointer to it.
  button->onClick.addListener([] {
    if (auto* video = eng::Sdks::localRewardedVideo()) video->closeOverlay();
  });
  // Hides the panel but not the host that carries this component, whose update has to show it
  // again.
  panel_->setActive(false);
}

void AdOverlay::update(float) {
  auto* video = eng::Sdks::localRewardedVideo();
  const auto state = video ? video->overlay() : eng::LocalRewardedVideo::Overlay{};
  if (panel_->activeSelf() != state.active) panel_->setActive(state.active);
  if (!state.active) return;
  if (state.rewarded) {
    countdown_->setText("奖励已发放");
    closeLabel_->setText("关闭");
  } else {
    // Rounding up keeps the count above zero while time remains: 2.3 seconds left shows 3, and 0.4
    // shows 1.
    countdown_->setText(std::to_string(static_cast<int>(std::ceil(state.secondsLeft))) + " 秒后获得奖励");
    closeLabel_->setText("跳过");
  }
}
