/*
 * Opens the sword screens one after another in a single headless game and saves a picture of each.
 * The player is first given a levelled, starred sword, coins and items, so the screens have
 * something to show. Each shot then opens its screen, makes its presses, captures and closes,
 * which keeps one picture from carrying over into the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/ui_runtime.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "sword_screens_support.hpp"

using namespace sword_screens;

namespace {

// Writes the screens for review when SWORD_SCREENSHOT_DIR names a folder;
// skipped otherwise, so ordinary runs write nothing.
TEST(SwordScreenReview, WritesScreenshots) {
  const char* dir = std::getenv("SWORD_SCREENSHOT_DIR");
  // Checked before the boot, so a skipped run doesn't start the game.
  if (!dir || !gameDataPresent()) GTEST_SKIP() << "set SWORD_SCREENSHOT_DIR to write the review screenshots";
  auto host = bootToTitle();
  PlyPlayer& p = player();
  PlySword s1 = PlySword::Create(1);
  s1.level = 12;
  s1.star = 10;
  p.sword_array.set(1, s1);
  p.coin = 123456789;
  p.level = 25;
  p.sword_level = 3;
  p.sword_advance_level = 2;
  setItem(1001, 40);
  setItem(1002, 9);
  setItem(301001, 3);
  setItem(11001, 5);
  const std::string out = dir;
  struct Shot {
    std::string screen, file;
    std::vector<std::string> presses;
  };
  const std::vector<Shot> shots = {
      {"UISword", "sword_main", {}},
      {"UISword", "sword_star_panel", {"*OpenStarPanelBtn"}},
      {"UISwordStar", "sword_star", {}},
      {"UISwordAdvance", "sword_advance", {}},
      {"UIBlood", "sword_blood", {"ContentRoot/Blood1/UpgradeBtn"}},
      {"UIBullet", "sword_bullet", {}},
      {"UISkill", "sword_skill", {}},
  };
  for (const Shot& shot : shots) {
    Screen s = open(*host, shot.screen);
    for (const auto& press : shot.presses) {
      // A leading '*' marks a button inside the first sword cell, with the star cut off before the
      // press; other entries are paths within the screen.
      if (press[0] == '*') {
        auto cells = s.cells("ContentRoot/SwordList/SwordListView/SwordListContent");
        ASSERT_FALSE(cells.empty());
        EXPECT_TRUE(clickCell(*host, cells[0], press.substr(1)));
      } else {
        EXPECT_TRUE(s.press(press)) << press;
      }
    }
    // Two frames pass so that the presses show in the picture.
    host->runFrames(2);
    EXPECT_TRUE(eng::UiRuntime::screenshot(out + "/" + shot.file + ".png")) << shot.file;
    UIManager::Instance().CloseUI(shot.screen);
    host->runFrames(2);
  }
}

}  // namespace
