/*
 * Draws five upgrade tracks of the energy bullet and raises one of them per button press. Binding
 * in awake ties each row's button to a refusal rule and to onUpgradeBtnClick, both using the same
 * track id. The player data holds the levels and the master data holds costs and effects, so
 * onRefresh rebuilds all rows from those two and the view keeps no copy of a level. It runs once
 * at start and again after each upgrade that succeeds.
 */
#include "game/screens/growth/ui_bullet_view.hpp"

#include <fmt/format.h>

#include <string>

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

// Track k has the id 11001 + k, so the five rows use 11001 to 11005. The same number finds the
// owned level, the cost item and its count, and the column of a level row.
constexpr int kFirstBullet = 11001;

struct Track {
  const char* name;
  const char* withRow;  // filled with v / 100 at two decimals (or v itself for the split count)
  const char* withoutRow;
};

// The order is fixed by the ids: entry k describes id 11001 + k, and index 4 is the one onRefresh
// prints without dividing.
constexpr Track kTracks[5] = {
    {"神光", "提高元气弹{0}%伤害", "提高元气弹0%伤害"},
    {"疾速", "提高元气弹{0}%飞行速度", "提高元气弹0%飞行速度"},
    {"万钧", "元气弹有{0}%的概率造成范围伤害", "元气弹有0%的概率造成范围伤害"},
    {"狂暴", "元气弹有{0}%的概率造成3倍总伤害", "元气弹有0%的概率造成3倍总伤害"},
    {"分裂", "元气弹分裂{0}个", "元气弹分裂0个"},
};

}  // namespace

void UIBulletView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  for (int k = 0; k < 5; ++k) {
    const std::string prefix =
        "ContentRoot/BulletList/BulletListView/BulletListContent/Blood" + std::to_string(k + 1) + "/";
    UpgradeBtn[k] = UIUtil::FindScaleButton(root, prefix + "UpgradeBtn");
    Name[k] = UIUtil::FindText(root, prefix + "Name");
    Desc[k] = UIUtil::FindText(root, prefix + "Desc");
    CostItem[k] = UIUtil::FindText(root, prefix + "CostItem");
    BoundButton::Bind(UpgradeBtn[k], BoundRule::guarded(PlayerRule([k](const PlyPlayer& p) {
                                                          return p.upgradeBulletRefusal(kFirstBullet + k);
                                                        }),
                                                        [this, k] { onUpgradeBtnClick(kFirstBullet + k); }));
  }
}

void UIBulletView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIBulletView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIBullet"); }

void UIBulletView::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  const MasterManager& mm = MasterManager::Instance();
  for (int k = 0; k < 5; ++k) {
    const int bullet = kFirstBullet + k;
    const PlyBullet* owned = p->bullet_array.find(bullet);
    const int level = owned ? owned->level : 0;
    setText(Name[k], kTracks[k].name + fmt::format("(Lv{0})", level));
    // The cost comes from the row of the level to be reached, so level 3 reads row 4. A missing
    // row means the track is at its top.
    if (const MstBullet* next = mm.getBullet(level + 1))
      setText(CostItem[k], fmt::format("{0} {1}/{2}", mm.getItemName(bullet),
                                       p->getItemCount(bullet).get_str(), next->getCost(bullet)));
    else
      setText(CostItem[k], "已达最大等级");
    // The effect comes from the row of the current level. A stored 1250 prints as 12.50 percent,
    // while a split count of 3 prints as 3.
    if (const MstBullet* row = mm.getBullet(level)) {
      const int32_t v = row->getParam(bullet);
      if (k == 4)
        setText(Desc[k], fmt::format(fmt::runtime(kTracks[k].withRow), v));
      else
        setText(Desc[k], fmt::format(fmt::runtime(kTracks[k].withRow),
                                     CommonUtil::formatFixed(static_cast<float>(v) / 100.0f, 2)));
    } else {
      setText(Desc[k], kTracks[k].withoutRow);
    }
  }
}

void UIBulletView::onUpgradeBtnClick(int id) {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (p && p->upgradeBullet(id)) onRefresh();
}
