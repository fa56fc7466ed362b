#pragma once
// The pacing players: each plays the real game headless through the lobby's
// buttons for a number of game minutes and prints one line per minute.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "prices.hpp"
#include "touch.hpp"

namespace eng {
class SceneObject;
class TestHost;
}  // namespace eng

enum class Kind { greedy, stageOnly, idle, returner };

struct PaceOptions {
  int minutes = 180;
  uint64_t seed = 7;
  Kind kind = Kind::greedy;
  std::string shotDir;  // lobby screenshots at a few minutes, when set
};

class Pacer {
 public:
  explicit Pacer(PaceOptions options);
  ~Pacer();
  // Plays and prints; 0, or 1 when the game could not be started.
  int run();

 private:
  struct Stretch {
    double coin, exp, seconds;
    int stage;
  };

  // Sessions: a boot up to the lobby, and a quit that saves.
  bool startSession(int64_t clockMillis, bool serverAnswers);
  void quitSession();
  void countFrames();
  bool playTo(int64_t frame);
  bool returnAfter(int64_t awayMillis);

  // Reading the player and weighing what a press changed.
  Holdings holdings() const;
  std::string progress() const;
  void lastMinuteRates(double& coin, double& exp) const;
  void sameStageRates(double& coin, double& exp) const;
  double worth(const Holdings& before, const Holdings& after) const;
  bool press(UIScaleButton* button, bool purchase);
  bool pressNode(const std::string& path, bool purchase);
  std::string useName(const eng::SceneObject* button) const;

  // Screens, opened and closed through the lobby as a person does.
  bool openFromLobby(const char* button, const char* screen);
  void closeTop(const char* screen);
  void closeStrayScreens();

  // The greedy player's turn.
  void act();
  void claimWelfare();
  void spendSpiritStones();
  void spendBloodline();
  void upgradeArtifacts();
  void buyPropertyShop();
  void drawLottery();
  void stepStage();
  void pressStep(int type, bool up);

  void printMinute(int minute);
  void screenshot(int minute);
  void printSummary();

  PaceOptions options_;
  std::unique_ptr<eng::TestHost> host_;
  eng::TestHost* hostRef_ = nullptr;
  Touch touch_{hostRef_};
  std::unique_ptr<Prices> prices_;
  std::string dataDir_;

  std::vector<double> expBefore_;  // experience of all levels below each level
  int64_t played_ = 0;             // frames of play, every session
  uint64_t engineFrames_ = 0;
  std::vector<Stretch> stretches_;
  Holdings stretchStart_;
  int64_t stretchFrame_ = 0;

  double largest_ = 0;
  int purchases_ = 0;
  double firstLevelUp_ = -1, firstPurchase_ = -1;
  std::string firstHealth_, firstCrit_, firstRows_;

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
  int losses_ = 0;      // hero deaths seen, every session
  int lossesSeen_ = 0;  // by the last turn
  bool holdSteps_ = false;

  // The minute's return, when there was one.
  double offlineMinutes_ = 0, offlinePayMinutes_ = 0;
  std::vector<std::string> returnNotes_;
  int bloodNext_ = 0;
  int unopened_ = 0;                 // lobby taps that opened nothing (something covered the button)
  std::map<std::string, int> uses_;  // presses that changed something, by screen and button
};
