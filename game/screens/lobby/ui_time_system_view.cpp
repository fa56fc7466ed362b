/*
 * Shows the upgrade track as cells and lets the player buy levels on it. awake() creates the
 * group, start() builds one cell per master row, and a cell binds its button once its object has
 * been created. A cell's look depends on comparing its id with the player's time_system_level.
 * After a successful purchase the pressed cell reaches back through mainView to redraw its
 * neighbours, so the view's list is state that the cells share.
 */
#include "game/screens/lobby/ui_time_system_view.hpp"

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
// Switches the text's whole scene object, not just its string. A text that was not found is
// skipped.
void show(eng::Text* t, bool on) {
  if (t) t->sceneObject()->setActive(on);
}
}  // namespace

TimeSystemCell::TimeSystemCell(int id, UITimeSystemView* view) : id(id), mainView(view) {
  path = "Prefabs/UI/WrapGroup/TimeSystemCell";
}

// Widgets are found before the first onRefresh(), which would otherwise have nothing to draw on.
// The button's rule and action both capture this, so the cell must stay alive while the button can
// be pressed.
void TimeSystemCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  Level = UIUtil::FindText(obj, "Level");
  Property = UIUtil::FindText(obj, "Property");
  Count = UIUtil::FindText(obj, "Count");
  Tips = UIUtil::FindText(obj, "Tips");
  UpgradeNeedCount = UIUtil::FindText(obj, "UpgradeNeedCount");
  UpgradeNeedCoin = UIUtil::FindText(obj, "UpgradeNeedCoin");
  UpgradeBtn = UIUtil::FindScaleButton(obj, "UpgradeBtn");
  BoundButton::Bind(
      UpgradeBtn,
      BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) { return p.upgradeTimeSystemRefusal(id); }),
                         [this] { onUpgradeBtnClick(); }));
  onRefresh();
}

void TimeSystemCell::onRefresh() {
  const MstTimeSystem* row = MasterManager::Instance().getTimeSystem(id);
  PlyPlayer* player = DataManager::Instance().player.get();
  // Without the master row or a player the cell stays as it is.
  if (!row || !player) return;
  if (Level) Level->setText("御剑术" + std::to_string(id) + "级");
  // Inside this class the bare name Property means the text member, so the global type has to be
  // written ::Property.
  if (Property)
    Property->setText(StringManager::GetPropertyString(row->property.id) +
                      StringManager::GetPropertyValueStr(::Property(row->property)));
  // A level counts as owned once the player's level has reached it. At time_system_level 3, cells
  // 1 to 3 show Tips and hide the costs and the button, while cell 4 and later ones do the
  // opposite.
  const bool owned = player->time_system_level >= id;
  show(Tips, owned);
  show(Count, !owned);
  show(UpgradeNeedCount, !owned);
  show(UpgradeNeedCoin, !owned);
  if (UpgradeBtn) UpgradeBtn->sceneObject()->setActive(!owned);
  // The cost texts of an owned level were just hidden, so filling them would be wasted work.
  if (owned) return;
  if (UpgradeNeedCount)
    UpgradeNeedCount->setText("消耗魂魄 " +
                              CommonUtil::FormatNumber(eng::BigInt(player->time_system_energy)) + "/" +
                              CommonUtil::FormatNumber(eng::BigInt(row->need_time)));
  if (UpgradeNeedCoin)
    UpgradeNeedCoin->setText("灵石 " + CommonUtil::FormatNumber(player->coin) + "/" +
                             CommonUtil::FormatNumber(row->cost_coin));
}

void TimeSystemCell::onUpgradeBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  // A purchase that fails changes nothing on the screen.
  if (!player || !player->upgradeTimeSystem(id)) return;
  onRefresh();
  // The energy, coins and level that the other cells display have changed too. The refresh above
  // covers a cell without a view.
  if (mainView)
    for (auto& cell : mainView->TimeSystemList) cell->onRefresh();
}

// Ascending ids put the levels in order. TimeSystemList holds a single cell type, which the cast
// relies on.
int TimeSystemCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const TimeSystemCell&>(other).id ? -1 : 1;
}

void UITimeSystemView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([] { UIManager::Instance().CloseUI("UITimeSystem"); });
  TimeSystemList.clear();
  TimeSystemGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/TimeSystemList/TimeSystemListView/TimeSystemListContent",
      "Prefabs/UI/WrapGroup/TimeSystemCell");
}

void UITimeSystemView::start() {
  UIBaseView::start();
  initTimeSystemList();
  onRefresh();
}

// Clear() is called through the owning pointers, so it has to come before they are released.
void UITimeSystemView::clearTimeSystemList() {
  for (auto& cell : TimeSystemList) cell->Clear();
  TimeSystemList.clear();
}

void UITimeSystemView::initTimeSystemList() {
  // Without this a second call would add every level again.
  clearTimeSystemList();
  for (const auto& [id, row] : MasterManager::Instance().MstTimeSystemDict)
    TimeSystemList.push_back(std::make_unique<TimeSystemCell>(id, this));
  WrapGroupCell::sortCells(TimeSystemList);
  if (TimeSystemGroup) TimeSystemGroup->reset(TimeSystemList);
}
