/*
 * Builds two scrolling lists, swords and ancient weapons, and a popup that raises the star of one
 * chosen sword. awake finds the widgets and creates the wrap groups, then start fills the lists
 * from master data. A cell draws itself from the player's data, and sends its purchases to
 * PlyPlayer, which decides whether they succeed. The popup is shared by the swords: a cell hands
 * over its id and itself, and the view keeps both until the popup closes. Teardown drops that cell
 * pointer before the cells are freed.
 */
#include "game/screens/growth/ui_sword_view.hpp"

#include <fmt/format.h>

#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

namespace {

// Item whose held count is shown against a sword's level cost; kSwordStarItem plays the same part
// for stars.
constexpr int kSwordItem = 1001;
constexpr int kSwordStarItem = 1002;
// Decides when the popup shows the maximum text instead of a cost. The star labels spell out 200
// in their own format strings, so the number has to change in those places as well.
constexpr int kMaxSwordStar = 200;

// May be null, so callers check it before use.
PlyPlayer* player() { return DataManager::Instance().player.get(); }

std::string propertyLine(int id, const eng::BigInt& value) {
  return StringManager::GetPropertyString(id) + StringManager::GetPropertyValueStr(Property(1, id, value));
}

// Builds the base value and, from star 1 on, appends the star bonus in a coloured pair of
// brackets. At star 0 the brackets are left out.
std::string statLine(int id, const eng::BigInt& value, int star) {
  std::string line = propertyLine(id, value);
  if (star >= 1) {
    // One star is worth one hundredth: star 25 gives 2500 / 10000 = 0.25, and star 200 gives 2.0.
    const float factor = static_cast<float>(star * 100) / 10000.0f;
    line += fmt::format("<color=#FF2F74>({0})</color>", StringManager::GetPropertyValueStr(Property(
                                                            1, id, CommonUtil::EnhanceMult(value, factor))));
  }
  return line;
}

}  // namespace

SwordCell::SwordCell(int id, UISwordView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/SwordCell";
}

// The widget pointers are null until this runs, so the first onRefresh comes at its end, after
// lookup and binding.
void SwordCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  UpgradeBtn1 = UIUtil::FindScaleButton(obj, "UpgradeBtn1");
  UpgradeBtn2 = UIUtil::FindScaleButton(obj, "UpgradeBtn2");
  UnlockBtn = UIUtil::FindScaleButton(obj, "UnlockBtn");
  OpenStarPanelBtn = UIUtil::FindScaleButton(obj, "OpenStarPanelBtn");
  Level = UIUtil::FindText(obj, "Level");
  HealthPoint = UIUtil::FindText(obj, "HealthPoint");
  AttackPoint = UIUtil::FindText(obj, "AttackPoint");
  ArmorPoint = UIUtil::FindText(obj, "ArmorPoint");
  UnlockTips = UIUtil::FindText(obj, "UnlockTips");
  CostItem = UIUtil::FindText(obj, "CostItem");
  CostCoin = UIUtil::FindText(obj, "CostCoin");
  CostTips = UIUtil::FindText(obj, "CostTips");
  StarLevel = UIUtil::FindText(obj, "StarLevel");
  // Both buttons buy as many levels as are paid for: refused together.
  auto upgradeRefusal = PlayerRule([this](const PlyPlayer& p) { return p.upgradeSwordRefusal(id); });
  // The refusal rule knows just the sword id; the count of 1 or 2 reaches the player through the
  // click handler. The callbacks hold this, so the cell must outlive any press on its buttons.
  BoundButton::Bind(UpgradeBtn1, BoundRule::guarded(upgradeRefusal, [this] { onUpgradeBtnClick(1); }));
  BoundButton::Bind(UpgradeBtn2, BoundRule::guarded(upgradeRefusal, [this] { onUpgradeBtnClick(2); }));
  BoundButton::Bind(
      UnlockBtn,
      BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) { return p.unlockSwordRefusal(id); }),
                         [this] { onUnlockBtnClick(); }));
  if (OpenStarPanelBtn) OpenStarPanelBtn->onClick.addListener([this] { onOpenStarPanelBtnClick(); });
  onRefresh();
}

// An entry in sword_array is what makes a sword owned. From it the cell switches between two sets
// of widgets: upgrade, cost and star on one side, the unlock button and its tip on the other.
void SwordCell::onRefresh() {
  PlyPlayer* p = player();
  if (!p) return;
  const MasterManager& mm = MasterManager::Instance();
  const PlySword* owned = p->sword_array.find(id);
  const bool has = owned != nullptr;
  for (UIScaleButton* b : {UpgradeBtn1, UpgradeBtn2, OpenStarPanelBtn}) setShown(b, has);
  for (eng::Text* t : {CostItem, CostCoin, CostTips, StarLevel}) setShown(t, has);
  setShown(UnlockBtn, !has);
  setShown(UnlockTips, !has);
  // A sword not yet owned has no entry to read, and its title shows Lv0.
  const int level = has ? owned->level : 0;
  if (has) {
    const int star = owned->star;
    // An owned level without a master row shows zero stats rather than reading through null.
    if (const MstSword* row = mm.getSword(level)) {
      setText(HealthPoint, statLine(3, row->health_point, star));
      setText(AttackPoint, statLine(1, row->attack_point, star));
      setText(ArmorPoint, statLine(2, row->armor_point, star));
    } else {
      setText(HealthPoint, propertyLine(3, eng::BigInt(0)));
      setText(AttackPoint, propertyLine(1, eng::BigInt(0)));
      setText(ArmorPoint, propertyLine(2, eng::BigInt(0)));
    }
    setText(StarLevel, fmt::format("强化等级 {0}/200", star));
    // The cost of a step is stored in the row it leads to: at level 9 the price comes from row 10.
    // No such row means the sword is at its top level.
    const MstSword* next = mm.getSword(level + 1);
    if (next) {
      setText(CostItem,
              fmt::format("消耗灵魂石 {0}/{1}", p->getItemCount(kSwordItem).get_str(), next->cost_item));
      setText(CostCoin, fmt::format("消耗灵石 {0}/{1}", CommonUtil::FormatNumber(p->coin),
                                    CommonUtil::FormatNumber(next->cost_coin)));
    } else {
      setText(CostItem, "已达最大等级");
      // The coin label stays visible for an owned sword, so it is emptied to remove the cost of
      // the previous level.
      setText(CostCoin, "");
    }
  } else {
    setText(UnlockTips, "解锁条件：通关" + std::to_string(mm.getSwordUnlockLevel(id)) + "关");
    setText(HealthPoint, propertyLine(3, eng::BigInt(0)));
    setText(AttackPoint, propertyLine(1, eng::BigInt(0)));
    setText(ArmorPoint, propertyLine(2, eng::BigInt(0)));
  }
  setText(Level, StringManager::GetSwordString(id) + "Lv" + std::to_string(level));
}

// Lower ids compare as smaller. It never returns 0, so ids within one list must differ, and the
// cast requires that the list holds SwordCell objects alone.
int SwordCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const SwordCell&>(other).id ? -1 : 1;
}

// A successful purchase spends items and coins that other cells display too, so the view is asked
// to redraw both lists. A failed one returns before any redraw.
void SwordCell::onUpgradeBtnClick(int count) {
  PlyPlayer* p = player();
  if (!p || !p->upgradeSword(id, count)) return;
  onRefresh();
  if (mainView) mainView->onUpdateSecond();
}

void SwordCell::onUnlockBtnClick() {
  PlyPlayer* p = player();
  if (p && p->unlockSword(id)) onRefresh();
}

// Passes the cell along with the id so that the view can redraw this very cell after a star
// upgrade.
void SwordCell::onOpenStarPanelBtnClick() {
  if (mainView) mainView->onClickSwordBtn(id, this);
}

AncientWeaponCell::AncientWeaponCell(int id, UISwordView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/AncientWeaponCell";
}

void AncientWeaponCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  Name = UIUtil::FindText(obj, "Name");
  Cost = UIUtil::FindText(obj, "Cost");
  Value = UIUtil::FindText(obj, "Value");
  Img = UIUtil::FindImage(obj, "Img");
  UpgradeBtn = UIUtil::FindScaleButton(obj, "UpgradeBtn");
  BoundButton::Bind(
      UpgradeBtn,
      BoundRule::acting(PlayerRule([this](const PlyPlayer& p) { return p.ancientWeaponUpgradeRefusal(id); }),
                        [this] { onUpgradeBtnClick(); }));
  onRefresh();
}

// Draws name, total bonus, picture and chip cost. The same id serves as weapon id, as key of the
// picture and as the item counted as chips. Without a player or a master row the cell keeps its
// present look.
void AncientWeaponCell::onRefresh() {
  PlyPlayer* p = player();
  const MstAncientWeapon* row = MasterManager::Instance().getAncientWeapon(id);
  if (!p || !row) return;
  const PlyAncientWeapon* owned = p->ancient_weapon_array.find(id);
  const int level = owned ? owned->level : 0;
  setText(Name, fmt::format("{0}(Lv{1})", row->name, level));
  // The row holds the bonus of one level, multiplied here by the level: 50 at level 3 shows 150,
  // and a weapon not owned, at level 0, shows 0.
  eng::BigInt value = row->property.value * level;
  setText(
      Value,
      fmt::format("{0} {1}", StringManager::GetPropertyString(row->property.id),
                  StringManager::GetPropertyValueStr(Property(row->property.type, row->property.id, value))));
  setSprite(Img, MasterManager::Instance().getItemPath(id));
  // The cost is worked out from the current level, and just while a further level exists; at the
  // limit the label shows the maximum text.
  if (level < row->level_limit) {
    const int64_t need = PlyPlayer::levelChipCost(row->upgrade_chip, level);
    setText(Cost, fmt::format("消耗灵符碎片 {0}/{1}", p->getItemCount(id).get_str(), need));
  } else {
    setText(Cost, "已达最高等级");
  }
}

int AncientWeaponCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const AncientWeaponCell&>(other).id ? -1 : 1;
}

void AncientWeaponCell::onUpgradeBtnClick() {
  // The result is not checked: the cell redraws from the player's data whether or not the level
  // rose.
  if (PlyPlayer* p = player()) p->ancientWeaponUpgrade(id);
  onRefresh();
}

void UISwordView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  SwordGroup = std::make_unique<UIWrapGroup>(root, "ContentRoot/SwordList/SwordListView/SwordListContent",
                                             "Prefabs/UI/WrapGroup/SwordCell");
  AncientWeaponGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/AncientWeaponList/AncientWeaponListView/AncientWeaponListContent",
      "Prefabs/UI/WrapGroup/AncientWeaponCell");
  SwordStarPanel = UIUtil::FindObj(root, "ContentRoot/SwordStarPanel");
  SwordStarPanelMaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/SwordStarPanel/SwordStarPanelMaskBtn");
  if (SwordStarPanelMaskBtn) SwordStarPanelMaskBtn->onClick.addListener([this] { closeSwordStarPanel(); });
  SwordStarLevel = UIUtil::FindText(root, "ContentRoot/SwordStarPanel/SwordStarContent/SwordStarLevel");
  SwordStarCost = UIUtil::FindText(root, "ContentRoot/SwordStarPanel/SwordStarContent/SwordStarCost");
  UpgradeSwordStarBtn =
      UIUtil::FindScaleButton(root, "ContentRoot/SwordStarPanel/SwordStarContent/UpgradeSwordStarBtn");
  // The rule reads choose_sword_id when it is evaluated, not when it is bound, so this one button
  // serves whichever sword the popup was opened for.
  BoundButton::Bind(UpgradeSwordStarBtn,
                    BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) {
                                         return p.upgradeSwordStarRefusal(choose_sword_id);
                                       }),
                                       [this] { onUpgradeSwordStarBtnClick(); }));
  setShown(SwordStarPanel, false);
}

void UISwordView::start() {
  UIBaseView::start();
  initSwordList();
  initAncientWeaponList();
  onRefresh();
}

// The chosen-cell pointer does not own its target, so it is cleared before the lists free their
// cells. The base class is torn down last.
void UISwordView::onDestroy() {
  choose_sword_cell = nullptr;
  clearSwordList();
  clearAncientWeaponList();
  UIBaseView::onDestroy();
}

void UISwordView::onMaskBtnClick() { UIManager::Instance().CloseUI("UISword"); }

void UISwordView::clearSwordList() {
  choose_sword_cell = nullptr;
  // Clear runs on the cells while they still exist; emptying the vector then destroys them.
  for (auto& cell : SwordList) cell->Clear();
  SwordList.clear();
}

// Safe to call again, because the old cells are removed first. One cell is made per entry of the
// unlock table, owned or not, so locked swords appear too.
void UISwordView::initSwordList() {
  clearSwordList();
  for (const auto& [id, level] : MasterManager::Instance().MstSwordUnlockDict) {
    (void)level;
    SwordList.push_back(std::make_unique<SwordCell>(id, this));
  }
  // Sorting must come before reset, which hands the finished order to the wrap group.
  WrapGroupCell::sortCells(SwordList);
  if (SwordGroup) SwordGroup->reset(SwordList);
}

void UISwordView::clearAncientWeaponList() {
  for (auto& cell : AncientWeaponList) cell->Clear();
  AncientWeaponList.clear();
}

void UISwordView::initAncientWeaponList() {
  clearAncientWeaponList();
  // Entries with a null row are skipped, as the cell's id is taken from the row.
  for (const auto& [id, row] : MasterManager::Instance().MstAncientWeaponDict)
    if (row) AncientWeaponList.push_back(std::make_unique<AncientWeaponCell>(row->id, this));
  WrapGroupCell::sortCells(AncientWeaponList);
  if (AncientWeaponGroup) AncientWeaponGroup->reset(AncientWeaponList);
}

// The choice is stored first because showing the popup draws it from choose_sword_id.
void UISwordView::onClickSwordBtn(int swordId, SwordCell* swordCell) {
  choose_sword_id = swordId;
  choose_sword_cell = swordCell;
  showSwordStarPanel();
}

void UISwordView::showSwordStarPanel() {
  // The text is filled in before the panel becomes visible, so the previous sword's numbers do not
  // appear.
  onSwordStarPanelRefresh();
  setShown(SwordStarPanel, true);
}

void UISwordView::onSwordStarPanelRefresh() {
  PlyPlayer* p = player();
  if (!p) return;
  const PlySword* sword = p->sword_array.find(choose_sword_id);
  const int star = sword ? sword->star : 0;
  setText(SwordStarLevel, fmt::format("当前等级 {0}/200", star));
  if (star >= kMaxSwordStar)
    setText(SwordStarCost, "已达最大等级");
  else
    setText(SwordStarCost,
            fmt::format("消耗 玄天石 {0}/{1}", p->getItemCount(kSwordStarItem).get_str(), star + 1));
}

// Forgets the chosen sword as well as hiding the panel, so no cell pointer is kept while the popup
// is closed.
void UISwordView::closeSwordStarPanel() {
  choose_sword_cell = nullptr;
  choose_sword_id = 0;
  setShown(SwordStarPanel, false);
}

void UISwordView::onUpgradeSwordStarBtnClick() {
  PlyPlayer* p = player();
  if (!p || !p->upgradeSwordStar(choose_sword_id)) return;
  // The star appears in two places, the popup and the cell behind it, and both are redrawn after a
  // success.
  onSwordStarPanelRefresh();
  if (choose_sword_cell) choose_sword_cell->onRefresh();
}
