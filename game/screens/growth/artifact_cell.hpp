#pragma once
// One artifact of the artifact list: quality frame, picture, name with level
// and chips held over chips needed; a press opens its detail.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIArtifactView;
class UIScaleButton;

class ArtifactCell : public WrapGroupCell {
 public:
  ArtifactCell(int id, UIArtifactView* mainView);

  int id;
  UIArtifactView* mainView;
  UIScaleButton* ClickBtn = nullptr;
  eng::Image* Quality = nullptr;
  eng::Image* Img = nullptr;
  eng::Text* Chip = nullptr;
  eng::Text* Name = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  int RealCompareTo(const WrapGroupCell& other) const override;
};
