#pragma once
// Small null-safe widget setters shared by the equipment, shop and lottery
// screens: a template may leave out a node, and a screen then skips it.
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/shell/common_util.hpp"

namespace growth_ui {

inline void setText(eng::Text* text, const std::string& value) {
  if (text) text->setText(value);
}

inline void setTextColor(eng::Text* text, const std::string& html) {
  if (text) text->setColor(CommonUtil::GetColor(html));
}

inline void setSprite(eng::Image* image, const std::string& path) {
  if (image) image->setSpritePath(path);
}

template <class Widget>
inline void setShown(Widget* widget, bool shown) {
  if (widget && widget->sceneObject()) widget->sceneObject()->setActive(shown);
}

inline void setShown(eng::SceneObject* obj, bool shown) {
  if (obj) obj->setActive(shown);
}

}  // namespace growth_ui
