// The players that do little: the stage-only player and the idle one, and
// the choice of a player by its kind.
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/notice_manager.hpp"
#include "players.hpp"

void StageOnlyPlayer::turn(Runner& runner) {
  runner.closeStrayScreens();
  const PlyPlayer& p = *DataManager::Instance().player;
  if (p.getMapIndex() == p.getMaxMapIndex()) runner.pressStep(1, true);
  NoticeManager::Instance().noticeArray.clear();
}

std::unique_ptr<Player> makePlayer(Kind kind) {
  switch (kind) {
    case Kind::greedy:
      return std::make_unique<GreedyPlayer>();
    case Kind::stageOnly:
      return std::make_unique<StageOnlyPlayer>();
    case Kind::idle:
      return std::make_unique<IdlePlayer>();
    case Kind::returner:
      return std::make_unique<ReturnerPlayer>();
  }
  return nullptr;
}
