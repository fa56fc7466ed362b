/*
 * Shows one role form and lets the player unlock it, select it or put it away with a single
 * button. The player's role_form_array tells whether the form is owned and role_form_id which one
 * is in use; the caption and the press handler both branch on these two. Unlocking changes only
 * this cell, while selecting also changes the mark on another cell, so the handler then refreshes
 * the whole screen.
 */
#include "game/screens/growth/role_form_cell.hpp"

#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/ui_role_form_view.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

namespace {
// Gives "[name] value". The master record is converted to a Property first, as that is what the
// value formatter takes.
std::string propertyLine(const MstProperty& p) {
  return "[" + StringManager::GetPropertyString(p.id) + "] " +
         StringManager::GetPropertyValueStr(Property(p));
}
}  // namespace

RoleFormCell::RoleFormCell(int id, UIRoleFormView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/RoleFormCell";
}

void RoleFormCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  UnlockBtn = UIUtil::FindScaleButton(obj, "UnlockBtn");
  Level = UIUtil::FindText(obj, "Level");
  Property1 = UIUtil::FindText(obj, "Property1");
  Property2 = UIUtil::FindText(obj, "Property2");
  Property3 = UIUtil::FindText(obj, "Property3");
  NeedLevel = UIUtil::FindText(obj, "NeedLevel");
  ItemCount = UIUtil::FindText(obj, "ItemCount");
  CoinCount = UIUtil::FindText(obj, "CoinCount");
  ChooseState = UIUtil::FindImage(obj, "ChooseState");
  // An owned form is chosen or put away, which always goes through.
  BoundButton::Bind(UnlockBtn, BoundRule::guarded(
                                   PlayerRule([this](const PlyPlayer& p) {
                                     return p.role_form_array.contains(id) ? Refusal::none()
                                                                           : p.unlockRoleFormRefusal(id);
                                   }),
                                   [this] { onUnlockBtnClick(); }, [this] { onRefresh(); }));
  onRefresh();
}

void RoleFormCell::onRefresh() {
  const MstRoleForm* row = MasterManager::Instance().getRoleForm(id);
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!row || !p) return;
  setText(Level, row->name);
  setText(Property1, propertyLine(row->property1));
  setText(Property2, propertyLine(row->property2));
  setText(Property3, propertyLine(row->property3));
  setText(NeedLevel, "角色 Lv" + std::to_string(row->need_level));
  setText(ItemCount, "菩提之心 x" + std::to_string(row->cost_item));
  setText(CoinCount, "灵石 x" + CommonUtil::FormatNumber(eng::BigInt(row->cost_coin)));
  // Hidden by default and shown again only for the form in use, so a cell that has lost the
  // selection drops its mark on the next refresh.
  setShown(ChooseState, false);
  if (!UnlockBtn) return;
  // Three states: with form 2 in use and forms 1 and 2 owned, cell 2 offers to cancel, cell 1 to
  // select and cell 3 to unlock.
  if (p->role_form_array.contains(id)) {
    if (p->role_form_id == id) {
      UnlockBtn->setString("取消");
      setShown(ChooseState, true);
    } else {
      UnlockBtn->setString("选择");
    }
  } else {
    UnlockBtn->setString("解锁");
  }
}

void RoleFormCell::onUnlockBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  // Reads ownership at the time of the press, not from the caption. Pressing the form in use
  // removes it; pressing another owned form replaces the one in use.
  if (p->role_form_array.contains(id)) {
    if (p->role_form_id == id)
      p->removeRoleForm();
    else
      p->useRoleForm(id);
    if (mainView) mainView->refreshAll();
  } else {
    p->unlockRoleForm(id);
  }
  onRefresh();
}

int RoleFormCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const RoleFormCell&>(other).id ? -1 : 1;
}
