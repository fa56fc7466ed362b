/*
 * Boots the game, gives the player a well-filled state and saves a PNG of each screen state listed
 * in a table. It is a plain test without the shared fixture, so it does its own boot and waits for
 * the title itself. For each entry it opens the screen, makes the listed presses, takes the
 * picture and closes the screen again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/ui_runtime.hpp"
#include "game/masterdata/game_const.hpp"
#include "game/player/ply_talent.hpp"
#include "talent_screens_support.hpp"

using namespace talent_screens;

namespace {

// Writes the screens for review when TALENT_SCREENSHOT_DIR names a folder;
// skipped otherwise, so ordinary runs write nothing.
TEST(TalentScreenReview, WritesScreenshots) {
  const char* dir = std::getenv("TALENT_SCREENSHOT_DIR");
  if (!dir || !gameDataPresent()) GTEST_SKIP() << "set TALENT_SCREENSHOT_DIR to write the review screenshots";
  auto host = bootGameHeadless(eng::TestHostOptions{});
  ASSERT_TRUE(host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 200));
  host->runFrames(1);
  PlyPlayer& p = player();
  p.level = 120;
  for (int id : {1, 2, 4}) {
    PlyTalent t;
    t.id = id;
    t.level = 2;
    p.talent_array.set(id, t);
  }
  p.coin = eng::BigInt(123456789);
  p.addItem(ItemConfigId::role_talent_refresh_item_1, eng::BigInt(3));
  // The full roll has to come first, because it fills the slots. The second call then rerolls slot
  // 1, so that the detail picture, which presses RoleTalent1, has a candidate to show.
  p.refreshRoleTalent();
  p.refreshRoleTalentByPos(1, 1);
  const std::string out = dir;
  struct Shot {
    std::string screen, file;
    // Node paths inside the screen, pressed in order before the picture. They let one screen
    // appear twice under different file names.
    std::vector<std::string> presses;
  };
  const std::vector<Shot> shots = {
      {"UITalent", "talent_tree", {"ContentRoot/BookFloorCell3/PosBtn2"}},
      {"UIRoleTalent", "talent_role", {}},
      {"UIRoleTalent", "talent_role_detail", {"ContentRoot/RoleTalent1"}},
      {"UIRoleTalentList", "talent_role_list", {}},
      {"UISpiritTalent", "talent_spirit", {}},
      {"UIRoleForm", "talent_role_form", {}},
      {"UIRoleStar", "talent_role_star", {}},
  };
  for (const Shot& shot : shots) {
    UIManager::Instance().OpenUI(shot.screen);
    host->runFrames(2);
    Screen s{*host, shot.screen};
    for (const auto& press : shot.presses) EXPECT_TRUE(s.press(press)) << press;
    // Lets the effect of the presses settle before the picture is taken.
    host->runFrames(2);
    EXPECT_TRUE(eng::UiRuntime::screenshot(out + "/" + shot.file + ".png")) << shot.file;
    UIManager::Instance().CloseUI(shot.screen);
    host->runFrames(2);
  }
}

}  // namespace
