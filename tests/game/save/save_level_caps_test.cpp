// Saved levels above what the rules can reach come in at their caps.
#include "save_pipeline_fixture.hpp"

namespace {

using namespace save_pipeline;

TEST_F(SavePipeline, AnUpgradeLevelAboveItsCapLoadsAtTheCap) {
  for (int upgrade : {19, 20, 21, 30, 100000}) {
    SCOPED_TRACE(upgrade);
    DataManager& dm = restart();
    PlyEquip piece = makeEquip(77, 2, {});
    piece.upgrade_level = upgrade;
    dm.player->equip_array.clear();
    dm.player->equip_array.set(77, piece);
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
    eng::LogCapture logs;
    DataManager& next = restart();
    ASSERT_EQ(next.lastLoadResult(), DataManager::LoadResult::Loaded);
    EXPECT_EQ(next.player->equip_array.at(77).upgrade_level, std::min(upgrade, kUpgradeLevelCap));
    EXPECT_EQ(logs.contains("beyond what the game can reach"), upgrade > kUpgradeLevelCap);
  }
}

TEST_F(SavePipeline, LevelsAboveTheCapsOfTheirTableRowsLoadAtTheCaps) {
  const MasterManager& master = MasterManager::Instance();
  const int talentCap = master.getTalent(1)->level_limit;
  const int spiritCap = master.getSpiritTalent(1)->level_limit;
  const int weaponCap = master.getAncientWeapon(101001)->level_limit;
  for (int above : {0, 1, 25}) {
    SCOPED_TRACE(above);
    DataManager& dm = restart();
    dm.player->talent_array.set(1, PlyTalent::Create(1, talentCap + above));
    dm.player->spirit_talent_array.set(1, PlySpiritTalent::Create(1)).level = spiritCap + above;
    dm.player->ancient_weapon_array.set(101001, PlyAncientWeapon::Create(101001)).level = weaponCap + above;
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
    const PlyPlayer& p = *restart().player;
    EXPECT_EQ(p.talent_array.at(1).level, talentCap);
    EXPECT_EQ(p.spirit_talent_array.at(1).level, spiritCap);
    EXPECT_EQ(p.ancient_weapon_array.at(101001).level, weaponCap);
  }
}

TEST_F(SavePipeline, ABloodlineAboveItsCapsLoadsAtThem) {
  const struct {
    int kind, level, star, wantLevel, wantStar;
  } cases[] = {
      {1, 99999, 100, 99999, 100}, {2, 100000, 101, 99999, 100}, {3, 100, 30, 100, 30},
      {3, 101, 30, 100, 30},       {6, 5000, 5000, 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind * 1000000 + c.level);
    DataManager& dm = restart();
    PlyBlood& blood = dm.player->blood_array.set(c.kind, PlyBlood::Create(c.kind));
    blood.level = c.level;
    blood.star = c.star;
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
    const PlyBlood& loaded = restart().player->blood_array.at(c.kind);
    EXPECT_EQ(loaded.level, c.wantLevel);
    EXPECT_EQ(loaded.star, c.wantStar);
  }
}

}  // namespace
