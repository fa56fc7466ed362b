/*
 * Fills the screen from the player's sword_level, which picks the current row, while level + 1
 * picks the next one. awake looks up the widgets and connects the buttons, start makes the first
 * draw, and onRefresh does the drawing from then on. Nothing is cached between draws: level, item
 * count and coins are read from the player again. A missing next row means the end of the track
 * and switches the screen to its maximum-level form.
 */
#include "game/screens/growth/ui_sword_star_view.hpp"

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

// Screen row → (field of the row, battle-property id).
void drawRows(const std::array<eng::Text*, 7>& texts, const MstSwordStar* row) {
  // The three arrays run in parallel: values[k], ids[k] and texts[k] describe the same property,
  // so a change of order must be made in all of them. For k = 0 that is health_point, id 3 and the
  // first label. A null row gives zeros instead of being dereferenced.
  const int64_t values[7] = {row ? row->health_point : 0, row ? row->attack_point : 0,
                             row ? row->armor_point : 0,  row ? row->sword_attack_rate : 0,
                             row ? row->sword_speed : 0,  row ? row->sword_attack_count : 0,
                             row ? row->sword_count : 0};
  const int ids[7] = {3, 1, 2, 18, 19, 20, 21};
  for (int k = 0; k < 7; ++k) {
    // A property the row does not grant hides its label, so a null row hides all seven.
    const bool shown = row && values[k] != 0;
    setShown(texts[k], shown);
    if (shown)
      setText(texts[k],
              fmt::format("[{0}] {1}", StringManager::GetPropertyString(ids[k]),
                          StringManager::GetPropertyValueStr(Property(1, ids[k], eng::BigInt(values[k])))));
  }
}

}  // namespace

void UISwordStarView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  NowLevel = UIUtil::FindText(root, "ContentRoot/NowPanel/NowLevel");
  NextLevel = UIUtil::FindText(root, "ContentRoot/NextPanel/NextLevel");
  // The scene numbers its labels from 1 and the arrays from 0: k = 0 finds NowProperty1 and
  // NextProperty1.
  for (int k = 0; k < 7; ++k) {
    NowProperty[k] = UIUtil::FindText(root, "ContentRoot/NowPanel/NowProperty" + std::to_string(k + 1));
    NextProperty[k] = UIUtil::FindText(root, "ContentRoot/NextPanel/NextProperty" + std::to_string(k + 1));
  }
  UpgradeCostItem = UIUtil::FindText(root, "ContentRoot/UpgradeCostItem");
  UpgradeCostCoin = UIUtil::FindText(root, "ContentRoot/UpgradeCostCoin");
  UpgradeBtn = UIUtil::FindScaleButton(root, "ContentRoot/UpgradeBtn");
  BoundButton::Bind(UpgradeBtn, BoundRule::guarded([] { return Refusal::silently(); }, [] {},
                                                   [this] { onUpgradeBtnClick(); }));
  NextPanel = UIUtil::FindObj(root, "ContentRoot/NextPanel");
  setShown(NextPanel, true);
}

void UISwordStarView::start() {
  UIBaseView::start();
  onRefresh();
}

void UISwordStarView::onMaskBtnClick() { UIManager::Instance().CloseUI("UISwordStar"); }

void UISwordStarView::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  const MasterManager& mm = MasterManager::Instance();
  const int level = p->sword_level;
  setText(NowLevel, "当前等级：Lv" + std::to_string(level));
  // A level without a row is allowed here, since drawRows accepts null.
  drawRows(NowProperty, mm.getSwordStar(level));
  const MstSwordStar* next = mm.getSwordStar(level + 1);
  setShown(NextPanel, next != nullptr);
  setShown(UpgradeCostCoin, next != nullptr);
  setShown(UpgradeBtn, next != nullptr);
  // No rule raises the sword level from here: the press only redraws.
  setShown(UpgradeCostItem, true);
  // The code below reads through next, so the last level must leave here. The item label stays
  // visible to carry the message, while the coin label is already hidden.
  if (!next) {
    setText(UpgradeCostItem, "已达最大等级");
    return;
  }
  setText(NextLevel, "下一等级：Lv" + std::to_string(level + 1));
  // The amount held comes first, the amount required second.
  setText(UpgradeCostItem, fmt::format("{0} {1} / {2}", mm.getItemName(next->cost_item_id),
                                       CommonUtil::FormatNumber(p->getItemCount(next->cost_item_id)),
                                       CommonUtil::FormatNumber(eng::BigInt(next->cost_item_count))));
  setText(UpgradeCostCoin, fmt::format("灵石 {0} / {1}", CommonUtil::FormatNumber(p->coin),
                                       CommonUtil::FormatNumber(eng::BigInt(next->cost_coin))));
  drawRows(NextProperty, next);
}
