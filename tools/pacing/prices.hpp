#pragma once
// What the player owns, and its worth in spirit stones by the shops' prices:
// an item is worth what the cheapest shop offer of it costs a piece, and a
// currency the shops take (深渊石, tower coins) is worth what it buys of an
// item that spirit stones buy too. Things no shop sells are worth nothing.
#include <map>

class PlyPlayer;

struct Holdings {
  double coin = 0, diamond = 0, exp = 0;  // exp: all ever earned, across level-ups
  std::map<int, double> items;
  int equipment = 0;  // pieces in the bag and worn
};

class Prices {
 public:
  // Reads the shop tables of the loaded master data.
  Prices();
  // Spirit stones one piece of the item is worth (0: no shop sells it).
  double item(int id) const;
  double diamond() const { return item(kDiamond); }
  double equipment() const { return equipment_; }

  // Spirit-stone worth of what changed from `before` to `after`, the gains
  // and the losses apart (both 0 or more); experience is left out.
  void change(const Holdings& before, const Holdings& after, double& gained, double& lost) const;

  static constexpr int kDiamond = 6000;
  static constexpr int kCoin = 6001;

 private:
  std::map<int, double> value_;
  double equipment_ = 0;
};
