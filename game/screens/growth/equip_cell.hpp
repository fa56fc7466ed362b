#pragma once
// A piece of the equipment grid: frame, picture, level, upgrade level and
// lock mark; a press opens the piece's detail popup.
#include <cstdint>

#include "game/ui/wrap_group_cell.hpp"

class UIEquipView;
class UIScaleButton;
namespace eng {
class Text;
class Image;
}  // namespace eng

class EquipCell : public WrapGroupCell {
 public:
  EquipCell(int64_t equipId, UIEquipView* mainView);

  int64_t equipId;
  UIEquipView* mainView;
  UIScaleButton* ClickBtn = nullptr;
  eng::Image* EquipBg = nullptr;
  eng::Image* EquipImg = nullptr;
  eng::Text* EquipLevel = nullptr;
  eng::Text* UpgradeLevel = nullptr;
  eng::Text* LockState = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  void onClickBtnClick();
  int RealCompareTo(const WrapGroupCell& other) const override;
};
