#pragma once
// The talent-tree screen ("UITalent"): four groups of ten rows of three
// nodes, the free and granted points, the chosen node's detail, study one
// level and forget all.
#include <array>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UITalentView : public UIBaseView {
 public:
  static constexpr int kGroupCount = 4;
  static constexpr int kFloorCount = 10;
  static constexpr int kPosCount = 3;

  int choose_group_id = 1;
  int choose_talent_id = 0;

  void onChooseGroupBtnClick(int group);
  void onPosBtnClick(int floor, int pos);
  void onStudyTalentBtnClick();
  void onResetTalentBtnClick();
  void onMaskBtnClick();
  void onTalentPanelRefresh();
  void changeTalentState(UIScaleButton* button, bool isStudy, int needPoint, int studyPoint);
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  eng::Text* RemainTalentPoint = nullptr;
  UIScaleButton* ResetTalentBtn = nullptr;
  std::array<UIScaleButton*, kGroupCount> ChooseGroupBtn{};
  UIScaleButton* StudyTalentBtn = nullptr;
  eng::Text* DetialTalentName = nullptr;
  eng::Text* DetialTalentDesc = nullptr;
  eng::Text* DetialTalentNeedPoint = nullptr;
  std::array<eng::Text*, kFloorCount> BookFloorUseCount{};
  // [pos - 1][floor - 1]
  std::array<std::array<UIScaleButton*, kFloorCount>, kPosCount> PosBtn{};
};
