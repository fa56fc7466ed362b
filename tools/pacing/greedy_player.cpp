/*
 * Plays a greedy player's turn by pressing the buttons of the lobby and its screens through the
 * Runner. The steps read the live player and the configuration rows to pick what to press, so each
 * purchase changes what the next check sees. Rewards are claimed before anything is spent, and the
 * stage step comes last. bloodNext_ and the stepping fields carry over between turns, and begin()
 * has to run before the first turn so that stepStage has a stage to compare with.
 */
#include <algorithm>

#include "engine/core/big_int.hpp"
#include "engine/testing/test_host.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/artifact_cell.hpp"
#include "game/screens/growth/collect_equip_cell.hpp"
#include "game/screens/growth/property_shop_item_cell.hpp"
#include "game/screens/growth/ui_artifact_view.hpp"
#include "game/screens/growth/ui_collect_view.hpp"
#include "game/screens/growth/ui_property_shop_view.hpp"
#include "game/screens/lobby/online_reward_cell.hpp"
#include "game/screens/lobby/sign_cell.hpp"
#include "game/screens/lobby/task_cell.hpp"
#include "game/screens/lobby/ui_online_reward_view.hpp"
#include "game/screens/lobby/ui_player_view.hpp"
#include "game/screens/lobby/ui_sign_view.hpp"
#include "game/screens/lobby/ui_task_view.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "players.hpp"

namespace {
PlyPlayer& player() { return *DataManager::Instance().player; }
const MasterManager& master() { return MasterManager::Instance(); }
// A double holds whole numbers exactly only up to 2^53, so price checks on larger amounts are
// approximate. The chip and property shop checks compare as BigInt instead.
double toD(const eng::BigInt& v) { return eng::bigToDouble(v); }
}  // namespace

void GreedyPlayer::begin(Runner&) { lastStage_ = lastBest_ = player().getMapIndex(); }

void GreedyPlayer::turn(Runner& r) {
  r.closeStrayScreens();
  NoticeManager::Instance().noticeArray.clear();
  claimWelfare(r);
  spendSpiritStones(r);
  spendBloodline(r);
  upgradeArtifacts(r);
  buyPropertyShop(r);
  drawLottery(r);
  stepStage(r);
  NoticeManager::Instance().noticeArray.clear();
}

void GreedyPlayer::claimWelfare(Runner& r) {
  if (r.openFromLobby("TopPanel/OpenSignBtn", "UISign"))
    if (auto* v = UIManager::Instance().getUIView<UISignView>("UISign"))
      for (size_t i = 0; i < v->SignList.size(); ++i) r.press(v->SignList[i]->RewardBtn, false);
  r.closeTop("UISign");
  if (r.openFromLobby("TopPanel/OpenOnlineRewardBtn", "UIOnlineReward"))
    if (auto* v = UIManager::Instance().getUIView<UIOnlineRewardView>("UIOnlineReward"))
      for (size_t i = 0; i < v->OnlineRewardList.size(); ++i)
        r.press(v->OnlineRewardList[i]->GetRewardBtn, false);
  r.closeTop("UIOnlineReward");
  if (r.openFromLobby("TopPanel/OpenTaskBtn", "UITask"))
    if (auto* v = UIManager::Instance().getUIView<UITaskView>("UITask"))
      for (size_t i = 0; i < v->TaskList.size(); ++i) r.press(v->TaskList[i]->GetRewardBtn, false);
  r.closeTop("UITask");
  // The screen is opened only while the rewarded level trails the player's level.
  if (player().level_upgrade_reward < player().level &&
      r.openFromLobby("BottomPanel/PropertyPanel/OpenLevelUpgradeRewardBtn", "UILevelUpgradeReward"))
    r.pressNode("@UILevelUpgradeReward/ContentRoot/GetRewardBtn", false);
  r.closeTop("UILevelUpgradeReward");
}

// Spirit stones go to the cheapest affordable buy of the role properties
// (修炼, ten levels at once when the ten are affordable) and the collections
// (收藏), one screen at a time, until nothing is affordable.
void GreedyPlayer::spendSpiritStones(Runner& r) {
  enum class Where { none, roles, collect };
  // Returns the screen of the cheapest affordable buy, with its price and its key: a property id
  // for roles, a collection type for collect. Only a strictly lower price replaces the choice, so
  // on a tie the lower id wins and roles win over collections. With 40 coins and prices of 50, 30
  // and 30, the 50 is skipped and the first 30 is kept.
  auto cheapest = [](double& price, int& key) {
    const PlyPlayer& p = player();
    Where where = Where::none;
    price = 0;
    for (int id = 1; id <= 7; ++id) {
      const int* owned = p.role_property_level_array.find(id);
      const MstRoleProperty* next = master().getRoleProperty((owned ? *owned : 0) + 1);
      if (!next) continue;
      const double c = toD(next->getCoin(id));
      // A property without a positive price at the next level is not a candidate.
      if (c <= 0 || c > toD(p.coin)) continue;
      if (where == Where::none || c < price) where = Where::roles, price = c, key = id;
    }
    for (int type = 1; type <= 2; ++type) {
      const int owned = type == 2 ? p.collect_ring_level : p.collect_equip_level;
      const MstCollect* next = master().getCollect(type, owned + 1);
      if (!next) continue;
      const double c = toD(next->need_coin);
      if (c > toD(p.coin)) continue;
      if (where == Where::none || c < price) where = Where::collect, price = c, key = type;
    }
    return where;
  };
  for (int guard = 0; guard < 200; ++guard) {
    double price = 0;
    int key = 0;
    const Where where = cheapest(price, key);
    if (where == Where::none) break;
    bool bought = false;
    if (where == Where::roles && r.openFromLobby("BottomPanel/OpenRolePropertyBtn", "UIPlayer")) {
      auto* v = UIManager::Instance().getUIView<UIPlayerView>("UIPlayer");
      // Prices and coins change with each press, so the choice is made anew each time. The screen
      // stays open as long as the cheapest buy is still on it; otherwise the outer loop opens the
      // other one.
      for (int n = 0; v && n < 1000 && cheapest(price, key) == Where::roles; ++n) {
        RolePropertyCell* cell = nullptr;
        for (auto& c : v->RolePropertyList)
          if (c->id == key) cell = c.get();
        if (!cell) break;
        const int* owned = player().role_property_level_array.find(key);
        double ten = 0;
        // Sums the next ten levels: with 4 owned, the rows of levels 5 to 14. Levels past the end
        // of the table add nothing, so near the end the sum covers fewer than ten.
        for (int k = 1; k <= 10; ++k)
          if (const MstRoleProperty* row = master().getRoleProperty((owned ? *owned : 0) + k))
            ten += std::max(0.0, toD(row->getCoin(key)));
        const bool tenAtOnce = ten > 0 && ten <= toD(player().coin);
        if (!r.press(tenAtOnce ? cell->UpgradeBtn2 : cell->UpgradeBtn1, true)) break;
        bought = true;
      }
      r.closeTop("UIPlayer");
    } else if (where == Where::collect && r.openFromLobby("BottomPanel/OpenCollectBtn", "UICollect")) {
      auto* v = UIManager::Instance().getUIView<UICollectView>("UICollect");
      for (int n = 0; v && n < 1000 && cheapest(price, key) == Where::collect; ++n) {
        const int level = (key == 2 ? player().collect_ring_level : player().collect_equip_level) + 1;
        CollectEquipCell* cell = nullptr;
        for (auto& base : key == 2 ? v->CollectRingList : v->CollectEquipList)
          if (auto* c = dynamic_cast<CollectEquipCell*>(base.get()); c && c->level == level) cell = c;
        // The list shows a few volumes ahead; past them the screen opens again.
        if (!cell || !r.press(cell->BuyBtn, true)) break;
        bought = true;
      }
      r.closeTop("UICollect");
    }
    // If the screen did not open or its first press failed, another round would meet the same
    // state, so the spending ends here.
    if (!bought) break;
  }
}

void GreedyPlayer::spendBloodline(Runner& r) {
  if (player().level - player().getBloodUseLevel() <= 0) return;
  if (!r.openFromLobby("BottomPanel/PropertyPanel/OpenBloodBtn", "UIBlood")) return;
  // idle counts failed presses in a row. Six of them mean each of the six buttons was tried once
  // without success, so the loop ends even with points left over.
  for (int idle = 0, guard = 0; guard < 10000 && idle < 6 && player().level - player().getBloodUseLevel() > 0;
       ++guard) {
    // Takes the buttons in turn, 1 to 6 and back to 1: a bloodNext_ of 5 gives 6, and 6 gives 1.
    // As the counter is a member, the next turn goes on where this one stopped, which spreads the
    // points evenly.
    const int k = bloodNext_ % 6 + 1;
    ++bloodNext_;
    idle =
        r.pressNode("@UIBlood/ContentRoot/Blood" + std::to_string(k) + "/UpgradeBtn", false) ? 0 : idle + 1;
  }
  r.closeTop("UIBlood");
}

// Activates or raises every artifact whose chips are there.
void GreedyPlayer::upgradeArtifacts(Runner& r) {
  // The chips are items under the artifact's own id, and the need grows with the level. For an
  // upgrade_chip of 10, an artifact not yet owned needs 10 and one at level 3 needs 40. The cast
  // comes before the multiplication so that it is done in 64 bits.
  auto ready = [](int id) {
    const MstArtifact* row = master().getArtifact(id);
    if (!row) return false;
    const PlyArtifact* owned = player().artifact_array.find(id);
    const int64_t need = static_cast<int64_t>(row->upgrade_chip) * ((owned ? owned->level : 0) + 1);
    return player().getItemCount(id) >= eng::bigFromInt64(need);
  };
  bool any = false;
  for (const auto& [id, row] : master().MstArtifactDict) any = any || ready(id);
  if (!any || !r.openFromLobby("BottomPanel/OpenArtifactBtn", "UIArtifact")) return;
  auto* v = UIManager::Instance().getUIView<UIArtifactView>("UIArtifact");
  for (size_t i = 0; v && i < v->ArtifactList.size(); ++i) {
    auto* cell = dynamic_cast<ArtifactCell*>(v->ArtifactList[i].get());
    if (!cell || !ready(cell->id) || !r.touch().tap(cell->ClickBtn)) continue;
    // Each upgrade raises the next need, so ready() is asked again before every press.
    for (int n = 0;
         n < 100 && ready(cell->id) &&
         r.pressNode("@UIArtifact/ContentRoot/ArtifactDetialPanel/ArtifactDetialContent/UpgradeBtn", true);
         ++n) {
    }
    // Beside the detail panel: it closes and the list stays.
    r.touch().tapBeside();
  }
  r.closeTop("UIArtifact");
}

void GreedyPlayer::buyPropertyShop(Runner& r) {
  if (!r.openFromLobby("BottomPanel/OpenPropertyShopBtn", "UIPropertyShop")) return;
  auto* view = UIManager::Instance().getUIView<UIPropertyShopView>("UIPropertyShop");
  // Each pass buys at most one entry, and a pass that buys nothing ends the loop.
  for (int guard = 0; view && guard < 100; ++guard) {
    bool bought = false;
    for (auto& base : view->PropertyShopItemList) {
      auto* cell = dynamic_cast<PropertyShopItemCell*>(base.get());
      if (!cell) continue;
      const PlyPropertyShopItem* entry = player().property_shop_item_array.find(cell->itemId);
      // The cell leads to the player's entry, and its shop_id to the configuration row with cost
      // and limit. Without an entry there is no row, and the cell is skipped.
      const MstPropertyShop* row = entry ? master().getPropertyShop(entry->shop_id) : nullptr;
      // A buy_limit of zero or less means no limit.
      if (!row || (row->buy_limit > 0 && entry->count >= row->buy_limit)) continue;
      if (player().getItemCount(row->cost_id) < eng::BigInt(static_cast<long>(row->cost_count))) continue;
      // A purchase rebuilds the list: look again from the top.
      if (r.press(cell->BuyBtn, true)) {
        bought = true;
        break;
      }
    }
    if (!bought) break;
  }
  r.closeTop("UIPropertyShop");
}

// 深渊石 left after the property shop go to the lottery: ten draws at once
// while they pay for them, single draws with the rest.
void GreedyPlayer::drawLottery(Runner& r) {
  if (toD(player().diamond) < 100) return;
  if (!r.openFromLobby("TopPanel/OpenLotteryBtn", "UILottery")) return;
  for (int n = 0; n < 50 && toD(player().diamond) >= 100; ++n) {
    // The button names do not tell the number of draws: LotteryThreeBtn is pressed from 900
    // diamond up, LotteryTenBtn from 100 to 899.
    const char* button = toD(player().diamond) >= 900 ? "LotteryThreeBtn" : "LotteryTenBtn";
    if (!r.pressNode(std::string("@UILottery/ContentRoot/Panel1/") + button, true)) break;
    r.pressNode("@UILottery/ContentRoot/RewardPanel/RewardPanelContent/GetRewardBtn", false);
  }
  r.closeTop("UILottery");
}

// The greedy player steps like a person: up by the step in use while it wins,
// and up to the next larger step after a few wins in a row; a loss (the game
// itself puts a lost fight back on the best passed stage) sends it back to
// the next smaller step, one stage down when it lost on that stage itself,
// and makes it wait twice as long (at most three minutes) before it tries the
// larger step again.
void GreedyPlayer::stepStage(Runner& r) {
  PlyPlayer& p = player();
  const int now = p.getMapIndex(), best = p.getMaxMapIndex();
  // A loss shows either as a stage lower than the one noted at the end of the last turn or as a
  // higher loss count. The count catches a lost fight that left the stage number unchanged.
  const bool lost = now < lastStage_ || r.losses() > lossesSeen_;
  // Updated even while holdSteps_ is set, so that losses from that time are not taken for new ones
  // afterwards.
  lossesSeen_ = r.losses();
  if (!holdSteps_) {
    if (lost) {
      if (lastUpType_ > 0) {
        // need is a reference, so the doubled wait is stored for that step size. After a loss on a
        // step of 3 that had needed 4 wins, the next try needs 8, up to kMostWins, and stepping
        // goes on with size 2.
        int& need = winsBefore_[static_cast<size_t>(lastUpType_)];
        need = std::min(kMostWins, need * 2);
        stepType_ = std::max(1, lastUpType_ - 1);
      }
      winsAtStep_ = 0;
      // With no step up pending, a further loss in a row does not double the wait again.
      lastUpType_ = 0;
      // The lost stage had already been passed, so it is too hard to stay on. Stage 1 has nothing
      // below it.
      if (lastStage_ <= lastBest_ && now > 1) r.pressStep(1, false);
    } else if (now <= best) {
      // The last step up was won, so its size gets the short wait back. While the stage is still
      // above the best one and no loss is seen, neither branch runs and the counters stand still.
      if (lastUpType_ > 0) winsBefore_[static_cast<size_t>(lastUpType_)] = kFirstWins;
      ++winsAtStep_;
      // Size 5 is the largest, which also keeps the index stepType_ + 1 at 5 or below.
      if (stepType_ < 5 && winsAtStep_ >= winsBefore_[static_cast<size_t>(stepType_ + 1)]) {
        ++stepType_;
        winsAtStep_ = 0;
      }
      r.pressStep(stepType_, true);
      lastUpType_ = stepType_;
    }
  }
  // Read after the presses above. Otherwise a step down made here would look like a loss on the
  // next turn.
  lastStage_ = p.getMapIndex();
  lastBest_ = p.getMaxMapIndex();
}
