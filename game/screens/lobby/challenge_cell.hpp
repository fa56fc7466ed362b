#pragma once
// A stage of the challenge screen: picture, name in its difficulty colour and
// today's wins against the daily limit; a click opens the stage's detail.
#include <memory>

#include "game/ui/wrap_group_cell.hpp"

class UIChallengeView;
class UIScaleButton;
namespace eng {
class Text;
class Image;
}  // namespace eng

class MstChallenge;
namespace eng {
struct Sprite;
}

// The stage's picture; the kit's placeholder for a stage drawn without one.
std::shared_ptr<eng::Sprite> stagePicture(const MstChallenge& row);

class ChallengeCell : public WrapGroupCell {
 public:
  ChallengeCell(int id, UIChallengeView* mainView);

  int id;
  UIChallengeView* mainView;
  UIScaleButton* ClickBtn = nullptr;
  eng::Image* Path = nullptr;
  eng::Text* Count = nullptr;
  eng::Text* Name = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onClickBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};
