/*
 * Turns an equipment-drop id into a frame, a picture and a label for reward cells. Each widget is
 * set through a null-safe setter, so a cell without one of them can still call it.
 */
#include "game/screens/growth/equipment_look.hpp"

#include "game/masterdata/master_manager.hpp"
#include "game/screens/growth/growth_widgets.hpp"

namespace growth_ui {

void showEquipmentDrop(eng::Image* frame, eng::Image* picture, eng::Text* name, int dropId,
                       const std::string& count) {
  const MasterManager& mst = MasterManager::Instance();
  const MstEquipDrop* drop = mst.getEquipDrop(dropId);
  if (!drop) return;
  // 0 means no quality found yet. A pool with ids 4, 2, 3 ends at 2; an empty pool stays at 0 and
  // gets the frame of quality 1.
  int quality = 0;
  for (const auto& q : drop->quality_pool)
    if (quality == 0 || q.id < quality) quality = q.id;
  setSprite(frame, MasterManager::getItemQualityPath(quality > 0 ? quality : 1));
  if (!drop->equip_type.empty())
    for (const auto& [id, model] : mst.MstEquipModelDict)
      if (model->equip_type == drop->equip_type.front()) {
        setSprite(picture, model->equip_path);
        break;
      }
  setText(name, "装备 x" + count);
}

}  // namespace growth_ui
