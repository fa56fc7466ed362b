/*
 * Runs the equipment bag, the worn slots, the piece popup and the auto-sell popup on top of the
 * player data. A click on a bag cell or a worn slot stores the piece's id, and the popup's buttons
 * then look the piece up again by that id. Actions change the player object first and redraw the
 * affected panels afterwards, since the panels hold only copies of what they show. The view owns
 * the bag cells, and rebuilding the list destroys them, so the remembered cell pointer must be
 * dropped at the same time.
 */
#include "game/screens/growth/ui_equip_view.hpp"

#include <optional>
#include <string>

#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/equip_cell.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

namespace {

// Both prefixes end in a slash, so a widget name can be appended directly.
constexpr const char* kDetial = "ContentRoot/EquipPanel/EquipDetialPanel/EquipDetialContent/";
constexpr const char* kAutoSell = "ContentRoot/EquipPanel/AutoSellPanel/AutoSellContent/";

// Read anew on each call and possibly null, so callers check it unless a piece has already been
// found through it.
PlyPlayer* player() { return DataManager::Instance().player.get(); }

// "{name} {value}{bonus}", the bonus being what the piece's upgrade level adds
// (one hundredth of the value per level); none when the word row is missing.
std::optional<std::string> wordLine(int upgradeLevel, int wordId, const eng::BigInt& value) {
  const MstEquipWord* word = MasterManager::Instance().getEquipWord(wordId);
  if (!word) return std::nullopt;
  std::string line =
      StringManager::GetPropertyString(word->property_id) + " " +
      StringManager::GetPropertyValueStr(Property(word->property_type, word->property_id, value));
  if (upgradeLevel >= 1) {
    // Level 7 gives 700 / 10000 = 0.07. The bonus is worked out from the plain value and printed
    // in brackets after it, so the number in front stays without the bonus.
    const float rate = static_cast<float>(upgradeLevel * 100) / 10000.0f;
    const eng::BigInt bonus = CommonUtil::EnhanceMult(value, rate);
    line += "<color=#FF6EF0>(" +
            StringManager::GetPropertyValueStr(Property(word->property_type, word->property_id, bonus)) +
            ")</color>";
  }
  return line;
}

}  // namespace

void UIEquipView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });

  EquipGroup =
      std::make_unique<UIWrapGroup>(root, "ContentRoot/EquipPanel/EquipList/EquipListView/EquipListContent",
                                    "Prefabs/UI/WrapGroup/EquipCell");
  EquipListEmpty = UIUtil::FindObj(root, "ContentRoot/EquipPanel/EquipListEmpty");
  // Tab numbers double as array indexes here: 0 is the whole bag and 1 to 6 are the piece types,
  // which is why these arrays have seven entries.
  for (int n = 0; n <= 6; ++n) {
    const std::string s = std::to_string(n);
    EquipTypeBtn[n] = UIUtil::FindScaleButton(root, "ContentRoot/EquipPanel/LieBiao/EquipTypeBtn" + s);
    if (EquipTypeBtn[n])
      EquipTypeBtn[n]->onClick.addListener([this, n] {
        choose_equip_type = n;
        initEquipList();
      });
    EquipTypeCount[n] = UIUtil::FindText(root, "ContentRoot/EquipPanel/LieBiao/EquipTypeCount" + s);
  }

  bindDetialPanel();
  bindAutoSellPanel();
  OpenAutoSellPanelBtn = UIUtil::FindScaleButton(root, "ContentRoot/EquipPanel/OpenAutoSellPanelBtn");
  if (OpenAutoSellPanelBtn) OpenAutoSellPanelBtn->onClick.addListener([this] { onOpenBagRuleBtnClick(); });

  // Slots are numbered from 1 in the widget names and in the player's worn pieces, but from 0 in
  // the arrays. The click handler therefore captures n, not i.
  for (int n = 1; n <= kSlotCount; ++n) {
    const std::string slot = "ContentRoot/EquipPanel/WearEquipCell" + std::to_string(n) + "/";
    const int i = n - 1;
    WearEquipBg[i] = UIUtil::FindImage(root, slot + "EquipBg");
    WearEquipImg[i] = UIUtil::FindImage(root, slot + "EquipImg");
    WearEquipLevel[i] = UIUtil::FindText(root, slot + "EquipLevel");
    WearEquipUpgradeLevel[i] = UIUtil::FindText(root, slot + "UpgradeLevel");
    WearEquipLockState[i] = UIUtil::FindText(root, slot + "LockState");
    WearClickBtn[i] = UIUtil::FindScaleButton(root, slot + "ClickBtn");
    if (WearClickBtn[i]) WearClickBtn[i]->onClick.addListener([this, n] { onWearClickBtnClick(n); });
  }
}

void UIEquipView::bindDetialPanel() {
  eng::SceneObject* root = sceneObject();
  const std::string d = kDetial;
  EquipDetialPanel = UIUtil::FindObj(root, "ContentRoot/EquipPanel/EquipDetialPanel");
  EquipDetialPanelMaskBtn =
      UIUtil::FindScaleButton(root, "ContentRoot/EquipPanel/EquipDetialPanel/EquipDetialPanelMaskBtn");
  if (EquipDetialPanelMaskBtn)
    EquipDetialPanelMaskBtn->onClick.addListener([this] { closeEquipDetialPanel(); });
  EquipDetialEquipBg = UIUtil::FindImage(root, d + "EquipDetialEquipBg");
  EquipDetialEquipImg = UIUtil::FindImage(root, d + "EquipDetialEquipImg");
  EquipDetialEquipName = UIUtil::FindText(root, d + "EquipDetialEquipName");
  EquipDetialEquipLevel = UIUtil::FindText(root, d + "EquipDetialEquipLevel");
  EquipDetialQualityName = UIUtil::FindText(root, d + "EquipDetialQualityName");
  EquipDetialUpgradeLevel = UIUtil::FindText(root, d + "EquipDetialUpgradeLevel");
  BaseValue = UIUtil::FindText(root, d + "BaseValue");
  ExtraValue1 = UIUtil::FindText(root, d + "ExtraValue1");
  EquipDetialWearBtn = UIUtil::FindScaleButton(root, d + "EquipDetialWearBtn");
  EquipDetialSellBtn = UIUtil::FindScaleButton(root, d + "EquipDetialSellBtn");
  EquipDetialLockBtn = UIUtil::FindScaleButton(root, d + "EquipDetialLockBtn");
  EquipWashBtn = UIUtil::FindScaleButton(root, d + "EquipWashBtn");
  EquipUpgradeBtn = UIUtil::FindScaleButton(root, d + "EquipUpgradeBtn");
  SellCoin = UIUtil::FindText(root, d + "SellCoin");
  WashItemCount = UIUtil::FindText(root, d + "WashItemCount");
  UpgradeItemCount = UIUtil::FindText(root, d + "UpgradeItemCount");
  for (size_t k = 0; k < AdvanceProperty.size(); ++k)
    AdvanceProperty[k] = UIUtil::FindText(root, d + "AdvanceProperty" + std::to_string(k + 1));
  if (EquipDetialWearBtn) EquipDetialWearBtn->onClick.addListener([this] { onEquipDetialWearBtnClick(); });
  // The rule captures the view and reads choose_equip_id when it is evaluated, so this one binding
  // serves whichever piece the popup shows.
  BoundButton::Bind(EquipDetialSellBtn, BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) {
                                                             return p.sellPlayerEquipRefusal(choose_equip_id);
                                                           }),
                                                           [this] { onEquipDetialSellBtnClick(); }));
  if (EquipDetialLockBtn) EquipDetialLockBtn->onClick.addListener([this] { onEquipDetialLockBtnClick(); });
  // Wash and upgrade also pass a third callback, which redraws the panels after a refused press.
  // Selling has none.
  BoundButton::Bind(
      EquipWashBtn,
      BoundRule::guarded(
          PlayerRule([this](const PlyPlayer& p) { return p.equipWashRefusal(choose_equip_id); }),
          [this] { onEquipWashBtnClick(); }, [this] { redrawUnlockedDetail(); }));
  BoundButton::Bind(
      EquipUpgradeBtn,
      BoundRule::guarded(
          PlayerRule([this](const PlyPlayer& p) { return p.equipUpgradeRefusal(choose_equip_id); }),
          [this] { onEquipUpgradeBtnClick(); }, [this] { redrawUnlockedDetail(); }));
  // Hidden at once, so the popup stays out of sight until a piece is chosen.
  setShown(EquipDetialPanel, false);
}

void UIEquipView::bindAutoSellPanel() {
  eng::SceneObject* root = sceneObject();
  const std::string a = kAutoSell;
  AutoSellPanel = UIUtil::FindObj(root, "ContentRoot/EquipPanel/AutoSellPanel");
  AutoSellPanelMaskBtn =
      UIUtil::FindScaleButton(root, "ContentRoot/EquipPanel/AutoSellPanel/AutoSellPanelMaskBtn");
  if (AutoSellPanelMaskBtn) AutoSellPanelMaskBtn->onClick.addListener([this] { closeAutoSellPanel(); });
  // Qualities run from 1 to 5 while the arrays start at 0, hence q - 1 for the index and plain q
  // for the handler.
  for (int q = 1; q <= kAutoSellQualities; ++q) {
    OpenAutoBtn[q - 1] = UIUtil::FindScaleButton(root, a + "OpenAutoBtn" + std::to_string(q));
    if (OpenAutoBtn[q - 1]) OpenAutoBtn[q - 1]->onClick.addListener([this, q] { onOpenAutoBtnClick(q); });
    OpenAutoState[q - 1] = UIUtil::FindText(root, a + "OpenAutoState" + std::to_string(q));
  }
  SellAllEquipBtn = UIUtil::FindScaleButton(root, a + "SellAllEquipBtn");
  // The handler is shared with the quality switches; 6 lies just past the last quality and selects
  // selling by the rules.
  BoundButton::Bind(
      SellAllEquipBtn,
      BoundRule::guarded(PlayerRule([](const PlyPlayer& p) { return p.sellAllEquipByRuleRefusal(); }),
                         [this] { onOpenAutoBtnClick(6); }));
  setShown(AutoSellPanel, false);
}

// The tab must be set before the list is built, because initEquipList filters by it. The worn
// slots and the counts are separate panels and are drawn by their own calls.
void UIEquipView::start() {
  UIBaseView::start();
  choose_equip_type = 0;
  initEquipList();
  onWearEquipPanelRefresh();
  onEquipPanelRefresh();
}

void UIEquipView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIEquip"); }

// Cells get their Clear call while they still exist, and only then does the vector destroy them.
void UIEquipView::clearEquipList() {
  for (auto& cell : EquipList) cell->Clear();
  EquipList.clear();
  // The popup's cell is one of those just destroyed.
  choose_equip_cell = nullptr;
}

// Rebuilds the grid from the player's bag under the current tab. Without a player the list stays
// empty, and the group is still reset so that it takes over the new, empty list.
void UIEquipView::initEquipList() {
  clearEquipList();
  if (PlyPlayer* p = player())
    for (const auto& [id, equip] : p->equip_array)
      if (choose_equip_type == 0 || choose_equip_type == equip.type)
        EquipList.push_back(std::make_unique<EquipCell>(id, this));
  WrapGroupCell::sortCells(EquipList);
  if (EquipGroup) EquipGroup->reset(EquipList);
  // Follows the filtered list, so the empty notice also appears when the bag holds pieces but none
  // of the chosen type.
  if (EquipListEmpty) EquipListEmpty->setActive(EquipList.empty());
}

void UIEquipView::onEquipTypeBtnClick(int type) {
  choose_equip_type = type;
  initEquipList();
}

// Tab 0 shows fill against limit, such as 37/100, and the others show a plain count. The counts
// cover the whole bag, whichever tab is open.
void UIEquipView::onEquipPanelRefresh() {
  PlyPlayer* p = player();
  if (!p) return;
  setText(EquipTypeCount[0],
          std::to_string(p->getEquipCount()) + "/" + std::to_string(p->getEquipBagLimit()));
  const auto counts = p->getEquipCountArray();
  for (int n = 1; n <= 6; ++n) {
    // A type with no pieces may have no entry in the counts, which is shown as 0.
    const int* c = counts.find(n);
    setText(EquipTypeCount[n], std::to_string(c ? *c : 0));
  }
}

// An empty slot has its widgets hidden and its old texts left alone; a filled one is shown and
// then written.
void UIEquipView::onWearEquipPanelRefresh() {
  PlyPlayer* p = player();
  if (!p) return;
  for (int n = 1; n <= kSlotCount; ++n) {
    const int i = n - 1;
    const PlyEquip* worn = p->wear_equip_array.find(n);
    setShown(WearEquipBg[i], worn != nullptr);
    setShown(WearEquipImg[i], worn != nullptr);
    setShown(WearEquipLevel[i], worn != nullptr);
    setShown(WearClickBtn[i], worn != nullptr);
    setShown(WearEquipUpgradeLevel[i], worn != nullptr);
    setShown(WearEquipLockState[i], worn != nullptr);
    if (!worn) continue;
    // Narrows the visibility set just above: the lock mark stays only on a worn piece whose
    // is_lock is 1.
    setShown(WearEquipLockState[i], worn->is_lock == 1);
    // Upgrade level 0 is written as an empty text, which also wipes the number of a piece worn
    // here before.
    setText(WearEquipUpgradeLevel[i],
            worn->upgrade_level >= 1 ? std::to_string(worn->upgrade_level) : std::string());
    setSprite(WearEquipBg[i], MasterManager::getItemQualityPath(worn->quality));
    if (const MstEquipModel* model = MasterManager::Instance().getEquipModel(worn->model_id))
      setSprite(WearEquipImg[i], model->equip_path);
    setText(WearEquipLevel[i], std::to_string(worn->level) + "级");
  }
}

// Both fields are set before the popup is drawn, because the redraw looks up the piece by id and
// refreshes the cell through the pointer.
void UIEquipView::onClickEquipBtn(int64_t equipId, EquipCell* equipCell) {
  choose_equip_id = equipId;
  choose_equip_cell = equipCell;
  showEquipDetialPanel();
}

// Here type is the slot number from 1 to 6. An empty slot ends the click without touching the
// current choice.
void UIEquipView::onWearClickBtnClick(int type) {
  PlyPlayer* p = player();
  const PlyEquip* worn = p ? p->wear_equip_array.find(type) : nullptr;
  if (!worn) return;
  choose_equip_id = worn->id;
  // A piece opened from a worn slot has no bag cell to redraw, and a pointer left from an earlier
  // choice would refresh the wrong one.
  choose_equip_cell = nullptr;
  showEquipDetialPanel();
}

// ---- detail popup ----

void UIEquipView::showEquipDetialPanel() {
  // Drawn before it is shown, so the popup does not appear with the previous piece's data.
  onEquipDetialPanelRefresh();
  // A piece that vanished closed the popup during the redraw.
  if (choose_equip_id != 0) setShown(EquipDetialPanel, true);
}

// Id 0 stands for no chosen piece; showEquipDetialPanel tests for it to learn whether the redraw
// closed the popup.
void UIEquipView::closeEquipDetialPanel() {
  choose_equip_cell = nullptr;
  choose_equip_id = 0;
  setShown(EquipDetialPanel, false);
}

// Redraws the popup from the piece with the chosen id, and closes it when the player, the piece or
// its base row can't be found. Callers can thus use it after any change without checking first
// that the piece still exists.
void UIEquipView::onEquipDetialPanelRefresh() {
  PlyPlayer* p = player();
  const PlyEquip* equip = p ? p->getEquip(choose_equip_id) : nullptr;
  if (!equip) {
    closeEquipDetialPanel();
    return;
  }
  if (EquipDetialLockBtn) {
    // An unlocked piece needs its own label too: otherwise a piece unlocked
    // here would go on reading "已加锁".
    EquipDetialLockBtn->setString(equip->is_lock == 1 ? "已加锁" : "加锁");
    EquipDetialLockBtn->setImageColor(CommonUtil::GetColor(equip->is_lock == 1 ? "#FFFF00" : "#FFFFFF"));
  }
  // The base row is found by level and quality together and supplies the soul stone price further
  // down, so nothing past this point is drawn without it.
  const MstEquipBase* base = MasterManager::Instance().getEquipBase(equip->level, equip->quality);
  if (!base) {
    closeEquipDetialPanel();
    return;
  }
  setSprite(EquipDetialEquipBg, MasterManager::getItemQualityPath(equip->quality));
  if (const MstEquipModel* model = MasterManager::Instance().getEquipModel(equip->model_id))
    setSprite(EquipDetialEquipImg, model->equip_path);
  setText(EquipDetialEquipName, equip->getName());
  setText(EquipDetialEquipLevel, std::to_string(equip->level) + "级");
  setText(EquipDetialQualityName, StringManager::GetEquipQualityString(equip->quality));
  if (EquipDetialQualityName) EquipDetialQualityName->setColor(CommonUtil::getColorByQuality(equip->quality));
  setText(EquipDetialUpgradeLevel,
          equip->upgrade_level >= 1 ? "(+" + std::to_string(equip->upgrade_level) + ")" : std::string());
  if (auto line = wordLine(equip->upgrade_level, equip->base_word_id, equip->base_word_value))
    setText(BaseValue, *line);
  // An extra word id below 1 means the piece has none, and its line is hidden. It is shown again
  // explicitly for the next piece that has one.
  if (equip->extra_word_id_1 < 1) {
    setShown(ExtraValue1, false);
  } else {
    setShown(ExtraValue1, true);
    if (auto line = wordLine(equip->upgrade_level, equip->extra_word_id_1, equip->extra_word_value_1))
      setText(ExtraValue1, *line);
  }
  setText(WashItemCount, "洗炼石 " + p->getItemCount(ItemConfigId::wash_equip).get_str());
  setText(SellCoin, "获得灵魂石 x" + std::to_string(base->sell_coin));
  // The cost is the level to be reached: at level 4 the text asks for 5, and at level 19 for 20.
  // From level 20 on, the maximum text replaces it.
  if (equip->upgrade_level > 19)
    setText(UpgradeItemCount, "已达最大等级");
  else
    setText(UpgradeItemCount, "消耗异火 " + p->getItemCount(ItemConfigId::upgrade_equip).get_str() + "/" +
                                  std::to_string(equip->upgrade_level + 1));
  if (EquipDetialWearBtn) EquipDetialWearBtn->setString(p->isEquipInWear(equip->id) ? "卸下" : "穿戴");
  // All the lines are written each time. With two advanced words the remaining lines become empty,
  // so none keep text from the piece shown before.
  for (size_t k = 0; k < AdvanceProperty.size(); ++k) {
    std::optional<std::string> line;
    if (k < equip->advance_property_array.size()) {
      const auto& word = equip->advance_property_array[k];
      line = wordLine(equip->upgrade_level, word.id, word.value);
    }
    setText(AdvanceProperty[k], line.value_or(""));
  }
  // Last, so a bag cell behind the popup shows the same state. The pointer is null for worn pieces
  // and after the list was rebuilt.
  if (choose_equip_cell) choose_equip_cell->onRefresh();
}

// Looks the piece up by id on each press, so no pointer to it is kept between presses. A result
// that isn't null also proves that a player exists, which lets the handlers use player() without a
// check.
PlyEquip* UIEquipView::chosenEquip(bool refuseLocked) {
  PlyPlayer* p = player();
  PlyEquip* equip = p ? p->getEquip(choose_equip_id) : nullptr;
  if (equip && refuseLocked && equip->is_lock == 1) {
    NoticeManager::Instance().addMessage("已加锁，无法操作");
    return nullptr;
  }
  return equip;
}

// One button does both: a worn piece is taken off by its type, which is the slot number, and any
// other is put on by its id. Locked pieces are allowed.
void UIEquipView::onEquipDetialWearBtnClick() {
  const PlyEquip* equip = chosenEquip(false);
  if (!equip) return;
  PlyPlayer* p = player();
  if (p->isEquipInWear(equip->id))
    p->equipTakeOff(equip->type);
  else
    p->equipWear(equip->id);
  // Closing first drops the chosen id and cell before initEquipList destroys the cells. The bag,
  // slots and counts are all redrawn because the piece moves between them.
  closeEquipDetialPanel();
  initEquipList();
  onWearEquipPanelRefresh();
  onEquipPanelRefresh();
}

void UIEquipView::onEquipDetialSellBtnClick() {
  const PlyEquip* equip = chosenEquip(true);
  if (!equip) return;
  // The equip pointer is not used after this call, since selling may remove the piece it points
  // to.
  player()->sellPlayerEquip(equip->id);
  closeEquipDetialPanel();
  initEquipList();
  onWearEquipPanelRefresh();
  onEquipPanelRefresh();
}

// Asks for the piece with false, because a locked piece must still be reachable here to be
// unlocked. The flag is flipped between 1 and 0, and the popup stays open to show the new label.
void UIEquipView::onEquipDetialLockBtnClick() {
  const PlyEquip* equip = chosenEquip(false);
  if (!equip) return;
  player()->lockEquip(equip->id, equip->is_lock == 1 ? 0 : 1);
  onEquipDetialPanelRefresh();
  onWearEquipPanelRefresh();
}

// Passes false and tests the lock itself, so a locked piece ends quietly here without another
// notice.
void UIEquipView::redrawUnlockedDetail() {
  const PlyEquip* equip = chosenEquip(false);
  if (!equip || equip->is_lock == 1) return;
  onEquipDetialPanelRefresh();
  onWearEquipPanelRefresh();
}

// The piece keeps its id through the wash, so the popup stays open and the redraw shows its new
// words and the remaining stones. The worn panel is redrawn too, as the piece may be in a slot.
void UIEquipView::onEquipWashBtnClick() {
  const PlyEquip* equip = chosenEquip(true);
  if (!equip) return;
  player()->equipWash(equip->id);
  onEquipDetialPanelRefresh();
  onWearEquipPanelRefresh();
}

// Works like the wash: the popup's redraw updates level, bonus and next cost, and passes on to the
// bag cell if there is one. Counts and list are left alone because no piece enters or leaves the
// bag.
void UIEquipView::onEquipUpgradeBtnClick() {
  const PlyEquip* equip = chosenEquip(true);
  if (!equip) return;
  player()->equipUpgrade(equip->id);
  onEquipDetialPanelRefresh();
  onWearEquipPanelRefresh();
}

// ---- auto-sell popup ----

void UIEquipView::onOpenBagRuleBtnClick() {
  // The switch labels are brought up to date before the popup becomes visible.
  onAutoSellPanelRefresh();
  setShown(AutoSellPanel, true);
}

void UIEquipView::closeAutoSellPanel() { setShown(AutoSellPanel, false); }

// Only the value 1 counts as on; any other rule value is shown as off.
void UIEquipView::onAutoSellPanelRefresh() {
  PlyPlayer* p = player();
  if (!p) return;
  for (int q = 1; q <= kAutoSellQualities; ++q) {
    const bool on = p->getBagRule(q) == 1;
    setText(OpenAutoState[q - 1], on ? "开启中" : "关闭中");
    setTextColor(OpenAutoState[q - 1], on ? "#5BFF00" : "#FFFFFF");
  }
}

// Values 1 to 5 flip the rule of that quality, and 6 sells by the rules as they stand. Other
// values change nothing and only redraw the labels.
void UIEquipView::onOpenAutoBtnClick(int type) {
  PlyPlayer* p = player();
  if (!p) return;
  if (type >= 1 && type <= kAutoSellQualities) {
    p->setBagRule(type, p->getBagRule(type) != 1 ? 1 : 0);
  } else if (type == 6) {
    p->sellAllEquipByRule();
    // Selling can remove many pieces at once, so the grid and the counts are rebuilt. Flipping a
    // rule sells nothing here and skips both.
    initEquipList();
    onEquipPanelRefresh();
  }
  onAutoSellPanelRefresh();
}
