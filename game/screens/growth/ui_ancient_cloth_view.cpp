/*
 * Shows a list of cloths next to one chosen cloth and lets the player wear it, upgrade it or
 * upgrade all. ancientClothNumbers turns a master row and the player's entry into level, cost,
 * rates and progress, and onRefresh uses it for both the total and the detail. choose_id is the
 * shared state: a tap on a cell sets it, and the wear and upgrade rules and handlers read it when
 * they run. awake has to find the widgets before start builds the list and paints.
 */
#include "game/screens/growth/ui_ancient_cloth_view.hpp"

#include <algorithm>
#include <string>

#include "engine/ui/slider.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/ancient_cloth_cell.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

// Pure calculation, with no change to the player. Example: level 3, normal_rate 100 and
// normal_level_rate 20 give two steps and a normalRate of 140.
AncientClothNumbers ancientClothNumbers(const PlyPlayer& p, const MstAncientCloth& row) {
  AncientClothNumbers n;
  if (const PlyAncientCloth* owned = p.ancient_cloth_array.find(row.id)) n.level = owned->level;
  // The row for level + 1 carries the price of the next step; a null row means there is no higher
  // level, and need becomes 0.
  const MstChipUpgrade* next = MasterManager::Instance().getChipUpgrade(n.level + 1);
  n.need = next ? next->need_chip_count : 0;
  // Level 1 already has the base rate, so steps count from there. The clamp stops level 0 from
  // giving -1 step and a rate below the base.
  const int steps = std::max(n.level - 1, 0);
  n.normalRate = row.normal_rate + row.normal_level_rate * steps;
  n.wearRate = row.wear_rate + row.wear_level_rate * steps;
  // The chip count is a big integer; a double is enough for a bar. 5 held of 20 gives 0.25, and 30
  // of 20 gives 1.5, as nothing is clamped here.
  const double held = eng::bigToDouble(p.getItemCount(row.id));
  // At the top level nothing more is needed: the bar reads full.
  n.progress = n.need > 0 ? static_cast<float>(held / n.need) : 1.0f;
  return n;
}

void UIAncientClothView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  AncientClothGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/AncientClothList/AncientClothListView/AncientClothListContent",
      "Prefabs/UI/WrapGroup/AncientClothCell");
  TotalRate = UIUtil::FindText(root, "ContentRoot/TotalRate");
  QualityImg = UIUtil::FindImage(root, "ContentRoot/QualityImg");
  Img = UIUtil::FindImage(root, "ContentRoot/Img");
  Level = UIUtil::FindText(root, "ContentRoot/Level");
  Name = UIUtil::FindText(root, "ContentRoot/Name");
  Quality = UIUtil::FindText(root, "ContentRoot/Quality");
  ChipCount = UIUtil::FindText(root, "ContentRoot/ChipCount");
  NormalRate = UIUtil::FindText(root, "ContentRoot/NormalRate");
  WearRate = UIUtil::FindText(root, "ContentRoot/WearRate");
  Progress = UIUtil::FindSlider(root, "ContentRoot/Progress");
  UpgradeAllBtn = UIUtil::FindScaleButton(root, "ContentRoot/UpgradeAllBtn");
  WearBtn = UIUtil::FindScaleButton(root, "ContentRoot/WearBtn");
  UpgradeBtn = UIUtil::FindScaleButton(root, "ContentRoot/UpgradeBtn");
  OpenLotteryBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenLotteryBtn");
  BoundButton::Bind(UpgradeAllBtn,
                    BoundRule::guarded(
                        PlayerRule([](const PlyPlayer& p) { return p.ancientClothUpgradeAllRefusal(); }),
                        [this] { onUpgradeAllBtnClick(); },
                        [this] {
                          refreshCells();
                          onRefresh();
                        }));
  // This rule and the next capture the view, not an id, so they judge the cloth chosen at the time
  // they are asked.
  BoundButton::Bind(WearBtn, BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) {
                                                  return p.ancientClothWearRefusal(choose_id);
                                                }),
                                                [this] { onWearBtnClick(); }));
  BoundButton::Bind(UpgradeBtn, BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) {
                                                     return p.ancientClothUpgradeRefusal(choose_id);
                                                   }),
                                                   [this] { onUpgradeBtnClick(); }));
  if (OpenLotteryBtn) OpenLotteryBtn->onClick.addListener([] { UIManager::Instance().OpenUI("UILottery"); });
}

// The list is built first because onClickItemBtn also refreshes its cells.
void UIAncientClothView::start() {
  UIBaseView::start();
  initAncientClothList();
  onClickItemBtn(201001);
  onRefresh();
}

// The cells were built with a pointer to this view, so they are cleared and freed before the base
// class tears down.
void UIAncientClothView::onDestroy() {
  for (auto& cell : AncientClothList) cell->Clear();
  AncientClothList.clear();
  UIBaseView::onDestroy();
}

void UIAncientClothView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIAncientCloth"); }

// Can run again, since the old cells are dropped first. Each non-null master row gets a cell,
// whether or not the player owns that cloth.
void UIAncientClothView::initAncientClothList() {
  for (auto& cell : AncientClothList) cell->Clear();
  AncientClothList.clear();
  for (const auto& [id, row] : MasterManager::Instance().MstAncientClothDict)
    if (row) AncientClothList.push_back(std::make_unique<AncientClothCell>(row->id, this));
  // Sorting comes before reset, so the group receives the cells in their final order.
  WrapGroupCell::sortCells(AncientClothList);
  if (AncientClothGroup) AncientClothGroup->reset(AncientClothList);
}

// Repaints the cells in place; it neither rebuilds nor sorts the list again.
void UIAncientClothView::refreshCells() {
  for (auto& cell : AncientClothList) cell->onRefresh();
}

// choose_id has to change before onRefresh, which looks up the detail row by it.
void UIAncientClothView::onClickItemBtn(int id) {
  choose_id = id;
  onRefresh();
  refreshCells();
}

void UIAncientClothView::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  const MasterManager& mst = MasterManager::Instance();
  // Each owned cloth adds its normal rate, and the worn one adds its wear rate too. Normal rates
  // of 140 and 100, with a wear rate of 50 on the worn cloth, total 290.
  int64_t total = 0;
  for (const auto& [id, owned] : p->ancient_cloth_array) {
    const MstAncientCloth* row = mst.getAncientCloth(id);
    if (!row) continue;
    const AncientClothNumbers n = ancientClothNumbers(*p, *row);
    total += n.normalRate;
    if (id == p->ancient_cloth_wear_id) total += n.wearRate;
  }
  setText(TotalRate,
          "总效果：生命值 +" + CommonUtil::FormatNumberPercent(eng::BigInt(static_cast<long>(total)), 2));

  const MstAncientCloth* row = mst.getAncientCloth(choose_id);
  // With an unknown choose_id the total above is already updated, while the detail widgets keep
  // their contents.
  if (!row) return;
  const AncientClothNumbers n = ancientClothNumbers(*p, *row);
  setSprite(QualityImg, MasterManager::getArtifactQualityPath(row->quality));
  setSprite(Img, mst.getItemPath(row->id));
  setText(Level, "等级" + std::to_string(n.level));
  setText(Name, row->name);
  setText(Quality, StringManager::GetEquipQualityString(row->quality));
  if (Quality) Quality->setColor(CommonUtil::getColorByQuality(row->quality));
  if (Progress) Progress->setValueWithoutNotify(n.progress);
  setText(ChipCount, p->getItemCount(row->id).get_str() + "/" + std::to_string(n.need));
  setText(NormalRate, "+" + CommonUtil::FormatNumberPercent(eng::BigInt(n.normalRate), 2));
  setText(WearRate, "+" + CommonUtil::FormatNumberPercent(eng::BigInt(n.wearRate), 2));
}

void UIAncientClothView::onWearBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  // A refusal ends the handler before ancientClothWear is tried; a false result from that call
  // also leaves the screen as it was.
  if (refuse(p->ancientClothWearRefusal(choose_id)) || !p->ancientClothWear(choose_id)) return;
  refreshCells();
  onRefresh();
}

void UIAncientClothView::onUpgradeBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p || !p->ancientClothUpgrade(choose_id)) return;
  refreshCells();
  onRefresh();
}

void UIAncientClothView::onUpgradeAllBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  // The result is not examined here, so the repaint follows whether or not a level changed.
  p->ancientClothUpgradeAll();
  refreshCells();
  onRefresh();
}
