// Saved levels above what the rules can reach come in at their caps.
#include "save_pipeline_fixture.hpp"

namespace {

using namespace save_pipeline;

// Values up to the cap must load unchanged and silently; larger ones are cut to it and logged.
TEST_F(SavePipeline, AnUpgradeLevelAboveItsCapLoadsAtTheCap) {
  for (int upgrade : {19, 20, 21, 30, 100000}) {
    SCOPED_TRACE(upgrade);
    DataManager& dm = restart();
    PlyEquip piece = makeEquip(77, 2, {});
    piece.upgrade_level = upgrade;
    // Leaves this piece as the only equipment, so no other piece can cause the log line.
    dm.player->equip_array.clear();
    dm.player->equip_array.set(77, piece);
    ASSERT_TRUE(dm.save());
    ASSERT_TRUE(dm.flushSaves());
    // Capturing starts after the save is flushed, so only lines from the load that follows are
    // searched.
    eng::LogCapture logs;
    DataManager& next = restart();
    ASSERT_EQ(next.lastLoadResult(), DataManager::LoadResult::Loaded);
    EXPECT_EQ(next.player->equip_array.at(77).upgrade_level, std::min(upgrade, kUpgradeLevelCap));
    EXPECT_EQ(logs.contains("beyond what the game can reach"), upgrade > kUpgradeLevelCap);
  }
}

// The caps are read from the loaded tables, so the test follows the data when a limit changes.
TEST_F(SavePipeline, LevelsAboveTheCapsOfTheirTableRowsLoadAtTheCaps) {
  const MasterManager& master = MasterManager::Instance();
  const int talentCap = master.getTalent(1)->level_limit;
  const int spiritCap = master.getSpiritTalent(1)->level_limit;
  const int weaponCap = master.getAncientWeapon(101001)->level_limit;
  // Were a cap 10, the saved levels would be 10, 11 and 35, and all three must load as 10.
  for (int above : {0, 1, 25}) {
    SCOPED_TRACE(above);
    DataManager& dm = restart();
    dm.player->talent_array.set(1, PlyTalent::Create(1, talentCap + above));
    // set() returns a reference to the stored entry, so the level assigned here reaches the player
    // that is saved.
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

// Level and star are capped independently: kind 3 with level 101 and star 30 loses one level and
// keeps its star. The level cap differs by kind, 99999 for kinds 1 and 2 but 100 for kinds 3 and
// 6.
TEST_F(SavePipeline, ABloodlineAboveItsCapsLoadsAtThem) {
  const struct {
    int kind, level, star, wantLevel, wantStar;
  } cases[] = {
      {1, 99999, 100, 99999, 100}, {2, 100000, 101, 99999, 100}, {3, 100, 30, 100, 30},
      {3, 101, 30, 100, 30},       {6, 5000, 5000, 100, 100},
  };
  for (const auto& c : cases) {
    // Packs kind and level into one number for the failure message: kind 3 at level 101 shows as
    // 3000101.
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

namespace {

using namespace save_pipeline;

// Returns the highest key, not the number of rows, so gaps in the numbering do not matter. An
// empty table gives 0, which the test below rejects.
template <class Table>
int lastRowOf(const Table& table) {
  int last = 0;
  for (const auto& entry : table) last = std::max(last, entry.first);
  return last;
}

// Levels raised one table row at a time come in at most at their table's
// last row, one past it and far past it alike; at the last row they stay.
TEST_F(SavePipeline, LevelsRaisedRowByRowLoadAtMostAtTheirTablesLastRow) {
  const MasterManager& m = MasterManager::Instance();
  int collectRing = 0;
  // The ring limit comes from the level field of the rows instead of their keys, so lastRowOf()
  // does not fit here.
  for (const auto& entry : *m.getCollectArray(2)) collectRing = std::max(collectRing, entry.second->level);
  const struct {
    const char* name;
    int last;
    // Writes the level into the live player before saving. Most array cases store an entry under a
    // fixed id first, while the sword case changes the first sword the player already has and so
    // needs one to exist.
    std::function<void(PlyPlayer&, int)> set;
    // Reads the same level back from the reloaded player, so each pair must address the same field
    // or entry.
    std::function<int(const PlyPlayer&)> get;
  } cases[] = {
      {"role star", lastRowOf(m.MstRoleStarDict), [](PlyPlayer& p, int v) { p.role_star_level = v; },
       [](const PlyPlayer& p) { return p.role_star_level; }},
      {"tower", lastRowOf(m.MstTowerDict), [](PlyPlayer& p, int v) { p.tower_level = v; },
       [](const PlyPlayer& p) { return p.tower_level; }},
      {"time system", lastRowOf(m.MstTimeSystemDict), [](PlyPlayer& p, int v) { p.time_system_level = v; },
       [](const PlyPlayer& p) { return p.time_system_level; }},
      {"advertise property", lastRowOf(m.MstAdvertisePropertyDict),
       [](PlyPlayer& p, int v) { p.advertise_property_level = v; },
       [](const PlyPlayer& p) { return p.advertise_property_level; }},
      {"spirit talent points", lastRowOf(m.MstSpiritTalentPointDict),
       [](PlyPlayer& p, int v) { p.spirit_talent_level = v; },
       [](const PlyPlayer& p) { return p.spirit_talent_level; }},
      {"ring collection", collectRing, [](PlyPlayer& p, int v) { p.collect_ring_level = v; },
       [](const PlyPlayer& p) { return p.collect_ring_level; }},
      {"role property 7", lastRowOf(m.MstRolePropertyDict),
       [](PlyPlayer& p, int v) { p.role_property_level_array.set(7, v); },
       [](const PlyPlayer& p) { return p.role_property_level_array.at(7); }},
      {"bullet", lastRowOf(m.MstBulletDict),
       [](PlyPlayer& p, int v) { p.bullet_array.set(3, PlyBullet::Create(3)).level = v; },
       [](const PlyPlayer& p) { return p.bullet_array.at(3).level; }},
      {"sword", lastRowOf(m.MstSwordDict),
       [](PlyPlayer& p, int v) { p.sword_array.begin()->second.level = v; },
       [](const PlyPlayer& p) { return p.sword_array.begin()->second.level; }},
      {"skill", lastRowOf(m.MstChipUpgradeDict),
       [](PlyPlayer& p, int v) { p.skill_array.set(301001, PlySkill::Create(301001)).level = v; },
       [](const PlyPlayer& p) { return p.skill_array.at(301001).level; }},
      {"ancient cloth", lastRowOf(m.MstChipUpgradeDict),
       [](PlyPlayer& p, int v) {
         p.ancient_cloth_array.set(201001, PlyAncientCloth::Create(201001)).level = v;
       },
       [](const PlyPlayer& p) { return p.ancient_cloth_array.at(201001).level; }},
  };
  for (const auto& c : cases) {
    // A limit of 0 would mean that no rows were found, and the comparisons below would then prove
    // nothing.
    ASSERT_GT(c.last, 0) << c.name;
    // With a last row of 50, the saved levels 49, 50, 51 and 99999 must load as 49, 50, 50 and 50.
    // The first two catch a cap that is set too low.
    for (int saved : {c.last - 1, c.last, c.last + 1, 99'999}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(saved));
      // Each value goes through its own restart, save and reload, so a level cut by one load is
      // set afresh before the next.
      DataManager& dm = restart();
      c.set(*dm.player, saved);
      ASSERT_TRUE(dm.save());
      ASSERT_TRUE(dm.flushSaves());
      EXPECT_EQ(c.get(*restart().player), std::min(saved, c.last));
    }
  }
}

}  // namespace
