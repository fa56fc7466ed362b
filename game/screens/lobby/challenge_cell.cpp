/*
 * Draws one entry of the challenge list and passes its click on to the owning view.
 * OnCreateComplete finds the widgets, connects the click and makes the first draw; onRefresh can
 * then be called again to update the win count, which it takes from UIChallengeView.
 */
#include "game/screens/lobby/challenge_cell.hpp"

#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/lobby/ui_challenge_view.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

std::shared_ptr<eng::Sprite> stagePicture(const MstChallenge& row) {
  // A picture that does not load gives a null pointer, which leads to the placeholder.
  if (auto sprite = UIUtil::LoadSprite(row.path)) return sprite;
  return UIUtil::LoadSprite("Images/UI/placeholder");
}

ChallengeCell::ChallengeCell(int id, UIChallengeView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/ChallengeCell";
}

void ChallengeCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  // Numbered, so that each cell of the list has a path of its own.
  obj->setName("ChallengeCell" + std::to_string(id));
  ClickBtn = UIUtil::FindScaleButton(obj, "ClickBtn");
  Path = UIUtil::FindImage(obj, "Path");
  Count = UIUtil::FindText(obj, "Count");
  Name = UIUtil::FindText(obj, "Name");
  if (ClickBtn) ClickBtn->onClick.addListener([this] { onClickBtnClick(); });
  onRefresh();
}

void ChallengeCell::onRefresh() {
  // Until the scene object exists there are no widgets to fill, so an early refresh does nothing.
  if (!gameObject) return;
  const int count = UIChallengeView::winsToday(id);
  const MstChallenge* row = MasterManager::Instance().getChallenge(id);
  // An id without a master row leaves the cell as it was.
  if (!row) return;
  if (Path) Path->setSprite(stagePicture(*row));
  if (Count) Count->setText(std::to_string(count) + "/" + std::to_string(row->limit_count));
  if (Name) {
    Name->setText(row->name);
    Name->setColor(CommonUtil::getColorByQuality(row->level));
  }
}

void ChallengeCell::onClickBtnClick() {
  if (mainView) mainView->onClickItemBtn(id);
}

int ChallengeCell::RealCompareTo(const WrapGroupCell& other) const {
  // Equal ids would never compare as 0, so a list needs distinct ids and cells of this one type.
  return id < static_cast<const ChallengeCell&>(other).id ? -1 : 1;
}
