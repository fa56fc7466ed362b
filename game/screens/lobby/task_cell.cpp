/*
 * Shows one task and lets the player claim its reward. Creation finds the children and binds the
 * claim button with this file's own looks, then runs the first refresh. A refresh joins the master
 * row (tip, target, reward) with the player's entry (progress), while the button's look follows
 * the refusal check and the entry's state. A successful claim refreshes the cell.
 */
#include "game/screens/lobby/task_cell.hpp"

#include <string>

#include "engine/core/big_int.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/lobby/sign_cell.hpp"
#include "game/screens/player_rule.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace {
// Task cells wear the game's own buttons.
constexpr ClaimLook kTaskClaimed{"已领取", "Images/glimmer_fall/ui/common_btn_median_red",
                                 "Images/UI/button_red", false};
// ClaimButton keeps a pointer to a look and compares addresses to skip redraws, so the looks must
// be constants that outlive the cells, not temporaries.
constexpr ClaimLook kTaskClaimable{"可领取", "Images/glimmer_fall/ui/common_btn_big_green",
                                   "Images/UI/button_green", true};
constexpr ClaimLook kTaskNotDone{"未完成", "Images/glimmer_fall/ui/common_btn_big_gold",
                                 "Images/UI/button_normal", false};
}  // namespace

TaskCell::TaskCell(int id, UITaskView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/TaskCell";
}

void TaskCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  // Numbered, so that each cell of the list has a path of its own.
  obj->setName("TaskCell" + std::to_string(id));
  GetRewardBtn = UIUtil::FindScaleButton(obj, "GetRewardBtn");
  Progress = UIUtil::FindText(obj, "Progress");
  Reward = UIUtil::FindText(obj, "Reward");
  Tips = UIUtil::FindText(obj, "Tips");
  claim.bind(GetRewardBtn,
             BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) { return p.getTaskRewardRefusal(id); }),
                                [this] { onGetRewardBtnClick(); }),
             kTaskClaimable, [this]() -> const ClaimLook* {
               const PlyPlayer* p = DataManager::Instance().player.get();
               if (!p) return nullptr;
               const PlyTask* entry = p->task_array.find(id);
               // Reached only when the claim is refused. A task the player has no entry for counts
               // as state 0 and so shows as not done.
               switch (entry ? entry->state : 0) {
                 case 2:
                   return &kTaskClaimed;
                 case 0:
                   return &kTaskNotDone;
                 // Any other state leaves the button as it was.
                 default:
                   return nullptr;
               }
             });
  onRefresh();
}

void TaskCell::onRefresh() {
  PlyPlayer* player = DataManager::Instance().player.get();
  // A refresh before the cell's object exists, or without a player, does nothing.
  if (!gameObject || !player) return;
  const MstTask* row = MasterManager::Instance().getTask(id);
  if (!row) return;
  // Stays zero for a task without an entry, so a target of 10 reads "0 / 10".
  eng::BigInt progress(0);
  if (const PlyTask* entry = player->task_array.find(id)) {
    progress = entry->progress;
  }
  if (Tips) Tips->setText(row->tips);
  if (Progress)
    Progress->setText("进度：" + eng::bigToString(progress) + " / " + std::to_string(row->param.longParam1));
  if (!row->rewardArray.empty()) {
    const std::string label = rewardLabel(row->rewardArray.front());
    // An item without a master row ends the refresh here: the tip and progress are already new,
    // but the reward text and claim look are left alone.
    if (label.empty()) return;
    if (Reward) Reward->setText("任务奖励：" + label);
  } else if (Reward) {
    Reward->setText("");
  }
  // Comes last: it allows the look to be drawn from now on and forgets the last one, so the button
  // is redrawn even if its look is unchanged.
  claim.draw();
}

void TaskCell::onGetRewardBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (player && player->getTaskReward(id)) onRefresh();
}

int TaskCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const TaskCell&>(other).id ? -1 : 1;
}
