#pragma once
// A map tab of the map screen. No list builds it yet: it binds its button
// and draws nothing.
#include "game/ui/wrap_group_cell.hpp"

class UIMapView;
class UIScaleButton;

class MapTabCell : public WrapGroupCell {
 public:
  MapTabCell(int mapId, UIMapView* mainView);

  int mapId;
  UIMapView* mainView;
  UIScaleButton* ChooseBtn = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override {}
  void onChooseBtnClick() {}
  int RealCompareTo(const WrapGroupCell& other) const override;
};
