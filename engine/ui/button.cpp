#include "engine/ui/button.hpp"

#include "engine/ui/image.hpp"

namespace eng {

void Button::awake() { refreshTint(); }

void Button::onDisable() {
  // Hiding a pressed button forgets the press.
  pressed_ = false;
  refreshTint();
}

void Button::setInteractable(bool v) {
  interactable_ = v;
  if (!v) pressed_ = false;
  refreshTint();
}

void Button::setDimmed(bool v) {
  if (v == dimmed_) return;
  dimmed_ = v;
  refreshTint();
}

void Button::refreshTint() {
  Image* img = sceneObject() ? sceneObject()->getComponent<Image>() : nullptr;
  if (!img) return;
  // A sprite the owner set for a state is that state's look: the disabled
  // picture goes only over the template's sprite, and a button not
  // interactable by rule keeps the owner's picture untinted. A dimmed one
  // still takes the tint, so that a refusal never reads bright.
  const bool own = img->spriteSetByCode();
  const bool swap = looksDisabled() && !disabledSprite_.empty() && !own;
  img->setStateSprite(looksDisabled() && !disabledSprite_.empty() ? disabledSprite_ : std::string());
  Color tint{1, 1, 1, 1};
  const bool tintDisabled = looksDisabled() && !swap && (dimmed_ || disabledSprite_.empty());
  if (tint_) tint = pressed_ ? pressedColor_ : tintDisabled ? disabledColor_ : tint;
  img->setStateTint(tint);
}

bool Button::click() {
  if (!interactable_ || !isActiveAndEnabled()) return false;
  onClick.invoke();
  return true;
}

void Button::onPointerDown(const PointerEventData&) {
  if (interactable_) pressed_ = true;
  refreshTint();
}

void Button::onPointerUp(const PointerEventData&) {
  pressed_ = false;
  refreshTint();
}

void Button::onPointerClick(const PointerEventData&) { click(); }

void Button::configure(const PropertyBag& f) {
  interactable_ = f.getBool("interactable", interactable_);
  tint_ = f.getString("transition", "ColorTint") != "None";
  pressedColor_ = f.getColor("pressedColor", pressedColor_);
  disabledColor_ = f.getColor("disabledColor", disabledColor_);
  disabledSprite_ = f.getString("disabledSprite", disabledSprite_);
}

bool Button::getProperty(std::string_view key, PropertyValue& out) const {
  if (key == "interactable") return out = PropertyValue(interactable_), true;
  if (key == "dimmed") return out = PropertyValue(dimmed_), true;
  return false;
}

bool Button::setProperty(std::string_view key, const PropertyValue& v) {
  if (key == "interactable") return setInteractable(v.asBool(interactable_)), true;
  return false;
}

}  // namespace eng
