/*
 * Lists all skills as cells, shows the chosen one in detail and runs single and bulk upgrades. The
 * view's choose_id links the parts: a cell press sets it, the cells read it for their highlight,
 * and the detail panel and upgrade rule read it too. Levels come from the player's skill_array and
 * chips from the item count under the same id. After a change both the cells and the panel are
 * redrawn, as they show the same data separately. SkillStateCell stands apart and reads the battle
 * hero instead.
 */
#include "game/screens/growth/ui_skill_view.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "game/battle/battle_module.hpp"
#include "game/battle/player_object.hpp"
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

// May be null, so callers test the result before they use it.
PlyPlayer* player() { return DataManager::Instance().player.get(); }

// A skill the player does not have counts as level 0, which lets cells and panel draw it like the
// others.
int skillLevel(const PlyPlayer& p, int id) {
  const PlySkill* s = p.skill_array.find(id);
  return s ? s->level : 0;
}

// At the top level nothing more is needed: the bar reads full.
float chipProgress(const eng::BigInt& held, int32_t need) {
  // This also keeps a need of 0 out of the division below.
  if (need <= 0) return 1.0f;
  // The ratio is not capped here: 30 chips held against a need of 20 gives 1.5.
  return static_cast<float>(held.get_d() / static_cast<double>(need));
}

void setProgress(eng::Slider* slider, float v) {
  if (slider) slider->setValueWithoutNotify(v);
}

}  // namespace

// The row is keyed by the level to be reached: level 0 reads row 1, level 4 reads row 5. When no
// such row exists the result is 0, which chipProgress turns into a full bar.
int32_t skillChipsNeeded(int level) {
  const MstChipUpgrade* row = MasterManager::Instance().getChipUpgrade(level + 1);
  return row ? row->need_chip_count : 0;
}

SkillCell::SkillCell(int id, UISkillView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/SkillCell";
}

void SkillCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  Bg = UIUtil::FindImage(obj, "");
  Quality = UIUtil::FindImage(obj, "Quality");
  Img = UIUtil::FindImage(obj, "Img");
  Level = UIUtil::FindText(obj, "Level");
  Chip = UIUtil::FindText(obj, "Chip");
  Progress = UIUtil::FindSlider(obj, "Progress");
  ClickBtn = UIUtil::FindScaleButton(obj, "ClickBtn");
  if (ClickBtn)
    ClickBtn->onClick.addListener([this] {
      // The cell only reports its id; the view stores the choice and redraws all cells, so the old
      // highlight goes away as well.
      if (mainView) mainView->onClickItemBtn(id);
    });
  // Draw only now, because the widget pointers are filled in above.
  onRefresh();
}

void SkillCell::onRefresh() {
  PlyPlayer* p = player();
  const MstSkill* row = MasterManager::Instance().getSkill(id);
  // Without a player or a master row the widgets keep what they last showed.
  if (!p || !row) return;
  const int level = skillLevel(*p, id);
  const int32_t need = skillChipsNeeded(level);
  // The chips of a skill are held as an item with the skill's own id.
  const eng::BigInt held = p->getItemCount(id);
  setSprite(Quality, MasterManager::getArtifactQualityPath(row->quality));
  setSprite(Img, MasterManager::Instance().getItemPath(id));
  setText(Level, std::to_string(level));
  setProgress(Progress, chipProgress(held, need));
  setText(Chip, fmt::format("{0}/{1}", held.get_str(), need));
  // Reads the view's choice, so choose_id has to be set before the cells are refreshed.
  const bool chosen = mainView && mainView->choose_id == id;
  if (Bg) Bg->setColor(CommonUtil::GetColor(chosen ? "#D5FF12" : "#FFFFFF"));
}

// Orders by ascending id. The cast is unchecked, so a list sorted this way must hold only
// SkillCell objects.
int SkillCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const SkillCell&>(other).id ? -1 : 1;
}

SkillStateCell::SkillStateCell(int32_t skillId) : skillId(skillId) {
  path = "Prefabs/UI/WrapGroup/SkillStateCell";
}

void SkillStateCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  SkillBg = UIUtil::FindImage(obj, "SkillBg");
  SkillImg = UIUtil::FindImage(obj, "SkillImg");
  std::string sprite = "Images/game/material/item/item_skill_0";
  // Skill id 1 keeps the default picture without a lookup, and so does a skill with no item row.
  if (skillId != 1)
    if (const MstItem* item = MasterManager::Instance().getItem(skillId)) sprite = item->path;
  setSprite(SkillBg, sprite);
  setSprite(SkillImg, sprite);
  onRefresh();
}

void SkillStateCell::onRefresh() {
  // There may be no battle hero, in which case the fill stays as it is.
  PlayerObject* hero = BattleModule::Instance().battlePlayer;
  if (!hero || !SkillImg) return;
  for (const auto& slot : hero->skillArray) {
    if (slot.skill_id != skillId) continue;
    const float cd = hero->getSkillCd(slot.skill_id);
    // The fill is the timer as a share of the cooldown: a timer of 2 with a cooldown of 8 gives
    // 0.25. A cooldown of 0 or less gives 0 and avoids the division.
    SkillImg->setFillAmount(cd > 0 ? slot.use_timer / cd : 0.0f);
  }
}

int SkillStateCell::RealCompareTo(const WrapGroupCell& other) const {
  return skillId < static_cast<const SkillStateCell&>(other).skillId ? -1 : 1;
}

void UISkillView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  SkillGroup = std::make_unique<UIWrapGroup>(root, "ContentRoot/SkillList/SkillListView/SkillListContent",
                                             "Prefabs/UI/WrapGroup/SkillCell");
  UpgradeAllBtn = UIUtil::FindScaleButton(root, "ContentRoot/UpgradeAllBtn");
  BoundButton::Bind(UpgradeAllBtn,
                    BoundRule::guarded(
                        PlayerRule([](const PlyPlayer& p) { return p.skillUpgradeAllRefusal(); }),
                        [this] { onUpgradeAllBtnClick(); },
                        [this] {
                          refreshCells();
                          onRefresh();
                        }));
  TotalRate = UIUtil::FindText(root, "ContentRoot/TotalRate");
  QualityImg = UIUtil::FindImage(root, "ContentRoot/QualityImg");
  Img = UIUtil::FindImage(root, "ContentRoot/Img");
  Level = UIUtil::FindText(root, "ContentRoot/Level");
  Name = UIUtil::FindText(root, "ContentRoot/Name");
  Quality = UIUtil::FindText(root, "ContentRoot/Quality");
  ChipCount = UIUtil::FindText(root, "ContentRoot/ChipCount");
  NormalRate = UIUtil::FindText(root, "ContentRoot/NormalRate");
  Progress = UIUtil::FindSlider(root, "ContentRoot/Progress");
  CoolDown = UIUtil::FindText(root, "ContentRoot/CoolDown");
  Damage = UIUtil::FindText(root, "ContentRoot/Damage");
  Desc = UIUtil::FindText(root, "ContentRoot/Desc");
  UpgradeBtn = UIUtil::FindScaleButton(root, "ContentRoot/UpgradeBtn");
  BoundButton::Bind(
      UpgradeBtn,
      BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) { return p.skillUpgradeRefusal(choose_id); }),
                         [this] { onUpgradeBtnClick(); }));
  OpenLotteryBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenLotteryBtn");
  if (OpenLotteryBtn) OpenLotteryBtn->onClick.addListener([] { UIManager::Instance().OpenUI("UILottery"); });
}

void UISkillView::start() {
  UIBaseView::start();
  // The cells must exist before the next call, which highlights the first chosen skill among them.
  initSkillList();
  onClickItemBtn(301001);
  onRefresh();
}

void UISkillView::onDestroy() {
  // The cells hold a raw pointer to this view, so they are cleared before the base class tears it
  // down.
  clearSkillList();
  UIBaseView::onDestroy();
}

void UISkillView::onMaskBtnClick() { UIManager::Instance().CloseUI("UISkill"); }

void UISkillView::clearSkillList() {
  for (auto& cell : SkillList) cell->Clear();
  SkillList.clear();
}

void UISkillView::initSkillList() {
  clearSkillList();
  // Goes through the master table, not the player's skills, so skills not yet owned are listed
  // too. Empty rows are skipped.
  for (const auto& [id, row] : MasterManager::Instance().MstSkillDict)
    if (row) SkillList.push_back(std::make_unique<SkillCell>(row->id, this));
  WrapGroupCell::sortCells(SkillList);
  if (SkillGroup) SkillGroup->reset(SkillList);
}

void UISkillView::refreshCells() {
  for (auto& cell : SkillList) cell->onRefresh();
}

void UISkillView::onClickItemBtn(int id) {
  // Set the choice first: both redraws below read it.
  choose_id = id;
  onRefresh();
  refreshCells();
}

void UISkillView::onRefresh() {
  PlyPlayer* p = player();
  if (!p) return;
  const MasterManager& mm = MasterManager::Instance();
  eng::BigInt total(0);
  // Each owned skill adds its base rate plus one step per level above the first: base 500, step
  // 100 and level 3 add 700. Skills without a master row add nothing. The sums use big integers,
  // so they cannot overflow.
  for (const auto& [id, skill] : p->skill_array)
    if (const MstSkill* row = mm.getSkill(id))
      total +=
          eng::BigInt(row->normal_rate) + eng::BigInt(skill.level - 1) * eng::BigInt(row->normal_level_rate);
  setText(TotalRate, "总效果：攻击力 +" + CommonUtil::FormatNumberPercent(total, 2));

  const MstSkill* row = mm.getSkill(choose_id);
  // The total is already drawn at this point, so it stays current even when the chosen id has no
  // row.
  if (!row) return;
  const int level = skillLevel(*p, choose_id);
  const int32_t need = skillChipsNeeded(level);
  const eng::BigInt held = p->getItemCount(choose_id);
  setSprite(QualityImg, MasterManager::getArtifactQualityPath(row->quality));
  setSprite(Img, mm.getItemPath(choose_id));
  setText(Level, "等级" + std::to_string(level));
  setText(Name, row->name);
  setText(Quality, StringManager::GetEquipQualityString(row->quality));
  if (Quality) Quality->setColor(CommonUtil::getColorByQuality(row->quality));
  setProgress(Progress, chipProgress(held, need));
  setText(ChipCount, fmt::format("{0}/{1}", held.get_str(), need));
  // The floor at 0 makes an unowned skill show its level 1 rate: with base 500 and step 100,
  // levels 0 and 1 both give 500 and level 3 gives 700. Widening to 64 bits before multiplying
  // prevents a 32-bit overflow.
  const int64_t rate = int64_t{row->normal_rate} + int64_t{row->normal_level_rate} * std::max(level - 1, 0);
  setText(NormalRate, "+" + CommonUtil::FormatNumberPercent(eng::BigInt(rate), 2));
  // The row holds milliseconds and the label seconds, so 1500 becomes 1.5.
  setText(CoolDown, CommonUtil::formatFixed(static_cast<float>(row->cd) / 1000.0f, 2) + "秒");
  // The parameter is in hundredths of a percent, so 250 reads as 2.5 percent.
  setText(Damage, CommonUtil::formatFixed(static_cast<float>(row->skill_param_1) / 100.0f, 2) + "%");
  setText(Desc, row->skill_desc);
}

void UISkillView::onUpgradeBtnClick() {
  PlyPlayer* p = player();
  // A refused upgrade returns false, and nothing is redrawn.
  if (!p || !p->skillUpgrade(choose_id, true)) return;
  refreshCells();
  onRefresh();
}

void UISkillView::onUpgradeAllBtnClick() {
  // The result is not looked at, so cells and panel are redrawn whether or not a level changed.
  if (PlyPlayer* p = player()) p->skillUpgradeAll();
  refreshCells();
  onRefresh();
}
