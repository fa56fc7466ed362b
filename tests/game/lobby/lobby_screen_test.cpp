#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/event_bus.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/shell/audio_manager.hpp"
#include "game/shell/common_util.hpp"
#include "lobby_support.hpp"

using namespace lobby_test;

namespace {

const char* kStepButtons[5] = {
    "BottomPanel/MapChoosePanel/ChooseMapTypeBtn1", "BottomPanel/MapChoosePanel/ChooseMapTypeBtn2",
    "BottomPanel/MapChoosePanel/ChooseMapTypeBtn3", "BottomPanel/MapChoosePanel/ChooseMapTypeBtn4",
    "BottomPanel/MapChoosePanel/ChooseMapTypeBtn5"};

std::string stepLabelColour(eng::TestHost& host, int i) {
  auto c = host.color(std::string("@UILobby/ContentRoot/") + kStepButtons[i] + "/Text");
  if (!c) return "<none>";
  return c->r > 0.5f ? "#FFFFFF" : "#20F300";
}

std::string mapText() { return "当前关卡：" + std::to_string(player().getMapIndex()); }

}  // namespace

// From a cold start: the title's button opens the lobby, the battle under it
// pays coins and experience that the lobby's texts follow, and the map steps
// move the stage text with both ends toasting.
TEST(Lobby, ColdStartPlaysTheBattleAndStepsTheMap) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby();
  ASSERT_NE(lobby(), nullptr);
  EXPECT_EQ(BattleModule::Instance().battleView.get(), lobby())
      << "the battle must take the lobby as its view";
  EXPECT_NE(BattleModule::Instance().getBattlePanelTransform(), nullptr);

  eng::BigInt coin0 = player().coin, exp0 = player().exp;
  int level0 = player().level;
  host->runSeconds(30);
  EXPECT_GT(player().coin, coin0) << "kills pay spirit stones";
  ASSERT_NE(lobby()->DamagePanel, nullptr);
  EXPECT_GT(lobby()->DamagePanel->childCount(), 0u)
      << "the battle's floating texts live under the damage panel";
  EXPECT_TRUE(player().exp > exp0 || player().level > level0) << "kills pay experience";
  EXPECT_EQ(text(*host, "TopPanel/PlayerCoin"), CommonUtil::FormatNumber(player().coin));
  EXPECT_EQ(stat(*host, "PlayerLevel"), "<color=#A45000>等级：</color>" + std::to_string(player().level));
  ASSERT_NE(MasterManager::Instance().getLevel(player().level), nullptr);
  EXPECT_EQ(stat(*host, "PlayerExp"),
            "<color=#A45000>经验：</color>" + CommonUtil::FormatNumber(player().exp) + "/" +
                CommonUtil::FormatNumber(MasterManager::Instance().getLevel(player().level)->need_exp));

  // A new game steps by one level; button 1 is green, the rest white.
  EXPECT_EQ(player().addMapType, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(stepLabelColour(*host, i), i == 0 ? "#20F300" : "#FFFFFF") << i;

  player().choose_map_id = 1;
  player().choose_map_level = 1;
  clearToasts();
  ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/MapChoosePanel/ReduceMapBtn"));
  EXPECT_EQ(text(*host, "TopPanel/MapLevel"), "当前关卡：1");
  EXPECT_TRUE(toasted("已达最低地图等级"));

  ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/MapChoosePanel/AddMapBtn"));
  EXPECT_EQ(text(*host, "TopPanel/MapLevel"), "当前关卡：2");
  EXPECT_EQ(BattleModule::Instance().choose_map_level, player().choose_map_level)
      << "the battle restarts there";

  const struct {
    int button;
    int step;
  } steps[] = {{2, 10}, {3, 100}, {4, 1000}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    int before = player().getMapIndex();
    ASSERT_TRUE(host->press(std::string("@UILobby/ContentRoot/") + kStepButtons[s.button - 1]));
    EXPECT_EQ(player().addMapType, s.button);
    EXPECT_EQ(stepLabelColour(*host, s.button - 1), "#20F300");
    EXPECT_EQ(stepLabelColour(*host, 0), "#FFFFFF");
    ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/MapChoosePanel/AddMapBtn"));
    EXPECT_EQ(player().getMapIndex(), before + s.step);
    EXPECT_EQ(text(*host, "TopPanel/MapLevel"), mapText());
    ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/MapChoosePanel/ReduceMapBtn"));
    EXPECT_EQ(player().getMapIndex(), before);
  }

  // Up by ten thousand until the last level of the last map.
  ASSERT_TRUE(host->press(std::string("@UILobby/ContentRoot/") + kStepButtons[4]));
  clearToasts();
  for (int i = 0; i < 30 && !toasted("已达最大地图等级"); ++i)
    ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/MapChoosePanel/AddMapBtn"));
  EXPECT_TRUE(toasted("已达最大地图等级"));
  int top = player().getMapIndex();
  EXPECT_EQ(text(*host, "TopPanel/MapLevel"), mapText());
  ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/MapChoosePanel/AddMapBtn"));
  EXPECT_EQ(player().getMapIndex(), top);
  EXPECT_EQ(text(*host, "TopPanel/MapLevel"), mapText());
}

// Every stat row against its formula, the map armor included.
TEST(Lobby, StatRowsFollowTheirFormulas) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby();
  quietField();
  host->runFrames(1);
  eng::BigInt armor = BattleModule::Instance().getMapArmor();
  const struct {
    const char* what;
    int prop;
    eng::BigInt value;
    const char* row;
    std::string expected;
  } cases[] = {
      {"crit under armor", 16, armor - 2000, "CriticalRate", "<color=#000000>暴击率：</color>0.00%"},
      {"crit far over armor", 16, armor + 25000, "CriticalRate", "<color=#000000>暴击率：</color>100.00%"},
      {"crit just over armor", 16, armor + 250, "CriticalRate", "<color=#000000>暴击率：</color>2.50%"},
      {"crit value unclamped", 16, eng::BigInt(3000), "CriticalDamage",
       "<color=#000000>暴击值：</color>3000"},
      {"health in 万", 3, eng::BigInt(10000000), "HealthPoint", "<color=#000000>生命值：</color>1000万"},
      {"health plain", 3, eng::BigInt(9999999), "HealthPoint", "<color=#000000>生命值：</color>9999999"},
      {"no speed bonus", 4, eng::BigInt(0), "AttackInterval", "<color=#000000>攻击速度：</color>1.50秒"},
      {"double speed", 4, eng::BigInt(10000), "AttackInterval", "<color=#000000>攻击速度：</color>0.75秒"},
      {"speed bonus row", 4, eng::BigInt(10000), "AttackSpeed", "<color=#000000>攻速提高：</color>100.00%"},
      {"no range bonus", 13, eng::BigInt(0), "RangeRate", "<color=#000000>攻击范围：</color>前方5.00码"},
      {"double range", 13, eng::BigInt(10000), "RangeRate", "<color=#000000>攻击范围：</color>前方10.00码"},
      {"range bonus row", 13, eng::BigInt(2500), "AttackRange", "<color=#000000>范围增强：</color>25.00%"},
      {"exp rate", 7, eng::BigInt(1234), "ExpRate", "<color=#000000>经验增多：</color>12.34%"},
      {"coin rate", 8, eng::BigInt(50), "CoinRate", "<color=#000000>灵石增多：</color>0.50%"},
      {"ad bonus is a count", 14, eng::BigInt(7), "AdvertiseRate", "<color=#000000>广告增多：</color>7"},
      {"double hit", 17, eng::BigInt(300), "DoubleRate", "<color=#000000>连击：</color>3.00%"},
      {"triple hit", 18, eng::BigInt(10000), "TribleRate", "<color=#000000>三连击：</color>100.00%"},
      {"dodge", 10, eng::BigInt(999), "DodgePoint", "<color=#000000>躲闪率：</color>9.99%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setProp(c.prop, c.value);
    eng::EventBus::get().broadcast("OnUILobbyRefresh");
    host->runFrames(1);
    EXPECT_EQ(stat(*host, c.row), c.expected);
  }

  const struct {
    const char* what;
    eng::BigInt coin;
    std::string expected;
  } coins[] = {{"ten million", eng::BigInt(10000000), "1000万"},
               {"just under", eng::BigInt(9999999), "9999999"}};
  for (const auto& c : coins) {
    SCOPED_TRACE(c.what);
    player().coin = c.coin;
    eng::EventBus::get().broadcast("OnUILobbyRefresh");
    host->runFrames(1);
    EXPECT_EQ(text(*host, "TopPanel/PlayerCoin"), c.expected);
  }

  // A level without a row shows 0 as the experience needed.
  player().level = 999999;
  eng::EventBus::get().broadcast("OnUILobbyRefresh");
  host->runFrames(1);
  EXPECT_EQ(stat(*host, "PlayerExp"),
            "<color=#A45000>经验：</color>" + CommonUtil::FormatNumber(player().exp) + "/0");
}

// However many broadcasts a frame brings, the texts are written once, at the
// end of the frame, and show the last state.
TEST(Lobby, RedrawsAtMostOncePerFrame) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby();
  quietField();
  host->runFrames(1);
  UILobbyView* view = lobby();
  ASSERT_NE(view, nullptr);

  const struct {
    const char* what;
    int broadcasts;
    int redraws;
  } cases[] = {{"a quiet frame", 0, 0}, {"one change", 1, 1}, {"a kill wave", 100, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host->runSeconds(1.1f);  // past the one-second redraw
    int before = view->redrawCount();
    for (int i = 0; i < c.broadcasts; ++i) {
      player().coin = eng::BigInt(1000 + i);
      eng::EventBus::get().broadcast("OnUILobbyRefresh");
    }
    host->runFrames(1);
    EXPECT_EQ(view->redrawCount() - before, c.redraws);
    if (c.broadcasts) {
      EXPECT_EQ(text(*host, "TopPanel/PlayerCoin"), std::to_string(1000 + c.broadcasts - 1));
    }
  }

  // The one-second tick redraws without any broadcast.
  int before = view->redrawCount();
  player().diamond = eng::BigInt(42);
  host->runSeconds(1.1f);
  EXPECT_GE(view->redrawCount() - before, 1);
  EXPECT_EQ(text(*host, "TopPanel/PlayerDiamond"), "42");
}

// The gated buttons, the selector's two faces and the bag's toast.
TEST(Lobby, ButtonsAndTheirGates) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby();
  quietField();
  auto& hub = DataManager::Instance();

  EXPECT_TRUE(shown(*host, "TopPanel/OpenActiveCodeBtn")) << "shown from the first redraw on";

  const struct {
    const char* what;
    int tapState, tapMap, passMax, flag;
    bool shown;
  } tap[] = {{"switch off", 0, 1, 5, 0, false},
             {"on and far enough", 1, 3, 3, 0, true},
             {"not far enough", 1, 4, 3, 0, false},
             {"already rewarded", 1, 1, 5, 2, false},
             {"asked, not rewarded", 1, 1, 5, 1, true}};
  for (const auto& c : tap) {
    SCOPED_TRACE(c.what);
    hub.gameInfo.tap_score_state = c.tapState;
    hub.gameInfo.tap_score_map_id = c.tapMap;
    player().pass_max_map_id = c.passMax;
    player().tap_reward_flag = c.flag;
    lobby()->onRefresh();
    host->runFrames(1);
    EXPECT_EQ(shown(*host, "TopPanel/OpenTapRewardBtn"), c.shown);
  }

  for (int gm : {0, 1, 0}) {
    SCOPED_TRACE(gm);
    hub.gameInfo.is_gm = gm;
    lobby()->onRefresh();
    host->runFrames(1);
    EXPECT_EQ(shown(*host, "TopPanel/OpenGmBtn"), gm == 1);
  }

  // The selector hides and comes back.
  EXPECT_TRUE(shown(*host, "BottomPanel/MapChoosePanel"));
  EXPECT_FALSE(shown(*host, "BottomPanel/OpenMapChoosePanelBtn"));
  ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/CloseMapChoosePanelBtn"));
  EXPECT_FALSE(shown(*host, "BottomPanel/MapChoosePanel"));
  EXPECT_FALSE(shown(*host, "BottomPanel/CloseMapChoosePanelBtn"));
  ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/OpenMapChoosePanelBtn"));
  EXPECT_TRUE(shown(*host, "BottomPanel/MapChoosePanel"));
  EXPECT_TRUE(shown(*host, "BottomPanel/CloseMapChoosePanelBtn"));
  EXPECT_FALSE(shown(*host, "BottomPanel/OpenMapChoosePanelBtn"));

  // A step kind outside 1 to 5 moves nothing and recolours nothing.
  ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/MapChoosePanel/ChooseMapTypeBtn3"));
  player().addMapType = 0;
  int index = player().getMapIndex();
  auto green = host->color("@UILobby/ContentRoot/BottomPanel/MapChoosePanel/ChooseMapTypeBtn3/Text");
  for (const char* btn : {"AddMapBtn", "ReduceMapBtn"}) {
    SCOPED_TRACE(btn);
    ASSERT_TRUE(host->press(std::string("@UILobby/ContentRoot/BottomPanel/MapChoosePanel/") + btn));
    EXPECT_EQ(player().getMapIndex(), index);
    EXPECT_EQ(host->color("@UILobby/ContentRoot/BottomPanel/MapChoosePanel/ChooseMapTypeBtn3/Text"), green);
  }
  player().addMapType = 1;

  clearToasts();
  size_t open = UIManager::Instance().uiList.size();
  ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/OpenBagBtn"));
  EXPECT_TRUE(toasted("暂未开放"));
  EXPECT_EQ(UIManager::Instance().uiList.size(), open) << "the bag button opens nothing";

  // The gift-code screen opens by its name; a second press changes nothing.
  ASSERT_TRUE(host->press("@UILobby/ContentRoot/TopPanel/OpenActiveCodeBtn"));
  host->runFrames(1);
  EXPECT_NE(UIManager::Instance().getUIView("UIActiveCode"), nullptr);
}

// Music follows the player's switch on the lobby's first frame.
TEST(Lobby, MusicFollowsThePlayersSwitch) {
  REQUIRE_LOBBY_DATA();
  for (int state : {0, 1}) {
    SCOPED_TRACE(state);
    auto host = bootToLobby([state](eng::TestHost&) { player().music_open_state = state; });
    AudioSourceComponent* bgm = AudioManager::Instance().bgmAudioSource;
    ASSERT_NE(bgm, nullptr) << "the launch scene carries the music source";
    EXPECT_EQ(bgm->source().clip(), "Audio/bgm");
    if (state == 0) {
      EXPECT_GT(bgm->source().volume(), 0.1f) << "music switched on must be audible";
    } else {
      EXPECT_EQ(bgm->source().volume(), 0.0f);
    }
  }
}

namespace {
// The banner title of a screen: the first text named "Title" under it.
// Every button of the lobby and the screen it opens; the game-master and
// review buttons are not named after a screen of their own.
struct LobbyButton {
  const char* button;
  const char* screen;
  bool named;
};
constexpr LobbyButton kLobbyButtons[] = {
    {"TopPanel/OpenGmBtn", "UIGm", false},
    {"TopPanel/OpenTapRewardBtn", "UITapReward", false},
    {"TopPanel/OpenActiveCodeBtn", "UIActiveCode", true},
    {"TopPanel/OpenTaskBtn", "UITask", true},
    {"TopPanel/OpenSignBtn", "UISign", true},
    {"TopPanel/OpenOnlineRewardBtn", "UIOnlineReward", true},
    {"TopPanel/OpenAdvertiseBtn", "UIAdvertise", true},
    {"TopPanel/OpenLotteryBtn", "UILottery", true},
    {"BottomPanel/OpenArtifactBtn", "UIArtifact", true},
    {"BottomPanel/OpenRolePropertyBtn", "UIPlayer", true},
    {"BottomPanel/OpenPropertyShopBtn", "UIPropertyShop", true},
    {"BottomPanel/OpenCollectBtn", "UICollect", true},
    {"BottomPanel/PropertyPanel/OpenBloodBtn", "UIBlood", true},
    {"BottomPanel/PropertyPanel/OpenLevelUpgradeRewardBtn", "UILevelUpgradeReward", true},
};

const eng::Text* titleOf(eng::SceneObject* o) {
  if (!o) return nullptr;
  if (o->name() == "Title")
    if (const auto* t = o->getComponent<eng::Text>()) return t;
  for (eng::SceneObject* child : o->children())
    if (const eng::Text* t = titleOf(child)) return t;
  return nullptr;
}
}  // namespace

// A player finds a screen by one name: the button's caption is the word its
// screen's title is named by.
TEST(Lobby, EachButtonIsCaptionedWithTheNameOfItsScreen) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby();
  quietField();
  for (const LobbyButton& b : kLobbyButtons) {
    if (!b.named) continue;
    SCOPED_TRACE(b.screen);
    const std::string path = std::string("@UILobby/ContentRoot/") + b.button;
    const std::string caption = host->text(path + "/Text").value_or("");
    ASSERT_FALSE(caption.empty());
    ASSERT_TRUE(host->press(path));
    host->runFrames(1);
    const eng::Text* title = titleOf(host->find("@" + std::string(b.screen)));
    ASSERT_NE(title, nullptr);
    // "任务" names "每日任务"; "福利" does not name "观想变强".
    EXPECT_NE(title->text().find(caption), std::string::npos) << caption << " opens " << title->text();
    UIManager::Instance().CloseUI(b.screen);
    host->runFrames(1);
  }
}

// Names the game has retired for another word: no text a lobby-reached
// screen or its popups show may say them. "商店" alone was the 属性商店's
// button and title; inside a longer name (the shop's header) it stays.
struct Retired {
  const char* word;
  bool wholeCaptionOnly;
};
constexpr Retired kRetired[] = {
    {"修为", false},     {"寻宝", false},   {"神器", false},     {"收集", false},     {"福利", false},
    {"观想变强", false}, {"礼包码", false}, {"角色属性", false}, {"升级奖励", false}, {"商店", true},
};

void retiredWordsIn(eng::TestHost& host, eng::SceneObject* o, const std::string& where,
                    std::vector<std::string>& faults) {
  if (const auto* t = o->getComponent<eng::Text>()) {
    const std::string& said = t->text();
    const bool caption = o->name() == "Title" || o->name() == "Text";
    for (const Retired& r : kRetired)
      if (r.wholeCaptionOnly ? caption && said == r.word : said.find(r.word) != std::string::npos)
        faults.push_back(where + ": " + host.pathOf(o) + " says \"" + said + "\" (" + r.word + ")");
  }
  for (eng::SceneObject* c : o->children()) retiredWordsIn(host, c, where, faults);
}

// Every text of the lobby and of the twelve screens its buttons open, their
// hidden popups and filled lists included (a mid-game player, a draw made so
// the lottery's prize popup is filled), says no retired name.
TEST(Lobby, NoScreenItsButtonsReachSaysARetiredName) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby([](eng::TestHost&) { ASSERT_TRUE(screen_support::loadSave("mid_game.json")); });
  quietField();
  player().diamond = 100000;
  std::vector<std::string> faults;
  retiredWordsIn(*host, host->find("@UILobby"), "UILobby", faults);
  if (UIManager::Instance().getUIView("UIOffline"))
    retiredWordsIn(*host, host->find("@UIOffline"), "UIOffline", faults);
  UIManager::Instance().CloseUI("UIOffline");
  host->runFrames(1);
  int screens = 0;
  for (const LobbyButton& b : kLobbyButtons) {
    if (!b.named) continue;
    SCOPED_TRACE(b.screen);
    ASSERT_TRUE(host->press(std::string("@UILobby/ContentRoot/") + b.button));
    host->runFrames(2);
    if (std::string(b.screen) == "UILottery") {
      ASSERT_TRUE(host->press("@UILottery/ContentRoot/Panel1/LotteryThreeBtn"));
      host->runFrames(2);
    }
    eng::SceneObject* root = host->find("@" + std::string(b.screen));
    ASSERT_NE(root, nullptr);
    ++screens;
    retiredWordsIn(*host, root, b.screen, faults);
    UIManager::Instance().CloseUI(b.screen);
    host->runFrames(1);
  }
  EXPECT_EQ(screens, 12);
  EXPECT_EQ(faults, std::vector<std::string>{});
}

// Each side button opens its own screen by name and no other; a screen that
// is not built yet opens nothing.
TEST(Lobby, SideButtonsOpenTheirOwnScreens) {
  REQUIRE_LOBBY_DATA();
  auto host = bootToLobby();
  quietField();
  auto& hub = DataManager::Instance();
  hub.gameInfo.is_gm = 1;
  hub.gameInfo.tap_score_state = 1;
  hub.gameInfo.tap_score_map_id = 0;
  player().tap_reward_flag = 0;
  lobby()->onRefresh();
  host->runFrames(1);

  for (const LobbyButton& b : kLobbyButtons) {
    SCOPED_TRACE(b.screen);
    std::vector<std::string> before;
    for (const auto& [name, view] : UIManager::Instance().uiList) before.push_back(name);
    ASSERT_TRUE(host->press(std::string("@UILobby/ContentRoot/") + b.button));
    host->runFrames(1);
    for (const auto& [name, view] : UIManager::Instance().uiList)
      if (std::find(before.begin(), before.end(), name) == before.end()) {
        EXPECT_EQ(name, b.screen) << "opened by the wrong button";
      }
    if (UIManager::Instance().getUIView(b.screen)) UIManager::Instance().CloseUI(b.screen);
    host->runFrames(1);
  }

  // The gift-code screen is built: its button really opens it.
  ASSERT_TRUE(host->press("@UILobby/ContentRoot/TopPanel/OpenActiveCodeBtn"));
  host->runFrames(1);
  EXPECT_NE(UIManager::Instance().getUIView("UIActiveCode"), nullptr);
  UIManager::Instance().CloseUI("UIActiveCode");
  host->runFrames(1);

  // A press on the game-master button while the switch is off opens nothing.
  hub.gameInfo.is_gm = 0;
  host->press("@UILobby/ContentRoot/TopPanel/OpenGmBtn");  // still shown until the next redraw
  host->runFrames(1);
  EXPECT_EQ(UIManager::Instance().getUIView("UIGm"), nullptr);
}
