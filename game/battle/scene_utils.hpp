#pragma once
// Small components that scenes and layout templates may carry beside the
// battle, and static node helpers. Nothing in the game reads the joystick or
// calls the helpers; a scene that carries them behaves as below.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/pointer.hpp"

namespace eng {
class Animator;
class Camera;
class SpriteRenderer;
}  // namespace eng

enum class JoystickType { Normal = 0, PosCanChange = 1, FollowMove = 2 };

// Template fields ("MyJoystickCtrl"):
//   "type"        0 Normal, 1 PosCanChange, 2 FollowMove
//   "background"  path of the base below this node
//   "thumb"       path of the knob below this node
class MyJoystickCtrl : public eng::Component, public eng::PointerHandler {
 public:
  JoystickType type = JoystickType::Normal;
  eng::ObjHandle background;
  eng::ObjHandle thumb;
  bool inDrag = false;
  float maxDragDist = 0.0f;
  eng::Vec2 v{};

  eng::Vec2 GetDirAndDist() const { return v; }
  eng::Vec2 GetDir() const;

  uint32_t pointerKinds() const override { return eng::kPointerDrag; }
  void onBeginDrag(const eng::PointerEventData& e) override;
  void onDrag(const eng::PointerEventData& e) override;
  void onEndDrag(const eng::PointerEventData& e) override;

  void configure(const eng::PropertyBag& fields) override;

 protected:
  void start() override;
  void update(float dt) override;

 private:
  void showParts(bool shown);
  bool movable() const { return type != JoystickType::Normal; }
  std::string backgroundPath_, thumbPath_;
};

// Spins its node about y at 100 degrees a second.
class Rotate : public eng::Component {
 public:
  eng::Vec3 angle{};

 protected:
  void start() override;
  void update(float dt) override;
};

// Kept for scenes that carry it; fits nothing.
class CameraFit : public eng::Component {
 public:
  void FitCamera() {}
};

class BattleUtils {
 public:
  static void SetLocalPosition(eng::SceneObject* node, float x, float y, float z);
  static void SetLocalEulerAngles(eng::SceneObject* node, float x, float y, float z);
  static void SetLocalScale(eng::SceneObject* node, float x, float y, float z);
  static void SetAnchoredPosition(eng::SceneObject* rectNode, float x, float y);
  static eng::Vec3 WorldToViewportPoint(const eng::Camera* camera, float x, float y, float z);
  // The object and every active node below it.
  static void SetAllLayer(eng::SceneObject* obj, int layer);
  // Our animator plays one state at a time: the speed is its playback speed.
  static void SetAnimationSpeed(eng::Animator* animation, float speed);

  // Per-renderer values: the renderer's other values stay, its material is
  // not copied.
  static void SetRendererMaterialPropertyBlockInt(eng::SpriteRenderer* r, const std::string& name, int value);
  static void SetRendererMaterialPropertyBlockFloat(eng::SpriteRenderer* r, const std::string& name,
                                                    float value);
  static void SetRendererMaterialPropertyBlockVector(eng::SpriteRenderer* r, const std::string& name,
                                                     eng::Vec4 value);
  static void SetRendererMaterialPropertyBlockVector2(eng::SpriteRenderer* r, const std::string& name,
                                                      float x, float y, float z, float w);
  static void SetRendererMaterialPropertyBlockColor(eng::SpriteRenderer* r, const std::string& name,
                                                    eng::Color value);
  static void SetRendererMaterialPropertyBlockColor2(eng::SpriteRenderer* r, const std::string& name,
                                                     float red, float green, float blue, float alpha);
};

void registerSceneUtilComponents();
