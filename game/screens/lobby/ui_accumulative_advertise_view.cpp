/*
 * Lists the ad milestones and pays them out. The view makes one cell per master row, sorts the
 * cells by id and hands them to the wrap group. Each cell binds its button to the player's refusal
 * check, and that check's result drives the count text and the button's look. A click goes from
 * the cell to the view, which claims through the player and then refreshes every cell, so cells
 * must not outlive their view.
 */
#include "game/screens/lobby/ui_accumulative_advertise_view.hpp"

#include <algorithm>
#include <string>

#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

AccumulativeAdvertiseCell::AccumulativeAdvertiseCell(int id, UIAccumulativeAdvertiseView* mainView)
    : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/AccumulativeAdvertiseCell";
}

void AccumulativeAdvertiseCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  GetRewardBtn = UIUtil::FindScaleButton(obj, "GetRewardBtn");
  Reward = UIUtil::FindText(obj, "Reward");
  Count = UIUtil::FindText(obj, "Count");
  // Drawn from the rule whenever the looks are read: today's ad count and
  // the claim follow a watch and the new day in that frame.
  BoundButton::Bind(GetRewardBtn,
                    BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) {
                                         return p.getAccumulativeAdvertiseRewardRefusal(id);
                                       }),
                                       [this] { onGetRewardBtnClick(); }),
                    [this](const Refusal& refusal) { drawClaim(refusal); });
  onRefresh();
}

// Writes the description and then has the bound button read its look again, which leads to
// drawClaim. Without a player or a master row nothing changes and the cell stays undrawn.
void AccumulativeAdvertiseCell::onRefresh() {
  const PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  const MstAccumulativeAdvertise* row = MasterManager::Instance().getAccumulativeAdvertise(id);
  if (!row) return;
  if (Reward) Reward->setText(row->desc);
  // Must be set before refreshLook, since drawClaim returns at once while it is false.
  drawable = true;
  if (BoundButton* bound = GetRewardBtn ? GetRewardBtn->sceneObject()->getComponent<BoundButton>() : nullptr)
    bound->refreshLook();
}

// Runs each time the bound looks are read. The count text is written every time, but the button is
// touched only when its look changes.
void AccumulativeAdvertiseCell::drawClaim(const Refusal& refusal) {
  const PlyPlayer* player = DataManager::Instance().player.get();
  const MstAccumulativeAdvertise* row = MasterManager::Instance().getAccumulativeAdvertise(id);
  if (!drawable || !player || !row) return;
  // Today's count, not the all-time total: 3 watches against a need of 5 read "3/5".
  const int watched = player->advertise_info.watch_count;
  if (Count)
    Count->setText("累计参与变强<color=#D3FF69> " + std::to_string(watched) + "/" +
                   std::to_string(row->need_count) + " </color>次");
  if (!GetRewardBtn) return;
  const auto& claimedIds = player->accumulative_advertise_array;
  const bool claimed = std::find(claimedIds.begin(), claimedIds.end(), id) != claimedIds.end();
  // Claimed is tested first, so a claimed id gives 0 whatever the refusal says. An unclaimed id
  // gives 1 when nothing refuses and 2 otherwise.
  const int look = claimed ? 0 : !refusal ? 1 : 2;
  // Drawn again only when it changes: the looks are read every frame.
  if (look == drawnLook) return;
  // Refreshing does not reset this, so code that changes the button's label, colour or
  // interactable elsewhere would not be corrected until the look changes.
  drawnLook = look;
  if (look == 0) {
    GetRewardBtn->setString("已领取");
    GetRewardBtn->setInteractable(false);
    GetRewardBtn->setStringColor(CommonUtil::GetColor("#000000"));
  } else if (look == 1) {
    GetRewardBtn->setString("可领取");
    GetRewardBtn->setInteractable(true);
    GetRewardBtn->setStringColor(CommonUtil::GetColor("#3EFF00"));
  } else {
    GetRewardBtn->setString("未完成");
    GetRewardBtn->setInteractable(false);
    GetRewardBtn->setStringColor(CommonUtil::GetColor("#FFFFFF"));
  }
}

void AccumulativeAdvertiseCell::onGetRewardBtnClick() {
  // The claim is left to the view because a success redraws the whole list, not just this cell.
  if (mainView) mainView->onAccumulativeAdvertiseBtnClick(id);
}

int AccumulativeAdvertiseCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const AccumulativeAdvertiseCell&>(other).id ? -1 : 1;
}

// Creates the group that start() fills, so the list must not be built before this has run.
void UIAccumulativeAdvertiseView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  AccumulativeAdvertiseList.clear();
  AccumulativeAdvertiseGroup = std::make_unique<UIWrapGroup>(
      root,
      "ContentRoot/AccumulativeAdvertisePanel/AccumulativeAdvertiseList/AccumulativeAdvertiseListView/"
      "AccumulativeAdvertiseListContent",
      "Prefabs/UI/WrapGroup/AccumulativeAdvertiseCell");
}

void UIAccumulativeAdvertiseView::start() {
  UIBaseView::start();
  initAccumulativeAdvertiseList();
}

void UIAccumulativeAdvertiseView::onMaskBtnClick() {
  UIManager::Instance().CloseUI("UIAccumulativeAdvertise");
}

void UIAccumulativeAdvertiseView::clearAccumulativeAdvertiseList() {
  // Clear() needs a living cell, so it runs on all of them before the vector destroys them.
  for (auto& cell : AccumulativeAdvertiseList) cell->Clear();
  AccumulativeAdvertiseList.clear();
}

void UIAccumulativeAdvertiseView::initAccumulativeAdvertiseList() {
  // Drops the old cells first, so that a second call rebuilds the list instead of doubling its
  // rows.
  clearAccumulativeAdvertiseList();
  for (const auto& [id, row] : MasterManager::Instance().MstAccumulativeAdvertiseDict)
    AccumulativeAdvertiseList.push_back(std::make_unique<AccumulativeAdvertiseCell>(id, this));
  // Sorted before the group receives the list, so that the group is given the cells in id order.
  WrapGroupCell::sortCells(AccumulativeAdvertiseList);
  if (AccumulativeAdvertiseGroup) AccumulativeAdvertiseGroup->reset(AccumulativeAdvertiseList);
}

void UIAccumulativeAdvertiseView::onAccumulativeAdvertiseBtnClick(int id) {
  PlyPlayer* player = DataManager::Instance().player.get();
  // A claim that fails, or a missing player, leaves the cells as they are.
  if (!player || !player->getAccumulativeAdvertiseReward(id)) return;
  for (auto& cell : AccumulativeAdvertiseList) cell->onRefresh();
}
