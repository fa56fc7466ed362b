/*
 * Presses the numbered buttons of the UIGm panel and compares the player record before and after.
 * Most tests open the panel directly by name; the last one goes through the lobby button, which
 * follows the server's is_gm value. The player object itself can be replaced by a button, so a
 * test that crosses that press asks for player() again instead of keeping a reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/event_bus.hpp"
#include "game/battle/battle_module.hpp"
#include "game/screens/lobby/ui_gm_view.hpp"
#include "welfare_test_support.hpp"

using namespace welfare_test;

namespace {

const std::string kGm = "@UIGm/ContentRoot/";

// Returns void because the ASSERT macros leave the function with a plain return. A failure names
// the button number.
void press(eng::TestHost& host, int button) {
  ASSERT_TRUE(host.press(kGm + "TestBtn" + std::to_string(button))) << button;
}

TEST(GmPanel, CurrencyButtonsGrantTheirAmounts) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  ASSERT_TRUE(open(*host, "UIGm"));
  // Amounts are strings because the largest does not fit a 64-bit integer; BigInt parses them
  // exactly.
  struct Case {
    int button;
    const char* coins;
    const char* diamonds;
  } cases[] = {{1, "100000000000000000000000000", "10000"},
               {10, "0", "10000"},
               {12, "10000000000", "0"},
               {13, "100000", "0"},
               {14, "1000000", "0"},
               {15, "100000", "0"},
               {16, "1000000", "0"},
               {17, "10000000", "0"},
               {18, "100000000", "0"},
               {19, "0", "1000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    PlyPlayer& p = player();
    // Grants add up on one player over all the cases, so each case measures from its own starting
    // balance.
    const eng::BigInt coin = p.coin, diamond = p.diamond;
    press(*host, c.button);
    EXPECT_EQ(p.coin - coin, eng::BigInt(c.coins));
    EXPECT_EQ(p.diamond - diamond, eng::BigInt(c.diamonds));
  }
}

TEST(GmPanel, StrongPresetTwiceKeepsOwnedSkillsAndNothingButton) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  ASSERT_TRUE(open(*host, "UIGm"));
  PlyPlayer& p = player();
  PlySkill owned = PlySkill::Create(11002);
  owned.level = 7;
  p.skill_array.set(11002, owned);
  // The second press shows that the preset assigns its values and does not add them: the level is
  // 3000 after two presses, not 6000. It also keeps skill 11002 at level 7, while the three skills
  // not given beforehand stand at 800.
  for (int i = 0; i < 2; ++i) press(*host, 3);
  EXPECT_EQ(p.level, 3000);
  EXPECT_EQ(p.sword_level, 800);
  EXPECT_EQ(p.sword_advance_level, 80);
  EXPECT_EQ(p.role_star_level, 80);
  EXPECT_EQ(p.tower_level, 120);
  EXPECT_EQ(p.pass_max_map_id, 20);
  EXPECT_EQ(p.pass_max_map_level, 100);
  EXPECT_EQ(p.pass_max_map_time, 16);
  EXPECT_EQ(p.equip_level, 10);
  EXPECT_EQ(p.skill_array.at(11002).level, 7);
  for (int id : {11001, 11003, 11004}) EXPECT_EQ(p.skill_array.at(id).level, 800) << id;

  // Comparing the whole save as text catches a change in any saved field, not only in those read
  // above.
  const std::string before = DataManager::Instance().getSaveJson();
  press(*host, 9);
  EXPECT_EQ(DataManager::Instance().getSaveJson(), before);
}

TEST(GmPanel, BundleNewSaveLevelsAndDailyReset) {
  REQUIRE_GAME_DATA();
  auto host = boot();
  ASSERT_TRUE(open(*host, "UIGm"));
  const auto bundle = UIGmView::itemBundle();
  ASSERT_EQ(bundle.size(), 140u);
  EXPECT_EQ(bundle.front(), std::make_pair(1006, 10000));
  EXPECT_EQ(bundle[21], std::make_pair(301001, 100));
  EXPECT_EQ(bundle.back(), std::make_pair(407005, 100));

  press(*host, 2);
  EXPECT_EQ(player().getItemCount(1006), 10000);

  const int level = player().level;
  press(*host, 7);
  EXPECT_EQ(player().level, level + 1000);

  player().advertise_info.watch_count = 9;
  press(*host, 8);
  EXPECT_EQ(player().advertise_info.watch_count, 0);

  // The old pointer is kept only to compare addresses. It must not be read after the press, since
  // the manager then holds another player.
  PlyPlayer* old = DataManager::Instance().player.get();
  player().coin = 123456789;
  press(*host, 4);
  EXPECT_NE(DataManager::Instance().player.get(), old);
  EXPECT_EQ(player().coin, PlyPlayer::Create().coin);
  EXPECT_EQ(player().getItemCount(1006), 0);
}

TEST(GmPanel, MapButtonMovesTheChosenMapAndRestartsTheBattle) {
  REQUIRE_GAME_DATA();
  auto host = boot(true);
  ASSERT_TRUE(open(*host, "UIGm"));
  PlyPlayer& p = player();
  const int map = p.choose_map_id;
  // Level and battle time start well away from what a restart gives, so 1 and a time below one
  // second can only come from the button.
  p.choose_map_level = 5;
  BattleModule::Instance().battleTime = 50;
  press(*host, 11);
  EXPECT_EQ(p.choose_map_id, map + 1);
  EXPECT_EQ(p.choose_map_level, 1);
  EXPECT_LT(BattleModule::Instance().battleTime, 1.0f);
  pressBeside(*host);
  EXPECT_FALSE(isOpen("UIGm"));
}

}  // namespace

namespace {

TEST(GmPanel, TheLobbyOffersThePanelOnlyWhileTheServerSwitchIsOn) {
  REQUIRE_GAME_DATA();
  auto host = boot(true);
  auto* lobby = UIManager::Instance().getUIView("UILobby");
  ASSERT_NE(lobby, nullptr);
  const std::string button = "@UILobby/ContentRoot/TopPanel/OpenGmBtn";
  const eng::BigInt coins = player().coin;

  // The value 2 must hide the button just as "off" would: being non-zero is not enough. The lobby
  // is told by broadcast to read the switch again, then gets two frames to redraw.
  DataManager::Instance().gameInfo.is_gm = 2;
  eng::EventBus::get().broadcast("OnUILobbyRefresh");
  host->runFrames(2);
  // An empty optional would mean that the path leads to no widget, so it is ruled out before the
  // value is read as hidden.
  ASSERT_TRUE(host->active(button).has_value());
  EXPECT_FALSE(*host->active(button));
  EXPECT_FALSE(host->press(button));
  EXPECT_FALSE(isOpen("UIGm"));

  DataManager::Instance().gameInfo.is_gm = 1;
  eng::EventBus::get().broadcast("OnUILobbyRefresh");
  host->runFrames(2);
  EXPECT_TRUE(host->active(button).value_or(false));
  ASSERT_TRUE(host->press(button));
  host->runFrames(1);
  ASSERT_TRUE(isOpen("UIGm"));
  // The panel itself checks nothing: with the switch off again its buttons still grant.
  DataManager::Instance().gameInfo.is_gm = 0;
  ASSERT_TRUE(host->press(kGm + "TestBtn13"));
  // Measured from the balance at the start of the test, so opening the panel through the lobby
  // must have granted nothing.
  EXPECT_EQ(player().coin - coins, 100000);
}

}  // namespace
