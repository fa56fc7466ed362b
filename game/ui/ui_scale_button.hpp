#pragma once
// The game's button: grows by a tenth while held, sounds the click, and after
// a hold of 1.0 s fires onPressed every 0.2 s. Screens bind their handlers to
// the ordinary click (onClick), which follows the release.
//
//   auto* buy = UIUtil::FindScaleButton(root, "ContentRoot/BuyButton");
//   buy->onClick.addListener([this] { if (PlyPlayer::...) onRefresh(); });
//
// Template entry: {"type": "UIScaleButton", "interactable": true}; a child
// "Text" is its label.
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/button.hpp"

namespace eng {
class Text;
class Image;
}  // namespace eng

class UIScaleButton : public eng::Button {
 public:
  eng::Text* btnLabel = nullptr;
  eng::Image* btnImage = nullptr;
  bool scaleable = true;
  eng::Vec3 baseScale{0, 0, 0};
  eng::ClickEvent onPressed;
  eng::ClickEvent onRelease;
  float downTime = 0.0f;
  bool isDown = false;
  float durationTime = 0.2f;
  float durationStartTime = 1.0f;
  bool isLongClick = false;

  // The label's text / colour, when there is a label.
  void setString(const std::string& text);
  void setStringColor(const eng::Color& color);
  // The own image's colour, when there is one.
  void setImageColor(const eng::Color& color);
  void setImage(std::shared_ptr<eng::Sprite> sprite);

  void onPointerDown(const eng::PointerEventData& e) override;
  void onPointerUp(const eng::PointerEventData& e) override;

  void configure(const eng::PropertyBag& fields) override;

 protected:
  void awake() override;
  void update(float dt) override;
};
