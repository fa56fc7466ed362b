// A press runs its rule's act, refused or not: what the rule makes before
// its checks is kept by a refused press, which shows the check's toast. The
// looks read the rules' checks in the frame the day turns, and a bulk action
// reads dim where there is nothing to act on.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/device_clock.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/player_module.hpp"
#include "game/player/ply_ancient_weapon.hpp"
#include "game/player/ply_challenge.hpp"
#include "game/player/ply_equip.hpp"
#include "game/player/ply_shop_item.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

std::string lookOf(eng::TestHost& host, const std::string& path) {
  const auto look = host.look(path);
  return look ? look->substr(0, look->find(' ')) : std::string("none");
}

std::string labelOf(eng::TestHost& host, const std::string& path) {
  eng::SceneObject* obj = host.find(path);
  eng::Text* text = obj ? obj->getComponentInChildren<eng::Text>() : nullptr;
  return text ? text->text() : std::string();
}

MasterManager& master() { return MasterManager::Instance(); }

TEST(RuleActs, ARefusedAncientWeaponUpgradeKeepsTheRecordItMadeAtLevelZero) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  int id = 0;
  for (const auto& [key, row] : master().MstAncientWeaponDict)
    if (row && (id == 0 || key < id)) id = key;
  ASSERT_NE(id, 0);
  PlyPlayer& p = player();
  ASSERT_EQ(p.ancient_weapon_array.find(id), nullptr) << "a new player has no ancient weapon";
  ASSERT_EQ(p.getItemCount(id), eng::BigInt(0));
  ASSERT_TRUE(open(*host, "UISword"));
  const std::string button =
      cellPath(*host, "@UISword/ContentRoot/AncientWeaponList/AncientWeaponListView/AncientWeaponListContent",
               1) +
      "/UpgradeBtn";
  EXPECT_EQ(lookOf(*host, button), "dim");
  clearToasts();
  ASSERT_TRUE(host->press(button));
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});
  const PlyAncientWeapon* made = p.ancient_weapon_array.find(id);
  ASSERT_NE(made, nullptr) << "the refused upgrade made no record";
  EXPECT_EQ(made->level, 0);
  EXPECT_NE(
      DataManager::Instance().getSaveJson().find("\"ancient_weapon_array\":[{\"id\":" + std::to_string(id)),
      std::string::npos)
      << DataManager::Instance().getSaveJson();
  EXPECT_EQ(lookOf(*host, button), "dim");
}

TEST(RuleActs, AChallengeWithNoWinsAllowedKeepsTheCounterItMadeAtZero) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  const auto* row = master().MstChallengeDict.find(1);
  ASSERT_NE(row, nullptr);
  auto none = std::make_shared<MstChallenge>(**row);
  none->limit_count = 0;
  master().MstChallengeDict.set(1, none);
  PlyPlayer& p = player();
  p.challenge_array.clear();
  ASSERT_TRUE(open(*host, "UIChallenge"));
  ASSERT_TRUE(host->press(
      cellPath(*host, "@UIChallenge/ContentRoot/ChallengeList/ChallengeListView/ChallengeListContent", 1) +
      "/ClickBtn"));
  host->runFrames(1);
  const std::string button =
      "@UIChallenge/ContentRoot/ChallengeDetialPanel/ChallengeDetialContent/ChallengeBtn";
  EXPECT_EQ(lookOf(*host, button), "dim");
  clearToasts();
  ASSERT_TRUE(host->press(button));
  EXPECT_EQ(toasts(), std::vector<std::string>{"次数不足"});
  ASSERT_NE(p.challenge_array.find(1), nullptr) << "the refused start made no counter";
  EXPECT_EQ(p.challenge_array.find(1)->count, 0);
  EXPECT_TRUE(isOpen("UIChallenge")) << "a refused start left the screen";

  // Called directly, the rule makes the counter before its limit test too.
  p.challenge_array.clear();
  EXPECT_FALSE(p.startChallenge(1));
  ASSERT_NE(p.challenge_array.find(1), nullptr);
  EXPECT_EQ(p.challenge_array.find(1)->count, 0);
  EXPECT_FALSE(p.startChallenge(999999)) << "no row";
  EXPECT_EQ(p.challenge_array.find(999999), nullptr);
}

// The sign-in screen left open over midnight: the next day turns claimable in
// the frame the daily reset runs, and its press claims it.
TEST(RuleActs, TheSignInScreenOpenAcrossMidnightOffersTheNextDayInTheFrameOfTheReset) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) {}));
  PlyPlayer& p = player();
  // Two seconds before the device's next local midnight by the game clock.
  const int32_t now = CommonUtil::GetCurrentTime();
  const int64_t midnight = eng::DeviceClock::localMidnight(now) + 86400;
  DataManager::Instance().setServerTime(midnight - 2);
  ASSERT_EQ(CommonUtil::GetCurrentTime(), midnight - 2);
  p.cross_day_time = static_cast<int32_t>(midnight + 1);
  p.sign_reward_count = 1;
  p.sign_reward_flag = 1;
  ASSERT_TRUE(open(*host, "UISign"));
  const std::string day2 = "@UISign/ContentRoot/SignList/SignListView/SignListContent/SignCell2/RewardBtn";
  ASSERT_TRUE(host->exists(day2)) << "no second day";
  EXPECT_EQ(labelOf(*host, day2), "未领取");
  EXPECT_EQ(lookOf(*host, day2), "disabled");
  ASSERT_TRUE(host->runUntil([&] { return p.sign_reward_flag == 0; }, 60 * 10)) << "no reset";
  EXPECT_EQ(lookOf(*host, day2), "bright");
  EXPECT_EQ(labelOf(*host, day2), "可领取");
  ASSERT_TRUE(host->press(day2));
  EXPECT_EQ(p.sign_reward_count, 2);
  EXPECT_EQ(labelOf(*host, day2), "已领取");
}

TEST(RuleActs, SellingByTheRulesReadsDimOverABagWithNothingToSell) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  PlyPlayer& p = player();
  p.equip_array.clear();
  p.setBagRule(1, 1);
  ASSERT_TRUE(open(*host, "UIEquip"));
  ASSERT_TRUE(host->press("@UIEquip/ContentRoot/EquipPanel/OpenAutoSellPanelBtn"));
  host->runFrames(1);
  const std::string sellAll = "@UIEquip/ContentRoot/EquipPanel/AutoSellPanel/AutoSellContent/SellAllEquipBtn";
  EXPECT_EQ(lookOf(*host, sellAll), "dim") << "an empty bag";
  // A piece the rules keep: locked.
  p.equip_array.set(9001, PlyEquip::Create(9001, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1002, eng::BigInt(1000), 0, 0,
                                           eng::BigInt(0), 0, 0, eng::BigInt(0), 0, {}));
  host->runFrames(1);
  EXPECT_EQ(lookOf(*host, sellAll), "dim") << "only a locked piece";
  p.equip_array.at(9001).is_lock = 0;
  host->runFrames(1);
  EXPECT_EQ(lookOf(*host, sellAll), "bright") << "a piece the rule sells";
}

}  // namespace

namespace {

// What a screen shows: every shown text and every shown button's look, by
// node path.
std::map<std::string, std::string> shown(eng::TestHost& host, const std::string& screen) {
  std::map<std::string, std::string> out;
  eng::SceneObject* root = host.find("@" + screen);
  if (!root) return out;
  std::vector<eng::Text*> texts;
  root->getComponentsInChildren<eng::Text>(texts);
  for (eng::Text* t : texts)
    if (t->sceneObject()->activeInHierarchy()) out[host.pathOf(t->sceneObject())] = t->text();
  std::vector<UIScaleButton*> buttons;
  root->getComponentsInChildren<UIScaleButton>(buttons);
  for (UIScaleButton* b : buttons)
    if (b->sceneObject()->activeInHierarchy()) {
      const std::string path = host.pathOf(b->sceneObject());
      out[path + " (look)"] = host.look(path).value_or("none");
    }
  return out;
}

// Everything the day allows, used up today.
void spendTheDay(PlyPlayer& p) {
  const MasterManager& mst = MasterManager::Instance();
  p.sign_reward_flag = 1;
  p.first_reward_flag = 2;
  p.gamble_count = p.getMaxGambleCount();
  p.advertise_info.watch_count = 1000;
  p.advertise_info.energy_buff_watch_flag = 1;
  p.daily_online_time = 1'000'000;
  for (const auto& [id, row] : mst.MstOnlineRewardDict)
    if (std::find(p.online_reward_array.begin(), p.online_reward_array.end(), id) ==
        p.online_reward_array.end())
      p.online_reward_array.push_back(id);
  for (const auto& [id, row] : mst.MstAccumulativeAdvertiseDict)
    if (std::find(p.accumulative_advertise_array.begin(), p.accumulative_advertise_array.end(), id) ==
        p.accumulative_advertise_array.end())
      p.accumulative_advertise_array.push_back(id);
  for (const auto& [id, row] : mst.MstChallengeDict) {
    PlyChallenge c = PlyChallenge::Create(id);
    c.count = row->limit_count;
    p.challenge_array.set(id, c);
  }
  for (const auto& [id, row] : mst.MstShopDict)
    if (row->buy_limit > 0) p.shop_item_array.set(id, PlyShopItem::Create(id, row->buy_limit));
}

// Every screen left open over midnight, with the day used up: in the frame
// the daily reset runs it shows what the same screen opened afresh shows.
TEST(RuleActs, EveryScreenOpenAcrossMidnightShowsTheNewDayInTheFrameOfTheReset) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  // Screens that leave the game or change it wholesale, and the lobby.
  const std::set<std::string> skipped = {"UIStart",   "UIVersion", "UILogin", "UILoginTips", "UIGm",
                                         "UISetting", "UINotice",  "UILobby", "UIOffline"};
  for (const char* save : {static_cast<const char*>(nullptr), "mid_game.json"}) {
    // Before the lobby: no fight and no second tick but the one played here.
    auto host = bootToTitle();
    if (save) {
      ASSERT_TRUE(loadSave(save));
    }
    spendTheDay(player());
    const std::string base = DataManager::Instance().getSaveJson();
    for (const auto& [name, row] : MasterManager::Instance().uiConfigDict) {
      if (skipped.count(name)) continue;
      SCOPED_TRACE(std::string(save ? save : "new") + ", " + name);
      ASSERT_TRUE(DataManager::Instance().loadFromJson(base));
      const int32_t now = CommonUtil::GetCurrentTime();
      const int64_t midnight = eng::DeviceClock::localMidnight(now) + 86400;
      DataManager::Instance().setServerTime(midnight + 1);
      const auto boundary = static_cast<int32_t>(midnight + 1);
      player().cross_day_time = boundary;
      // The tower pays on its own clock, not the day's.
      player().tower_reward_time = boundary;
      if (!open(*host, name, 3)) continue;
      // The player's second tick at midnight, then the rest of its frame.
      PlayerModule::Instance().onUpdateSecond();
      ASSERT_NE(player().cross_day_time, boundary) << "no reset";
      host->runFrames(1);
      const std::map<std::string, std::string> across = shown(*host, name);
      close(*host, name);
      ASSERT_TRUE(open(*host, name, 1));
      for (const auto& [path, what] : shown(*host, name)) {
        const auto it = across.find(path);
        if (it != across.end() && it->second != what)
          ADD_FAILURE() << path << " reads \"" << it->second << "\" across midnight, \"" << what
                        << "\" afresh";
      }
      close(*host, name);
    }
  }
}

}  // namespace
