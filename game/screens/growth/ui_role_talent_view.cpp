/*
 * Shows the player's talent slots and a detail panel in which the talent of one slot can be
 * rerolled, and a candidate replaced or removed. choose_pos links the two: a click on a slot sets
 * it, the panel's rules and handlers read it, and closing the panel returns it to 0. Handlers
 * change the player first and then redraw the panel and the slots from the player's data, so the
 * view keeps no copy of a talent. While the player has no talents at all, the screen offers the
 * first roll instead of the browse list.
 */
#include "game/screens/growth/ui_role_talent_view.hpp"

#include <string>

#include "engine/core/event_bus.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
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
PlyPlayer* player() { return DataManager::Instance().player.get(); }

// Returns null both when there is no player and when the position holds no talent. A non-null
// result therefore also proves that player() is set, which the handlers below rely on when they
// call it unchecked.
const PlyRoleTalent* slotOf(int pos) {
  PlyPlayer* p = player();
  return p ? p->role_talent_array.find(pos) : nullptr;
}

constexpr const char* kDetial = "ContentRoot/RoleTalentDetialPanel/RoleTalentDetialContent/";
}  // namespace

void UIRoleTalentView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  const std::string d = kDetial;
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  FirstTips = UIUtil::FindText(root, "ContentRoot/FirstTips");
  RefreshBtn = UIUtil::FindScaleButton(root, "ContentRoot/RefreshBtn");
  SecondTips = UIUtil::FindText(root, "ContentRoot/SecondTips");
  OpenAllBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenAllBtn");
  RoleTalentDetialPanel = root ? root->find("ContentRoot/RoleTalentDetialPanel") : nullptr;
  RoleTalentDetialPanelMaskBtn =
      UIUtil::FindScaleButton(root, "ContentRoot/RoleTalentDetialPanel/RoleTalentDetialPanelMaskBtn");
  Quality = UIUtil::FindImage(root, d + "Quality");
  Name = UIUtil::FindText(root, d + "Name");
  Desc = UIUtil::FindText(root, d + "Desc");
  NewQuality = UIUtil::FindImage(root, d + "NewQuality");
  NewName = UIUtil::FindText(root, d + "NewName");
  NewDesc = UIUtil::FindText(root, d + "NewDesc");
  RoleTalentDetialReplaceBtn = UIUtil::FindScaleButton(root, d + "RoleTalentDetialReplaceBtn");
  RoleTalentDetialRemoveBtn = UIUtil::FindScaleButton(root, d + "RoleTalentDetialRemoveBtn");

  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  if (RefreshBtn) RefreshBtn->onClick.addListener([this] { onRefreshBtnClick(); });
  if (OpenAllBtn) OpenAllBtn->onClick.addListener([this] { onOpenAllBtnClick(); });
  if (RoleTalentDetialPanelMaskBtn)
    RoleTalentDetialPanelMaskBtn->onClick.addListener([this] { closeDetialPanel(); });
  // Shared by the replace and remove buttons. It captures this and not the position, so each
  // evaluation uses the slot chosen at that moment.
  auto candidateRefusal =
      PlayerRule([this](const PlyPlayer& p) { return p.roleTalentCandidateRefusal(choose_pos); });
  // Passed as the refusal callback of the panel's buttons: a refused press still brings the panel
  // and slots in line with the player's data. It does nothing when no slot is chosen.
  auto redraw = [this] {
    if (!slotOf(choose_pos)) return;
    onDetialPanelRefresh();
    onRefresh();
  };
  BoundButton::Bind(RoleTalentDetialReplaceBtn,
                    BoundRule::guarded(
                        candidateRefusal, [this] { onRoleTalentDetialReplaceBtnClick(); }, redraw));
  BoundButton::Bind(RoleTalentDetialRemoveBtn,
                    BoundRule::guarded(
                        candidateRefusal, [this] { onRoleTalentDetialRemoveBtnClick(); }, redraw));
  for (int pos = 1; pos <= kSlotCount; ++pos) {
    RoleTalent[pos - 1] = UIUtil::FindScaleButton(root, "ContentRoot/RoleTalent" + std::to_string(pos));
    if (RoleTalent[pos - 1])
      RoleTalent[pos - 1]->onClick.addListener([this, pos] { onRoleTalentClick(pos); });
  }
  // Stone types count from 1 and the arrays from 0: type 2 uses the widgets ending in "2", kept at
  // index 1, and shows the amount of kStoneItem[1].
  for (int type = 1; type <= kStoneCount; ++type) {
    const std::string n = std::to_string(type);
    RoleTalentDetialRefreshBtn[type - 1] =
        UIUtil::FindScaleButton(root, d + "RoleTalentDetialRefreshBtn" + n);
    RefreshCostItem[type - 1] = UIUtil::FindText(root, d + "RefreshCostItem" + n);
    BoundButton::Bind(RoleTalentDetialRefreshBtn[type - 1],
                      BoundRule::guarded(
                          PlayerRule([this, type](const PlyPlayer& p) {
                            // type is fixed for each button, while choose_pos is read through this
                            // when the rule runs.
                            return p.refreshRoleTalentByPosRefusal(choose_pos, type);
                          }),
                          [this, type] { onRoleTalentDetialRefreshBtnClick(type); }, redraw));
  }
  // 0 stands for no chosen slot, as the slots on screen are numbered from 1.
  choose_pos = 0;
  setShown(RoleTalentDetialPanel, false);
}

void UIRoleTalentView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIRoleTalentView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIRoleTalent"); }

void UIRoleTalentView::onRefreshBtnClick() {
  PlyPlayer* p = player();
  // Redraws only on success; the redraw then swaps the first-roll widgets for the slot view.
  if (p && p->refreshRoleTalent()) onRefresh();
}

void UIRoleTalentView::onOpenAllBtnClick() { UIManager::Instance().OpenUI("UIRoleTalentList"); }

void UIRoleTalentView::onRoleTalentClick(int pos) {
  if (!slotOf(pos)) return;
  // Must be set before the redraw, since onDetialPanelRefresh() finds its slot through choose_pos.
  choose_pos = pos;
  setShown(RoleTalentDetialPanel, true);
  onDetialPanelRefresh();
  onRefresh();
}

void UIRoleTalentView::closeDetialPanel() {
  setShown(RoleTalentDetialPanel, false);
  // Resetting the choice makes the panel's handlers return early until another slot is clicked.
  choose_pos = 0;
}

void UIRoleTalentView::onRoleTalentDetialRefreshBtnClick(int type) {
  if (!slotOf(choose_pos)) return;
  // The outcome is not checked: the redraw below reads the slot afresh and is right whether or not
  // the talent was rerolled.
  player()->refreshRoleTalentByPos(choose_pos, type);
  onDetialPanelRefresh();
  onRefresh();
}

void UIRoleTalentView::onRoleTalentDetialReplaceBtnClick() {
  if (!slotOf(choose_pos)) return;
  player()->replaceRoleTalentByPos(choose_pos);
  onDetialPanelRefresh();
  onRefresh();
  // Sent for replacing only, and after the player's data has changed, so listeners read the new
  // talent. Rerolling and removing act on the candidate side and send nothing.
  eng::EventBus::get().broadcast("OnUILobbyRefreshTalent");
}

void UIRoleTalentView::onRoleTalentDetialRemoveBtnClick() {
  if (!slotOf(choose_pos)) return;
  player()->removeRoleTalentByPos(choose_pos);
  onDetialPanelRefresh();
  onRefresh();
}

// Redraws the main screen from the player's slots, leaving the detail panel to
// onDetialPanelRefresh().
void UIRoleTalentView::onRefresh() {
  PlyPlayer* p = player();
  if (!p) return;
  const bool first = p->role_talent_array.size() == 0;
  setShown(FirstTips, first);
  setShown(RefreshBtn, first);
  setShown(SecondTips, !first);
  setShown(OpenAllBtn, !first);
  const MasterManager& mst = MasterManager::Instance();
  for (int pos = 1; pos <= kSlotCount; ++pos) {
    UIScaleButton* b = RoleTalent[pos - 1];
    const PlyRoleTalent* slot = p->role_talent_array.find(pos);
    // Runs before the early continue, so the button of a position without a talent is hidden
    // instead of keeping an old name.
    setShown(b, slot != nullptr);
    if (!slot || !b) continue;
    if (const MstRoleTalent* t = mst.getRoleTalent(slot->talent_id)) {
      b->setImage(UIUtil::LoadSprite(MasterManager::getTalentQualityPath(t->quality)));
      b->setString(t->name);
      b->setStringColor(CommonUtil::getColorByQuality(t->quality));
    }
  }
}

// Draws the current talent, the stone amounts and the candidate for the chosen slot. It returns
// without changes if that slot or the player is gone.
void UIRoleTalentView::onDetialPanelRefresh() {
  const PlyRoleTalent* slot = slotOf(choose_pos);
  PlyPlayer* p = player();
  if (!slot || !p) return;
  const MasterManager& mst = MasterManager::Instance();
  if (const MstRoleTalent* t = mst.getRoleTalent(slot->talent_id)) {
    if (Quality) Quality->setSprite(UIUtil::LoadSprite(MasterManager::getTalentQualityPath(t->quality)));
    setText(Name, t->name);
    if (Name) Name->setColor(CommonUtil::getColorByQuality(t->quality));
    setText(Desc, t->desc);
  }
  // The label and item arrays run in parallel: index 0 belongs to the refresh button of type 1, so
  // a reordering has to be made in both.
  static const char* const kStoneLabel[kStoneCount] = {"气运石 ", "珍品气运石 ", "传说气运石 "};
  static const int kStoneItem[kStoneCount] = {ItemConfigId::role_talent_refresh_item_1,
                                              ItemConfigId::role_talent_refresh_item_2,
                                              ItemConfigId::role_talent_refresh_item_3};
  for (int i = 0; i < kStoneCount; ++i)
    setText(RefreshCostItem[i], kStoneLabel[i] + CommonUtil::FormatNumber(p->getItemCount(kStoneItem[i])));
  // A new_talent_id of 0 means that no candidate is waiting. Its widgets are then emptied and both
  // decision buttons hidden, so a candidate shown for another slot does not linger.
  if (slot->new_talent_id == 0) {
    setShown(NewQuality, false);
    setText(NewName, "");
    setText(NewDesc, "");
    setShown(RoleTalentDetialReplaceBtn, false);
    setShown(RoleTalentDetialRemoveBtn, false);
  } else if (const MstRoleTalent* c = mst.getRoleTalent(slot->new_talent_id)) {
    setShown(NewQuality, true);
    if (NewQuality)
      NewQuality->setSprite(UIUtil::LoadSprite(MasterManager::getTalentQualityPath(c->quality)));
    setText(NewName, c->name);
    if (NewName) NewName->setColor(CommonUtil::getColorByQuality(c->quality));
    setText(NewDesc, c->desc);
    // Set explicitly because the branch above may have hidden the buttons on an earlier draw.
    setShown(RoleTalentDetialReplaceBtn, true);
    setShown(RoleTalentDetialRemoveBtn, true);
  }
}
