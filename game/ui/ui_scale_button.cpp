/*
 * Adds hold-to-repeat, a press scale and a click sound to the engine's button. onPointerDown
 * starts the hold, update times it and fires onPressed, and onPointerUp ends it and fires
 * onRelease; isDown ties the three together. awake finds the label and image, which the setters
 * skip when absent.
 */
#include "game/ui/ui_scale_button.hpp"

#include "engine/core/lookup_misses.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/shell/audio_manager.hpp"

void UIScaleButton::configure(const eng::PropertyBag& fields) {
  eng::Button::configure(fields);
  if (const auto* v = fields.get("scaleable")) scaleable = v->asBool(true);
}

void UIScaleButton::awake() {
  eng::Button::awake();
  // A button without a label is normal: no lookup miss for it.
  eng::LookupMisses::Suppress quiet;
  eng::SceneObject* label = sceneObject()->probe("Text");
  btnLabel = label ? label->getComponent<eng::Text>() : nullptr;
  btnImage = sceneObject()->getComponent<eng::Image>();
}

void UIScaleButton::onPointerDown(const eng::PointerEventData& e) {
  eng::Button::onPointerDown(e);
  // A second press during a hold reaches the base button but must not restart the timer or repeat
  // the sound.
  if (isDown) return;
  downTime = 0.0f;
  isDown = true;
  if (auto* audio = AudioManager::InstanceOrNull()) audio->PlayClick();
  if (scaleable && interactable()) {
    // Captured once, with zero meaning not yet: each press scales the same base, so 1 grows to 1.1
    // and never to 1.21.
    if (baseScale == eng::Vec3{0, 0, 0}) baseScale = sceneObject()->localScale();
    sceneObject()->setLocalScale(baseScale * 1.1f);
  }
}

void UIScaleButton::update(float dt) {
  if (!isDown) return;
  downTime += dt;
  if (isLongClick) {
    // The excess is dropped at each repeat: with 0.06 s frames and a durationTime of 0.2, repeats
    // come every fourth frame, 0.24 s apart.
    if (downTime > durationTime) {
      onPressed.invoke();
      downTime = 0.0f;
    }
  } else if (downTime > durationStartTime) {
    // downTime is kept, so the first repeat fires on the next frame.
    isLongClick = true;
  }
}

void UIScaleButton::onPointerUp(const eng::PointerEventData& e) {
  // A release without a press does nothing, so onRelease always pairs with an earlier press.
  if (!isDown) return;
  // The hold is cleared before the base handler and onRelease run, so their listeners already see
  // the button as up.
  isLongClick = false;
  isDown = false;
  downTime = 0.0f;
  eng::Button::onPointerUp(e);
  // A button first pressed while not interactable has no captured scale;
  // restoring (0, 0, 0) would make it vanish.
  if (scaleable && interactable() && !(baseScale == eng::Vec3{0, 0, 0}))
    sceneObject()->setLocalScale(baseScale);
  onRelease.invoke();
}

void UIScaleButton::setString(const std::string& text) {
  if (btnLabel) btnLabel->setText(text);
}

void UIScaleButton::setStringColor(const eng::Color& color) {
  if (btnLabel) btnLabel->setColor(color);
}

void UIScaleButton::setImageColor(const eng::Color& color) {
  if (btnImage) btnImage->setColor(color);
}

void UIScaleButton::setImage(std::shared_ptr<eng::Sprite> sprite) {
  if (!btnImage) return;
  btnImage->setSprite(std::move(sprite));
  refreshTint();
}
