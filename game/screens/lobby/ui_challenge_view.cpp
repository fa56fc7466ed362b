/*
 * Lists the challenge stages from master data and lets the player inspect and start one.
 * onClickItemBtn stores the picked id in choose_challenge_id, which the detail panel, the start
 * button's rule and startChallenge then read; 0 means nothing is chosen. The cells are built in
 * start, after awake has made the wrap group they are shown in. A successful start clears the
 * choice and closes this screen together with the activity screen.
 */
#include "game/screens/lobby/ui_challenge_view.hpp"

#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace {
constexpr const char* kDetail = "ContentRoot/ChallengeDetialPanel/ChallengeDetialContent/";

void showPanel(eng::SceneObject* panel, bool shown) {
  if (panel) panel->setActive(shown);
}
}  // namespace

int UIChallengeView::winsToday(int id) {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return 0;
  const PlyChallenge* entry = player->challenge_array.find(id);
  return entry ? entry->count : 0;
}

void UIChallengeView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  ChallengeList.clear();
  ChallengeGroup =
      std::make_unique<UIWrapGroup>(root, "ContentRoot/ChallengeList/ChallengeListView/ChallengeListContent",
                                    "Prefabs/UI/WrapGroup/ChallengeCell");
  ChallengeDetialPanel = UIUtil::FindTrans(root, "ContentRoot/ChallengeDetialPanel");
  ChallengeDetialPanelMaskBtn =
      UIUtil::FindScaleButton(root, "ContentRoot/ChallengeDetialPanel/ChallengeDetialPanelMaskBtn");
  const std::string detail = kDetail;
  Path = UIUtil::FindImage(root, detail + "Path");
  Name = UIUtil::FindText(root, detail + "Name");
  Count = UIUtil::FindText(root, detail + "Count");
  Level = UIUtil::FindText(root, detail + "Level");
  Desc = UIUtil::FindText(root, detail + "Desc");
  ChallengeBtn = UIUtil::FindScaleButton(root, detail + "ChallengeBtn");
  if (ChallengeDetialPanelMaskBtn)
    ChallengeDetialPanelMaskBtn->onClick.addListener([this] { showPanel(ChallengeDetialPanel, false); });
  // The rule reads choose_challenge_id when it is asked, not when it is bound, so one binding
  // serves every later choice.
  BoundButton::Bind(ChallengeBtn, BoundRule::acting(PlayerRule([this](const PlyPlayer& p) {
                                                      return p.startChallengeRefusal(choose_challenge_id);
                                                    }),
                                                    [this] { onChallengeBtnClick(); }));
  // No stage is chosen yet, so the detail panel stays hidden until a cell is picked.
  showPanel(ChallengeDetialPanel, false);
}

void UIChallengeView::start() {
  UIBaseView::start();
  initChallengeList();
}

void UIChallengeView::clearChallengeList() {
  // Clear has to run while the cells still exist; emptying the vector destroys them, since it owns
  // them.
  for (auto& cell : ChallengeList) cell->Clear();
  ChallengeList.clear();
}

void UIChallengeView::initChallengeList() {
  clearChallengeList();
  for (const auto& [id, row] : MasterManager::Instance().MstChallengeDict)
    ChallengeList.push_back(std::make_unique<ChallengeCell>(id, this));
  // Sorting comes before the reset so that the group receives the cells in their final order.
  WrapGroupCell::sortCells(ChallengeList);
  if (ChallengeGroup) ChallengeGroup->reset(ChallengeList);
}

void UIChallengeView::onClickItemBtn(int id) {
  // An id without a master row hides the panel and leaves the earlier choice as it was.
  if (!MasterManager::Instance().getChallenge(id)) {
    showPanel(ChallengeDetialPanel, false);
    return;
  }
  // The id is stored before the refresh, because onDetialPanelRefresh finds its row through it.
  choose_challenge_id = id;
  showPanel(ChallengeDetialPanel, true);
  onDetialPanelRefresh();
}

void UIChallengeView::onDetialPanelRefresh() {
  const MstChallenge* row = MasterManager::Instance().getChallenge(choose_challenge_id);
  if (!row) return;
  if (Path) Path->setSprite(stagePicture(*row));
  if (Count)
    Count->setText(std::to_string(winsToday(choose_challenge_id)) + "/" + std::to_string(row->limit_count));
  if (Name) Name->setText(row->name);
  if (Level) {
    // The same level value picks both the wording and the colour.
    Level->setText(StringManager::GetChallengeLevelString(row->level));
    Level->setColor(CommonUtil::getColorByQuality(row->level));
  }
  if (Desc) Desc->setText(row->reward_desc);
}

void UIChallengeView::onChallengeBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  // startChallenge has the last word: if it returns false, the panel stays open and the choice is
  // kept for another try.
  if (!player || !player->startChallenge(choose_challenge_id)) return;
  choose_challenge_id = 0;
  showPanel(ChallengeDetialPanel, false);
  NoticeManager::Instance().addMessage("发起挑战");
  UIManager::Instance().CloseUI("UIChallenge");
  UIManager::Instance().CloseUI("UIActivity");
}

void UIChallengeView::onNewDay() {
  for (auto& cell : ChallengeList) cell->onRefresh();
  // Hiding the panel with its mask button does not reset the id, so this may also update a hidden
  // panel, which then holds the new day's count.
  if (choose_challenge_id != 0) onDetialPanelRefresh();
}

void UIChallengeView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIChallenge"); }
