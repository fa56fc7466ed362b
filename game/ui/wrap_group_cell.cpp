/*
 * Builds a list cell's object from the template at path and destroys it again in Clear. If loading
 * or instantiating fails, Init returns early and OnCreateComplete is not called.
 */
#include "game/ui/wrap_group_cell.hpp"

#include "engine/resources/resources.hpp"

void WrapGroupCell::Init(eng::SceneObject* parent) {
  auto tmpl = eng::Resources::get().loadTemplate(path);
  if (!tmpl) return;
  eng::SceneObject* obj = eng::instantiateTemplate(tmpl->root, parent, tmpl->path);
  if (!obj) return;
  // Both handles are set before OnCreateComplete, whose overrides look up children through
  // gameObject.
  gameObject = obj->handle();
  transform = obj->handle();
  if (eng::RectTransform* rt = obj->rectTransform()) {
    rt->setAnchors({0, 0}, {0, 0});
    rt->setAnchoredPosition({0, 0});
  }
  obj->setLocalEulerAngles({0, 0, 0});
  obj->setLocalScale({1, 1, 1});
  OnCreateComplete();
}

void WrapGroupCell::Clear() {
  if (eng::SceneObject* obj = gameObject.get()) eng::SceneObject::destroy(obj);
  gameObject.reset();
  transform.reset();
}
