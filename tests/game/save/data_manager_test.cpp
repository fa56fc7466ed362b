// The data hub's server switches, the video pick, the game clock it exposes,
// and the ad record's nation helpers.
#include "game/player/data_manager.hpp"

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/game_clock.hpp"
#include "game/shell/singleton.hpp"

namespace {

// Checks how the data hub turns server values into decisions: on/off switches, the choice of video
// source and the current time. The hub, the clock and the random source are shared by the whole
// process, so the fixture releases the singletons and resets the clock before each test.
// Afterwards it also clears the scripted rolls, which could otherwise reach a later test. The ad
// record test works on a plain local object and does without the fixture.
class DataHub : public ::testing::Test {
 protected:
  void SetUp() override {
    ReleaseAllSingletons();
    gameClockState().reset();
  }
  void TearDown() override {
    eng::Random::get().clearScript();
    ReleaseAllSingletons();
  }
};

TEST_F(DataHub, EverySwitchIsOnOnlyAtExactlyOne) {
  struct Case {
    int value;
    bool on;
  };
  // 2 and -1 would count as true in a plain truth test, so these rows hold the switches to a
  // comparison with 1.
  const Case cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
  DataManager& dm = DataManager::Instance();
  EXPECT_FALSE(dm.isGm() || dm.isOpenAd() || dm.isOpenAdIos() || dm.isQQOpen() || dm.isQQOpenIos() ||
               dm.isActiveCodeIos() || dm.isTapScoreOpen())
      << "never set";
  for (const Case& c : cases) {
    GameInfo& g = dm.gameInfo;
    g.is_gm = g.open_ad = g.open_ad_ios = g.qq_state = g.qq_state_ios = g.ios_active_code =
        g.tap_score_state = c.value;
    for (bool on : {dm.isGm(), dm.isOpenAd(), dm.isOpenAdIos(), dm.isQQOpen(), dm.isQQOpenIos(),
                    dm.isActiveCodeIos(), dm.isTapScoreOpen()})
      EXPECT_EQ(on, c.on) << c.value;
  }
}

TEST_F(DataHub, MediationVideoIsPickedWhenThePercentIsBelowTheRoll) {
  struct Case {
    int percent;
    int roll;
    bool mediation;
  };
  // The comparison is strict: at 3000 a roll of 3000 is not mediation and 3001 is. A higher
  // percent therefore means fewer mediation videos.
  const Case cases[] = {{0, 1, true},        {0, 10000, true},   {10000, 1, false},  {10000, 10000, false},
                        {3000, 3000, false}, {3000, 3001, true}, {3000, 10000, true}};
  DataManager& dm = DataManager::Instance();
  for (const Case& c : cases) {
    dm.gameInfo.tapad_percent = c.percent;
    eng::Random::get().script({c.roll});
    EXPECT_EQ(dm.isPlayToponAd(), c.mediation) << c.percent << " at roll " << c.roll;
  }
}

TEST_F(DataHub, ServerTimeRestartsTheCountedSeconds) {
  DataManager& dm = DataManager::Instance();
  dm.setServerTime(1000);
  for (int i = 0; i < 26; ++i) dm.addSystemDeltaTime(0.1f);
  // 26 steps of 0.1 add up to about 2.6 seconds, and the fraction is cut off, not rounded: 1000 +
  // 2 = 1002.
  EXPECT_EQ(CommonUtil::GetCurrentTime(), 1002);
  EXPECT_EQ(dm.serverTime, 1000);
  dm.setServerTime(5000);
  EXPECT_EQ(dm.systemDeltaTime, 0.0);
  // Had the 2.6 counted seconds been kept, this would read 5002.
  EXPECT_EQ(CommonUtil::GetCurrentTime(), 5000);
}

TEST(AdRecord, NationAndBaseHealth) {
  AdInfo info;
  info.uid = 7;
  EXPECT_EQ(info.GetNationId(), 4);
  info.uid = 8;
  EXPECT_EQ(info.GetNationId(), 1);
  info.SetBaseHealthByNationId(3, 50);
  info.SetBaseHealthByNationId(5, 60);
  info.SetBaseHealthByNationId(0, 70);
  EXPECT_EQ(info.base_health_3, 50);
  // Ids 5 and 0 name no nation and are ignored, so the 50 stays and the other three remain at
  // zero.
  EXPECT_EQ(info.base_health_1 + info.base_health_2 + info.base_health_4, 0);
}

}  // namespace
