/*
 * Shows one talent group at a time and lets the player pick a node, study it or reset everything.
 * The state is two numbers, choose_group_id and choose_talent_id; click handlers change them or
 * call PlyPlayer, and then onTalentPanelRefresh redraws the whole panel from player and master
 * data. The same grid of buttons is reused for the groups, so a redraw has to overwrite what the
 * previous group left on them. awake must have found the widgets before start makes the first
 * draw.
 */
#include "game/screens/growth/ui_talent_view.hpp"

#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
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
// Opacity of a node whose point requirement is not met, about 0.54.
constexpr float kDimAlpha = 137.0f / 255.0f;

// Replaces the first {0} alone: "{0}点" with "5" becomes "5点". A pattern without the mark comes
// back unchanged.
std::string fmt1(const std::string& pattern, const std::string& a) {
  std::string out = pattern;
  const auto at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, a);
  return out;
}

eng::Color withAlpha(eng::Color c, float a) {
  c.a = a;
  return c;
}
}  // namespace

void UITalentView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  RemainTalentPoint = UIUtil::FindText(root, "ContentRoot/RemainTalentPoint");
  ResetTalentBtn = UIUtil::FindScaleButton(root, "ContentRoot/ResetTalentBtn");
  StudyTalentBtn = UIUtil::FindScaleButton(root, "ContentRoot/StudyTalentBtn");
  DetialTalentName = UIUtil::FindText(root, "ContentRoot/DetialTalentName");
  DetialTalentDesc = UIUtil::FindText(root, "ContentRoot/DetialTalentDesc");
  DetialTalentNeedPoint = UIUtil::FindText(root, "ContentRoot/DetialTalentNeedPoint");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  BoundButton::Bind(ResetTalentBtn,
                    BoundRule::guarded(PlayerRule([](const PlyPlayer& p) { return p.resetTalentRefusal(); }),
                                       [this] { onResetTalentBtnClick(); }));
  // choose_talent_id is read when the rule is evaluated, so the button follows the current choice
  // without being bound again.
  BoundButton::Bind(StudyTalentBtn, BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) {
                                                         return p.studyTalentRefusal(choose_talent_id);
                                                       }),
                                                       [this] { onStudyTalentBtnClick(); }));
  for (int g = 1; g <= kGroupCount; ++g) {
    ChooseGroupBtn[g - 1] = UIUtil::FindScaleButton(root, "ContentRoot/ChooseGroupBtn" + std::to_string(g));
    if (ChooseGroupBtn[g - 1])
      ChooseGroupBtn[g - 1]->onClick.addListener([this, g] {
        // g is captured by value, so the tab keeps its own number after the loop ends. The old
        // talent belongs to the group being left and is dropped.
        choose_group_id = g;
        choose_talent_id = 0;
        onTalentPanelRefresh();
      });
  }
  for (int r = 1; r <= kFloorCount; ++r) {
    const std::string cell = "ContentRoot/BookFloorCell" + std::to_string(r) + "/";
    BookFloorUseCount[r - 1] = UIUtil::FindText(root, cell + "BookFloorUseCount");
    for (int p = 1; p <= kPosCount; ++p) {
      UIScaleButton* b = UIUtil::FindScaleButton(root, cell + "PosBtn" + std::to_string(p));
      // Stored by position first and row second, the reverse of the order in which the loops run.
      PosBtn[p - 1][r - 1] = b;
      if (b) b->onClick.addListener([this, r, p] { onPosBtnClick(r, p); });
    }
  }
}

void UITalentView::start() {
  UIBaseView::start();
  choose_group_id = 1;
  choose_talent_id = 0;
  onTalentPanelRefresh();
}

// The chosen talent is cleared with the group because the detail text measures its requirement
// against the points of choose_group_id.
void UITalentView::onChooseGroupBtnClick(int group) {
  choose_group_id = group;
  choose_talent_id = 0;
  onTalentPanelRefresh();
}

void UITalentView::onPosBtnClick(int floor, int pos) {
  // A click on a place without a node keeps the present choice and draws nothing.
  if (const MstTalent* t = MasterManager::Instance().getTalentByGroup(choose_group_id, floor, pos)) {
    choose_talent_id = t->id;
    onTalentPanelRefresh();
  }
}

void UITalentView::onStudyTalentBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (p && p->studyTalent(choose_talent_id)) onTalentPanelRefresh();
}

void UITalentView::onResetTalentBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (p && p->resetTalent()) {
    // After a successful reset the detail area is emptied as well; a refused reset leaves the
    // choice alone.
    choose_talent_id = 0;
    onTalentPanelRefresh();
  }
}

void UITalentView::onMaskBtnClick() { UIManager::Instance().CloseUI("UITalent"); }

// Redraws tabs, free points, the chosen talent's detail and then the grid, in full on each call.
// Without a player the screen stays as it is.
void UITalentView::onTalentPanelRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  const MasterManager& mst = MasterManager::Instance();

  for (int g = 1; g <= kGroupCount; ++g)
    if (UIScaleButton* tab = ChooseGroupBtn[g - 1])
      tab->setImage(UIUtil::LoadSprite(g == choose_group_id ? "Images/xiangsu/teshu/ui/btn_tab_1"
                                                            : "Images/xiangsu/teshu/ui/btn_tab_2"));

  setText(RemainTalentPoint, "空闲天赋点：" + std::to_string(p->getRemainTalentPoint()) + "/" +
                                 std::to_string(p->getMaxTalentPoint()));

  if (const MstTalent* t = mst.getTalent(choose_talent_id)) {
    // A talent missing from talent_array has not been studied and counts as level 0.
    const PlyTalent* studied = p->talent_array.find(t->id);
    setText(DetialTalentName, t->name + "(" + std::to_string(studied ? studied->level : 0) + "/" +
                                  std::to_string(t->level_limit) + ")");
    setText(DetialTalentDesc, t->desc);
    setShown(StudyTalentBtn, true);
    // Talents without a requirement get an empty label, which also removes the text of the one
    // chosen before.
    if (t->need_point != 0) {
      setText(DetialTalentNeedPoint, fmt1("解锁条件：该区域研习{0}点以上", std::to_string(t->need_point)));
      // Red below the requirement, green from it on: with 10 needed, 9 points show red and 10 show
      // green. The count covers the whole group.
      setTextColor(DetialTalentNeedPoint,
                   p->getTalentStudyPointByGroup(choose_group_id) < t->need_point ? "#FF3131" : "#31FF34");
    } else {
      setText(DetialTalentNeedPoint, "");
    }
  } else {
    setText(DetialTalentName, "");
    setText(DetialTalentDesc, "");
    setText(DetialTalentNeedPoint, "");
    setShown(StudyTalentBtn, false);
  }

  const eng::OrderedMap<int, int> floors = p->getTalentStudyPointByGroupAndFloor(choose_group_id);
  int total = 0;
  for (int r = 1; r <= kFloorCount; ++r) {
    const int* rowPoints = floors.find(r);
    // Rows without studied points may have no entry and count as 0.
    const int own = rowPoints ? *rowPoints : 0;
    // Running sum of rows 1 to r, the row being drawn included, added before its nodes are judged.
    // With 3 points in row 1 and 2 in row 2, the nodes of row 2 are compared with 5.
    total += own;
    setText(BookFloorUseCount[r - 1], "第" + std::to_string(r) + "排(" + std::to_string(own) + ")");
    for (int pos = 1; pos <= kPosCount; ++pos) {
      UIScaleButton* b = PosBtn[pos - 1][r - 1];
      const MstTalent* t = mst.getTalentByGroup(choose_group_id, r, pos);
      if (!b) continue;
      // A place without a node is drawn blank; the rest of the tree still draws.
      if (!t) {
        b->setString("");
        continue;
      }
      changeTalentState(b, p->talent_array.contains(t->id), t->need_point, total);
      b->setString(t->name);
    }
  }
}

// Colours one node. A studied node is fully opaque with a yellow-green label, whatever its
// requirement; any other has a white label and is dimmed while studyPoint is below needPoint.
void UITalentView::changeTalentState(UIScaleButton* button, bool isStudy, int needPoint, int studyPoint) {
  if (!button) return;
  eng::Image* image = button->btnImage;
  eng::Text* label = button->btnLabel;
  if (isStudy) {
    // Opacity is set back to 1 explicitly, since the same button may have been dimmed by an
    // earlier draw. The picture's colour itself is kept.
    if (image) image->setColor(withAlpha(image->color(), 1.0f));
    if (label) label->setColor(withAlpha(CommonUtil::GetColor("#DEFF00"), 1.0f));
    return;
  }
  if (label) label->setColor(CommonUtil::GetColor("#FFFFFF"));
  // Strictly less, so a node lights up as soon as the points equal the requirement.
  const float a = studyPoint < needPoint ? kDimAlpha : 1.0f;
  if (image) image->setColor(withAlpha(image->color(), a));
  if (label) label->setColor(withAlpha(label->color(), a));
}
