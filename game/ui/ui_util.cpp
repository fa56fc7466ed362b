/*
 * Looks up nodes and components by path for the code that binds a screen. The node and rectangle
 * finders go through FindObj, the component finders through the header's Find template. Both
 * routes check the starting object for null, so the result of one lookup can be passed to the next
 * unchecked. The component headers are included here because ui_util.hpp only declares those
 * types.
 */
#include "game/ui/ui_util.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/ui_panel.hpp"
#include "game/ui/ui_scale_button.hpp"

eng::SceneObject* UIUtil::FindObj(eng::SceneObject* trans, std::string_view path) {
  return trans ? trans->find(path) : nullptr;
}
// Same result as FindObj: a node and its transform are one SceneObject here.
eng::SceneObject* UIUtil::FindTrans(eng::SceneObject* trans, std::string_view path) {
  return FindObj(trans, path);
}
// Gives null both when the path fails and when the node has no rectangle transform.
eng::RectTransform* UIUtil::FindRectTrans(eng::SceneObject* trans, std::string_view path) {
  eng::SceneObject* o = FindObj(trans, path);
  return o ? o->rectTransform() : nullptr;
}
UIPanel* UIUtil::FindPanel(eng::SceneObject* trans, std::string_view path) {
  return Find<UIPanel>(trans, path);
}
eng::Button* UIUtil::FindButton(eng::SceneObject* trans, std::string_view path) {
  return Find<eng::Button>(trans, path);
}
UIScaleButton* UIUtil::FindScaleButton(eng::SceneObject* trans, std::string_view path) {
  return Find<UIScaleButton>(trans, path);
}
eng::InputField* UIUtil::FindInput(eng::SceneObject* trans, std::string_view path) {
  return Find<eng::InputField>(trans, path);
}
eng::Text* UIUtil::FindText(eng::SceneObject* trans, std::string_view path) {
  return Find<eng::Text>(trans, path);
}
eng::Image* UIUtil::FindImage(eng::SceneObject* trans, std::string_view path) {
  return Find<eng::Image>(trans, path);
}
eng::ScrollView* UIUtil::FindScrollRect(eng::SceneObject* trans, std::string_view path) {
  return Find<eng::ScrollView>(trans, path);
}
eng::Slider* UIUtil::FindSlider(eng::SceneObject* trans, std::string_view path) {
  return Find<eng::Slider>(trans, path);
}
// Takes a resource path, not a node path, so it needs no starting object.
std::shared_ptr<eng::Sprite> UIUtil::LoadSprite(std::string_view path) {
  return eng::Resources::get().loadSprite(path);
}
