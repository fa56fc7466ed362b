/*
 * Fills a player with equipment, items and currency, then opens a series of screens and saves a
 * picture of each. The player is filled once before the loop, so whatever a press changes carries
 * into later shots. Each shot opens its screen, makes its presses in order, captures, and closes
 * the screen again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/ui_runtime.hpp"
#include "equip_screens_support.hpp"

using namespace equip_screens;

namespace {

PlyEquip piece(int64_t id, int type, int quality, int upgrade, int lock) {
  return PlyEquip::Create(id, type, 1, quality, type, 0, 0, 0, lock, upgrade, 1002, eng::BigInt(1000), 0, 1001,
                          eng::BigInt(300), 0, 0, eng::BigInt(0), 0, {{1001, eng::BigInt(20)}, {1002, eng::BigInt(40)}});
}

// Writes the screens for review when EQUIP_SCREENSHOT_DIR names a folder;
// skipped otherwise, so ordinary runs write nothing.
TEST(EquipScreenReview, WritesScreenshots) {
  const char* dir = std::getenv("EQUIP_SCREENSHOT_DIR");
  if (!dir || !gameDataPresent()) GTEST_SKIP() << "set EQUIP_SCREENSHOT_DIR to write the review screenshots";
  auto host = bootToTitle();
  PlyPlayer& p = player();
  // Upgrade equals the id except on every fourth piece, which gets 0, and ids 5 and 10 are locked:
  // piece 4 has type 5, quality 5, upgrade 0.
  for (int i = 1; i <= 12; ++i) p.equip_array.set(i, piece(i, (i % 6) + 1, (i % 5) + 1, i % 4 == 0 ? 0 : i, i % 5 == 0));
  p.wear_equip_array.set(1, piece(100, 1, 4, 5, 1));
  p.wear_equip_array.set(3, piece(101, 3, 2, 0, 0));
  p.addItem(1003, eng::BigInt(12));
  p.addItem(1004, eng::BigInt(7));
  p.addItem(5002, eng::BigInt(3));
  p.diamond = 5000;
  p.coin = 123456789;
  const std::string out = dir;
  struct Shot {
    std::string screen, file;
    std::vector<std::string> presses;
  };
  // Press paths are relative to the screen's root; an empty list captures the screen as it opens.
  const std::vector<Shot> shots = {
      {"UIEquip", "equip_main", {}},
      {"UIEquip", "equip_detail", {"ContentRoot/EquipPanel/WearEquipCell1/ClickBtn"}},
      {"UIEquip", "equip_autosell", {"ContentRoot/EquipPanel/OpenAutoSellPanelBtn"}},
      {"UIEquipLevel", "equip_tier", {}},
      {"UIShop", "equip_shop", {"ContentRoot/OpenDiamondBtn"}},
      {"UIBag", "equip_bag", {}},
      {"UIGoldFinger", "equip_gold_finger", {}},
      {"UIGamble", "equip_gamble", {"ContentRoot/StartBtn"}},
      {"UILottery", "equip_lottery", {}},
      {"UILottery", "equip_lottery_reward", {"ContentRoot/Panel1/LotteryThreeBtn"}},
      {"UILottery", "equip_lottery_odds", {"ContentRoot/Panel1/OpenGroupDetialPanelBtn"}},
  };
  for (const Shot& shot : shots) {
    // A screen that fails to open ends the test, while a failed press or capture is recorded and
    // the remaining shots still run.
    ASSERT_TRUE(open(*host, shot.screen)) << shot.screen;
    Screen s{*host, shot.screen};
    for (const auto& press : shot.presses) EXPECT_TRUE(s.press(press)) << press;
    host->runFrames(2);
    EXPECT_TRUE(eng::UiRuntime::screenshot(out + "/" + shot.file + ".png")) << shot.file;
    // Consecutive shots can share a screen, so closing it here makes the next one start from a new
    // open.
    UIManager::Instance().CloseUI(shot.screen);
    host->runFrames(2);
  }
}

}  // namespace
