/*
 * Lists the levels of the ad-fed upgrade and sells them. The view makes one cell per master row,
 * sorts the cells by id and hands them to the wrap group. A cell compares its id with the player's
 * level to show either an owned mark or the three needs and the upgrade button. The button is
 * bound to the player's refusal check, and a successful purchase redraws the whole list.
 */
#include "game/screens/lobby/ui_advertise_property_view.hpp"

#include <string>

#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace {
// Used here only to show how many the player holds; the purchase itself goes through the player.
constexpr int kPhantomStone = 1006;

void show(eng::Text* t, bool on) {
  if (t) t->sceneObject()->setActive(on);
}
}  // namespace

AdvertisePropertyCell::AdvertisePropertyCell(int id, UIAdvertisePropertyView* view) : id(id), mainView(view) {
  path = "Prefabs/UI/WrapGroup/AdvertisePropertyCell";
}

void AdvertisePropertyCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  Level = UIUtil::FindText(obj, "Level");
  Property = UIUtil::FindText(obj, "Property");
  Count = UIUtil::FindText(obj, "Count");
  Tips = UIUtil::FindText(obj, "Tips");
  UpgradeNeedCount = UIUtil::FindText(obj, "UpgradeNeedCount");
  UpgradeNeedCoin = UIUtil::FindText(obj, "UpgradeNeedCoin");
  UpgradeNeedItem = UIUtil::FindText(obj, "UpgradeNeedItem");
  UpgradeBtn = UIUtil::FindScaleButton(obj, "UpgradeBtn");
  // No look callback is passed, so this file only shows or hides the button, and does that in
  // onRefresh.
  BoundButton::Bind(UpgradeBtn, BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) {
                                                     return p.upgradeAdvertiseProeprtyRefusal(id);
                                                   }),
                                                   [this] { onUpgradeBtnClick(); }));
  onRefresh();
}

// Fills the level and property texts for any cell, then either hides the needs or writes them.
// Does nothing without a row or a player.
void AdvertisePropertyCell::onRefresh() {
  const MstAdvertiseProperty* row = MasterManager::Instance().getAdvertiseProperty(id);
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!row || !player) return;
  if (Level) Level->setText("幻灵之力" + std::to_string(id) + "级");
  // The leading :: is needed because the text member Property hides the type of that name inside
  // this class.
  if (Property)
    Property->setText(StringManager::GetPropertyString(row->property.id) +
                      StringManager::GetPropertyValueStr(::Property(row->property)));
  // Ids double as level numbers: at player level 3, cells 1 to 3 are owned and cell 4 shows its
  // needs.
  const bool owned = player->advertise_property_level >= id;
  show(Tips, owned);
  show(Count, !owned);
  show(UpgradeNeedCount, !owned);
  show(UpgradeNeedCoin, !owned);
  show(UpgradeNeedItem, !owned);
  if (UpgradeBtn) UpgradeBtn->sceneObject()->setActive(!owned);
  // The need texts are hidden by now, so an owned cell has no reason to update them.
  if (owned) return;
  // The all-time watch count, unlike the milestone screen, which shows today's.
  if (UpgradeNeedCount)
    UpgradeNeedCount->setText("观想总次数 " + std::to_string(player->advertise_info.total_watch_count) + "/" +
                              std::to_string(row->need_count));
  if (UpgradeNeedCoin)
    UpgradeNeedCoin->setText("灵石 " + CommonUtil::FormatNumber(player->coin) + "/" +
                             CommonUtil::FormatNumber(row->cost_coin));
  if (UpgradeNeedItem)
    UpgradeNeedItem->setText("幻灵石 " + player->getItemCount(kPhantomStone).get_str() + "/" +
                             std::to_string(row->cost_item));
}

void AdvertisePropertyCell::onUpgradeBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!player || !player->upgradeAdvertiseProeprty(id)) return;
  // Refreshes this cell even when there is no view to reach the others through.
  onRefresh();
  // The others need it too: each unowned cell shows the coins and stones held, which a purchase
  // spends.
  if (mainView)
    for (auto& cell : mainView->AdvertisePropertyList) cell->onRefresh();
}

int AdvertisePropertyCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const AdvertisePropertyCell&>(other).id ? -1 : 1;
}

// Prepares an empty list and its group; start() then fills both.
void UIAdvertisePropertyView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([] { UIManager::Instance().CloseUI("UIAdvertiseProperty"); });
  AdvertisePropertyList.clear();
  AdvertisePropertyGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/AdvertisePropertyList/AdvertisePropertyListView/AdvertisePropertyListContent",
      "Prefabs/UI/WrapGroup/AdvertisePropertyCell");
}

void UIAdvertisePropertyView::start() {
  UIBaseView::start();
  initAdvertisePropertyList();
  onRefresh();
}

void UIAdvertisePropertyView::clearAdvertisePropertyList() {
  // Cells are cleared while they still exist, before the vector frees them.
  for (auto& cell : AdvertisePropertyList) cell->Clear();
  AdvertisePropertyList.clear();
}

// Can be called again safely for the list's contents, as the old cells go first. Each cell keeps a
// plain pointer to this view.
void UIAdvertisePropertyView::initAdvertisePropertyList() {
  clearAdvertisePropertyList();
  for (const auto& [id, row] : MasterManager::Instance().MstAdvertisePropertyDict)
    AdvertisePropertyList.push_back(std::make_unique<AdvertisePropertyCell>(id, this));
  // Puts the levels in ascending order before the group is given the list.
  WrapGroupCell::sortCells(AdvertisePropertyList);
  if (AdvertisePropertyGroup) AdvertisePropertyGroup->reset(AdvertisePropertyList);
}
