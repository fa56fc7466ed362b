/*
 * Lists the artifacts from the master data and opens a popup for the one tapped. onClickItemBtn
 * stores the id in choose_artifact_id and onDetialPanelRefresh paints the popup from it; the
 * upgrade rule and handler read the same field. A successful upgrade repaints the popup and then
 * the cells.
 */
#include "game/screens/growth/ui_artifact_view.hpp"

#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/artifact_cell.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/player_rule.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

void UIArtifactView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  ArtifactGroup =
      std::make_unique<UIWrapGroup>(root, "ContentRoot/ArtifactList/ArtifactListView/ArtifactListContent",
                                    "Prefabs/UI/WrapGroup/ArtifactCell");
  ArtifactDetialPanel = UIUtil::FindObj(root, "ContentRoot/ArtifactDetialPanel");
  ArtifactDetialPanelMaskBtn =
      UIUtil::FindScaleButton(root, "ContentRoot/ArtifactDetialPanel/ArtifactDetialPanelMaskBtn");
  // Closing the popup just hides it; choose_artifact_id keeps the last choice.
  if (ArtifactDetialPanelMaskBtn)
    ArtifactDetialPanelMaskBtn->onClick.addListener([this] { setShown(ArtifactDetialPanel, false); });
  const std::string content = "ContentRoot/ArtifactDetialPanel/ArtifactDetialContent/";
  Quality = UIUtil::FindImage(root, content + "Quality");
  Path = UIUtil::FindImage(root, content + "Path");
  Name = UIUtil::FindText(root, content + "Name");
  Level = UIUtil::FindText(root, content + "Level");
  ChipCount = UIUtil::FindText(root, content + "ChipCount");
  Desc = UIUtil::FindText(root, content + "Desc");
  ActiveDesc = UIUtil::FindText(root, content + "ActiveDesc");
  Tips = UIUtil::FindText(root, content + "Tips");
  UpgradeBtn = UIUtil::FindScaleButton(root, content + "UpgradeBtn");
  // The id is read through the view whenever the rule is asked, so one binding serves whichever
  // artifact is chosen. Before the first tap it is 0.
  BoundButton::Bind(UpgradeBtn, BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) {
                                                     return p.upgradeArtifactRefusal(choose_artifact_id);
                                                   }),
                                                   [this] { onUpgradeBtnClick(); }));
  // Nothing is chosen yet, so the popup starts hidden whatever state the template has.
  setShown(ArtifactDetialPanel, false);
}

void UIArtifactView::start() {
  UIBaseView::start();
  initArtifactList();
}

void UIArtifactView::onDestroy() {
  clearArtifactList();
  UIBaseView::onDestroy();
}

void UIArtifactView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIArtifact"); }

// Each cell gets its Clear call while it still exists; emptying the vector then frees it.
void UIArtifactView::clearArtifactList() {
  for (auto& cell : ArtifactList) cell->Clear();
  ArtifactList.clear();
}

// Clearing first lets this run again without doubling cells. Artifacts the player lacks are listed
// too, and the sort precedes reset so that the group gets the final order.
void UIArtifactView::initArtifactList() {
  clearArtifactList();
  for (const auto& [id, row] : MasterManager::Instance().MstArtifactDict)
    if (row) ArtifactList.push_back(std::make_unique<ArtifactCell>(row->id, this));
  WrapGroupCell::sortCells(ArtifactList);
  if (ArtifactGroup) ArtifactGroup->reset(ArtifactList);
}

void UIArtifactView::onClickItemBtn(int id) {
  // An id without a master row is turned away before it is stored, so a bad tap hides the popup
  // and leaves the earlier choice in place.
  if (!MasterManager::Instance().getArtifact(id)) {
    setShown(ArtifactDetialPanel, false);
    return;
  }
  choose_artifact_id = id;
  // Shown before the refresh, because the refresh may hide the popup again when there is no
  // player; the reverse order would undo that.
  setShown(ArtifactDetialPanel, true);
  onDetialPanelRefresh();
}

void UIArtifactView::onDetialPanelRefresh() {
  const MstArtifact* row = MasterManager::Instance().getArtifact(choose_artifact_id);
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!row || !p) {
    setShown(ArtifactDetialPanel, false);
    return;
  }
  const PlyArtifact* owned = p->artifact_array.find(row->id);
  // No entry counts as level 0, which selects the activation texts below.
  const int level = owned ? owned->level : 0;
  setSprite(Path, row->path);
  setSprite(Quality, MasterManager::getItemQualityPath(row->quality));
  setText(Name, row->name);
  setText(Level, "Lv" + std::to_string(level));
  const int64_t need = PlyPlayer::levelChipCost(row->upgrade_chip, level);
  setText(ChipCount, p->getItemCount(row->id).get_str() + "/" + std::to_string(need));
  // A copy, so the multiplication below does not touch the master row. With a property value of
  // 50, level 0 shows 50 as a preview, level 1 also 50, and level 3 shows 150.
  eng::BigInt shown = row->property.value;
  if (level <= 0) {
    if (UpgradeBtn) UpgradeBtn->setString("激活");
    setText(Tips, "激活条件");
  } else {
    shown *= level;
    if (UpgradeBtn) UpgradeBtn->setString("升星");
    setText(Tips, "升星条件");
  }
  setText(Desc,
          StringManager::GetPropertyString(row->property.id) + " " +
              StringManager::GetPropertyValueStr(Property(row->property.type, row->property.id, shown)));
  // The active property is printed as the master row has it, not multiplied by level.
  setText(ActiveDesc, StringManager::GetPropertyString(row->active_property.id) + " " +
                          StringManager::GetPropertyValueStr(Property(row->active_property)));
}

void UIArtifactView::onUpgradeBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  // Without a player or on a failed upgrade nothing is repainted. After a success the cells are
  // refreshed in place, in their existing order.
  if (!p || !p->upgradeArtifact(choose_artifact_id)) return;
  onDetialPanelRefresh();
  for (auto& cell : ArtifactList) cell->onRefresh();
}
