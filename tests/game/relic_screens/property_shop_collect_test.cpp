/*
 * Exercises the property shop and the collect screen by buying from them and comparing lists,
 * texts, toasts and player counters after each stage. The shop fixture adds its own offers to the
 * shared master tables and removes them afterwards, so limits and values are known in advance,
 * while the collect test reads the loaded rows. Purchases change the player record, and the lists
 * are then expected to follow it. Currency is set to an exact amount so that the point where money
 * runs out is predictable.
 */
#include <memory>
#include <string>
#include <vector>

#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/shell/common_util.hpp"
#include "relic_screens_support.hpp"

using namespace relic;

namespace {

constexpr const char* kOffers =
    "ContentRoot/PropertyShopItemList/PropertyShopItemListView/PropertyShopItemListContent";
constexpr const char* kBought =
    "ContentRoot/PropertyShopPropertyList/PropertyShopPropertyListView/PropertyShopPropertyListContent";
constexpr const char* kEquipList =
    "ContentRoot/CollectEquipList/CollectEquipListView/CollectEquipListContent";
constexpr const char* kRingList = "ContentRoot/CollectRingList/CollectRingListView/CollectRingListContent";

// Takes the value separately from the type and id, so a caller can ask for a total over several
// pieces.
std::string propertyLine(int type, int id, const eng::BigInt& value) {
  return StringManager::GetPropertyString(id) + " " +
         StringManager::GetPropertyValueStr(Property(type, id, value));
}

class PropertyShopScreen : public RelicScreens {
 protected:
  void SetUp() override {
    RelicScreens::SetUp();
    // A skip or fatal failure in the base SetUp returns just from that function, so it has to be
    // checked here before the player and tables are touched.
    if (IsSkipped() || HasFatalFailure()) return;
    MasterManager& mst = MasterManager::Instance();
    const MstPropertyShop* base = mst.getPropertyShop(1);
    ASSERT_NE(base, nullptr);
    // The offers are copies of row 1, which leaves the loaded row unchanged. Fields not
    // overridden, such as the cost, stay equal to those of row 1.
    auto limited = std::make_shared<MstPropertyShop>(*base);
    limited->id = kLimited, limited->type = 1, limited->buy_limit = 5, limited->quality = 4;
    // A round value makes the bought totals easy to follow: 2 pieces give 400 and 3 give 600.
    limited->property.value = 200;
    auto unlimited = std::make_shared<MstPropertyShop>(*base);
    unlimited->id = kUnlimited, unlimited->type = 2, unlimited->buy_limit = 0, unlimited->quality = 3;
    unlimited->desc = "两小时收益";
    auto soldOut = std::make_shared<MstPropertyShop>(*base);
    soldOut->id = kSoldOut, soldOut->buy_limit = 3;
    mst.MstPropertyShopDict.set(kLimited, limited);
    mst.MstPropertyShopDict.set(kUnlimited, unlimited);
    mst.MstPropertyShopDict.set(kSoldOut, soldOut);

    PlyPlayer& p = player();
    p.property_shop_item_array.clear();
    // The arguments are slot, offer id and pieces already bought. Slot 1 has one piece left of 5,
    // slot 2 has no limit, and slot 3 has reached its limit of 3.
    p.property_shop_item_array.set(1, PlyPropertyShopItem::Create(1, kLimited, 4));
    p.property_shop_item_array.set(2, PlyPropertyShopItem::Create(2, kUnlimited, 0));
    p.property_shop_item_array.set(3, PlyPropertyShopItem::Create(3, kSoldOut, 3));
    p.property_shop_item_array.set(4, PlyPropertyShopItem::Create(4, 987654, 0));  // no such offer
    p.property_shop_buy_array.clear();
    // Bought totals are kept by offer id, apart from the slot counts. The 2 here differs from the
    // 4 in slot 1 on purpose, so a total taken from the wrong place would show.
    p.property_shop_buy_array.set(kLimited, IdValuePair::Create(kLimited, 2));
    cost = base->cost_count;
  }
  void TearDown() override {
    // The master tables outlive a single test, so the added rows must be erased or later tests
    // would see them.
    MasterManager& mst = MasterManager::Instance();
    for (int id : {kLimited, kUnlimited, kSoldOut}) mst.MstPropertyShopDict.erase(id);
  }

  static constexpr int kLimited = 99001, kUnlimited = 99002, kSoldOut = 99003;
  int64_t cost = 0;
};

TEST_F(PropertyShopScreen, ListsBuyableOffersAndMovesAPurchaseIntoTheBoughtTotals) {
  PlyPlayer& p = player();
  // Pays for exactly three purchases: one limited piece and two unlimited ones. The fourth press
  // finds no money.
  p.diamond = eng::BigInt(static_cast<long>(cost * 3));
  ASSERT_TRUE(open("UIPropertyShop"));
  const MstPropertyShop* limited = MasterManager::Instance().getPropertyShop(kLimited);

  // The sold-out entry and the one without an offer row are left out.
  auto offers = cells("UIPropertyShop", kOffers);
  ASSERT_EQ(offers.size(), 2u);
  // The expected count is compared just for offers that show one.
  struct OfferLook {
    const char* what;
    std::string value;
    bool countShown;
    std::string count;
    bool special;
  };
  // Type 1 shows the property line and type 2 its description. A buy limit of 0 hides the count,
  // and the special mark appears at quality 4 but not at 3.
  const std::vector<OfferLook> looks{
      {"limited quality-4 property offer", propertyLine(limited->property.type, limited->property.id, 200),
       true, "4/5", true},
      {"unlimited quality-3 income offer", "两小时收益", false, "", false},
  };
  for (size_t i = 0; i < looks.size(); ++i) {
    SCOPED_TRACE(looks[i].what);
    EXPECT_EQ(cellText(offers[i], "Value"), looks[i].value);
    EXPECT_EQ(cellText(offers[i], "Cost"),
              "消耗：" + MasterManager::Instance().getItemName(limited->cost_id) +
                  CommonUtil::FormatNumber(eng::BigInt(static_cast<long>(cost))));
    EXPECT_EQ(cellShown(offers[i], "Count"), looks[i].countShown);
    if (looks[i].countShown) {
      EXPECT_EQ(cellText(offers[i], "Count"), looks[i].count);
    }
    EXPECT_EQ(cellShown(offers[i], "Special"), looks[i].special);
  }
  auto bought = cells("UIPropertyShop", kBought);
  ASSERT_EQ(bought.size(), 1u);
  // Two recorded pieces at 200 each; the 4 pieces in the slot would have given 800.
  EXPECT_EQ(cellText(bought[0], "Value"), propertyLine(limited->property.type, limited->property.id, 400));

  // The fifth piece uses up the limit: the offer leaves, the total grows.
  ASSERT_TRUE(clickCell(offers[0], "BuyBtn"));
  // The purchase changes the list, so the cells are fetched again instead of reusing pointers to
  // the earlier ones.
  offers = cells("UIPropertyShop", kOffers);
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(cellText(offers[0], "Value"), "两小时收益");
  bought = cells("UIPropertyShop", kBought);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(cellText(bought[0], "Value"), propertyLine(limited->property.type, limited->property.id, 600));
  EXPECT_EQ(p.property_shop_item_array.find(1)->count, 5);

  // The unlimited offer stays listed and pressable; the third press has no money.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(clickCell(cells("UIPropertyShop", kOffers)[0], "BuyBtn"));
  offers = cells("UIPropertyShop", kOffers);
  ASSERT_EQ(offers.size(), 1u);
  // The result is an optional, so a missing button also fails the comparison with true.
  EXPECT_EQ(host->interactable("@UIPropertyShop/" + std::string(kOffers) + "/PropertyShopItemCell/BuyBtn"),
            true);
  clearToasts();
  clickCell(offers[0], "BuyBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"货币不足"});
  EXPECT_EQ(cells("UIPropertyShop", kOffers).size(), 1u);
  // The refused press must not count as a purchase.
  EXPECT_EQ(p.property_shop_item_array.find(2)->count, 2);
  // The income offer adds nothing to the property totals, so they remain at three limited pieces.
  EXPECT_EQ(cellText(cells("UIPropertyShop", kBought)[0], "Value"),
            propertyLine(limited->property.type, limited->property.id, 600));
}

TEST_F(PropertyShopScreen, MaskClosesTheShop) {
  ASSERT_TRUE(open("UIPropertyShop"));
  tapOutside();
  EXPECT_FALSE(isOpen("UIPropertyShop"));
}

using CollectScreen = RelicScreens;

// A list runs from level 1 to five levels past the one owned when the screen opens, and levels
// must be bought in order.
TEST_F(CollectScreen, ListsFiveLevelsAheadAndBuysOnlyTheNextOne) {
  PlyPlayer& p = player();
  p.collect_equip_level = 0;
  p.collect_ring_level = 0;
  p.coin = 0;
  const MasterManager& mst = MasterManager::Instance();
  ASSERT_TRUE(open("UICollect"));

  for (const char* list : {kEquipList, kRingList}) {
    SCOPED_TRACE(list);
    auto rows = cells("UICollect", list);
    ASSERT_EQ(rows.size(), 5u);
    // Compares pointers, not text, which works because the loop walks over these same two
    // constants.
    const int type = list == kEquipList ? 1 : 2;
    for (int level = 1; level <= 5; ++level) {
      eng::SceneObject* cell = rows[level - 1];
      const MstCollect* row = mst.getCollect(type, level);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(cellText(cell, "Name"), row->name);
      EXPECT_EQ(cellText(cell, "Cost"), "花费灵石" + CommonUtil::FormatNumber(row->need_coin));
      EXPECT_TRUE(cellShown(cell, "BuyBtn"));
      EXPECT_FALSE(cellShown(cell, "Tips"));
      const MstProperty* triples[] = {&row->base_property_1, &row->base_property_2, &row->base_property_3};
      for (int k = 0; k < 3; ++k) {
        // A type of 0 or less marks an unused property slot, whose text has to be blank.
        const std::string expected =
            triples[k]->type <= 0 ? "" : propertyLine(triples[k]->type, triples[k]->id, triples[k]->value);
        EXPECT_EQ(cellText(cell, "Property" + std::to_string(k + 1)), expected) << "level " << level;
      }
    }
  }

  auto equip = cells("UICollect", kEquipList);
  struct Refusal {
    int level;
    const char* toast;
  };
  // Level 3 is refused for its order although the player has no coins either, so the order rule is
  // tested before the price. Level 1 is next in line and fails on money alone.
  for (const Refusal& r : std::vector<Refusal>{{3, "请先购买上一件"}, {1, "货币不足"}}) {
    clearToasts();
    clickCell(equip[r.level - 1], "BuyBtn");
    EXPECT_EQ(toasts(), std::vector<std::string>{r.toast}) << "level " << r.level;
    EXPECT_TRUE(cellShown(equip[r.level - 1], "BuyBtn"));
    EXPECT_EQ(p.collect_equip_level, 0);
  }

  // Exactly the price, so a purchase at the boundary has to succeed.
  p.coin = mst.getCollect(1, 1)->need_coin;
  ASSERT_TRUE(clickCell(equip[0], "BuyBtn"));
  EXPECT_EQ(p.collect_equip_level, 1);
  // A bought row stays in the list but swaps its cost and button for the tip.
  EXPECT_TRUE(cellShown(equip[0], "Tips"));
  EXPECT_FALSE(cellShown(equip[0], "Cost"));
  EXPECT_FALSE(cellShown(equip[0], "BuyBtn"));
  EXPECT_TRUE(cellShown(equip[1], "BuyBtn"));
  EXPECT_EQ(cells("UICollect", kEquipList).size(), 5u);  // level 6 waits for the next opening

  close("UICollect");
  ASSERT_TRUE(open("UICollect"));
  // Equip level 1 plus five ahead gives 6 rows, while the ring list still starts from level 0 and
  // keeps 5.
  EXPECT_EQ(cells("UICollect", kEquipList).size(), 6u);
  EXPECT_EQ(cells("UICollect", kRingList).size(), 5u);
}

}  // namespace
