// Task progress by finish type, claims, and the daily restart.
#include "engine/core/event_bus.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/drop_module.hpp"
#include "game/player/player_module.hpp"
#include "game/player/ply_player.hpp"

namespace {
constexpr int kDailyTaskType = 1;
}  // namespace

void PlayerModule::doTask(int type, const eng::BigInt& param1, const eng::BigInt& /*param2*/) {
  if (PlyPlayer* player = DataManager::Instance().player.get()) player->doTask(type, param1);
}

// Moves each task of this finish type forward. A record goes from state 0 (running) to 1
// (finished) here and to 2 (claimed) in getTaskReward; records past 0 no longer gain progress.
void PlyPlayer::doTask(int type, const eng::BigInt& amount) {
  const auto* tasks = MasterManager::Instance().getTaskArrayByFinishType(type);
  if (!tasks) return;
  for (const auto& [id, task] : *tasks) {
    PlyTask* record = task_array.find(id);
    if (!record) record = &task_array.set(id, PlyTask::Create(id, type, 0, 0));
    // The record is set up before this test, so a type outside 1 to 9 still leaves a record
    // behind, without progress.
    if (type < 1 || type > 9 || record->state != 0) continue;
    record->progress += amount;
    const eng::BigInt target = eng::bigFromInt64(task->param.longParam1);
    if (record->progress >= target) {
      record->state = 1;
      // Surplus is cut off: 4 plus an amount of 3 against a target of 5 is stored as 5, not 7.
      record->progress = target;
    }
  }
}

Refusal PlyPlayer::getTaskRewardRefusal(int id) const {
  const PlyTask* record = task_array.find(id);
  if (!MasterManager::Instance().getTask(id) || !record || record->state != 1) return Refusal::silently();
  return Refusal::none();
}

bool PlyPlayer::getTaskReward(int id) {
  if (refuse(getTaskRewardRefusal(id))) return false;
  const MstTask* task = MasterManager::Instance().getTask(id);
  DropModule::doDrop(*this, task->rewardArray, nullptr, false);
  // The grant may have added task records; look the claimed one up again.
  task_array.at(id).state = 2;
  eng::EventBus::get().broadcast("OnSavePlayerData");
  return true;
}

// The id is a task id: this claims that task's reward under the same checks.
bool PlyPlayer::upgradeMonsterRecord(int id) { return getTaskReward(id); }

// A finished but unclaimed daily task also falls back to state 0, so its reward must be earned
// again.
void PlyPlayer::checkTaskOnCrossDay() {
  const MasterManager& master = MasterManager::Instance();
  for (auto& [id, record] : task_array) {
    const MstTask* task = master.getTask(id);
    if (!task || task->task_type != kDailyTaskType) continue;
    record.progress = 0;
    record.state = 0;
  }
}
