#pragma once
// One cloth of the ancient-cloth list: quality frame, picture, level, chip
// progress, the worn mark and the highlight of the chosen cloth.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIAncientClothView;
class UIScaleButton;
namespace eng {
class Slider;
}

class AncientClothCell : public WrapGroupCell {
 public:
  AncientClothCell(int id, UIAncientClothView* mainView);

  int id;
  UIAncientClothView* mainView;
  eng::Image* Bg = nullptr;
  eng::Image* Quality = nullptr;
  eng::Image* Img = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* Chip = nullptr;
  eng::Text* WearTips = nullptr;
  eng::Slider* Progress = nullptr;
  UIScaleButton* ClickBtn = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  int RealCompareTo(const WrapGroupCell& other) const override;
};
