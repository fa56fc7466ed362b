// The equipment and packet rules on the shipped data set: every drop rolls
// complete pieces at every equipment tier, and every packet opens.
#include <string>
#include <vector>

#include "game/masterdata/config_source.hpp"
#include "game/masterdata/master_manager.hpp"
#include "rules_a_fixture.hpp"
#include "support/game_data.hpp"

namespace rules_a {
namespace {

// Runs the rules on the real configuration instead of fixture rows, so the expectations are
// relations that must hold for whatever the data contains, not fixed amounts.
class ShippedDataTest : public RulesATest {
 protected:
  // The base setup comes first and the real files are loaded after it. Absent files skip the test
  // and a failed load ends it with the loader's message; in both cases the test body does not run.
  void SetUp() override {
    RulesATest::SetUp();
    if (!test_support::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
    std::string error;
    ASSERT_TRUE(MasterManager::Instance().load(readConfigText, &error)) << error;
  }
  // Everything the player holds, summed: currencies, experience, items and pieces.
  eng::BigInt holdings() {
    // Adds unlike units on purpose: the sum has no meaning of its own and serves just for
    // comparing before with after. Pieces count by number, not by quality.
    eng::BigInt sum =
        player().coin + player().diamond + player().exp + player().level + player().getEquipCount();
    for (const auto& [id, item] : player().item_array) sum += item.count;
    return sum;
  }
};

TEST_F(ShippedDataTest, EveryDropRollsCompletePiecesAtEveryTier) {
  const MasterManager& master = MasterManager::Instance();
  // Without this check an empty drop table would let the loops below pass without testing a thing.
  ASSERT_FALSE(master.MstEquipDropDict.empty());
  std::vector<int> tiers;
  for (const auto& [id, row] : master.MstEquipLevelDict) tiers.push_back(id);
  // With no tier rows the drops are still rolled, at tier 1.
  if (tiers.empty()) tiers.push_back(1);
  for (int tier : tiers) {
    player().equip_level = tier;
    for (const auto& [dropId, drop] : master.MstEquipDropDict) {
      for (const PlyEquip& e : player().randomEquip(dropId, 20)) {
        SCOPED_TRACE("drop " + std::to_string(dropId) + " tier " + std::to_string(tier) + " quality " +
                     std::to_string(e.quality));
        ASSERT_NE(e.model_id, 0) << "type " << e.type << " has no model";
        ASSERT_NE(master.getEquipBase(tier, e.quality), nullptr);
        // A piece carries as many advance properties as its quality number: quality 3 needs three
        // entries, each with a non-zero id.
        ASSERT_EQ(e.advance_property_array.size(), static_cast<size_t>(e.quality));
        ASSERT_GT(e.base_word_value, 0) << "the base word has a value row";
        ASSERT_NE(e.extra_word_id_1, 0);
        for (const IdValuePairBig& w : e.advance_property_array) ASSERT_NE(w.id, 0);
        ASSERT_FALSE(e.getName().empty());
      }
    }
  }
}

TEST_F(ShippedDataTest, EveryPacketOpensAndIsTaken) {
  int packets = 0;
  for (const auto& [id, item] : MasterManager::Instance().MstItemDict) {
    // Packets are the items of type 4 or 5; other items are passed over.
    if (item->type != 4 && item->type != 5) continue;
    SCOPED_TRACE(id);
    ++packets;
    player().addItem(id, 2);
    // Taken after the two packets are added, so they are part of the sum. If it is 50 here,
    // opening both for nothing would leave 48; a result above before - 2 therefore proves a grant.
    const eng::BigInt before = holdings();
    ASSERT_TRUE(player().usePacketItem(id, 2));
    EXPECT_EQ(player().getItemCount(id), 0);
    EXPECT_GT(holdings(), before - 2) << "opening grants something";
  }
  // Fails if the data holds no packet at all, when the loop would have checked nothing.
  EXPECT_GT(packets, 0);
}

}  // namespace
}  // namespace rules_a
