/*
 * Shows the player's talent points and the list of spirit talents, and handles buying a point and
 * resetting the spent ones. Both buttons are bound to a refusal rule of the player, and their
 * handlers call the matching player method and redraw on success. The point figures are worked out
 * again from the player on every refresh. The cells are built once in start and carry a pointer
 * back to this view.
 */
#include "game/screens/growth/ui_spirit_talent_view.hpp"

#include <algorithm>
#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/growth/spirit_talent_cell.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

void UISpiritTalentView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  RemainPoint = UIUtil::FindText(root, "ContentRoot/RemainPoint");
  UsePoint = UIUtil::FindText(root, "ContentRoot/UsePoint");
  CostCoin = UIUtil::FindText(root, "ContentRoot/CostCoin");
  UpgradeBtn = UIUtil::FindScaleButton(root, "ContentRoot/UpgradeBtn");
  ResetBtn = UIUtil::FindScaleButton(root, "ContentRoot/ResetBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  BoundButton::Bind(
      UpgradeBtn,
      BoundRule::guarded(PlayerRule([](const PlyPlayer& p) { return p.upgradeSpiritTalentRefusal(); }),
                         [this] { onUpgradeBtnClick(); }));
  BoundButton::Bind(ResetBtn, BoundRule::guarded(
                                  PlayerRule([](const PlyPlayer& p) { return p.resetSpiritTalentRefusal(); }),
                                  [this] { onResetBtnClick(); }));
  SpiritTalentGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/SpiritTalentList/SpiritTalentListView/SpiritTalentListContent",
      "Prefabs/UI/WrapGroup/SpiritTalentCell");
}

void UISpiritTalentView::start() {
  UIBaseView::start();
  // Needs the group made in awake; if that were null, the cells would be created but not handed to
  // a group.
  initSpiritTalentList();
  onRefresh();
}

void UISpiritTalentView::onMaskBtnClick() { UIManager::Instance().CloseUI("UISpiritTalent"); }

void UISpiritTalentView::onUpgradeBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  // Buying changes only the figures drawn by onRefresh, so the cells are not redrawn here.
  if (p && p->upgradeSpiritTalent()) onRefresh();
}

void UISpiritTalentView::onResetBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p || !p->resetSpiritTalent()) return;
  onRefresh();
  // A reset affects the talents themselves, so their cells are redrawn as well as the points.
  for (auto& cell : SpiritTalentList) cell->onRefresh();
}

void UISpiritTalentView::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  const int spent = p->getSpiritTalentTotalPoint();
  // spirit_talent_level counts the points bought: level 12 with 5 spent leaves 7 free. The floor
  // keeps the label from going negative if more is spent than bought.
  const int free = std::max(0, p->spirit_talent_level - spent);
  setText(RemainPoint, std::to_string(free));
  setText(UsePoint, std::to_string(spent));
  const MstSpiritTalentPoint* next =
      MasterManager::Instance().getSpiritTalentPoint(p->spirit_talent_level + 1);
  setText(CostCoin, next ? CommonUtil::FormatNumber(next->cost_coin) : std::string("已达最多天赋点"));
}

void UISpiritTalentView::clearSpiritTalentList() {
  // Clear is called on each cell before the vector destroys it.
  for (auto& cell : SpiritTalentList) cell->Clear();
  SpiritTalentList.clear();
}

void UISpiritTalentView::initSpiritTalentList() {
  clearSpiritTalentList();
  for (const auto& [id, row] : MasterManager::Instance().MstSpiritTalentDict)
    SpiritTalentList.push_back(std::make_unique<SpiritTalentCell>(row->id, this));
  // Sorting comes first because the group takes the cells in the order of the list.
  WrapGroupCell::sortCells(SpiritTalentList);
  if (SpiritTalentGroup) SpiritTalentGroup->reset(SpiritTalentList);
}
