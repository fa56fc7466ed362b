/*
 * Shows a reward summary handed over through the data hub. awake copies the figures into the view
 * and creates the cell group; start then builds one cell per dropped item, sorts them, gives them
 * to the group and writes the totals. That order matters, since the list is built from the copied
 * map and needs the group. Each cell looks up its own item and fills its widgets once its object
 * exists.
 */
#include "game/screens/lobby/ui_offline_view.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/shared_records.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

OfflineRewardCell::OfflineRewardCell(int32_t itemId, eng::BigInt itemCount)
    : itemId(itemId), itemCount(std::move(itemCount)) {
  // The same prefab path is given to the UIWrapGroup in UIOfflineView::awake; change both
  // together.
  path = "Prefabs/UI/WrapGroup/OfflineRewardCell";
}

void OfflineRewardCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  ItemQaulity = UIUtil::FindImage(obj, "ItemQaulity");
  ItemImg = UIUtil::FindImage(obj, "ItemImg");
  ItemName = UIUtil::FindText(obj, "ItemName");
  onRefresh();
}

void OfflineRewardCell::onRefresh() {
  const MstItem* item = MasterManager::Instance().getItem(itemId);
  // An unknown item id leaves the cell's widgets untouched.
  if (!item) return;
  if (ItemQaulity)
    ItemQaulity->setSprite(UIUtil::LoadSprite(MasterManager::getItemQualityPath(item->quality)));
  if (ItemImg) ItemImg->setSprite(UIUtil::LoadSprite(item->path));
  if (ItemName) ItemName->setText(item->name + " x" + CommonUtil::FormatNumber(itemCount));
}

// Orders by ascending item id: 3 against 7 gives -1, 7 against 3 gives 1. It never answers 0, so
// it relies on distinct ids, which the keys of finalDropArray provide. The cast requires the other
// cell to be an OfflineRewardCell too.
int OfflineRewardCell::RealCompareTo(const WrapGroupCell& other) const {
  return itemId < static_cast<const OfflineRewardCell&>(other).itemId ? -1 : 1;
}

void UIOfflineView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  // Pressing beside the panel must not hide what was paid.
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([] {});

  DataManager& hub = DataManager::Instance();
  if (hub.viewCallBackParam) {
    // A reference into the object the hub holds, so the copying must finish before the hub's
    // pointer is replaced below.
    const ParamInfo& param = *hub.viewCallBackParam;
    rewardTime = param.intParam1;
    rewardCount = param.intParam2;
    rewardExp = param.bigParam1;
    rewardCoin = param.bigParam2;
    finalDropArray = param.arrayParam1;
  }
  hub.viewCallBackParam = std::make_shared<ParamInfo>();

  OfflineTime = UIUtil::FindText(root, "ContentRoot/OfflineTime");
  RewardCoin = UIUtil::FindText(root, "ContentRoot/RewardCoin");
  RewardExp = UIUtil::FindText(root, "ContentRoot/RewardExp");
  ConfirmBtn = UIUtil::FindScaleButton(root, "ContentRoot/ConfirmBtn");
  if (ConfirmBtn) ConfirmBtn->onClick.addListener([] { UIManager::Instance().CloseUI("UIOffline"); });

  OfflineRewardList.clear();
  OfflineRewardGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/OfflineRewardList/OfflineRewardListView/OfflineRewardListContent",
      "Prefabs/UI/WrapGroup/OfflineRewardCell");
}

void UIOfflineView::start() {
  UIBaseView::start();
  initOfflineRewardList();
  onRefresh();
}

// The cells' objects go with the screen's object.
void UIOfflineView::onDestroy() { UIBaseView::onDestroy(); }

void UIOfflineView::clearOfflineRewardList() {
  // Clear must run while the cells still exist; emptying the vector destroys them.
  for (auto& cell : OfflineRewardList) cell->Clear();
  OfflineRewardList.clear();
}

void UIOfflineView::initOfflineRewardList() {
  // Starting from an empty list keeps a second call from doubling the cells.
  clearOfflineRewardList();
  for (const auto& [id, count] : finalDropArray)
    OfflineRewardList.push_back(std::make_unique<OfflineRewardCell>(id, count));
  WrapGroupCell::sortCells(OfflineRewardList);
  if (OfflineRewardGroup) OfflineRewardGroup->reset(OfflineRewardList);
}

void UIOfflineView::onRefresh() {
  // Whole minutes only, the rest is dropped: 59 shows as 59 seconds, 60 as 1 minute, 150 as 2
  // minutes.
  if (OfflineTime)
    OfflineTime->setText(rewardTime < 60 ? std::to_string(rewardTime) + "秒"
                                         : std::to_string(rewardTime / 60) + "分钟");
  if (RewardCoin) RewardCoin->setText(CommonUtil::FormatNumber(rewardCoin));
  if (RewardExp) RewardExp->setText(CommonUtil::FormatNumber(rewardExp));
}
