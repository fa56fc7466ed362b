#pragma once
// The toast screen "UINotice": ordinary toasts rise from (0, 780) and go at
// 1010; special toasts stand at (0, 840) for one second. That band lies over
// the lobby's battle, between its top panel and its property board. Where a
// text shows in it (a popup's board), the toasts rise and stand beside the
// popup's board, over its mask, or else in the tallest stretch free of shown
// text, taking as long, so that a toast never hides the words it reports on.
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
  // How far each ordinary toast has risen, 780 to 1010, in step with noticeArray.
  std::vector<float> noticeRise;
  float moveSpeed = 150.0f;
  float maxY = 1010.0f;
  std::shared_ptr<const eng::LayoutTemplate> specialPrefab;
  // Each special toast with its remaining seconds in `value` (`id` is 1).
  std::vector<std::pair<eng::ObjHandle, IdValuePairFloat>> specialNoticeArray;

  void AddNotice(const std::string& text);
  void AddSpecialNotice(const std::string& text);
  // Ordinary toasts on screen.
  int getNoticeCount() const { return static_cast<int>(noticeArray.size()); }
  void clearAll();
  // The toasts standing now.
  std::vector<eng::SceneObject*> toasts() const;
  // Puts every toast in the band of the canvas free of shown text.
  void placeToasts();

  void onInit(const std::string& name) override { UIBaseView::onInit(name); }
  void onUpdateSecond() override {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

 private:
  eng::SceneObject* place(const eng::LayoutTemplate& prefab, const std::string& text, float y);

  // The band found for the toasts standing and the screens open when it was
  // found: measuring every shown text is done again only when a toast comes
  // or the open screens change, not every frame a toast rises.
  float bandTop = 0, bandBottom = 0;
  std::vector<eng::SceneObject*> bandScreens;
  bool bandStale = true;
};
