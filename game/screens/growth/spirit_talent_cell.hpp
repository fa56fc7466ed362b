#pragma once
// A spirit talent of the spirit-talent list: icon, name, level of its
// limit, description and the study button.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UISpiritTalentView;
class UIScaleButton;

class SpiritTalentCell : public WrapGroupCell {
 public:
  SpiritTalentCell(int id, UISpiritTalentView* mainView);

  int id;
  UISpiritTalentView* mainView;
  eng::Image* Img = nullptr;
  eng::Text* Name = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* Desc = nullptr;
  UIScaleButton* StudyBtn = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onStudyBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};
