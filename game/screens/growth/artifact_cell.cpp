/*
 * Shows one artifact from its master row and the player's record of it, and passes a press on to
 * the view with the artifact's id. The widgets are found once on creation; onRefresh then rereads
 * level and chips.
 */
#include "game/screens/growth/artifact_cell.hpp"

#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/ui_artifact_view.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

ArtifactCell::ArtifactCell(int id, UIArtifactView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/ArtifactCell";
}

void ArtifactCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  ClickBtn = UIUtil::FindScaleButton(obj, "ClickBtn");
  Quality = UIUtil::FindImage(obj, "Quality");
  Img = UIUtil::FindImage(obj, "Img");
  Chip = UIUtil::FindText(obj, "Chip");
  Name = UIUtil::FindText(obj, "Name");
  if (ClickBtn)
    ClickBtn->onClick.addListener([this] {
      if (mainView) mainView->onClickItemBtn(id);
    });
  onRefresh();
}

void ArtifactCell::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  const MstArtifact* row = MasterManager::Instance().getArtifact(id);
  if (!row || !p) return;
  const PlyArtifact* owned = p->artifact_array.find(id);
  // An artifact the player does not own has no record and counts as level 0, so it is still shown,
  // with the chip cost for that level.
  const int level = owned ? owned->level : 0;
  setSprite(Quality, MasterManager::getItemQualityPath(row->quality));
  setSprite(Img, row->path);
  setText(Name, row->name + "(Lv" + std::to_string(level) + ")");
  // The need depends on the level: holding 5 chips where the cost is 20 gives "5/20".
  setText(Chip, p->getItemCount(id).get_str() + "/" +
                    std::to_string(PlyPlayer::levelChipCost(row->upgrade_chip, level)));
}

// Orders by id alone, so levelling up does not move a cell.
int ArtifactCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const ArtifactCell&>(other).id ? -1 : 1;
}
