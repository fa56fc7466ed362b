#pragma once
// A one-line text entry. Pressing it gives it the focus and turns on SDL text
// input, so typing (through an input method for Chinese) arrives as
// committed UTF-8 text; backspace removes the last character; Enter or a
// press elsewhere ends the edit.
//
// Template fields ("InputField"):
//   "text"            initial text
//   "contentType"     "Standard" (default) or "Password": shown as one mask character per character
//   "characterLimit"  characters, 0 (default) for no limit
//   "textComponent"   path of the Text that shows the entry, default "Text"
//   "placeholder"     path of the node shown while the text is empty, default "Placeholder"
//   "asteriskChar"    mask character, default "*"
//   "interactable"    bool, default true
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/ui/listeners.hpp"
#include "engine/ui/pointer.hpp"

namespace eng {

class Text;

class InputField : public Component, public PointerHandler {
 public:
  Listeners<const std::string&> onValueChanged;
  Listeners<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void setText(std::string text);  // clipped to the limit; notifies on change
  bool passwordMode() const { return password_; }
  void setPasswordMode(bool on);
  int characterLimit() const { return limit_; }
  void setCharacterLimit(int limit) { limit_ = limit < 0 ? 0 : limit; }
  bool interactable() const { return interactable_; }
  void setInteractable(bool v) { interactable_ = v; }

  bool isFocused() const { return focused_; }
  void activate();
  void deactivate();
  // Typing while focused.
  void typeText(std::string_view utf8);
  void backspace();

  // What the text component shows (the mask in password mode).
  std::string displayText() const;

  uint32_t pointerKinds() const override { return kPointerDown | kPointerClick; }
  void onPointerDown(const PointerEventData& e) override;

  void configure(const PropertyBag& fields) override;
  bool getProperty(std::string_view key, PropertyValue& out) const override;
  bool setProperty(std::string_view key, const PropertyValue& value) override;

 protected:
  void awake() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void refresh();

  std::string text_;
  std::string mask_ = "*";
  std::string textPath_ = "Text", placeholderPath_ = "Placeholder";
  CompHandle<Text> textComponent_;
  ObjHandle placeholder_;
  int limit_ = 0;
  bool password_ = false, interactable_ = true, focused_ = false;
};

}  // namespace eng
