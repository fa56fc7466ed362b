#pragma once
// The runner plays the real game headless for a number of game minutes: it
// boots it, runs its frames, hands the player its turn every 30 game seconds
// and prints one line per minute. It also holds what every player's turn
// uses: the lobby's screens opened and closed as a person does, presses that
// count what they changed, and the quit and the restart of a return.
#include <cstdint>
#include <memory>
#include <string>

#include "ledger.hpp"
#include "printer.hpp"
#include "touch.hpp"  // also declares eng::SceneObject, eng::TestHost and UIScaleButton

enum class Kind { greedy, stageOnly, idle, returner };

struct PaceOptions {
  int minutes = 180;
  uint64_t seed = 7;
  Kind kind = Kind::greedy;
  std::string shotDir;  // lobby screenshots at a few minutes, when set
};

class Runner;

// One way of playing. The runner calls begin once the lobby is up, turn
// every 30 game seconds and afterMinute after each minute's line.
class Player {
 public:
  virtual ~Player() = default;
  virtual const char* name() const = 0;
  virtual void begin(Runner&) {}
  virtual void turn(Runner& runner) = 0;
  // False when the game could not be started again.
  virtual bool afterMinute(Runner&, int /*minute*/, int /*lastMinute*/) { return true; }
};

std::unique_ptr<Player> makePlayer(Kind kind);

class Runner {
 public:
  static constexpr float kFrame = 1.0f / 16.0f;
  static constexpr int kFramesPerSecond = 16;
  static constexpr int kFramesPerMinute = 60 * kFramesPerSecond;

  Runner(PaceOptions options, std::unique_ptr<Player> player);
  ~Runner();
  // Plays and prints; 0, or 1 when the game could not be started.
  int run();

  eng::TestHost& host() { return *host_; }
  Touch& touch() { return touch_; }
  // Frames of play so far, every session.
  int64_t played() const { return played_; }
  // Hero deaths seen, every session.
  int losses() const { return losses_; }

  // Presses a button and counts it when it changed what the player owns;
  // false when it changed nothing.
  bool press(UIScaleButton* button, bool purchase);
  bool pressNode(const std::string& path, bool purchase);
  // Screens, opened and closed through the lobby as a person does.
  bool openFromLobby(const char* button, const char* screen);
  void closeTop(const char* screen);
  // Whatever the game opened by itself since the last turn.
  void closeStrayScreens();
  // The map panel's step buttons: type 1..5 steps 1..10000 stages.
  void pressStep(int type, bool up);

  // Quits, moves the clock on and starts again with a server that lets the
  // game count the time away; notes what the return paid.
  bool returnAfter(int64_t awayMillis);

 private:
  bool startSession(int64_t clockMillis, bool serverAnswers);
  void quitSession();
  void countFrames();
  std::string progress() const;
  void notePrize(const std::string& use, double coin, double exp);
  std::string useName(const eng::SceneObject* button) const;

  PaceOptions options_;
  std::unique_ptr<Player> player_;
  std::unique_ptr<eng::TestHost> host_;
  eng::TestHost* hostRef_ = nullptr;
  Touch touch_{hostRef_};
  std::string dataDir_;
  Ledger ledger_;
  Tally tally_;

  int64_t played_ = 0;  // frames of play, every session
  uint64_t engineFrames_ = 0;
  int returns_ = 0;  // returns made so far, for the screenshots
  int losses_ = 0;
};
