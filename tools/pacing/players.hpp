#pragma once
// The four pacing players (see main.cpp for what each does).
#include <array>

#include "runner.hpp"

// Claims every reward, spends everything on what the lobby's buttons open and
// steps the stage like a person.
class GreedyPlayer : public Player {
 public:
  const char* name() const override { return "greedy"; }
  void begin(Runner& runner) override;
  void turn(Runner& runner) override;

 protected:
  // A person about to leave stops climbing a little before.
  bool holdSteps_ = false;

 private:
  void claimWelfare(Runner& r);
  void spendSpiritStones(Runner& r);
  void spendBloodline(Runner& r);
  void upgradeArtifacts(Runner& r);
  void buyPropertyShop(Runner& r);
  void drawLottery(Runner& r);
  void stepStage(Runner& r);

  // Stepping: the step button in use (1..5 for 1..10000 stages), and what
  // the last turn left.
  static constexpr int kFirstWins = 2;
  static constexpr int kMostWins = 6;
  int stepType_ = 1;
  int winsAtStep_ = 0;
  int lastUpType_ = 0;  // the step of the last climb, 0 once judged
  std::array<int, 6> winsBefore_{0, kFirstWins, kFirstWins, kFirstWins, kFirstWins, kFirstWins};
  int lastStage_ = 1;
  int lastBest_ = 1;
  int lossesSeen_ = 0;  // by the last turn
  int bloodNext_ = 0;
};

// The greedy player, away for 12 hours at minutes 60 and 240.
class ReturnerPlayer : public GreedyPlayer {
 public:
  const char* name() const override { return "returner"; }
  void turn(Runner& runner) override;
  bool afterMinute(Runner& runner, int minute, int lastMinute) override;
};

// Only steps up one stage when it stands on its best stage.
class StageOnlyPlayer : public Player {
 public:
  const char* name() const override { return "stage-only"; }
  void turn(Runner& runner) override;
};

// Does nothing.
class IdlePlayer : public Player {
 public:
  const char* name() const override { return "idle"; }
  void turn(Runner&) override {}
};
