/*
 * Shows one spirit talent with its studied level and lets the player study it. Name, picture and
 * level limit come from the master row, the current level from the player's spirit_talent_array.
 * Studying also affects what the screen around the cell shows, so the cell redraws itself first
 * and then calls the screen's onRefresh.
 */
#include "game/screens/growth/spirit_talent_cell.hpp"

#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/ui_spirit_talent_view.hpp"
#include "game/screens/player_rule.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

SpiritTalentCell::SpiritTalentCell(int id, UISpiritTalentView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/SpiritTalentCell";
}

void SpiritTalentCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  Img = UIUtil::FindImage(obj, "Img");
  Name = UIUtil::FindText(obj, "Name");
  Level = UIUtil::FindText(obj, "Level");
  Desc = UIUtil::FindText(obj, "Desc");
  StudyBtn = UIUtil::FindScaleButton(obj, "StudyBtn");
  // The rule is asked with the id at the time of use, so it follows the player's current state.
  // The last callback redraws the cell and the screen just as a press does.
  BoundButton::Bind(StudyBtn,
                    BoundRule::guarded(
                        PlayerRule([this](const PlyPlayer& p) { return p.studySpiritTalentRefusal(id); }),
                        [this] { onStudyBtnClick(); },
                        [this] {
                          onRefresh();
                          if (mainView) mainView->onRefresh();
                        }));
  onRefresh();
}

void SpiritTalentCell::onRefresh() {
  const MstSpiritTalent* row = MasterManager::Instance().getSpiritTalent(id);
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!row || !p) return;
  const PlySpiritTalent* studied = p->spirit_talent_array.find(id);
  setSprite(Img, row->path);
  setText(Name, row->name);
  // A talent never studied has no record and shows level 0: with a limit of 10 that is "0/10".
  setText(Level, "技能等级：" + std::to_string(studied ? studied->level : 0) + "/" +
                     std::to_string(row->level_limit));
  setText(Desc, row->desc);
}

// The redraw does not depend on the result of the study call; if nothing changed, the same values
// are drawn again.
void SpiritTalentCell::onStudyBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  p->studySpiritTalent(id);
  onRefresh();
  if (mainView) mainView->onRefresh();
}

// Ascending by id, so the list follows the master ids and not the studied level. The cast requires
// other to be a SpiritTalentCell.
int SpiritTalentCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const SpiritTalentCell&>(other).id ? -1 : 1;
}
