/*
 * Shows one online-time reward and lets the player claim it. Creation finds the children and binds
 * the claim button to the player's refusal check, then runs the first refresh. A refresh writes
 * the texts from the player and the master row and ends by drawing the claim look. A click claims
 * through the player and refreshes again on success.
 */
#include "game/screens/lobby/online_reward_cell.hpp"

#include <algorithm>
#include <string>

#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/lobby/sign_cell.hpp"
#include "game/screens/player_rule.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

OnlineRewardCell::OnlineRewardCell(int id, UIOnlineRewardView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/OnlineRewardCell";
}

void OnlineRewardCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  // Numbered, so that each cell of the list has a path of its own.
  obj->setName("OnlineRewardCell" + std::to_string(id));
  GetRewardBtn = UIUtil::FindScaleButton(obj, "GetRewardBtn");
  Time = UIUtil::FindText(obj, "Time");
  Reward = UIUtil::FindText(obj, "Reward");
  // Bound before the first refresh below, because claim.draw() can only reach a button that is
  // already bound.
  claim.bind(
      GetRewardBtn,
      BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) { return p.getOnlineRewardRefusal(id); }),
                         [this] { onGetRewardBtnClick(); }),
      claim_looks::kClaimable, [this]() -> const ClaimLook* {
        const PlyPlayer* p = DataManager::Instance().player.get();
        if (!p) return nullptr;
        const auto& claimed = p->online_reward_array;
        // Asked only while the claim is refused: an id in the claimed list shows as claimed, and
        // any other refusal as not done.
        return std::find(claimed.begin(), claimed.end(), id) != claimed.end() ? &claim_looks::kClaimed
                                                                              : &claim_looks::kNotDone;
      });
  onRefresh();
}

void OnlineRewardCell::onRefresh() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!gameObject || !player) return;
  const MstOnlineReward* row = MasterManager::Instance().getOnlineReward(id);
  if (!row) return;
  if (Time)
    Time->setText("累计在线 " + std::to_string(player->daily_online_time) + "/" + std::to_string(row->time) +
                  " 秒");
  if (!row->rewardArray.empty()) {
    const std::string label = rewardLabel(row->rewardArray.front());
    // Leaves before claim.draw(), so a reward whose item has no row does not get its claim look
    // drawn by this refresh.
    if (label.empty()) return;
    if (Reward) Reward->setText("奖励：" + label);
  } else if (Reward) {
    Reward->setText("");
  }
  claim.draw();
}

void OnlineRewardCell::onGetRewardBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (player && player->getOnlineReward(id)) onRefresh();
}

int OnlineRewardCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const OnlineRewardCell&>(other).id ? -1 : 1;
}
