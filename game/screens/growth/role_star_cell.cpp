/*
 * Shows one star level and upgrades the player to it when it is the next one. The look comes from
 * comparing id with the player's role_star_level: higher ids show the button, the rest show the
 * reached mark. The same upgradeRefusal serves the bound button and the press handler, so both
 * judge a press by the same conditions.
 */
#include "game/screens/growth/role_star_cell.hpp"

#include <string>

#include "engine/ui/image.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/ui_role_star_view.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

RoleStarCell::RoleStarCell(int id, UIRoleStarView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/RoleStarCell";
}

void RoleStarCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  UpgradeBtn = UIUtil::FindScaleButton(obj, "UpgradeBtn");
  Level = UIUtil::FindText(obj, "Level");
  Property = UIUtil::FindText(obj, "Property");
  SwordLevel = UIUtil::FindText(obj, "SwordLevel");
  ItemCount = UIUtil::FindText(obj, "ItemCount");
  CoinCount = UIUtil::FindText(obj, "CoinCount");
  FinishState = UIUtil::FindText(obj, "FinishState");
  // The background is the image on the cell's root object, not on a child.
  Bg = obj ? obj->getComponent<eng::Image>() : nullptr;
  BoundButton::Bind(UpgradeBtn,
                    BoundRule::guarded([this] { return upgradeRefusal(); }, [this] { onUpgradeBtnClick(); }));
  onRefresh();
}

void RoleStarCell::onRefresh() {
  setText(Level, "神元之力" + std::to_string(id) + "级");
  const MstRoleStar* row = MasterManager::Instance().getRoleStar(id);
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!row || !p) return;
  // The leading :: is needed: inside this class, Property names the text widget and hides the
  // global type.
  setText(Property, "获得属性：[" + StringManager::GetPropertyString(row->property.id) + "] " +
                        StringManager::GetPropertyValueStr(::Property(row->property)));
  setText(SwordLevel, "角色 Lv" + std::to_string(row->need_level));
  setText(ItemCount, "神元石 x" + std::to_string(row->cost_item_count));
  setText(CoinCount, "灵石 x" + CommonUtil::FormatNumber(eng::bigFromInt64(row->cost_coin)));
  // At star level 4, cell 4 shows the reached mark on white, while cells 5 and 6 are grey with a
  // button.
  const bool ahead = p->role_star_level < id;
  setShown(UpgradeBtn, ahead);
  setShown(FinishState, !ahead);
  if (Bg) Bg->setColor(CommonUtil::GetColor(ahead ? "#7E7E7E" : "#FFFFFF"));
}

void RoleStarCell::onUpgradeBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  // The refusal is checked again here, so a direct call cannot get round the level order either.
  if (!p || refuse(upgradeRefusal())) return;
  p->upgradeRoleStar();
  onRefresh();
}

// The order matters: the player's rule takes no id and speaks only of the next level, so without
// the id test the cell of a far level would upgrade to the next one. At level 4, cell 5 goes on to
// the player's rule and cell 6 is told to unlock the previous level. Without a player it refuses
// silently.
Refusal RoleStarCell::upgradeRefusal() const {
  const PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return Refusal::silently();
  if (id != p->role_star_level + 1) return Refusal::because("请先解锁上一级");
  return p->upgradeRoleStarRefusal();
}

int RoleStarCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const RoleStarCell&>(other).id ? -1 : 1;
}
