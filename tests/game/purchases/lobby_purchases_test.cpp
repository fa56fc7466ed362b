// Every offer and upgrade a lobby button reaches must change something a
// player sees: a row of the lobby's property panel, a holding a lobby
// purchase spends, or the outcome of the next fight. From a mid-game save
// with ample currency, each one is bought once through its screen (opened by
// its lobby button, its cell's button pressed), and a purchase that changes
// none of these is named in the failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/battle_module.hpp"
#include "game/battle/player_object.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/artifact_cell.hpp"
#include "game/screens/growth/collect_equip_cell.hpp"
#include "game/screens/growth/property_shop_item_cell.hpp"
#include "game/screens/growth/ui_artifact_view.hpp"
#include "game/screens/growth/ui_collect_view.hpp"
#include "game/screens/growth/ui_property_shop_view.hpp"
#include "game/screens/lobby/ui_player_view.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "support/screen_support.hpp"
#include "touch.hpp"

namespace {

using screen_support::isOpen;
using screen_support::player;

const std::string kLobby = "@UILobby/ContentRoot/";
constexpr uint64_t kFightSeed = 3301;
constexpr int kFightFrames = 60 * 16;  // a minute of 1/16 s frames

std::string big(const eng::BigInt& v) { return eng::bigToString(v); }

struct Purchase {
  std::string name;
  // Readies the restored player for this purchase (the chips it needs, the
  // day's stock holding the offer, the owned level below the volume).
  std::function<void(PlyPlayer&)> prepare;
  // Opens the screen from the lobby and presses; false when a button was missing.
  std::function<bool()> buy;
};

class LobbyPurchases : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!screen_support::gameDataPresent())
      GTEST_SKIP() << "the configuration files are not in assets/Config";
    eng::TestHostOptions o;
    o.dt = 1.0f / 16.0f;
    host = screen_support::bootToTitle(o);
    ASSERT_TRUE(screen_support::loadSave("mid_game.json"));
    ASSERT_TRUE(screen_support::enterLobby(*host, [](eng::TestHost&) {}));
    save = DataManager::Instance().getSaveJson();
    stage = hardStage();
    hostRef = host.get();
    eng::Engine::get().addEndOfFrameHook([this, wasDead = false]() mutable {
      const PlayerObject* hero =
          BattleModule::HasInstance() ? BattleModule::Instance().battlePlayer : nullptr;
      const bool dead = hero && hero->isDead;
      if (dead && !wasDead) ++deaths;
      wasDead = dead;
      if (hero && (lowest < 0 || hero->health_point < lowest)) lowest = hero->health_point;
    });
  }

  // The end-of-frame hook reads this fixture: the game goes first.
  void TearDown() override { host.reset(); }

  // The save again, with ample currency, on a field where nothing is killed.
  void restore(const Purchase& p) {
    closeScreens();
    std::string why;
    ASSERT_TRUE(DataManager::Instance().loadFromJson(save, &why)) << why;
    PlyPlayer& pl = player();
    pl.coin = eng::BigInt("1" + std::string(60, '0'));
    pl.diamond = eng::BigInt(100000000);
    if (p.prepare) p.prepare(pl);
    pl.recalculate(false);
    BattleModule::Instance().changeMap(1, 1, 1);
    if (BattleModule::Instance().map) BattleModule::Instance().map->wave_refresh_interval = 1e9f;
    host->runFrames(2);
  }

  void closeScreens() {
    std::vector<std::string> open;
    for (const auto& [name, view] : UIManager::Instance().uiList)
      if (view.get() && name != "UILobby" && name != "UINotice") open.push_back(name);
    for (const std::string& name : open) UIManager::Instance().CloseUI(name);
    screen_support::clearToasts();
    host->runFrames(2);
  }

  // The first main-line stage whose armour leaves the save's hero a 20 %
  // kill chance: its monsters live long enough to hit back, so the fight
  // tells health, dodge and armour apart as well as the hit.
  static std::pair<int, int> hardStage() {
    const eng::BigInt want = player().getPropertyValue(16) - 2000;
    for (const auto& [id, row] : MasterManager::Instance().getMapArray())
      for (int level = 1; level <= row->level_range; ++level)
        if (row->base_armor_point + row->armor_point * eng::BigInt(level) >= want) return {id, level};
    return {player().pass_max_map_id, player().pass_max_map_level};
  }

  // Every text of the lobby's property panel, and the level, as drawn after
  // the lobby's next one-second redraw.
  std::string rows() {
    host->runFrames(20);
    std::string out = host->text(kLobby + "TopPanel/PlayerLevel").value_or("?");
    std::function<void(eng::SceneObject*)> walk = [&](eng::SceneObject* o) {
      if (auto* t = o->getComponent<eng::Text>()) out += " | " + o->name() + "=" + t->text();
      for (eng::SceneObject* c : o->children()) walk(c);
    };
    if (eng::SceneObject* panel = host->find(kLobby + "BottomPanel/PropertyPanel")) walk(panel);
    return out;
  }

  // Holdings that a lobby purchase spends: 灵石, 深渊石 and artifact chips.
  std::map<std::string, eng::BigInt> holdings() {
    std::map<std::string, eng::BigInt> h{{"灵石", player().coin}, {"深渊石", player().diamond}};
    for (const auto& [id, row] : MasterManager::Instance().MstArtifactDict)
      h["chips " + std::to_string(id)] = player().getItemCount(id);
    return h;
  }

  // A fixed-seed minute on the hard stage: what it killed, paid and left.
  std::string fight() {
    closeScreens();
    PlayerObject* hero = BattleModule::Instance().battlePlayer;
    if (hero) hero->attackTimer = 0;
    eng::Random::get().seed(kFightSeed);
    BattleModule::Instance().changeMap(1, stage.first, stage.second);
    const int64_t kills = player().history_kill_monster;
    const eng::BigInt coin = player().coin, exp = player().exp;
    const int level = player().level, deathsBefore = deaths;
    lowest = -1;
    host->runFrames(kFightFrames);
    hero = BattleModule::Instance().battlePlayer;
    std::ostringstream s;
    s << "kills " << player().history_kill_monster - kills << " deaths " << deaths - deathsBefore << " coin +"
      << big(player().coin - coin) << " exp " << big(player().exp) << " from " << big(exp) << " level "
      << player().level << " from " << level << " lowest hero health " << big(lowest) << " hero health "
      << (hero ? big(hero->health_point) + "/" + big(hero->max_health_point) : std::string("none"));
    return s.str();
  }

  bool openFromLobby(const std::string& button, const std::string& screen) {
    touch.tap(kLobby + button);
    host->runFrames(1);
    return isOpen(screen);
  }
  bool tapPath(const std::string& path) {
    const bool ok = touch.tap(path);
    host->runFrames(1);
    return ok;
  }
  bool tapButton(UIScaleButton* b) {
    const bool ok = touch.tap(b);
    host->runFrames(1);
    return ok;
  }

  // What any purchase or claim moves: prices paid, levels, counts and the bag.
  static std::string progress() {
    const PlyPlayer& p = player();
    std::string s = big(p.coin) + "/" + big(p.diamond) + "/" + std::to_string(p.level_upgrade_reward) + "/" +
                    std::to_string(p.collect_equip_level) + "/" + std::to_string(p.collect_ring_level) + "/" +
                    std::to_string(p.history_lottery_count);
    for (const auto& [id, lv] : p.role_property_level_array) s += "/r" + std::to_string(lv);
    for (const auto& [id, a] : p.artifact_array)
      s += "/a" + std::to_string(id) + ":" + std::to_string(a.level);
    for (const auto& [id, b] : p.blood_array) s += "/b" + std::to_string(b.level);
    for (const auto& [id, e] : p.property_shop_item_array) s += "/s" + std::to_string(e.count);
    for (const auto& [id, item] : p.item_array) s += "/i" + std::to_string(id) + ":" + big(item.count);
    return s;
  }

  std::vector<Purchase> purchases();

  std::unique_ptr<eng::TestHost> host;
  eng::TestHost* hostRef = nullptr;
  Touch touch{hostRef};
  std::string save;
  std::pair<int, int> stage;
  int deaths = 0;
  eng::BigInt lowest = -1;
};

std::vector<Purchase> LobbyPurchases::purchases() {
  const MasterManager& m = MasterManager::Instance();
  std::vector<Purchase> out;

  for (int k = 1; k <= 7; ++k)
    out.push_back({"修炼 " + std::string(RolePropertyCell::namePrefix(k)) + " (" + std::to_string(k) + ")",
                   nullptr, [this, k] {
                     if (!openFromLobby("BottomPanel/OpenRolePropertyBtn", "UIPlayer")) return false;
                     auto* v = UIManager::Instance().getUIView<UIPlayerView>("UIPlayer");
                     for (auto& c : v->RolePropertyList)
                       if (c->id == k) return tapButton(c->UpgradeBtn1);
                     return false;
                   }});

  // An artifact twice: its activation, and a star more on an active one.
  for (const auto& [id, row] : m.MstArtifactDict) {
    for (const bool activate : {true, false}) {
      const int artifact = id;
      const int32_t chip = row->upgrade_chip;
      out.push_back(
          {"法宝 " + std::to_string(id) + (activate ? " 激活" : " 升星"),
           [artifact, chip, activate](PlyPlayer& p) {
             if (activate) {
               p.artifact_array.erase(artifact);
             } else if (const PlyArtifact* owned = p.artifact_array.find(artifact);
                        !owned || owned->level < 1) {
               p.artifact_array.set(artifact, PlyArtifact::Create(artifact, 1));
             }
             const PlyArtifact* owned = p.artifact_array.find(artifact);
             p.addItem(artifact, eng::bigFromInt64(PlyPlayer::levelChipCost(chip, owned ? owned->level : 0)));
           },
           [this, artifact] {
             if (!openFromLobby("BottomPanel/OpenArtifactBtn", "UIArtifact")) return false;
             auto* v = UIManager::Instance().getUIView<UIArtifactView>("UIArtifact");
             for (auto& base : v->ArtifactList)
               if (auto* c = dynamic_cast<ArtifactCell*>(base.get()); c && c->id == artifact)
                 return tapButton(c->ClickBtn) &&
                        tapPath(
                            "@UIArtifact/ContentRoot/ArtifactDetialPanel/ArtifactDetialContent/UpgradeBtn");
             return false;
           }});
    }
  }

  for (const auto& [id, row] : m.MstPropertyShopDict) {
    const int offer = id;
    out.push_back({"属性商店 " + std::to_string(id) + " " + row->desc,
                   [offer](PlyPlayer& p) {
                     p.property_shop_item_array.clear();
                     p.property_shop_item_array.set(1, PlyPropertyShopItem::Create(1, offer, 0));
                     p.addItem(6000, eng::BigInt(1000000));
                   },
                   [this, offer] {
                     if (!openFromLobby("BottomPanel/OpenPropertyShopBtn", "UIPropertyShop")) return false;
                     auto* v = UIManager::Instance().getUIView<UIPropertyShopView>("UIPropertyShop");
                     for (auto& base : v->PropertyShopItemList) {
                       auto* c = dynamic_cast<PropertyShopItemCell*>(base.get());
                       const PlyPropertyShopItem* e =
                           c ? player().property_shop_item_array.find(c->itemId) : nullptr;
                       if (e && e->shop_id == offer) return tapButton(c->BuyBtn);
                     }
                     return false;
                   }});
  }

  for (int type = 1; type <= 2; ++type) {
    const auto* rows = m.getCollectArray(type);
    if (!rows) continue;
    for (const auto& [level, row] : *rows) {
      const int lv = level;
      out.push_back(
          {"收藏 " + row->name,
           [type, lv](PlyPlayer& p) { (type == 1 ? p.collect_equip_level : p.collect_ring_level) = lv - 1; },
           [this, type, lv] {
             if (!openFromLobby("BottomPanel/OpenCollectBtn", "UICollect")) return false;
             auto* v = UIManager::Instance().getUIView<UICollectView>("UICollect");
             for (auto& base : type == 2 ? v->CollectRingList : v->CollectEquipList)
               if (auto* c = dynamic_cast<CollectEquipCell*>(base.get()); c && c->level == lv)
                 return tapButton(c->BuyBtn);
             return false;
           }});
    }
  }

  for (int k = 1; k <= 6; ++k)
    out.push_back({"血脉 " + std::to_string(k), nullptr, [this, k] {
                     return openFromLobby("BottomPanel/PropertyPanel/OpenBloodBtn", "UIBlood") &&
                            tapPath("@UIBlood/ContentRoot/Blood" + std::to_string(k) + "/UpgradeBtn");
                   }});

  out.push_back({"升级礼", nullptr, [this] {
                   return openFromLobby("BottomPanel/PropertyPanel/OpenLevelUpgradeRewardBtn",
                                        "UILevelUpgradeReward") &&
                          tapPath("@UILevelUpgradeReward/ContentRoot/GetRewardBtn");
                 }});

  out.push_back({"抽奖 十连", nullptr, [this] {
                   return openFromLobby("TopPanel/OpenLotteryBtn", "UILottery") &&
                          tapPath("@UILottery/ContentRoot/Panel1/LotteryThreeBtn") &&
                          tapPath("@UILottery/ContentRoot/RewardPanel/RewardPanelContent/GetRewardBtn");
                 }});
  return out;
}

// The special toasts standing over the lobby (the battle point's rise or fall).
std::vector<std::string> specialToasts() {
  std::vector<std::string> out;
  if (auto* view = UIManager::Instance().getUIView<UINoticeView>("UINotice"))
    for (const eng::ObjHandle& handle : view->specialToasts())
      if (eng::SceneObject* obj = handle.get())
        if (eng::SceneObject* t = obj->find("Text"))
          if (auto* text = t->getComponent<eng::Text>()) out.push_back(text->text());
  return out;
}

// A purchase that makes the hero hit harder raises the battle point (攻击,
// 暴击率 and 暴击倍率 make it), and the lobby toasts the rise a moment later;
// one that leaves the point as it was toasts nothing.
TEST_F(LobbyPurchases, APurchaseThatRaisesTheBattlePointToastsTheRise) {
  restore({"none", nullptr, nullptr});
  EXPECT_GT(player().battle_point, 0) << "the mid-game save's battle point";
  struct Case {
    const char* name;
    bool rises;
  } cases[] = {
      {"收藏 万宝录·第10卷", true},   // 暴击值 and as much 攻击
      {"收藏 万宝录·第11卷", true},   // 攻击 and 暴击率
      {"收藏 灵戒录·第4卷", true},    // 暴击倍率
      {"修炼 暴击值(Lv (1)", false},  // the role track feeds 暴击值 alone
  };
  const std::vector<Purchase> all = purchases();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = std::find_if(all.begin(), all.end(), [&](const Purchase& x) { return x.name == c.name; });
    ASSERT_NE(p, all.end());
    restore(*p);
    host->runSeconds(0.5f);
    const eng::BigInt before = player().battle_point;
    const std::string mark = progress();
    ASSERT_TRUE(p->buy());
    ASSERT_NE(progress(), mark) << "bought nothing";
    host->runSeconds(0.3f);
    const eng::BigInt after = player().battle_point;
    std::vector<std::string> expected;
    if (c.rises) {
      EXPECT_GT(after, before);
      expected.push_back("<color=#4EFF00>战力提高  " + CommonUtil::FormatNumber(after - before) + "</color>");
    } else {
      EXPECT_EQ(after, before);
    }
    EXPECT_EQ(specialToasts(), expected);
    host->runSeconds(1.5f);  // the toast's second passes before the next case
  }
}

TEST_F(LobbyPurchases, EveryPurchaseChangesARowAHoldingOrTheNextFight) {
  // The rows and the fight must repeat exactly, whatever was pressed before.
  const Purchase none{"none", nullptr, nullptr};
  restore(none);
  const std::string rowsA = rows();
  const std::string fightA = fight();
  restore(none);
  ASSERT_TRUE(openFromLobby("BottomPanel/OpenArtifactBtn", "UIArtifact"));
  host->runFrames(7);
  closeScreens();
  ASSERT_EQ(rowsA, rows()) << "the lobby rows move by themselves";
  const std::string fightB = fight();
  ASSERT_EQ(fightA, fightB) << "the fixed-seed fight does not repeat: it cannot tell a purchase apart";
  EXPECT_NE(fightA.find("kills 0 "), 0u) << "the fight killed nothing: " << fightA;

  std::vector<std::string> dead, missing, unchanged;
  int bought = 0, byRow = 0, byHolding = 0, byFight = 0;
  std::string holdingOnly;
  for (const Purchase& p : purchases()) {
    restore(p);
    const std::string rowsBefore = rows();
    const auto held = holdings();
    const std::string mark = progress();
    if (!p.buy()) {
      missing.push_back(p.name);
      continue;
    }
    host->runFrames(1);
    if (progress() == mark) {
      unchanged.push_back(p.name);
      continue;
    }
    ++bought;
    if (rows() != rowsBefore) {
      ++byRow;
      continue;
    }
    bool gained = false;
    for (const auto& [what, now] : holdings())
      if (held.count(what) && now > held.at(what)) gained = true;
    if (gained) {
      ++byHolding;
      holdingOnly += " " + p.name;
      continue;
    }
    const std::string after = fight();
    restore(p);
    const std::string without = fight();
    if (after == without) {
      dead.push_back(p.name + " (" + after + ")");
    } else {
      ++byFight;
    }
  }
  std::printf(
      "fight: %s\n%d purchases: %d moved a lobby row, %d a holding (%s), %d only the fight, %zu nothing\n",
      fightA.c_str(), bought, byRow, byHolding, holdingOnly.c_str(), byFight, dead.size());

  std::ostringstream why;
  for (const std::string& d : dead) why << "\n  changes nothing: " << d;
  for (const std::string& n : missing) why << "\n  no button reached: " << n;
  for (const std::string& n : unchanged) why << "\n  the press bought nothing: " << n;
  EXPECT_TRUE(why.str().empty()) << "of " << bought << " purchases:" << why.str();
  EXPECT_GT(bought, 300);
}

}  // namespace
