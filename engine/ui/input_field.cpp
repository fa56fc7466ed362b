/*
 * Holds the text of a one-line entry and keeps its text component, placeholder and focus in step
 * with it. Typing and backspace edit a decoded copy and hand the result to setText, which applies
 * the limit, refreshes the display and then notifies. activate and deactivate pair the focus in
 * the shared EventSystem with the window's text input, so both must be switched together. awake
 * has to find the child nodes before refresh can show anything.
 */
#include "engine/ui/input_field.hpp"

#include "engine/core/lookup_misses.hpp"
#include "engine/render/rich_text.hpp"
#include "engine/render/window_events.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"

namespace eng {

void InputField::configure(const PropertyBag& f) {
  text_ = f.getString("text", text_);
  // Either field is enough to turn on the mask.
  password_ = f.getString("contentType", "Standard") == "Password" || f.getString("inputType") == "Password";
  setCharacterLimit(static_cast<int>(f.getInt("characterLimit", limit_)));
  textPath_ = f.getString("textComponent", textPath_);
  placeholderPath_ = f.getString("placeholder", placeholderPath_);
  mask_ = f.getString("asteriskChar", mask_);
  if (mask_.empty()) mask_ = "*";
  interactable_ = f.getBool("interactable", interactable_);
}

void InputField::awake() {
  SceneObject* self = sceneObject();
  if (SceneObject* t = self->find(textPath_)) textComponent_ = t->getComponent<Text>();
  {
    LookupMisses::Suppress quiet;  // a placeholder is optional
    placeholder_ = self->probe(placeholderPath_);
  }
  if (Text* t = textComponent_.get()) t->setRichText(false);  // typed tags stay text
  if (limit_ > 0) {
    // configure stores the text without trimming it, so the limit is applied here, without
    // notifying listeners. Lengths are counted in code points, and the cut cannot split a UTF-8
    // sequence.
    auto cps = decodeUtf8(text_);
    if (cps.size() > size_t(limit_)) text_ = encodeUtf8(std::u32string_view(cps).substr(0, limit_));
  }
  refresh();
}

void InputField::onDisable() { deactivate(); }
void InputField::onDestroy() {
  if (EventSystem::get().focusedField() == this) EventSystem::get().setFocusedField(nullptr);
  // Releases the focus and text input without the refresh and onEndEdit of deactivate. If the
  // field was already deactivated, focused_ is false and text input is left alone.
  if (focused_) setTextInputActive(false);
}

std::string InputField::displayText() const {
  if (!password_) return text_;
  std::string out;
  // One mask per code point, not per byte: a two-byte letter shows one mask.
  for (size_t i = 0, n = decodeUtf8(text_).size(); i < n; ++i) out += mask_;
  return out;
}

void InputField::refresh() {
  if (Text* t = textComponent_.get()) {
    t->setText(displayText());
    t->setCaretVisible(focused_);
  }
  if (SceneObject* p = placeholder_.get()) p->setActive(text_.empty());
}

void InputField::setText(std::string text) {
  if (limit_ > 0) {
    auto cps = decodeUtf8(text);
    if (cps.size() > size_t(limit_)) text = encodeUtf8(std::u32string_view(cps).substr(0, limit_));
  }
  // Compared after clipping, so input that only exceeds the limit does not notify.
  if (text == text_) return;
  text_ = std::move(text);
  refresh();
  onValueChanged.invoke(text_);
}

void InputField::setPasswordMode(bool on) {
  password_ = on;
  refresh();
}

void InputField::activate() {
  if (focused_ || !interactable_ || !isActiveAndEnabled()) return;
  focused_ = true;
  EventSystem::get().setFocusedField(this);
  RectF area;
  if (const RectTransform* rt = sceneObject()->rectTransform()) {
    Rect r = rt->worldRect();
    // Text input takes its area with y down from the top, while the world rectangle has y up from
    // its bottom edge.
    area = {r.x, RectTransform::canvasSize().y - (r.y + r.height), r.width, r.height};
  }
  setTextInputActive(true, &area);
  refresh();
}

void InputField::deactivate() {
  if (!focused_) return;
  // Cleared before the calls below, so a nested deactivate returns at once and onEndEdit fires
  // once per edit.
  focused_ = false;
  if (EventSystem::get().focusedField() == this) EventSystem::get().setFocusedField(nullptr);
  setTextInputActive(false);
  refresh();
  onEndEdit.invoke(text_);
}

void InputField::typeText(std::string_view utf8) {
  if (!focused_) return;
  // Line breaks and other control characters have no place in one line.
  std::u32string add;
  for (char32_t cp : decodeUtf8(utf8))
    if (cp >= 0x20 && cp != 0x7F) add.push_back(cp);
  if (add.empty()) return;
  std::u32string cur = decodeUtf8(text_);
  if (limit_ > 0) {
    if (cur.size() >= size_t(limit_)) return;
    // Only what still fits is added: with a limit of 5 and 3 characters present, typing 4 adds the
    // first 2.
    add = add.substr(0, limit_ - cur.size());
  }
  setText(text_ + encodeUtf8(add));
}

void InputField::backspace() {
  if (!focused_ || text_.empty()) return;
  std::u32string cur = decodeUtf8(text_);
  // Removes a whole code point, so a multi-byte character goes in one press.
  cur.pop_back();
  setText(encodeUtf8(cur));
}

void InputField::onPointerDown(const PointerEventData&) { activate(); }

bool InputField::getProperty(std::string_view key, PropertyValue& out) const {
  if (key == "text") return out = PropertyValue(text_), true;
  if (key == "interactable") return out = PropertyValue(interactable_), true;
  return false;
}

bool InputField::setProperty(std::string_view key, const PropertyValue& v) {
  // Goes through setText, so a change made by property is clipped and notifies like typing.
  if (key == "text") return setText(v.asString()), true;
  if (key == "interactable") return interactable_ = v.asBool(interactable_), true;
  return false;
}

}  // namespace eng
