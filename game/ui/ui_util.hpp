#pragma once
// Find-by-path helpers with which screens and cells bind their nodes. Each
// path step names a direct child; "" is the node itself. A path that leads
// nowhere, or a node without the component, gives none (and the lookup miss
// is recorded for the tests).
#include <memory>
#include <string_view>

#include "engine/core/scene_object.hpp"
#include "engine/resources/resources.hpp"

namespace eng {
class Button;
class InputField;
class Text;
class Image;
class ScrollView;
class Slider;
}  // namespace eng
class UIPanel;
class UIScaleButton;

class UIUtil {
 public:
  static eng::SceneObject* FindObj(eng::SceneObject* trans, std::string_view path);
  static eng::SceneObject* FindTrans(eng::SceneObject* trans, std::string_view path);
  static eng::RectTransform* FindRectTrans(eng::SceneObject* trans, std::string_view path);
  static UIPanel* FindPanel(eng::SceneObject* trans, std::string_view path);
  static eng::Button* FindButton(eng::SceneObject* trans, std::string_view path);
  static UIScaleButton* FindScaleButton(eng::SceneObject* trans, std::string_view path);
  static eng::InputField* FindInput(eng::SceneObject* trans, std::string_view path);
  static eng::Text* FindText(eng::SceneObject* trans, std::string_view path);
  static eng::Image* FindImage(eng::SceneObject* trans, std::string_view path);
  static eng::ScrollView* FindScrollRect(eng::SceneObject* trans, std::string_view path);
  static eng::Slider* FindSlider(eng::SceneObject* trans, std::string_view path);
  // The picture at that resource path, or none.
  static std::shared_ptr<eng::Sprite> LoadSprite(std::string_view path);

  template <class T>
  static T* Find(eng::SceneObject* trans, std::string_view path) {
    return trans ? trans->findComponent<T>(path) : nullptr;
  }
};
