/*
 * Binds the button of one map tab once its object exists, and orders tabs by map id.
 */
#include "game/screens/lobby/map_tab_cell.hpp"

#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

MapTabCell::MapTabCell(int mapId, UIMapView* mainView) : mapId(mapId), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/MapTabCell";
}

void MapTabCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  ChooseBtn = UIUtil::FindScaleButton(gameObject.get(), "ChooseBtn");
  if (ChooseBtn) ChooseBtn->onClick.addListener([this] { onChooseBtnClick(); });
  onRefresh();
}

int MapTabCell::RealCompareTo(const WrapGroupCell& other) const {
  // Both cells must be MapTabCell, as the cast is unchecked. Map 1 against 2 gives -1.
  return mapId < static_cast<const MapTabCell&>(other).mapId ? -1 : 1;
}
