#pragma once
// A level entry of the map screen. No list builds it yet: it binds its
// children and draws nothing.
#include "game/ui/wrap_group_cell.hpp"

class UIMapView;
class UIScaleButton;
namespace eng {
class Text;
}

class MapLevelCell : public WrapGroupCell {
 public:
  MapLevelCell(int mapId, int mapLevel, UIMapView* mainView);

  int mapId;
  int mapLevel;
  UIMapView* mainView;
  UIScaleButton* EnterBtn = nullptr;
  eng::Text* LevelName = nullptr;
  eng::Text* Desc = nullptr;
  eng::Text* FinishState = nullptr;
  eng::Text* RewardSkillItem = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override {}
  void onEnterBtnClick() {}
  int RealCompareTo(const WrapGroupCell& other) const override;
};
