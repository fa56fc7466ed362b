/*
 * Turns a request to press something into pointer input at a canvas position. The path and button
 * overloads look up or filter their argument, then pass it to the node overload, which scrolls any
 * enclosing list before it presses.
 */
#include "touch.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/scroll_view.hpp"
#include "game/ui/ui_scale_button.hpp"

namespace {

eng::ScrollView* listOf(eng::SceneObject* node) {
  for (eng::SceneObject* p = node->parent(); p; p = p->parent())
    if (auto* view = p->getComponent<eng::ScrollView>()) return view;
  return nullptr;
}

}  // namespace

bool Touch::scrollIntoView(eng::SceneObject* node) {
  eng::ScrollView* list = listOf(node);
  // With no enclosing list there is nothing to scroll, so the node counts as in view.
  if (!list || !list->viewport()) return true;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const eng::Rect view = list->viewport()->worldRect();
    const eng::Rect cell = node->rectTransform()->worldRect();
    // With a view spanning 0 to 400 and a cell 100 high, the centre must lie within 50 to 350; a
    // centre at -30 gives a drag of -230.
    const float half = std::min(cell.height, view.height) * 0.5f;
    const float y = cell.center().y;
    if (y >= view.y + half && y <= view.y + view.height - half) return true;
    // Canvas y runs up, a drag's dy runs down the screen: a cell below the
    // view needs the content pushed up.
    const float up = std::clamp(view.center().y - y, -view.height * 0.8f, view.height * 0.8f);
    host_->drag(host_->pathOf(list->sceneObject()), 0, -up);
    if (node->isDestroyed()) return false;
  }
  return false;
}

bool Touch::tap(eng::SceneObject* node) {
  if (!node || !node->activeInHierarchy() || !node->rectTransform()) {
    ++misses_;
    return false;
  }
  if (!scrollIntoView(node)) {
    ++misses_;
    return false;
  }
  // Read only after scrolling, since a drag moves the cell.
  const eng::Vec2 at = node->rectTransform()->worldRect().center();
  host_->pointerAt(at, true);
  host_->pointerAt(at, false);
  host_->runFrames(1);
  return true;
}

bool Touch::tap(UIScaleButton* button) {
  // A refusal here leaves misses_ unchanged.
  if (!button || !button->sceneObject() || !button->sceneObject()->activeInHierarchy() ||
      !button->interactable())
    return false;
  return tap(button->sceneObject());
}

bool Touch::tap(const std::string& path) {
  eng::SceneObject* node = host_->find(path);
  if (!node) {
    ++misses_;
    return false;
  }
  return tap(node);
}

void Touch::tapBeside() { host_->tap(4, 4); }
