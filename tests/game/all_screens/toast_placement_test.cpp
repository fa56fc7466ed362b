// Toasts over what a player does: a sign-in claim, two refused upgrades in
// 修炼, a 收藏 volume bought and then 修炼 opened, for a new and a late
// player. In every frame in which each toast stands where it belongs, no
// layout line names a toast; a toast that must leave its place because a
// screen opened over it glides there in a few frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/layout_check.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

const std::string kRoleCell =
    "@UIPlayer/ContentRoot/RolePropertyList/RolePropertyListView/RolePropertyListContent/RolePropertyCell#1/"
    "UpgradeBtn1";
const std::string kVolumeOne =
    "@UICollect/ContentRoot/CollectEquipList/CollectEquipListView/CollectEquipListContent/CollectEquipCell#1/"
    "BuyBtn";

UINoticeView& noticeView() { return *UIManager::Instance().getUIView<UINoticeView>("UINotice"); }

// Runs frames and reads each one as a player sees it.
struct Watch {
  eng::TestHost& host;
  int standing = 0;  // frames with a toast up, each in its place
  int moving = 0;    // frames with a toast on its way to a new place, in a row at most
  int run = 0;
  std::vector<std::string> faults;

  void frames(int n, const std::string& step) {
    for (int i = 0; i < n; ++i) {
      host.runFrames(1);
      UINoticeView& view = noticeView();
      if (view.toasts().empty()) continue;
      if (view.moving()) {
        moving = std::max(moving, ++run);
        continue;
      }
      run = 0;
      ++standing;
      std::vector<eng::SceneObject*> screens;
      for (const auto& [name, v] : UIManager::Instance().uiList)
        if (v.get() && name != "UINotice") screens.push_back(v->sceneObject());
      for (const eng::LayoutFault& f : eng::checkLayout(*eng::UiRuntime::renderer(), screens,
                                                        {.contrast = false, .toasts = view.toasts()})) {
        const bool toast =
            f.first->isChildOf(view.NoticePanel) || (f.second && f.second->isChildOf(view.NoticePanel));
        if (toast && faults.size() < 20)
          faults.push_back(step + ": " + host.pathOf(f.first) + " / " +
                           (f.second ? host.pathOf(f.second) : ""));
      }
    }
  }
};

void play(const std::string& save) {
  auto host = bootToTitle();
  ASSERT_TRUE(enterLobby(*host, [&](eng::TestHost&) {
    if (!save.empty()) loadSave(save);
  }));
  PlyPlayer& p = player();
  p.sign_reward_count = 0;
  p.sign_reward_flag = 0;
  Watch watch{*host, 0, 0, 0, {}};

  ASSERT_TRUE(host->press("@UILobby/ContentRoot/TopPanel/OpenSignBtn"));
  watch.frames(3, "签到 opens");
  ASSERT_TRUE(host->press("@UISign/ContentRoot/SignList/SignListView/SignListContent/SignCell1/RewardBtn"));
  watch.frames(20, "签到 claimed");
  close(*host, "UISign");
  watch.frames(60, "签到 closed");

  p.coin = eng::BigInt(0);
  ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/OpenRolePropertyBtn"));
  watch.frames(3, "修炼 opens");
  ASSERT_TRUE(host->press(kRoleCell));
  watch.frames(6, "修炼 refused");
  ASSERT_TRUE(host->press(kRoleCell));
  watch.frames(60, "修炼 refused twice");
  close(*host, "UIPlayer");

  p.coin = eng::BigInt("1000000000000");
  p.collect_equip_level = 0;
  ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/OpenCollectBtn"));
  watch.frames(3, "收藏 opens");
  ASSERT_TRUE(host->press(kVolumeOne));
  watch.frames(8, "收藏 bought");
  close(*host, "UICollect");
  ASSERT_TRUE(host->press("@UILobby/ContentRoot/BottomPanel/OpenRolePropertyBtn"));
  watch.frames(60, "修炼 after 收藏");

  for (const std::string& f : watch.faults) ADD_FAILURE() << f;
  EXPECT_GT(watch.standing, 60) << "the toasts were seen standing";
  // At 1/32 s a frame: a glide across the canvas takes a fifth of a second.
  EXPECT_LE(watch.moving, 8);
}

TEST(ToastPlacement, NewPlayersClaimsRefusalsAndPurchasesLeaveEveryTextInSight) {
  if (!test_support::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  play("");
}

TEST(ToastPlacement, LatePlayersClaimsRefusalsAndPurchasesLeaveEveryTextInSight) {
  if (!test_support::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  play("late_counts.json");
}

}  // namespace
