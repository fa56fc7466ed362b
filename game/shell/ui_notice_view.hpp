#pragma once
// The toast screen "UINotice": an ordinary toast goes up at local height 570
// and goes at 780, rising 150 a second (about 1.4 s); a special one stands
// for one second. Where they stand on the canvas is a stretch free of shown
// text (the lobby's battle when nothing lies over it): ordinary toasts rise
// in it one above the other, special ones stand at its top, and a toast the
// stretch moves away from glides to its new place.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/resources/layout_template.hpp"
#include "game/masterdata/shared_records.hpp"
#include "game/ui/ui_base_view.hpp"

class UINoticeView : public UIBaseView {
 public:
  eng::SceneObject* NoticePanel = nullptr;
  std::shared_ptr<const eng::LayoutTemplate> noticePrefab;
  std::vector<eng::ObjHandle> noticeArray;
  // Each ordinary toast's local height, 570 up to 780, in step with noticeArray.
  std::vector<float> noticeRise;
  float moveSpeed = 150.0f;
  float maxY = 780.0f;
  std::shared_ptr<const eng::LayoutTemplate> specialPrefab;
  // Each special toast with its remaining seconds in `value` (`id` is 1).
  std::vector<std::pair<eng::ObjHandle, IdValuePairFloat>> specialNoticeArray;

  static constexpr float kRiseFrom = 570.0f;
  static constexpr float kSpecialAt = 670.0f;

  void AddNotice(const std::string& text);
  void AddSpecialNotice(const std::string& text);
  // Ordinary toasts on screen.
  int getNoticeCount() const { return static_cast<int>(noticeArray.size()); }
  void clearAll();
  // The toasts standing now.
  std::vector<eng::SceneObject*> toasts() const;
  // Puts every toast in the stretch of the canvas free of shown text: a new
  // one at its place at once, one already up moving at most its glide over
  // `dt` seconds.
  void placeToasts(float dt);
  // Whether a toast is on its way to a new place (it then passes over what
  // lies between).
  bool moving() const { return moving_; }

  void onInit(const std::string& name) override { UIBaseView::onInit(name); }
  void onUpdateSecond() override {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

 private:
  eng::SceneObject* place(const eng::LayoutTemplate& prefab, const std::string& text, float y);

  // The stretch the toasts stand in, found when the first of them came and
  // kept while no shown text lies in it.
  float bandTop = 0, bandBottom = 0;
  bool bandFound = false;
  bool moving_ = false;
  // Where each toast's middle stands on the canvas (from the top), in step
  // with noticeArray and specialNoticeArray; below zero before its first place.
  std::vector<float> noticeAt;
  std::vector<float> specialAt;
};
