#pragma once
// A camera component. The world camera is orthographic and looks at its
// object's position; with the default size 6.4 it maps 100 canvas pixels to
// one world unit over the 720x1280 canvas. A UI camera ("ui": true) sees the
// canvas as it is: screen points are canvas points.
//
// Template fields ("Camera"):
//   "orthographicSize"  half the visible height in world units, default 6.4
//   "backgroundColor"   colour the frame is cleared to, default "#1E1E28"
//   "ui"                bool, default false (true for a camera named "UICamera")
//   "tag"               "MainCamera" marks the world camera main() answers
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/component_kinds.hpp"

namespace eng {

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // The tagged main camera, else the first active world camera (in tree
  // order); none if no world camera. Answered from the cameras that exist,
  // without walking the scene.
  static Camera* main();
  // The first active UI camera, or none.
  static Camera* uiCamera();

  bool isUi() const { return ui_; }
  void setUi(bool v) { ui_ = v; }
  float orthographicSize() const { return orthoSize_; }
  void setOrthographicSize(float s) { orthoSize_ = s > 0 ? s : orthoSize_; }
  Color backgroundColor() const { return background_; }
  float pixelWidth() const { return float(kCanvasWidth); }
  float pixelHeight() const { return float(kCanvasHeight); }
  float pixelsPerUnit() const { return pixelHeight() / (2 * orthoSize_); }

  // Screen points: canvas pixels, origin lower-left, y up; z kept as given.
  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  // 0..1 across the canvas, origin lower-left.
  Vec3 worldToViewportPoint(Vec3 world) const;
  WorldCamera view() const;

  void configure(const PropertyBag& fields) override;

 protected:
  void awake() override;

 private:
  float orthoSize_ = 6.4f;
  Color background_ = colorFromBytes(0x1E, 0x1E, 0x28);
  bool ui_ = false, uiSet_ = false;
  bool mainTag_ = false;
  std::string tag_;
};

}  // namespace eng
