#pragma once
// A panel that may carry an animator on its own node.
#include "engine/core/scene_object.hpp"

class UIPanel : public eng::Component {
 public:
  eng::Component* anim = nullptr;

 protected:
  void awake() override { anim = sceneObject()->getComponentByName("Animator"); }
};
