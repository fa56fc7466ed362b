#pragma once
// The toast screen "UINotice": an ordinary toast goes up at local height 570
// and goes at 780, rising 150 a second (about 1.4 s); a special one stands
// for one second. Where they stand on the canvas comes from what shows
// (toast_places): over nothing that shows where there is room, else over
// lobby texts the open popup's mask dims, else over its close hint. A toast
// that must change places moves there at most 16 units a frame; where its
// way would pass over what it may not cover (a popup opened or closed under
// it) it fades out where it stands and in at its new place
// (toast_places::move).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/resources/layout_template.hpp"
#include "game/shell/toast_places.hpp"
#include "game/ui/ui_base_view.hpp"

class UINoticeView : public UIBaseView {
 public:
  // One toast on screen.
  struct Notice {
    eng::ObjHandle node;
    bool special = false;
    float rise = 570.0f;          // an ordinary one's local height, 570 up to 780
    float left = 1.0f;            // a special one's remaining seconds
    toast_places::Motion motion;  // where it stands on the canvas and how much of it shows
  };

  eng::SceneObject* NoticePanel = nullptr;
  std::shared_ptr<const eng::LayoutTemplate> noticePrefab;
  std::shared_ptr<const eng::LayoutTemplate> specialPrefab;
  // Every toast, ordinary and special, in the order they went up.
  std::vector<Notice> notices;
  float moveSpeed = 150.0f;
  float maxY = 780.0f;

  static constexpr float kRiseFrom = 570.0f;
  static constexpr float kSpecialAt = 670.0f;
  // The most a toast moves in a frame of 1/60 s on its way to a new place.
  static constexpr float kMoveStep = toast_places::kMoveStep;

  void AddNotice(const std::string& text);
  void AddSpecialNotice(const std::string& text);
  // Ordinary toasts on screen.
  int getNoticeCount() const;
  void clearAll();
  // The ordinary or the special toasts, in the order they went up.
  std::vector<eng::ObjHandle> ordinaryToasts() const { return handles(false); }
  std::vector<eng::ObjHandle> specialToasts() const { return handles(true); }
  // The toasts standing now (those that show).
  std::vector<eng::SceneObject*> toasts() const;
  // Finds the places over what shows now and moves every toast towards its
  // own in them, as far as `dt` seconds allow; a new one stands there at once.
  void placeToasts(float dt);
  // Whether a toast is on its way to a new place.
  bool moving() const { return moving_; }
  const toast_places::Places& places() const { return places_; }
  // What shows now, as toasts may or may not cover it.
  std::vector<toast_places::Obstacle> obstacles() const;

  void onInit(const std::string& name) override { UIBaseView::onInit(name); }
  void onUpdateSecond() override {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

 private:
  eng::SceneObject* place(const eng::LayoutTemplate& prefab, const std::string& text, float y);
  std::vector<eng::ObjHandle> handles(bool special) const;
  // The four steps of placing: the places over what shows (kept while they
  // stay good), each toast's target in them, each toast's frame of motion
  // towards it, and showing each where it is.
  void findPlaces(const std::vector<toast_places::Obstacle>& shown);
  std::vector<float> targets() const;
  void moveToasts(const std::vector<toast_places::Obstacle>& shown, const std::vector<float>& targets,
                  float dt);
  void showToasts(const std::vector<toast_places::Obstacle>& shown);
  // Whether the toast's strip, from one height to another, passes over what
  // it may not cover at the places' tier.
  bool overForbidden(const std::vector<toast_places::Obstacle>& shown, const Notice& n, float from,
                     float to) const;

  toast_places::Places places_;
  bool placesFound_ = false;
  size_t placedSpecials_ = 0;
  bool moving_ = false;
  // The frame time not yet placed for: toasts are placed once the frame's
  // screens have laid themselves out (a screen opened in it included).
  float unplaced_ = 0;
  int layoutHook_ = -1;
};
