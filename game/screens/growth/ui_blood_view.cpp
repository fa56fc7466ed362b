/*
 * Shows six upgradable blood kinds with their level, gain per level and total gain, plus the
 * points still free. kBloodKinds drives the screen: awake ties each entry to a row of widgets and
 * a guarded button, and onRefresh fills the rows from the player's entries. Upgrades and resets go
 * through the player object, and a success leads back to onRefresh.
 */
#include "game/screens/growth/ui_blood_view.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "game/masterdata/string_manager.hpp"
#include "game/player/blood_caps.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/player_rule.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

// Position matters: entry 0 fills the template's Blood1 row, entry 5 Blood6. The loops below run
// to 6, so the table, the widget arrays and the template must change together.
const std::array<BloodKind, 6> kBloodKinds = {{
    {1, "等级飙升", 7, 200},
    {2, "财源滚滚", 8, 200},
    {3, "无影刀", 4, 100},
    {4, "灵巧", 10, 20},
    {5, "达波儿砍", 17, 20},
    {6, "吹波儿砍", 18, 20},
}};

void UIBloodView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  ResetBtn = UIUtil::FindScaleButton(root, "ContentRoot/ResetBtn");
  BoundButton::Bind(ResetBtn,
                    BoundRule::guarded(PlayerRule([](const PlyPlayer& p) { return p.resetBloodRefusal(); }),
                                       [this] { onResetBtnClick(); }));
  TotalPoint = UIUtil::FindText(root, "ContentRoot/TotalPoint");
  for (int k = 0; k < 6; ++k) {
    const std::string prefix = "ContentRoot/Blood" + std::to_string(k + 1) + "/";
    UpgradeBtn[k] = UIUtil::FindScaleButton(root, prefix + "UpgradeBtn");
    Name[k] = UIUtil::FindText(root, prefix + "Name");
    Value[k] = UIUtil::FindText(root, prefix + "Value");
    TotalValue[k] = UIUtil::FindText(root, prefix + "TotalValue");
    // Copied into both lambdas, so each button keeps its own id after the loop has moved on.
    const int id = kBloodKinds[k].id;
    BoundButton::Bind(
        UpgradeBtn[k],
        BoundRule::guarded(PlayerRule([id](const PlyPlayer& p) { return p.upgradeBloodRefusal(id); }),
                           [this, id] { onUpgradeBtnClick(id); }));
  }
}

void UIBloodView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIBloodView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIBlood"); }

void UIBloodView::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  // Level 30 with 12 used leaves 18 points; the clamp shows 0 if more is used than the level
  // gives.
  const int free = std::max(0, p->level - p->getBloodUseLevel());
  setText(TotalPoint, "可用天赋点：" + std::to_string(free));
  for (int k = 0; k < 6; ++k) {
    const BloodKind& kind = kBloodKinds[k];
    const PlyBlood* blood = p->blood_array.find(kind.id);
    // A kind without an entry counts as level 0, so its row still appears, with a total of zero.
    const int level = blood ? blood->level : 0;
    const std::string prop = StringManager::GetPropertyString(kind.propertyId);
    setText(Name[k], kind.name + fmt::format("(Lv{0})", level));
    setText(Value[k], fmt::format("{0} {1}", prop,
                                  StringManager::GetPropertyValueStr(
                                      Property(1, kind.propertyId, eng::BigInt(kind.perLevel)))));
    // The product is formed in BigInt, so it cannot overflow an int. A perLevel of 200 at level 3
    // gives 600.
    setText(TotalValue[k],
            fmt::format("{0} {1}", prop,
                        StringManager::GetPropertyValueStr(
                            Property(1, kind.propertyId, eng::BigInt(kind.perLevel) * eng::BigInt(level)))));
  }
}

void UIBloodView::onUpgradeBtnClick(int id) {
  PlyPlayer* p = DataManager::Instance().player.get();
  // A false result means no repaint, as nothing was upgraded.
  if (p && p->upgradeBlood(id)) onRefresh();
}

void UIBloodView::onResetBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (p && p->resetBlood()) onRefresh();
}

// Goes through upgradeBloodStar instead of upgradeBlood; like the handlers above, it repaints
// after a success.
void UIBloodView::onStartBtnClick(int id) {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (p && p->upgradeBloodStar(id)) onRefresh();
}
