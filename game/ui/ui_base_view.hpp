#pragma once
// The base of every screen: a component on the screen's scene object, opened
// and closed by name through UIManager, with a one-second tick of its own for
// redrawing live numbers.
//
// Hooks, in the order they run:
//   awake()            creation: inside OpenUI, before onInit (viewName empty)
//   onInit(name)       inside OpenUI, right after creation
//   start()            before the first frame step, no later than the next frame
//   update(dt)         every frame; call UIBaseView::update(dt) from overrides
//   onUpdateSecond()   about once a second (the excess of a tick is dropped)
//   onNewDay()         the daily reset has run while the screen is open; in
//                      that frame, before the bound looks are read
//   onDestroy()        once, when the screen closes (at the end of that frame);
//                      remove event listeners here
//
// Screen classes are named UI<Name>View and registered by that name:
//   eng::ComponentRegistry::registerType<UIStartView>("UIStartView");
#include <string>

#include "engine/core/scene_object.hpp"

class UIBaseView : public eng::Component {
 public:
  std::string viewName;
  float secondTimer = 0.0f;

  virtual void onInit(const std::string& name) { viewName = name; }
  virtual void onUpdateSecond() {}
  // Redraws what the day's counts show (purchases, wins, claims, videos).
  virtual void onNewDay() {}

  // The screen's own object (the root of its template copy).
  eng::SceneObject* gameObject() const { return sceneObject(); }

 protected:
  void awake() override {}
  void start() override {}
  void update(float dt) override;
  void onDestroy() override {}
};
