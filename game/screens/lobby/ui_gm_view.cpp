/*
 * Runs test actions on the current player from a panel of numbered buttons. awake links each
 * button to onTestBtnClick with its number, and the switch there either hands out items through
 * DropModule or changes the player, the save or the battle directly. The item bundle and the
 * strong preset are static, so they can be used without an open panel.
 */
#include "game/screens/lobby/ui_gm_view.hpp"

#include <string>

#include "game/battle/battle_module.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/drop_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace {
constexpr int kDiamond = 6000;
constexpr int kCoin = 6001;
constexpr int kExp = 6003;

// The amount is passed as decimal text because the largest coin grant does not fit in 64 bits.
void grant(int id, const char* decimal) { DropModule::dropOne(1, id, eng::BigInt(decimal)); }
}  // namespace

std::vector<std::pair<int, int>> UIGmView::itemBundle() {
  std::vector<std::pair<int, int>> out;
  // These ids are granted 10000 at a time, while the ranges further down get 100 of each id.
  for (int id : {1006, 1301, 1001, 1002, 1003, 1004, 1005, 1008, 11001, 11002, 11003, 11004, 11005, 11006, 11007,
                 11008, 11009, 11010, 12026, 12027, 12028})
    out.emplace_back(id, 10000);
  // Both ends are included: 301001 to 301006 adds six entries.
  auto range = [&out](int first, int last) {
    for (int id = first; id <= last; ++id) out.emplace_back(id, 100);
  };
  range(301001, 301006);
  range(302001, 302006);
  range(303001, 303005);
  range(304001, 304005);
  range(305001, 305006);
  range(306001, 306006);
  // A series number forms the thousands of an id, so series 101 covers 101001 to 101005. The five
  // series here add 25 entries.
  for (int series = 101; series <= 105; ++series) range(series * 1000 + 1, series * 1000 + 5);
  for (int series = 201; series <= 205; ++series) range(series * 1000 + 1, series * 1000 + 5);
  for (int series = 401; series <= 407; ++series) range(series * 1000 + 1, series * 1000 + 5);
  return out;
}

void UIGmView::applyStrongPreset() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  player->level = 3000;
  player->sword_level = 800;
  player->sword_advance_level = 80;
  player->role_star_level = 80;
  player->tower_level = 120;
  player->pass_max_map_id = 20;
  player->pass_max_map_level = 100;
  player->pass_max_map_time = 16;
  player->equip_level = 10;
  for (int id : {11001, 11002, 11003, 11004}) {
    // A skill the player already has is left alone, so it keeps its level even when that is below
    // 800.
    if (player->skill_array.contains(id)) continue;
    PlySkill skill = PlySkill::Create(id);
    skill.level = 800;
    player->skill_array.set(id, skill);
  }
}

void UIGmView::onTestBtnClick(int index) {
  DataManager& hub = DataManager::Instance();
  PlyPlayer* player = hub.player.get();
  // This stops every button while no player is loaded, including the one that creates a new save.
  if (!player) return;
  switch (index) {
    case 1:
      grant(kCoin, "100000000000000000000000000");
      grant(kDiamond, "10000");
      break;
    case 2:
      for (const auto& [id, count] : itemBundle()) DropModule::dropOne(1, id, eng::BigInt(count));
      break;
    case 3: applyStrongPreset(); break;
    case 4: hub.createNewSave(); break;
    case 5: DropModule::dropOne(2, 1001, eng::BigInt(100)); break;
    case 6: DropModule::dropOne(1, kExp, eng::BigInt(static_cast<long>(10000000000LL))); break;
    case 7:
      // The level is raised before the call, so onLevelUpgrade works from the new value.
      player->level += 1000;
      player->onLevelUpgrade();
      break;
    case 8: player->onCrossDay(); break;
    case 9: break;
    case 10: grant(kDiamond, "10000"); break;
    case 11:
      // Moving to the next map also restarts at its level 1. Both fields are written before
      // gameOver is called, so the choice is already in place by then.
      player->choose_map_id += 1;
      player->choose_map_level = 1;
      // Outside the lobby scene there is no running battle to rebuild.
      if (BattleModule::HasInstance()) BattleModule::Instance().gameOver(false);
      break;
    case 12: grant(kCoin, "10000000000"); break;
    case 13: grant(kCoin, "100000"); break;
    case 14: grant(kCoin, "1000000"); break;
    case 15: grant(kCoin, "100000"); break;
    case 16: grant(kCoin, "1000000"); break;
    case 17: grant(kCoin, "10000000"); break;
    case 18: grant(kCoin, "100000000"); break;
    case 19: grant(kDiamond, "1000"); break;
    default: break;
  }
}

void UIGmView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([] { UIManager::Instance().CloseUI("UIGm"); });
  for (int i = 1; i <= 19; ++i) {
    // Buttons are numbered from 1 and the array from 0, so TestBtn19 sits in slot 18. The handler
    // captures i by value; a reference would outlive the loop variable.
    UIScaleButton* btn = UIUtil::FindScaleButton(root, "ContentRoot/TestBtn" + std::to_string(i));
    TestBtn[i - 1] = btn;
    if (btn) btn->onClick.addListener([this, i] { onTestBtnClick(i); });
  }
}
