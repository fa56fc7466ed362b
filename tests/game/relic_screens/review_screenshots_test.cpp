/*
 * Fills the player with a few artifacts, cloths and purchases, then opens six screens one after
 * another and saves a picture of each, ending with the artifact detail popup over its list. The
 * state has to be in place before a screen opens, because the pictures are taken two frames later.
 * Without the environment variable the test skips before it touches the player.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/ui_runtime.hpp"
#include "game/masterdata/master_manager.hpp"
#include "relic_screens_support.hpp"

using namespace relic;

namespace {

// Writes the screens for review when RELIC_SCREENSHOT_DIR names a folder;
// skipped otherwise, so ordinary runs write nothing.
using RelicScreenReview = RelicScreens;

TEST_F(RelicScreenReview, WritesScreenshots) {
  const char* dir = std::getenv("RELIC_SCREENSHOT_DIR");
  if (!dir) GTEST_SKIP() << "set RELIC_SCREENSHOT_DIR to write the review screenshots";
  PlyPlayer& p = player();
  p.artifact_array.set(401001, PlyArtifact::Create(401001, 2));
  p.addItem(401001, eng::BigInt(3));
  p.addItem(401002, eng::BigInt(5));
  p.ancient_cloth_array.set(201001, PlyAncientCloth{201001, 3});
  p.ancient_cloth_array.set(201002, PlyAncientCloth{201002, 1});
  // The worn id is one of the two cloths entered above, at level 1, while 201001 stays owned but
  // unworn.
  p.ancient_cloth_wear_id = 201002;
  p.addItem(201001, eng::BigInt(4));
  p.collect_equip_level = 2;
  int n = 0;
  // Gives the first two shop rows different purchase counts: the first gets 1, the second 2, and
  // later rows are passed over.
  for (const auto& [id, row] : MasterManager::Instance().MstPropertyShopDict)
    if (n < 2) p.property_shop_buy_array.set(id, IdValuePair::Create(id, ++n));
  const std::string out = dir;
  struct Shot {
    std::string screen, file;
    std::vector<std::string> presses;
  };
  const std::vector<Shot> shots = {
      {"UIPropertyShop", "relic_property_shop", {}},
      {"UIArtifact", "relic_artifact", {}},
      {"UICollect", "relic_collect", {}},
      {"UIAncientEquip", "relic_ancient_equip", {}},
      {"UIAncientWeapon", "relic_ancient_weapon", {}},
      {"UIAncientCloth", "relic_ancient_cloth", {}},
  };
  for (const Shot& shot : shots) {
    ASSERT_TRUE(open(shot.screen)) << shot.screen;
    for (const auto& path : shot.presses) EXPECT_TRUE(press(shot.screen, path)) << path;
    host->runFrames(2);
    EXPECT_TRUE(eng::UiRuntime::screenshot(out + "/" + shot.file + ".png")) << shot.file;
    close(shot.screen);
    host->runFrames(1);
  }
  // The artifact detail popup over its list.
  ASSERT_TRUE(open("UIArtifact"));
  auto list = cells("UIArtifact", "ContentRoot/ArtifactList/ArtifactListView/ArtifactListContent");
  // The click below indexes the first cell, so an empty list must stop the test here.
  ASSERT_FALSE(list.empty());
  ASSERT_TRUE(clickCell(list[0], "ClickBtn"));
  host->runFrames(2);
  EXPECT_TRUE(eng::UiRuntime::screenshot(out + "/relic_artifact_detail.png"));
}

}  // namespace
