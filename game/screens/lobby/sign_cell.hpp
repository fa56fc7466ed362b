#pragma once
// A day of the sign-in cycle: the day, its reward and the claim button.
//
// The claim buttons of the welfare lists share their three looks (label,
// sprite, interactable); applyClaimLook sets all three together.
#include <functional>

#include "game/ui/bound_button.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UISignView;
class UIScaleButton;
class DropConfigElement;
namespace eng {
class Text;
}

struct ClaimLook {
  const char* label;
  const char* sprite;
  // The shared kit's button of the same colour, for builds without the
  // sprite above.
  const char* kitSprite;
  bool interactable;
};

namespace claim_looks {
inline constexpr ClaimLook kClaimed{"已领取", "Images/Sprites/Component/Button/btn_rectangle_01_n_dark",
                                    "Images/UI/button_dark", false};
inline constexpr ClaimLook kClaimable{"可领取", "Images/Sprites/Component/Button/btn_rectangle_01_n_green",
                                      "Images/UI/button_green", true};
inline constexpr ClaimLook kNotClaimed{"未领取",
                                       "Images/Sprites/Component/Button/btn_rectangle_01_n_bluegray",
                                       "Images/UI/button_bluegray", false};
inline constexpr ClaimLook kNotDone{"未完成", "Images/Sprites/Component/Button/btn_rectangle_01_n_bluegray",
                                    "Images/UI/button_bluegray", false};
}  // namespace claim_looks

void applyClaimLook(UIScaleButton* button, const ClaimLook& look);

// A claim button bound to its rule. Its look is drawn from the rule's check
// whenever the bound looks are read (every frame): `claimable` while nothing
// refuses, else the look `refusedLook` names (none leaves the button as it
// is), so a claim that the new day or an online second allows turns
// claimable in that frame, whatever the screen has redrawn.
class ClaimButton {
 public:
  using RefusedLook = std::function<const ClaimLook*()>;
  void bind(UIScaleButton* button, BoundRule rule, const ClaimLook& claimable, RefusedLook refusedLook);
  // The cell is drawn: its look may be drawn from now on, and is drawn now.
  void draw();

 private:
  void drawLook(const Refusal& refusal);

  UIScaleButton* button_ = nullptr;
  BoundButton* bound_ = nullptr;
  const ClaimLook* claimable_ = nullptr;
  RefusedLook refusedLook_;
  const ClaimLook* drawn_ = nullptr;
  bool drawable_ = false;
};

// "<item name> x<count>" of a reward element; empty without an item row.
std::string rewardLabel(const DropConfigElement& element);

class SignCell : public WrapGroupCell {
 public:
  SignCell(int id, UISignView* mainView);

  int id;
  UISignView* mainView;
  UIScaleButton* RewardBtn = nullptr;
  eng::Text* Day = nullptr;
  eng::Text* RewardName = nullptr;
  ClaimButton claim;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onRewardBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};
