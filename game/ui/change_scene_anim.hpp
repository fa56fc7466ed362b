#pragma once
// A two-part curtain that a layout template may carry: the top half moves
// down and the bottom half up for anim_interval seconds, hold for
// end_interval seconds, then the curtain hides off screen.
//
// Template fields ("ChangeSceneAnim"): "top", "bottom" (paths of the halves
// under the node), "topStart", "topEnd", "bottomStart", "bottomEnd",
// "anim_interval", "end_interval", "topSpeed", "bottomSpeed".
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"

class UIBaseView;

class ChangeSceneAnim : public eng::Component {
 public:
  eng::ObjHandle top;
  eng::ObjHandle bottom;
  float topStart = 0, topEnd = 0, bottomStart = 0, bottomEnd = 0;
  float anim_interval = 0;
  float animTimer = 0;
  eng::Vec3 hidePos{5627, 0, 0};
  UIBaseView* mainView = nullptr;
  float end_interval = 0;
  float endTimer = 0;
  int state = 1;  // 1 hidden, 2 moving, 3 holding
  float topSpeed = 0, bottomSpeed = 0;
  int animType = 0;

  void startAnim(int type);
  void endAnim();
  void hideAnim();
  void init(UIBaseView* view) { mainView = view; }

  void configure(const eng::PropertyBag& fields) override;

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override;

 private:
  void placeHalves();
  std::string topPath_ = "Top", bottomPath_ = "Bottom";
};
