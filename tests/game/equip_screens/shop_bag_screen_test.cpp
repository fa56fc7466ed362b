#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "equip_screens_support.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/shell/common_util.hpp"

using namespace equip_screens;

namespace {

constexpr const char* kShopGrid = "ContentRoot/ShopItemList/ShopItemListView/ShopItemListContent";
constexpr const char* kBagGrid = "ContentRoot/BagList/BagListView/BagListContent";
constexpr const char* kItemPanel = "ContentRoot/ItemDetialPanel";
constexpr const char* kItemContent = "ContentRoot/ItemDetialPanel/ItemDetialContent/";

class ShopBagScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
    host = bootToTitle();
  }
  // The reward texts of the listed offers, in list order.
  std::vector<std::string> rewards(const Screen& s) {
    std::vector<std::string> out;
    for (auto* c : s.cells(kShopGrid)) out.push_back(cellText(c, "Reward"));
    return out;
  }
  std::unique_ptr<eng::TestHost> host;
};

// An offer of type 2 sells equipment: its id is an equipment drop, not an item.
std::vector<std::string> expectedRewards(int shop) {
  std::vector<std::string> out;
  for (const MstShop* row : MasterManager::Instance().getShopArrayByType(shop))
    out.push_back((row->reward_type == 2 ? std::string("装备")
                                         : MasterManager::Instance().getItemName(row->reward_id)) +
                  " x" + CommonUtil::FormatNumber(eng::BigInt(row->reward_count)));
  return out;
}

std::string spriteOf(eng::SceneObject* cell, const std::string& child) {
  eng::SceneObject* node = cell ? cell->find(child) : nullptr;
  eng::Image* image = node ? node->getComponent<eng::Image>() : nullptr;
  return image ? image->spritePath() : "<no image>";
}

TEST_F(ShopBagScreens, ShopTabsListTheirOwnOffersAndColourTheChosenTab) {
  ASSERT_TRUE(open(*host, "UIShop"));
  Screen s{*host, "UIShop"};
  struct Case {
    const char* tab;
    int shop;
  };
  for (const Case& c : std::vector<Case>{{nullptr, 1},
                                         {"OpenDiamondBtn", 2},
                                         {"OpenTowerCoinBtn", 3},
                                         {"OpenTowerCoinBtn", 3},
                                         {"OpenCoinBtn", 1}}) {
    if (c.tab) s.press(std::string("ContentRoot/") + c.tab);
    SCOPED_TRACE("shop " + std::to_string(c.shop));
    EXPECT_EQ(rewards(s), expectedRewards(c.shop));
    const char* tabs[] = {"OpenCoinBtn", "OpenDiamondBtn", "OpenTowerCoinBtn"};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(host->color(s.at(std::string("ContentRoot/") + tabs[i] + "/Text")).value_or(eng::Color{}),
                CommonUtil::GetColor(i + 1 == c.shop ? "#FF3400" : "#000000"))
          << tabs[i];
  }
}

// Each shop's equipment offer shows a piece of equipment: the picture of the
// drop's first equipment type, the frame of its lowest quality and "装备 x1",
// never an item of the same id.
TEST_F(ShopBagScreens, EquipmentOffersShowEquipment) {
  const MasterManager& mst = MasterManager::Instance();
  ASSERT_TRUE(open(*host, "UIShop"));
  Screen s{*host, "UIShop"};
  int seen = 0;
  for (const auto& [shop, tab] : std::vector<std::pair<int, const char*>>{
           {1, "OpenCoinBtn"}, {2, "OpenDiamondBtn"}, {3, "OpenTowerCoinBtn"}}) {
    s.press(std::string("ContentRoot/") + tab);
    const auto rows = mst.getShopArrayByType(shop);
    const auto cells = s.cells(kShopGrid);
    ASSERT_EQ(cells.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]->reward_type != 2) continue;
      SCOPED_TRACE("offer " + std::to_string(rows[i]->id));
      const MstEquipDrop* drop = mst.getEquipDrop(rows[i]->reward_id);
      ASSERT_NE(drop, nullptr);
      ASSERT_FALSE(drop->equip_type.empty());
      int lowest = 0;
      for (const auto& q : drop->quality_pool)
        if (lowest == 0 || q.id < lowest) lowest = q.id;
      std::string picture;
      for (const auto& [id, model] : mst.MstEquipModelDict)
        if (model->equip_type == drop->equip_type.front()) {
          picture = model->equip_path;
          break;
        }
      EXPECT_EQ(cellText(cells[i], "Reward"),
                "装备 x" + CommonUtil::FormatNumber(eng::BigInt(rows[i]->reward_count)));
      EXPECT_EQ(spriteOf(cells[i], "Img"), picture);
      EXPECT_EQ(spriteOf(cells[i], "Quality"), MasterManager::getItemQualityPath(lowest));
      ++seen;
    }
  }
  EXPECT_GT(seen, 0) << "no shop sells equipment";
}

TEST_F(ShopBagScreens, BuyingPaysCountsTheLimitAndARefusalChangesNothing) {
  PlyPlayer& p = player();
  p.diamond = 0;
  ASSERT_TRUE(open(*host, "UIShop"));
  Screen s{*host, "UIShop"};
  s.press("ContentRoot/OpenDiamondBtn");
  // The second diamond offer (row 7: 100 diamonds, five a day).
  auto cells = s.cells(kShopGrid);
  ASSERT_GE(cells.size(), 2u);
  EXPECT_EQ(cellText(cells[1], "Limit"), "0/5");

  clearToasts();
  clickCell(*host, cells[1], "BuyBtn");
  EXPECT_EQ(p.shop_item_array.find(7), nullptr);
  EXPECT_EQ(toasts(), std::vector<std::string>{"货币不足"});
  EXPECT_EQ(cellText(cells[1], "Limit"), "0/5");

  p.diamond = 450;
  for (int i = 0; i < 4; ++i) clickCell(*host, cells[1], "BuyBtn");
  EXPECT_EQ(s.text("ContentRoot/Diamond"), "钻石 " + CommonUtil::FormatNumber(eng::BigInt(50)));
  EXPECT_EQ(cellText(cells[1], "Limit"), "4/5");

  // The last unit of the day leaves a button that cannot be pressed.
  p.diamond = 1000;
  p.shop_item_array.set(7, PlyShopItem::Create(7, 4));
  clickCell(*host, cells[1], "BuyBtn");
  EXPECT_EQ(cellText(cells[1], "Limit"), "5/5");
  EXPECT_FALSE(UIUtil::FindScaleButton(cells[1], "BuyBtn")->interactable());

  // Coin offers without a limit show no limit text and stay pressable.
  s.press("ContentRoot/OpenCoinBtn");
  cells = s.cells(kShopGrid);
  ASSERT_FALSE(cells.empty());
  EXPECT_FALSE(cells[0]->find("Limit")->activeSelf());
  EXPECT_TRUE(UIUtil::FindScaleButton(cells[0], "BuyBtn")->interactable());
}

TEST_F(ShopBagScreens, BagOpensPacketsOneOrAllAndDropsUsedUpItems) {
  PlyPlayer& p = player();
  p.item_array.clear();
  p.addItem(5002, eng::BigInt(5));
  p.addItem(5001, eng::BigInt(1));
  p.addItem(1004, eng::BigInt(3));
  p.addItem(1003, eng::BigInt(0));
  ASSERT_TRUE(open(*host, "UIBag"));
  Screen s{*host, "UIBag"};
  auto cells = s.cells(kBagGrid);
  std::vector<std::string> names;
  for (auto* c : cells) names.push_back(cellText(c, "ItemName"));
  // Ascending item id; an item held 0 times has no cell.
  EXPECT_EQ(names, (std::vector<std::string>{"洗炼石", MasterManager::Instance().getItemName(5001),
                                             MasterManager::Instance().getItemName(5002)}));
  ASSERT_FALSE(s.shown(kItemPanel));

  // A plain material shows its popup without use buttons.
  clickCell(*host, cells[0], "ClickBtn");
  EXPECT_TRUE(s.shown(kItemPanel));
  EXPECT_FALSE(s.shown(std::string(kItemContent) + "ItemDetialUseItemBtn1"));
  EXPECT_FALSE(s.shown(std::string(kItemContent) + "ItemDetialUseItemBtn2"));
  s.tapOutside();
  EXPECT_FALSE(s.shown(kItemPanel));

  // One of five packets: the popup stays with 4.
  clickCell(*host, cells[2], "ClickBtn");
  s.press(std::string(kItemContent) + "ItemDetialUseItemBtn1");
  EXPECT_EQ(p.getItemCount(5002), 4);
  EXPECT_TRUE(s.shown(kItemPanel));
  EXPECT_EQ(s.text(std::string(kItemContent) + "ItemDetialItemCount"), "4");
  EXPECT_EQ(cellText(cells[2], "ItemCount"), "数量：4");
  // All at once: used up, the popup closes and the cell is gone.
  s.press(std::string(kItemContent) + "ItemDetialUseItemBtn2");
  EXPECT_EQ(p.getItemCount(5002), 0);
  EXPECT_FALSE(s.shown(kItemPanel));
  names.clear();
  for (auto* c : s.cells(kBagGrid)) names.push_back(cellText(c, "ItemName"));
  EXPECT_EQ(std::count(names.begin(), names.end(), MasterManager::Instance().getItemName(5002)), 0);
}

// The gain toasts waiting or shown, summed per item name.
std::map<std::string, eng::BigInt> gainsToasted() {
  std::map<std::string, eng::BigInt> sums;
  for (const std::string& t : toasts()) {
    const size_t x = t.rfind('x');
    if (t.rfind("获得 ", 0) != 0 || x == std::string::npos) continue;
    sums[t.substr(0, x)] += eng::bigFromString(t.substr(x + 1));
  }
  return sums;
}

eng::BigInt power(unsigned long base, unsigned n) {
  eng::BigInt out;
  mpz_ui_pow_ui(out.get_mpz_t(), base, n);
  return out;
}
eng::BigInt pow10(unsigned n) { return power(10, n); }
eng::BigInt pow2(unsigned n) { return power(2, n); }

// 全部使用 of 10^16 packets in one press: a packet's list granted that many
// times, a random packet's one pick per packet split among its members as
// their rates give, the toasts adding up to what was granted, and a holding
// that would pass the largest number a save holds stopping there.
TEST_F(ShopBagScreens, UsingAllOfAnyCountOfPacketsGrantsTheirSumInOnePress) {
  const MasterManager& mst = MasterManager::Instance();
  const eng::BigInt n = pow10(16);
  const eng::BigInt limit = pow10(1000) - 1;
  const struct {
    const char* name;
    int packet;
    eng::BigInt count;
  } cases[] = {
      {"a packet", 5003, n},
      {"a random packet", 5101, n},
      {"a count past the save's limit", 5003, pow10(999)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlyPlayer& p = player();
    p.item_array.clear();
    p.diamond = 0;
    p.addItem(c.packet, c.count);
    ASSERT_TRUE(open(*host, "UIBag"));
    Screen s{*host, "UIBag"};
    ASSERT_TRUE(clickCell(*host, s.cells(kBagGrid)[0], "ClickBtn"));
    clearToasts();
    s.press(std::string(kItemContent) + "ItemDetialUseItemBtn2");
    EXPECT_EQ(p.getItemCount(c.packet), 0);
    EXPECT_FALSE(s.shown(kItemPanel));
    const auto toasted = gainsToasted();
    auto toastOf = [&](int id) {
      auto it = toasted.find("获得 " + mst.getItemNameWithColor(id));
      return it == toasted.end() ? eng::BigInt(0) : it->second;
    };
    if (c.packet == 5003) {
      const eng::BigInt upgrade = std::min<eng::BigInt>(c.count * 30, limit);
      EXPECT_EQ(p.getItemCount(1003), upgrade);
      EXPECT_EQ(p.getItemCount(1004), c.count * 5);
      EXPECT_EQ(toastOf(1004), c.count * 5);
      if (c.count == n) {
        EXPECT_EQ(toastOf(1003), c.count * 30);
      }
    } else {
      // Every roll picks one member: the picks add up to the packets, each
      // member's share within a millionth of its rate.
      eng::BigInt picks = 0;
      for (const DropConfigElement& m : mst.getItem(c.packet)->rewardArray.at(0).groupArray) {
        const eng::BigInt got = p.getItemCount(m.model_id);
        EXPECT_EQ(got % m.count, 0) << m.model_id;
        picks += got / m.count;
        EXPECT_EQ(toastOf(m.model_id), got) << m.model_id;
      }
      EXPECT_EQ(picks, c.count);
      EXPECT_NEAR(eng::BigInt(p.getItemCount(1001) / 100).get_d() / c.count.get_d(), 0.3, 1e-6);
      EXPECT_NEAR(eng::BigInt(p.diamond / 100).get_d() / c.count.get_d(), 0.05, 1e-6);
    }
    UIManager::Instance().CloseUI("UIBag");
    host->runFrames(1);
  }
}

// 全部使用 of random packets past what a double's 53 bits hold, past 2^61 and
// 2^62 (where a binomial sampler of 64 bits loses its way) and past 64 bits,
// up to the holdings' limit, and the late-count save's own stack: one press
// takes them all, every pick goes to one member (the granted counts add up to
// the packets, none negative), the bag holds what the toasts say up to the
// save's limit, and each member's share is within a millionth of its rate.
TEST_F(ShopBagScreens, UsingAllOfAHugeStackOfRandomPacketsSplitsItAmongTheMembersInOnePress) {
  const MasterManager& mst = MasterManager::Instance();
  const eng::BigInt limit = pow10(1000) - 1;
  const struct {
    const char* name;
    eng::BigInt count;
  } cases[] = {
      {"2^53", pow2(53)},
      {"2^53 + 1", pow2(53) + 1},
      {"the late-count save's stack", eng::BigInt("985543210876543212")},
      {"2^61 + 200", pow2(61) + 200},
      {"2^62 + 200", pow2(62) + 200},
      {"9.2 * 10^18", eng::BigInt("9200000000000000000")},
      {"2^63 - 1", pow2(63) - 1},
      {"2^64 + 1", pow2(64) + 1},
      {"10^30 + 7", pow10(30) + 7},
      {"the holdings' limit", limit},
  };
  const DropConfigElement& group = mst.getItem(5101)->rewardArray.at(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlyPlayer& p = player();
    p.item_array.clear();
    p.diamond = 0;
    p.addItem(5101, c.count);
    ASSERT_EQ(p.getItemCount(5101), c.count);
    ASSERT_TRUE(open(*host, "UIBag"));
    Screen s{*host, "UIBag"};
    ASSERT_TRUE(clickCell(*host, s.cells(kBagGrid)[0], "ClickBtn"));
    clearToasts();
    s.press(std::string(kItemContent) + "ItemDetialUseItemBtn2");
    EXPECT_EQ(p.getItemCount(5101), 0);
    const auto toasted = gainsToasted();
    eng::BigInt picks = 0;
    int rateBelow = 0;
    for (const DropConfigElement& m : group.groupArray) {
      SCOPED_TRACE(m.model_id);
      auto it = toasted.find("获得 " + mst.getItemNameWithColor(m.model_id));
      const eng::BigInt granted = it == toasted.end() ? eng::BigInt(0) : it->second;
      ASSERT_EQ(granted % m.count, 0);
      const eng::BigInt k = granted / m.count;
      EXPECT_GE(k, 0);
      EXPECT_LE(k, c.count);
      picks += k;
      EXPECT_EQ(p.getItemCount(m.model_id), std::min(granted, limit));
      const double share = eng::BigInt(k * 1000000 / c.count).get_d() / 1e6;
      EXPECT_NEAR(share, (m.rate - rateBelow) / 10000.0, 2e-6);
      rateBelow = m.rate;
    }
    EXPECT_EQ(picks, c.count);
    UIManager::Instance().CloseUI("UIBag");
    host->runFrames(1);
  }
}

}  // namespace
