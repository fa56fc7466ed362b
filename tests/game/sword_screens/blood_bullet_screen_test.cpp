/*
 * Drives the talent screen and the bullet screen by seeding the player's data, opening the screen,
 * pressing its buttons, and reading back both the texts and the stored data. Talent levels are
 * paid with points that come from the player's level, and a reset returns them for diamonds.
 * Bullet tracks are paid with items and take their prices and effects from master rows. The talent
 * tests share a fixture that fixes the points at ten, while the bullet tests clear their own
 * arrays. Seeding comes before the open, so the first texts already reflect it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/masterdata/string_manager.hpp"
#include "sword_screens_support.hpp"

using namespace sword_screens;

namespace {

// k runs from 1 to 6 and is also the key of that talent in blood_array.
std::string kind(int k, const std::string& child) { return "ContentRoot/Blood" + std::to_string(k) + "/" + child; }

constexpr const char* kRows = "ContentRoot/BulletList/BulletListView/BulletListContent/Blood";

// The rows of the bullet list are named Blood1 to Blood5 too, but sit under BulletListContent.
// Track k is paid with item 11000 + k.
std::string bullet(int k, const std::string& child) { return kRows + std::to_string(k) + "/" + child; }

class BloodScreen : public SwordScreens {
 protected:
  void SetUp() override {
    SwordScreens::SetUp();
    // A skip inside the base SetUp only returns from that function. Without this check the lines
    // below would run on and touch the player although the test was skipped.
    if (IsSkipped()) return;
    player().blood_array.clear();
    // Each level gives one point, so the tests start with ten and nothing spent.
    player().level = 10;
  }
};

}  // namespace

TEST_F(BloodScreen, FreshPointsThenThreeLevelsOfTheFirstKind) {
  Screen s = open(*host, "UIBlood");
  EXPECT_EQ(s.text("ContentRoot/TotalPoint"), "可用天赋点：10");
  const char* names[] = {"等级飙升", "财源滚滚", "无影刀", "灵巧", "达波儿砍", "吹波儿砍"};
  const char* one[] = {"+2.00%", "+2.00%", "+1.00%", "+0.20%", "+0.20%", "+0.20%"};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(s.text(kind(k, "Name")), std::string(names[k - 1]) + "(Lv0)");
    // Only the number is looked for here, because the wording around it differs by kind; the first
    // kind's full line is compared after the loop.
    EXPECT_NE(s.text(kind(k, "Value")).find(one[k - 1]), std::string::npos) << s.text(kind(k, "Value"));
    EXPECT_NE(s.text(kind(k, "TotalValue")).find("+0.00%"), std::string::npos) << s.text(kind(k, "TotalValue"));
  }
  EXPECT_EQ(s.text(kind(1, "Value")), "经验增多 +2.00%");
  // Three presses spend three of the ten points, leaving 7, and the total grows to 3 × 2.00% =
  // 6.00%.
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(s.press(kind(1, "UpgradeBtn")));
  EXPECT_EQ(s.text(kind(1, "Name")), "等级飙升(Lv3)");
  EXPECT_EQ(s.text(kind(1, "TotalValue")), "经验增多 +6.00%");
  EXPECT_EQ(s.text("ContentRoot/TotalPoint"), "可用天赋点：7");
}

TEST_F(BloodScreen, NoFreePointIsRefusedAndOverspentPointsReadZero) {
  PlyBlood b = PlyBlood::Create(3);
  // Twelve levels against ten points would leave -2; the screen must show 0, and a further upgrade
  // is refused.
  b.level = 12;
  player().blood_array.set(3, b);
  Screen s = open(*host, "UIBlood");
  EXPECT_EQ(s.text("ContentRoot/TotalPoint"), "可用天赋点：0");
  ASSERT_TRUE(s.press(kind(2, "UpgradeBtn")));
  EXPECT_EQ(toasts(), std::vector<std::string>{"天赋点不够"});
  EXPECT_EQ(s.text(kind(2, "Name")), "财源滚滚(Lv0)");
  EXPECT_EQ(s.text(kind(3, "Name")), "无影刀(Lv12)");
}

TEST_F(BloodScreen, ResetTakesEveryPointBackForDiamonds) {
  struct Case {
    const char* name;
    int spent;
    long diamonds;
    std::string toast;
    bool reset;
  };
  // The reset costs 300 diamonds: 299 is refused and 300 is enough. The first case has plenty of
  // diamonds, so its refusal can only come from having nothing to forget.
  const Case cases[] = {
      {"nothing spent", 0, 1000, "暂未学习任何天赋点，无法遗忘", false},
      {"too few diamonds", 4, 299, "货币不足", false},
      {"paid", 4, 300, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player().blood_array.clear();
    // With nothing spent the array stays empty, with no entry at level 0.
    if (c.spent) {
      PlyBlood b = PlyBlood::Create(1);
      b.level = c.spent;
      player().blood_array.set(1, b);
    }
    player().diamond = c.diamonds;
    // Item 1 starts at zero, so its final count is exactly what the reset paid back: 5 for each
    // level, 20 for the four spent.
    setItem(1, 0);
    Screen s = open(*host, "UIBlood");
    ASSERT_TRUE(s.press("ContentRoot/ResetBtn"));
    if (!c.toast.empty()) {
      ASSERT_FALSE(toasts().empty());
      EXPECT_EQ(toasts().front(), c.toast);
    }
    EXPECT_EQ(s.text("ContentRoot/TotalPoint"), "可用天赋点：" + std::to_string(c.reset ? 10 : 10 - c.spent));
    EXPECT_EQ(player().diamond, eng::BigInt(c.reset ? c.diamonds - 300 : c.diamonds));
    EXPECT_EQ(player().getItemCount(1), eng::BigInt(c.reset ? 5 * c.spent : 0));
    UIManager::Instance().CloseUI("UIBlood");
    host->runFrames(1);
  }
}

TEST_F(SwordScreens, BulletTracksShowLevelCostAndEffectAndUpgradeWithTheirItem) {
  player().bullet_array.clear();
  for (int k = 1; k <= 5; ++k) setItem(11000 + k, 0);
  const MasterManager& mm = MasterManager::Instance();
  // Row 1 holds the price and the effect of the first level for all five tracks, looked up by the
  // track's item id.
  const MstBullet* one = mm.getBullet(1);
  ASSERT_NE(one, nullptr);
  Screen s = open(*host, "UIBullet");
  const char* names[] = {"神光", "疾速", "万钧", "狂暴", "分裂"};
  const char* none[] = {"提高元气弹0%伤害", "提高元气弹0%飞行速度", "元气弹有0%的概率造成范围伤害",
                        "元气弹有0%的概率造成3倍总伤害", "元气弹分裂0个"};
  // The zero texts are compared only when the master data has no row for level 0.
  const bool rowZero = mm.getBullet(0) != nullptr;
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(s.text(bullet(k, "Name")), std::string(names[k - 1]) + "(Lv0)");
    EXPECT_EQ(s.text(bullet(k, "CostItem")),
              mm.getItemName(11000 + k) + " 0/" + std::to_string(one->getCost(11000 + k)));
    if (!rowZero) {
      EXPECT_EQ(s.text(bullet(k, "Desc")), none[k - 1]);
    }
  }
  ASSERT_TRUE(s.press(bullet(1, "UpgradeBtn")));
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});
  EXPECT_EQ(s.text(bullet(1, "Name")), "神光(Lv0)");

  // Exactly one level's price for tracks 1 and 5, so the item count must end at 0 after the
  // upgrade.
  setItem(11001, one->getCost(11001));
  setItem(11005, one->getCost(11005));
  ASSERT_TRUE(s.press(bullet(1, "UpgradeBtn")));
  ASSERT_TRUE(s.press(bullet(5, "UpgradeBtn")));
  EXPECT_EQ(s.text(bullet(1, "Name")), "神光(Lv1)");
  char expect[64];
  // The parameter is in hundredths of a percent: 250 would print as 2.50%. The split track below
  // shows its parameter as a plain count, undivided.
  std::snprintf(expect, sizeof expect, "提高元气弹%.2f%%伤害", one->getParam(11001) / 100.0);
  EXPECT_EQ(s.text(bullet(1, "Desc")), expect);
  EXPECT_EQ(s.text(bullet(5, "Desc")), "元气弹分裂" + std::to_string(one->getParam(11005)) + "个");
  EXPECT_EQ(player().getItemCount(11001), eng::BigInt(0));
}

TEST_F(SwordScreens, BulletAtTheLastRowShowsItsTopAndIsRefused) {
  const auto& dict = MasterManager::Instance().MstBulletDict;
  int last = 0;
  // Row ids double as levels, so the highest id is the top level.
  for (const auto& [id, r] : dict) last = std::max(last, id);
  PlyBullet b;
  b.id = 11002;
  b.level = last;
  player().bullet_array.clear();
  player().bullet_array.set(11002, b);
  // Far more items than needed, so the refusal comes from the level and not from the material.
  setItem(11002, 1000000);
  Screen s = open(*host, "UIBullet");
  EXPECT_EQ(s.text(bullet(2, "CostItem")), "已达最大等级");
  char expect[80];
  std::snprintf(expect, sizeof expect, "提高元气弹%.2f%%飞行速度",
                MasterManager::Instance().getBullet(last)->getParam(11002) / 100.0);
  EXPECT_EQ(s.text(bullet(2, "Desc")), expect);
  ASSERT_TRUE(s.press(bullet(2, "UpgradeBtn")));
  EXPECT_EQ(toasts(), std::vector<std::string>{"已达最大等级"});
}
