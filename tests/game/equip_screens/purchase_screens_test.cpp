/*
 * Drives three spending screens, UIGoldFinger, UIGamble and UILottery, and checks prices, limits,
 * refusals and rewards against the player and the configuration tables. Tests write currencies and
 * counters directly into the player, mostly before opening a screen, then press buttons and read
 * the texts, colours and toasts that follow. The lottery tests also read the view's
 * lotteryRewardArray, the raw result of the last draw, and compare it with the cells and the
 * diamonds. One of them replaces rows of the lottery table to force an equipment prize.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "equip_screens_support.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/screens/growth/ui_lottery_view.hpp"
#include "game/shell/common_util.hpp"

using namespace equip_screens;

namespace {

// The content node whose children are the prize cells, one per draw and in draw order.
constexpr const char* kRewardList =
    "ContentRoot/RewardPanel/RewardPanelContent/RewardList/RewardListView/RewardListContent";
constexpr const char* kOdds = "ContentRoot/GroupDetialPanel/GroupDetialPanelContent/";

// Unlike the equipment fixture, this one leaves the booted player as it is, so a test must set
// each amount it depends on.
class PurchaseScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
    host = bootToTitle();
  }
  std::unique_ptr<eng::TestHost> host;
};

TEST_F(PurchaseScreens, GoldFingerPricesTurnGreenWhenHeldAndWhiteAfterTheBuy) {
  PlyPlayer& p = player();
  const MstGoldFinger* row = MasterManager::Instance().getGoldFinger(1);
  ASSERT_NE(row, nullptr);
  // Replaces the stack instead of adding to it, so the player holds exactly the price of offer 1.
  // Together with the exact coins below, this tests the edge where held equals needed and must
  // count as affordable.
  p.item_array.set(row->cost_item_id, PlyItem::Create(row->cost_item_id, eng::BigInt(row->cost_count)));
  p.coin = row->cost_coin;
  ASSERT_TRUE(open(*host, "UIGoldFinger"));
  Screen s{*host, "UIGoldFinger"};
  const eng::Color green = CommonUtil::GetColor("#3EFF00"), white = CommonUtil::GetColor("#FFFFFF");
  const std::string need = std::to_string(row->cost_count);
  EXPECT_EQ(s.text("ContentRoot/GoldFinger1/Desc"), row->name);
  EXPECT_EQ(s.text("ContentRoot/GoldFinger1/RewardDesc"), row->reward_desc);
  // The text reads held / needed: with a price of 10 it is "10 / 10" here and "0 / 10" after the
  // purchase.
  EXPECT_EQ(s.text("ContentRoot/GoldFinger1/NeedChip"), need + " / " + need);
  EXPECT_EQ(host->color(s.at("ContentRoot/GoldFinger1/NeedChip")), green);
  EXPECT_EQ(host->color(s.at("ContentRoot/GoldFinger1/NeedCoin")), green);
  // Offer 2 costs more chips than are held.
  EXPECT_EQ(host->color(s.at("ContentRoot/GoldFinger2/NeedChip")), white);

  // Offer 2 refuses; offer 1 goes through and leaves nothing of its price.
  clearToasts();
  // The refused offer comes first on purpose: had it taken any chips, offer 1 could no longer be
  // paid and its count would not end at 0.
  s.press("ContentRoot/GoldFinger2/BuyBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});
  s.press("ContentRoot/GoldFinger1/BuyBtn");
  EXPECT_EQ(s.text("ContentRoot/GoldFinger1/NeedChip"), "0 / " + need);
  EXPECT_EQ(host->color(s.at("ContentRoot/GoldFinger1/NeedChip")), white);
  // White is expected just when the coins left are below the price. With a price of 0, or with
  // enough coins back after the purchase, the offer is still affordable and the colour is not
  // checked.
  if (p.coin < row->cost_coin) {
    EXPECT_EQ(host->color(s.at("ContentRoot/GoldFinger1/NeedCoin")), white);
  }
}

TEST_F(PurchaseScreens, GambleCountsAgainstTheDailyLimitAndRefusalsClearTheResult) {
  PlyPlayer& p = player();
  struct Limit {
    int level;
    std::string shown;
  };
  // The limits fit five goes plus one for each full 1000 levels: 999 still gives 5, and 2500 gives
  // 5 + 2 = 7.
  for (const Limit& c : std::vector<Limit>{{1, "0/5"}, {999, "0/5"}, {2500, "0/7"}}) {
    p.level = c.level;
    p.gamble_count = 0;
    ASSERT_TRUE(open(*host, "UIGamble"));
    EXPECT_EQ(host->text("@UIGamble/ContentRoot/Count"), c.shown) << "level " << c.level;
    // The screen is closed and a frame run before the next level is set, so each limit is read
    // from a fresh opening.
    UIManager::Instance().CloseUI("UIGamble");
    host->runFrames(1);
  }

  // Level 1 means a limit of five, and 1000 diamonds are enough for five goes, so the sixth press
  // can fail on the count alone.
  p.level = 1;
  p.diamond = 1000;
  ASSERT_TRUE(open(*host, "UIGamble"));
  Screen s{*host, "UIGamble"};
  for (int i = 1; i <= 5; ++i) {
    s.press("ContentRoot/StartBtn");
    EXPECT_EQ(s.text("ContentRoot/Count"), std::to_string(i) + "/5");
    EXPECT_FALSE(s.text("ContentRoot/Reward").empty());
  }
  clearToasts();
  // A copy taken before the refused press, to show that a refusal costs nothing.
  const eng::BigInt diamonds = p.diamond;
  s.press("ContentRoot/StartBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"次数不足"});
  // The fifth go left a reward text on the screen; the refusal has to clear it, or it would look
  // like the result of this press.
  EXPECT_EQ(s.text("ContentRoot/Reward"), "");
  EXPECT_EQ(s.text("ContentRoot/Count"), "5/5");
  EXPECT_EQ(p.diamond, diamonds);

  // Resetting the count removes the daily limit as a cause, and 99 diamonds are too few for one
  // go, so this press fails on money. The label going from 5/5 to 0/5 shows that a refused press
  // still redraws the count and does not use up a go.
  p.gamble_count = 0;
  p.diamond = 99;
  clearToasts();
  s.press("ContentRoot/StartBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"货币不足"});
  EXPECT_EQ(s.text("ContentRoot/Count"), "0/5");
}

TEST_F(PurchaseScreens, LotteryButtonsDrawOnceAndTenTimesAndListTheRewardsInDrawOrder) {
  PlyPlayer& p = player();
  // The button names do not match their draws: LotteryTenBtn draws once and LotteryThreeBtn draws
  // ten times. With 150 diamonds the ten-draw is refused, and the single draw takes 100 and leaves
  // 50.
  p.diamond = 150;
  ASSERT_TRUE(open(*host, "UILottery"));
  Screen s{*host, "UILottery"};
  EXPECT_FALSE(s.shown("ContentRoot/RewardPanel"));
  EXPECT_FALSE(s.shown("ContentRoot/GroupDetialPanel"));

  // Enough for one draw, not for ten.
  clearToasts();
  s.press("ContentRoot/Panel1/LotteryThreeBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});
  EXPECT_FALSE(s.shown("ContentRoot/RewardPanel"));
  s.press("ContentRoot/Panel1/LotteryTenBtn");
  EXPECT_EQ(p.diamond, 50);
  ASSERT_TRUE(s.shown("ContentRoot/RewardPanel"));
  EXPECT_EQ(s.cells(kRewardList).size(), 1u);
  s.press("ContentRoot/RewardPanel/RewardPanelContent/GetRewardBtn");
  EXPECT_FALSE(s.shown("ContentRoot/RewardPanel"));

  p.diamond = 900;
  s.press("ContentRoot/Panel1/LotteryThreeBtn");
  auto* view = UIManager::Instance().getUIView<UILotteryView>("UILottery");
  ASSERT_NE(view, nullptr);
  // The size is checked before the loop indexes this array alongside the cells.
  ASSERT_EQ(view->lotteryRewardArray.size(), 10u);
  const auto cells = s.cells(kRewardList);
  ASSERT_EQ(cells.size(), 10u);
  for (size_t i = 0; i < cells.size(); ++i) {
    const DropConfigElement& e = view->lotteryRewardArray[i];
    const MstItem* item = MasterManager::Instance().getItem(e.model_id);
    // A drawn id without an item row, such as an equipment drop, has no item name to compare and
    // is passed over.
    if (!item) continue;
    EXPECT_EQ(cellText(cells[i], "ItemName"), item->name + " x" + e.count.get_str()) << "draw " << i + 1;
  }
}

// The prize popup binds only its 确定: while it stands no "tap beside to
// close" line shows, and a tap beside it keeps it and the screen; after 确定
// the line is back and true.
TEST_F(PurchaseScreens, ThePrizePopupShowsNoCloseHintWhileATapBesideKeepsIt) {
  PlyPlayer& p = player();
  p.diamond = 5000;
  ASSERT_TRUE(open(*host, "UILottery"));
  Screen s{*host, "UILottery"};
  EXPECT_TRUE(s.shown("ContentRoot/CloseHint"));
  s.press("ContentRoot/Panel1/LotteryTenBtn");
  ASSERT_TRUE(s.shown("ContentRoot/RewardPanel"));
  EXPECT_FALSE(s.shown("ContentRoot/CloseHint"));
  EXPECT_FALSE(s.shown("ContentRoot/CloseHintBg"));
  // The tap lands in the margin beside the popup's content. Neither the popup nor the lottery
  // screen behind it may take it as a wish to close.
  ASSERT_TRUE(screen_support::tapBeside(*host, "@UILottery/ContentRoot/RewardPanel/RewardPanelContent"));
  host->runFrames(1);
  EXPECT_TRUE(isOpen("UILottery"));
  EXPECT_TRUE(s.shown("ContentRoot/RewardPanel"));
  s.press("ContentRoot/RewardPanel/RewardPanelContent/GetRewardBtn");
  EXPECT_FALSE(s.shown("ContentRoot/RewardPanel"));
  EXPECT_TRUE(s.shown("ContentRoot/CloseHint"));
  // The restored hint has to be true again, so the same kind of tap must now close the whole
  // screen.
  EXPECT_TRUE(screen_support::closeByTapBeside(*host, "UILottery"));
}

// Each draw button names what its draw charges, and the prizes of one draw or
// of ten stand centred in their list, every row of them too.
TEST_F(PurchaseScreens, DrawButtonsNameTheirPriceAndThePrizesStandCentred) {
  PlyPlayer& p = player();
  ASSERT_TRUE(open(*host, "UILottery"));
  Screen s{*host, "UILottery"};
  // The list frame is looked up while the popup is still hidden and used for both cases; its
  // rectangle is measured only after each draw.
  const eng::SceneObject* list =
      host->find("@UILottery/ContentRoot/RewardPanel/RewardPanelContent/RewardList");
  ASSERT_NE(list, nullptr);
  struct Case {
    const char* button;
    size_t prizes;
  };
  for (const Case& c : {Case{"LotteryTenBtn", 1}, Case{"LotteryThreeBtn", 10}}) {
    SCOPED_TRACE(c.button);
    p.diamond = 5000;
    const std::string button = std::string("ContentRoot/Panel1/") + c.button;
    // The price is read before the press, so it is the amount the player was shown when choosing
    // to draw.
    const std::string price = s.text(button + "/Price");
    s.press(button);
    // What the draw paid back in 深渊石 (item 6000) is part of what it left.
    eng::BigInt won = 0;
    auto* view = UIManager::Instance().getUIView<UILotteryView>("UILottery");
    ASSERT_NE(view, nullptr);
    for (const DropConfigElement& e : view->lotteryRewardArray)
      if (e.type == 1 && e.model_id == 6000) won += e.count;
    // Adds back the diamonds won, since they hide part of the price: with a price of 100 and 30
    // won, 4930 are left, and 5000 - 4930 + 30 gives 100 again.
    const eng::BigInt paid = eng::BigInt(5000) - p.diamond + won;
    EXPECT_EQ(paid.get_str(), price);
    const auto cells = s.cells(kRewardList);
    ASSERT_EQ(cells.size(), c.prizes);
    const eng::Rect frame = list->rectTransform()->worldRect();
    // Cells whose r.y rounds to the same whole number form a row, so tiny float differences do not
    // split one.
    std::map<int, std::pair<float, float>> rows;  // by top edge: left and right
    // The start values lie far outside any real position, so the first cell replaces both.
    float top = -1e9f, bottom = 1e9f;
    for (const eng::SceneObject* cell : cells) {
      const eng::Rect r = cell->rectTransform()->worldRect();
      // The first cell of a row opens its span and later ones widen it: cells from 0 to 100 and
      // from 110 to 210 give 0 to 210, with its centre at 105.
      auto [it, fresh] = rows.try_emplace(static_cast<int>(std::lround(r.y)), r.x, r.x + r.width);
      if (!fresh) it->second = {std::min(it->second.first, r.x), std::max(it->second.second, r.x + r.width)};
      top = std::max(top, r.y + r.height);
      bottom = std::min(bottom, r.y);
    }
    // The block as a whole is checked for height, then each row for width, because a shorter last
    // row could sit to one side while the block still looks centred.
    EXPECT_NEAR((top + bottom) / 2, frame.y + frame.height / 2, 1.0f);
    for (const auto& [y, span] : rows)
      EXPECT_NEAR((span.first + span.second) / 2, frame.x + frame.width / 2, 1.0f) << "the row at " << y;
    s.press("ContentRoot/RewardPanel/RewardPanelContent/GetRewardBtn");
  }
}

// A drawn piece of equipment is an equipment-drop id, which must not be read as
// an item: the cell shows an equipment look, and the player gets equipment.
TEST_F(PurchaseScreens, LotteryRewardCellShowsADrawnPieceOfEquipmentAsEquipment) {
  MasterManager& mst = MasterManager::Instance();
  PlyPlayer& p = player();
  // Sets group 1 to level 1, so that the draw uses the weights prepared below.
  p.lottery_level_array.set(1, 1);
  auto* libs = mst.MstLotteryDictByGroup.find(1);
  ASSERT_NE(libs, nullptr);
  auto* lib = libs->find(1);
  ASSERT_NE(lib, nullptr);
  // Only the first equipment row of library 1 can be drawn.
  const MstLottery* equipRow = nullptr;
  // The rows are copied and the copies changed, so the original row objects keep their weights.
  // The copies go into the library after the loop, which avoids changing it while it is being
  // walked.
  std::vector<std::shared_ptr<MstLottery>> copies;
  for (const auto& [id, row] : *lib) {
    copies.push_back(std::make_shared<MstLottery>(*row));
    // The first row of item_type 2 keeps its weight; the others, further equipment rows included,
    // get 0 under key 1. equipRow stays valid as the vector grows, because it points to the shared
    // row and not into the vector.
    if (!equipRow && row->item_type == 2)
      equipRow = copies.back().get();
    else
      copies.back()->weight_array.set(1, 0);
  }
  for (const auto& copy : copies) lib->set(copy->id, copy);
  ASSERT_NE(equipRow, nullptr) << "library 1 has no equipment row";
  const MstEquipDrop* drop = mst.getEquipDrop(equipRow->item_id);
  ASSERT_NE(drop, nullptr);
  ASSERT_FALSE(drop->equip_type.empty());
  EXPECT_EQ(mst.getItem(equipRow->item_id), nullptr) << "an equipment-drop id that is also an item id";

  p.diamond = 100;
  const int equipBefore = p.getEquipCount();
  ASSERT_TRUE(open(*host, "UILottery"));
  Screen s{*host, "UILottery"};
  s.press("ContentRoot/Panel1/LotteryTenBtn");
  ASSERT_TRUE(s.shown("ContentRoot/RewardPanel"));
  // One draw can hand out several pieces, so the bag has to grow by the row's item_count and not
  // simply by one.
  EXPECT_EQ(p.getEquipCount(), equipBefore + equipRow->item_count);
  const auto cells = s.cells(kRewardList);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cellText(cells[0], "ItemName"), "装备 x" + std::to_string(equipRow->item_count));
  // Expects the picture of the first model, in table order, whose type is the first one the drop
  // allows. If no model matches, the path stays empty.
  std::string look;
  for (const auto& [id, model] : mst.MstEquipModelDict)
    if (model->equip_type == drop->equip_type.front()) {
      look = model->equip_path;
      break;
    }
  eng::SceneObject* img = cells[0]->find("ItemImg");
  ASSERT_NE(img, nullptr);
  ASSERT_NE(img->getComponent<eng::Image>(), nullptr);
  EXPECT_EQ(img->getComponent<eng::Image>()->spritePath(), look);
}

TEST_F(PurchaseScreens, LotteryOddsPopupStepsBetweenLevelOneAndOneAboveTheLastLevelRow) {
  PlyPlayer& p = player();
  p.lottery_level_array.set(1, 1);
  ASSERT_TRUE(open(*host, "UILottery"));
  Screen s{*host, "UILottery"};
  s.press("ContentRoot/Panel1/OpenGroupDetialPanelBtn");
  ASSERT_TRUE(s.shown("ContentRoot/GroupDetialPanel"));
  EXPECT_EQ(s.text(std::string(kOdds) + "GroupLevel"), "等级 1");
  // The last argument is the level whose weights are wanted, as the loop further down shows by
  // passing each level in turn.
  const auto weights = p.getLotteryWeightArray(1, 1, 1);
  for (int q = 1; q <= 7; ++q) {
    // A quality without a weight has no entry, and the popup must still show it as a zero rate
    // instead of leaving the line blank.
    const int* w = weights.find(q);
    EXPECT_EQ(s.text(std::string(kOdds) + "QualityRate" + std::to_string(q)),
              CommonUtil::FormatNumberPercent(eng::BigInt(w ? *w : 0), 2))
        << "quality " << q;
  }

  clearToasts();
  s.press(std::string(kOdds) + "ReduceGroupLevelBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"已达最低等级"});
  EXPECT_EQ(s.text(std::string(kOdds) + "GroupLevel"), "等级 1");

  // Stops at the first level without a row: with rows for 1 to 9, top is 10. That level can still
  // be reached, since each row describes the step up to the next one.
  int top = 1;
  while (MasterManager::Instance().getLotteryLevel(top)) ++top;
  for (int level = 1; level <= top; ++level) {
    // The seven rates read as ten-thousandths: they add up to 100.00%.
    int sum = 0;
    for (const auto& [q, w] : p.getLotteryWeightArray(1, 1, level)) sum += w;
    EXPECT_EQ(sum, 10000) << "level " << level;
    // Level 1 is already on display, so the button is pressed top - 1 times and the popup ends on
    // top.
    if (level > 1) s.press(std::string(kOdds) + "AddGroupLevelBtn");
  }
  EXPECT_EQ(s.text(std::string(kOdds) + "GroupLevel"), "等级 " + std::to_string(top));
  clearToasts();
  s.press(std::string(kOdds) + "AddGroupLevelBtn");
  EXPECT_EQ(toasts(), std::vector<std::string>{"已达最大等级"});
  EXPECT_EQ(s.text(std::string(kOdds) + "GroupLevel"), "等级 " + std::to_string(top));

  // The odds popup, unlike the prize popup, closes on a tap outside, and that tap must not close
  // the lottery screen as well.
  s.tapOutside();
  EXPECT_FALSE(s.shown("ContentRoot/GroupDetialPanel"));
  EXPECT_TRUE(isOpen("UILottery"));
}

}  // namespace
