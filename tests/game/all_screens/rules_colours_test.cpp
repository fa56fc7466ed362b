// Texts the rules print in colours of their own read at 3 : 1 or better on
// what the screens put under them: an upgraded piece's pink bonus, a starred
// sword's pink, the shop's red and black tab labels, the daily reward's white
// line numbers, the challenge levels' quality colours, dimmed talent nodes.
// Each state is one the all-screens sweep does not reach by itself, or one
// where a colour of the rules meets our art.
#include <functional>
#include <string>
#include <vector>

#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

PlyEquip upgradedPiece(int quality, int upgrade) {
  return PlyEquip::Create(900 + quality, 1, 1, quality, 1, 0, 0, 0, 0, upgrade, 1002, eng::BigInt(1000), 0,
                          1001, eng::BigInt(300), 0, 0, eng::BigInt(0), 0,
                          {{1001, eng::BigInt(20)}, {1002, eng::BigInt(40)}});
}

// The layout check's contrast findings on one screen.
std::vector<std::string> contrastFaults(eng::TestHost& host, const std::string& screen) {
  std::vector<std::string> out;
  for (const std::string& f : host.layoutFaults())
    if (f.rfind("layout CONTRAST @" + screen + "/", 0) == 0) out.push_back(f);
  return out;
}

struct Case {
  std::string name, screen;
  std::function<void(PlyPlayer&)> setup;
  std::string press;  // a path under the screen, or the n-th challenge cell's ClickBtn
  int challenge = 0;
};

std::vector<Case> cases() {
  std::vector<Case> out = {
      {"a worn piece at +0", "UIEquip", [](PlyPlayer& p) { p.wear_equip_array.set(1, upgradedPiece(2, 0)); },
       "ContentRoot/EquipPanel/WearEquipCell1/ClickBtn"},
      {"a worn piece at +5", "UIEquip", [](PlyPlayer& p) { p.wear_equip_array.set(1, upgradedPiece(4, 5)); },
       "ContentRoot/EquipPanel/WearEquipCell1/ClickBtn"},
      {"a worn piece at +20", "UIEquip",
       [](PlyPlayer& p) { p.wear_equip_array.set(1, upgradedPiece(5, 20)); },
       "ContentRoot/EquipPanel/WearEquipCell1/ClickBtn"},
      {"a starred sword", "UISword",
       [](PlyPlayer& p) {
         PlySword s = PlySword::Create(1);
         s.level = 12;
         s.star = 10;
         p.sword_array.set(1, s);
       },
       ""},
      {"the spirit-stone shop", "UIShop", {}, "ContentRoot/OpenCoinBtn"},
      {"the diamond shop", "UIShop", {}, "ContentRoot/OpenDiamondBtn"},
      {"the fragment shop", "UIShop", {}, "ContentRoot/OpenTowerCoinBtn"},
      {"the daily reward", "UIDailyReward", {}, ""},
      {"the talent tree with dimmed nodes", "UITalent", {}, ""},
  };
  // The first six challenges are one of each level, each in its quality colour.
  for (int n = 1; n <= 6; ++n)
    out.push_back({"challenge " + std::to_string(n) + "'s detail", "UIChallenge", {}, "", n});
  return out;
}

TEST(AllScreens, TextsInTheRulesColoursReadOnWhatLiesUnderThem) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) {}));
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    if (c.setup) c.setup(player());
    ASSERT_TRUE(open(*host, c.screen, 3));
    if (!c.press.empty()) {
      EXPECT_TRUE(host->press("@" + c.screen + "/" + c.press)) << c.press;
    }
    if (c.challenge > 0) {
      EXPECT_TRUE(pressCell(*host,
                            "@UIChallenge/ContentRoot/ChallengeList/ChallengeListView/ChallengeListContent",
                            c.challenge, "ClickBtn"));
    }
    host->runFrames(2);
    for (const std::string& f : contrastFaults(*host, c.screen)) ADD_FAILURE() << f;
    close(*host, c.screen);
  }
}

}  // namespace
