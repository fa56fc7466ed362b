#pragma once
// The player's holdings and their worth in minutes of live income: the
// stretches of battle between two turns give the income, the shops' prices
// (prices.hpp) the worth of what a press changed.
#include <cstdint>
#include <memory>
#include <vector>

#include "prices.hpp"

class Ledger {
 public:
  // Reads the shop prices and the level table once the game has booted.
  void begin();

  Holdings holdings() const;

  // A stretch of battle runs from one turn to the next; it counts for one
  // stage only when the chosen stage stayed the same throughout.
  void openStretch(int64_t frame);
  void closeStretch(int64_t frame, float frameSeconds);

  // Income per minute of the last minute of battle (or what there is of it).
  void lastMinuteRates(double& coin, double& exp) const;
  // Income per minute of the last stretches fought on the stage of the last
  // one (at most two minutes of them).
  void sameStageRates(double& coin, double& exp) const;
  // Worth of a change in minutes of live income: its gains or its costs in
  // spirit stones by the shops' prices, or the experience it paid.
  double worth(const Holdings& before, const Holdings& after) const;

 private:
  struct Stretch {
    double coin, exp, seconds;
    int stage;
  };

  std::unique_ptr<Prices> prices_;
  std::vector<double> expBefore_;  // experience of all levels below each level
  std::vector<Stretch> stretches_;
  Holdings stretchStart_;
  int64_t stretchFrame_ = 0;
  int stretchStage_ = 0;
};
