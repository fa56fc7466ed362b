/*
 * Shows the current drop tier and which map floor the next trial asks for, and starts that trial
 * from one button. The button's refusal rule and its action both go to the player object, and the
 * texts are built from the player's tier and the master data. A trial that starts closes the
 * screen.
 */
#include "game/screens/growth/ui_equip_level_view.hpp"

#include <string>

#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/growth_widgets.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

using namespace growth_ui;

void UIEquipLevelView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  UpgradeBtn = UIUtil::FindScaleButton(root, "ContentRoot/UpgradeBtn");
  BoundButton::Bind(
      UpgradeBtn,
      BoundRule::guarded(PlayerRule([](const PlyPlayer& p) { return p.challengeEquipLevelRefusal(); }),
                         [this] { onUpgradeBtnClick(); }));
  NowLevel = UIUtil::FindText(root, "ContentRoot/NowLevel");
  NextLevel = UIUtil::FindText(root, "ContentRoot/NextLevel");
}

void UIEquipLevelView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIEquipLevelView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIEquipLevel"); }

void UIEquipLevelView::onRefresh() {
  PlyPlayer* p = DataManager::Instance().player.get();
  if (!p) return;
  setText(NowLevel, "当前掉落仙器阶级：Lv" + std::to_string(p->equip_level));
  // The trial opens once the best global level reaches need_max_map_id, so
  // the line names the map and floor of that global level.
  const MstEquipLevel* tier = MasterManager::Instance().getEquipLevel(p->equip_level);
  // total_level is taken off to turn the global level into a floor of this map. With 25 needed, a
  // map with total_level 20 and level_range 10 gives floor 5, which lies within 1 to 10 and
  // matches. The return keeps the text below from replacing the line.
  if (tier)
    for (const auto& [id, map] : MasterManager::Instance().getMapArray()) {
      const int floor = tier->need_max_map_id - map->total_level;
      if (floor >= 1 && floor <= map->level_range) {
        setText(NextLevel, "下一阶挑战需要通关地图：" + map->map_name + std::to_string(floor) + "层");
        return;
      }
    }
  setText(NextLevel, "已达最大阶级");
}

void UIEquipLevelView::onUpgradeBtnClick() {
  PlyPlayer* p = DataManager::Instance().player.get();
  // A failed start leaves the screen open and shows no start message; the notice and the closing
  // follow only a true result.
  if (!p || !p->challengeEquipLevel()) return;
  NoticeManager::Instance().addMessage("发起挑战");
  onMaskBtnClick();
}
