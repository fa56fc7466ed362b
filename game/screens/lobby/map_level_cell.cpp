/*
 * Binds the button and texts of one level entry once its object exists, and orders entries by map
 * level.
 */
#include "game/screens/lobby/map_level_cell.hpp"

#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

MapLevelCell::MapLevelCell(int mapId, int mapLevel, UIMapView* mainView)
    : mapId(mapId), mapLevel(mapLevel), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/MapLevelCell";
}

void MapLevelCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  EnterBtn = UIUtil::FindScaleButton(obj, "EnterBtn");
  LevelName = UIUtil::FindText(obj, "LevelName");
  Desc = UIUtil::FindText(obj, "Desc");
  FinishState = UIUtil::FindText(obj, "FinishState");
  RewardSkillItem = UIUtil::FindText(obj, "RewardSkillItem");
  if (EnterBtn) EnterBtn->onClick.addListener([this] { onEnterBtnClick(); });
  onRefresh();
}

int MapLevelCell::RealCompareTo(const WrapGroupCell& other) const {
  // The cast is unchecked, so both cells must be MapLevelCell. Level 3 against 5 gives -1, and 5
  // against 3 gives 1.
  return mapLevel < static_cast<const MapLevelCell&>(other).mapLevel ? -1 : 1;
}
