// Every table as loaded, compared whole. The fixture set's digests were
// recorded from an earlier loader, so that a faster loading path that changes
// any record, key or order shows here; the shipped set must load the same on
// one CPU as on every worker, and prints its digests for comparing builds.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/lookup_misses.hpp"
#include "masterdata_fixture.hpp"
#include "support/one_cpu.hpp"
#include "table_digest.hpp"

namespace {

using masterdata_test::tableDigests;

// Serves the asset files to the loader in the same form as the fixture source: it fills text and
// returns true, or returns false and leaves text untouched when the file cannot be opened.
ConfigTextSource shippedSource() {
  return [](const std::string& path, std::string& text) {
    std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/assets/" + path + ".json", std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
  };
}

// Writes lower-case digits without leading zeros, so some recorded digests have fewer than 16
// digits, such as 5b3865e097145c0 with 15. A padded value would not match the list.
std::string hex(uint64_t v) {
  std::ostringstream s;
  s << std::hex << v;
  return s.str();
}

TEST(TableDigest, TheFixtureSetLoadsToItsRecordedDigests) {
  // The entries follow the TABLE order of tableDigests. When a fixture table or a record's fields
  // change on purpose, the affected digests have to be recorded anew.
  const std::vector<std::pair<std::string, std::string>> recorded = {
    {"uiConfigDict", "507aea3e76a36e0c"},
    {"MstItemDict", "6d359c8d00ae0e47"},
    {"MstLevelDict", "d4a6a940587fe1b6"},
    {"MstAccumulativeAdvertiseDict", "ead15898e7334b56"},
    {"MstArtifactDict", "fda68b543c022dbc"},
    {"MstChallengeDict", "ff329ecfd3cc72b5"},
    {"MstGoldFingerDict", "a5fe5fd433941be1"},
    {"MstLotteryDict", "4541b4cc50a53bb9"},
    {"MstLotteryDictByGroup", "2bc06b5eda4c7ab3"},
    {"MstMapDict", "6d18a3ca22e5ff09"},
    {"MstMonsterRecordDict", "c721f976d0b1edf4"},
    {"MstMonsterRecordDictByType", "17f172a88d42aa58"},
    {"MstOnlineRewardDict", "9dfbfcd59efca0ff"},
    {"MstParamDict", "5b3865e097145c0"},
    {"MstRoleFormDict", "561a2fa361c8e4"},
    {"MstRoleStarDict", "5b25f662c86b5888"},
    {"MstRoleTalentDict", "d3e2e41fe7dd6ce3"},
    {"MstShopDict", "6a937a227dd83352"},
    {"MstPropertyShopDict", "288eb62b0bec2825"},
    {"MstSignDict", "baacfe30bd4cf085"},
    {"MstSkillDict", "24efb9543ea3543e"},
    {"MstSkillUpgradeDict", "ed6dae5059df7ee5"},
    {"MstSkillStarDict", "c8ca863b3f69fa5"},
    {"MstSwordStarDict", "7524e070783e2486"},
    {"MstTalentDict", "9765e1cfed194514"},
    {"MstTalentDictByGroup", "cadbe3b3dae75231"},
    {"MstTaskDict", "fa101cfb636ef590"},
    {"MstTaskDictByType", "254c12dedcb4b790"},
    {"MstTowerDict", "aa9561e3cd7c1b70"},
    {"MstEquipDropDict", "955e4840a01d5f58"},
    {"MstEquipBaseDict", "fa510791893bd783"},
    {"MstEquipBaseDictByLevel", "7e1d4b33a882518c"},
    {"MstEquipFirstNameDict", "81f5baea02b6d691"},
    {"MstEquipModelDict", "503c123bc8863f7e"},
    {"MstEquipWordDict", "aa56c24135074a8d"},
    {"MstEquipPropertyDict", "cc139f3f7ad0efa9"},
    {"MstEquipPropertyDictByLevel", "9fbd01fc5496502"},
    {"MstEquipUpgradeDict", "95b83aba79e04661"},
    {"MstLevelNameDict", "9840acaf072a6f12"},
    {"MstEquipLevelDict", "2790359f24a53c40"},
    {"MstSwordAdvanceDict", "4401e2944351fa9a"},
    {"MstRolePropertyDict", "806f71976fd16a54"},
    {"MstLotteryLevelDict", "5b57b0fe41e154f"},
    {"MstChipUpgradeDict", "953a8f1bb62101a4"},
    {"MstAncientWeaponDict", "35db064aac453683"},
    {"MstAncientClothDict", "fb52d6a8bd66c730"},
    {"MstSpiritTalentDict", "c4173ad487c630eb"},
    {"MstSpiritTalentPointDict", "df3429b431eef832"},
    {"MstBulletDict", "2793d6782cf02e0d"},
    {"MstTimeSystemDict", "4d2d2dfb2121fdfe"},
    {"MstAdvertisePropertyDict", "8dc280cc5ce5cb59"},
    {"MstSwordDict", "3eeaff5267a886aa"},
    {"MstSwordUnlockDict", "17fae40da253ff1d"},
    {"MstCollectDictByType", "a206334f0a84798"},
  };
  // A registry of its own, apart from the shared instance, so nothing another test has loaded can
  // enter the digests.
  MasterManager mm;
  std::string error;
  ASSERT_TRUE(mm.load(masterdata_test::fixtureSource(), &error)) << error;
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& [name, digest] : tableDigests(mm)) got.emplace_back(name, hex(digest));
  // Comparing the whole list also catches a missing, extra or misplaced table, not just a changed
  // digest.
  EXPECT_EQ(got, recorded);
}

TEST(TableDigest, TheShippedSetLoadsTheSameOnOneCpuAsOnEveryWorker) {
  eng::LookupMisses::Suppress quiet;
  std::string error;
  // Loaded before the CPU is pinned, so this load may use all the workers there are.
  MasterManager wide;
  ASSERT_TRUE(wide.load(shippedSource(), &error)) << error;
  MasterManager narrow;
  {
    // The pin lives for this block alone and covers the second load; digesting and comparing
    // happen after it has gone.
    test_support::OneCpu pinned;
    ASSERT_TRUE(narrow.load(shippedSource(), &error)) << error;
  }
  const auto digests = tableDigests(wide);
  // Each side is a list of name and digest pairs, so a difference points at the dictionary that
  // depended on how the work was split.
  EXPECT_EQ(digests, tableDigests(narrow));
  // Folds names and digests into one number, so two builds can be compared by the last line first
  // and by the table lines when it differs.
  masterdata_test::Digest whole;
  for (const auto& [name, digest] : digests) {
    whole.add(name);
    whole.add(digest);
    std::cout << name << " " << hex(digest) << "\n";
  }
  std::cout << "shipped data set: " << hex(whole.value()) << "\n";
}

}  // namespace
