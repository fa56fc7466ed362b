// Toasts over what a player does, frame by frame at 1/60 s: bursts of quick
// presses on 任务, 修炼, 收藏, 签到 and 属性商店, each screen closed while its
// toasts stand and the next opened over them, for a new, a mid and a late
// player. In no frame does a toast that shows leave the canvas, lie over
// another, or lie over a text it may not cover (the open screen's own texts
// but its close hint; with no popup open, any text; a lobby count) but as it
// fades out where it stood; no toast moves more than 16 units beyond its rise
// between two frames in which it is seen, and none that has anything to show
// is hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/null_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_check.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/shell/notice_manager.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

UINoticeView& noticeView() { return *UIManager::Instance().getUIView<UINoticeView>("UINotice"); }

bool hasDigit(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Runs frames and reads each one as a player sees it.
struct Watch {
  explicit Watch(eng::TestHost& h) : host(h) {}
  eng::TestHost& host;
  std::vector<std::pair<eng::ObjHandle, float>> lastAt;  // each shown toast's middle in the frame before
  int seen = 0;                                          // frames with a toast showing
  int toastFrames = 0;                                   // toasts on screen, summed over the frames
  std::vector<std::string> faults;

  void fault(const std::string& what) {
    if (faults.size() < 12) faults.push_back(what);
  }

  void frames(int n, const std::string& step) {
    for (int i = 0; i < n; ++i) {
      host.runFrames(1);
      check(step + " +" + std::to_string(i + 1));
    }
  }

  void check(const std::string& step) {
    UINoticeView& view = noticeView();
    std::vector<eng::RectF> strips;
    std::vector<std::pair<eng::ObjHandle, float>> at;
    std::vector<eng::SceneObject*> leaving;
    for (const UINoticeView::Notice& n : view.notices) {
      eng::SceneObject* obj = n.node.get();
      if (!obj) continue;
      ++toastFrames;
      // A toast with anything of it to show stands where it shows: hidden,
      // its place would lie over what it may not cover.
      if (!obj->activeInHierarchy()) {
        if (n.motion.alpha > 0) fault(step + ": " + host.pathOf(obj) + " hidden");
        continue;
      }
      if (n.motion.alpha <= 0) continue;
      if (n.motion.leaving) leaving.push_back(obj);
      at.emplace_back(n.node, n.motion.at);
      // Between two frames in which it is seen, a toast moves at most a
      // step beyond its rise: a popup opened or closed under it too.
      const auto it =
          std::find_if(lastAt.begin(), lastAt.end(), [&](const auto& last) { return last.first == n.node; });
      if (it != lastAt.end()) {
        const float rise = n.special ? 0.0f : view.moveSpeed * float(host.options().dt);
        if (std::fabs(n.motion.at - it->second) > UINoticeView::kMoveStep + rise + 0.01f)
          fault(step + ": " + host.pathOf(obj) + " moved " + std::to_string(n.motion.at - it->second));
      }
      const eng::RectF strip = obj->find("Bg")->getComponent<eng::Image>()->canvasRect();
      if (strip.x < 0 || strip.y < 0 || strip.x + strip.w > eng::kCanvasWidth ||
          strip.y + strip.h > eng::kCanvasHeight)
        fault(step + ": " + host.pathOf(obj) + " off the canvas");
      for (const eng::RectF& other : strips)
        if (!strip.intersect(other).empty()) fault(step + ": " + host.pathOf(obj) + " over another toast");
      strips.push_back(strip);
    }
    lastAt = at;
    if (strips.empty()) return;
    ++seen;
    std::vector<eng::SceneObject*> screens;
    for (const auto& [name, v] : UIManager::Instance().uiList)
      if (v.get() && name != "UINotice") screens.push_back(v->sceneObject());
    const bool popup = UIManager::Instance().uiList.size() > 2;
    eng::SceneObject* lobby = UIManager::Instance().getUIView("UILobby")->sceneObject();
    const auto toast = [&](eng::SceneObject* o) { return o && o->isChildOf(view.NoticePanel); };
    const auto mayCover = [&](eng::SceneObject* o) {
      if (o->name() == "CloseHint") return true;
      const auto* text = o->getComponent<eng::Text>();
      return popup && o->isChildOf(lobby) && text && !hasDigit(text->text());
    };
    // Measured as the `layout` command measures: with the glyphs a window draws.
    auto* headless = dynamic_cast<eng::NullRenderer*>(eng::UiRuntime::renderer());
    if (headless) headless->measureWithDrawnFont(true);
    const std::vector<eng::LayoutFault> faults =
        eng::checkLayout(*eng::UiRuntime::renderer(), screens, {.contrast = false, .toasts = view.toasts()});
    if (headless) headless->measureWithDrawnFont(false);
    for (const eng::LayoutFault& f : faults) {
      if (f.kind == eng::LayoutFault::Kind::Outside && toast(f.first))
        fault(step + ": OUTSIDE " + host.pathOf(f.first));
      if (f.kind != eng::LayoutFault::Kind::Overlap || !(toast(f.first) || toast(f.second))) continue;
      eng::SceneObject* over = toast(f.first) ? f.first : f.second;
      eng::SceneObject* under = toast(f.first) ? f.second : f.first;
      // One fading out where it stood goes as the popup comes.
      if (!toast(under) && std::any_of(leaving.begin(), leaving.end(),
                                       [&](eng::SceneObject* l) { return over == l || over->isChildOf(l); }))
        continue;
      if (toast(under) || !mayCover(under))
        fault(step + ": OVERLAP " + host.pathOf(f.first) + " " + host.pathOf(f.second));
    }
  }
};

struct Burst {
  std::string name;
  std::string openButton;  // the lobby's button that opens the screen
  std::string screen;
  std::string press;  // "<list content>|<button>": that button of the first cell that has it in view
  int presses;
  std::function<void(PlyPlayer&)> setUp;
};

const std::string kLobby = "@UILobby/ContentRoot/";

std::vector<Burst> bursts() {
  return {
      {"任务", kLobby + "TopPanel/OpenTaskBtn", "UITask",
       "@UITask/ContentRoot/TaskList/TaskListView/TaskListContent|GetRewardBtn", 6,
       [](PlyPlayer& p) {
         for (const MstTask* t : MasterManager::Instance().getTaskArrayByTaskType(1))
           p.task_array.set(t->id, PlyTask::Create(t->id, 1, eng::BigInt("1000000000000000"), 1));
       }},
      {"修炼", kLobby + "BottomPanel/OpenRolePropertyBtn", "UIPlayer",
       "@UIPlayer/ContentRoot/RolePropertyList/RolePropertyListView/RolePropertyListContent|UpgradeBtn1", 4,
       [](PlyPlayer& p) { p.coin = eng::BigInt(0); }},
      {"收藏", kLobby + "BottomPanel/OpenCollectBtn", "UICollect",
       "@UICollect/ContentRoot/CollectEquipList/CollectEquipListView/CollectEquipListContent|BuyBtn", 6,
       [](PlyPlayer& p) { p.coin = eng::BigInt(0); }},
      {"签到", kLobby + "TopPanel/OpenSignBtn", "UISign",
       "@UISign/ContentRoot/SignList/SignListView/SignListContent|RewardBtn", 2,
       [](PlyPlayer& p) {
         p.sign_reward_count = 0;
         p.sign_reward_flag = 0;
       }},
      {"属性商店", kLobby + "BottomPanel/OpenPropertyShopBtn", "UIPropertyShop",
       "@UIPropertyShop/ContentRoot/PropertyShopItemList/PropertyShopItemListView/"
       "PropertyShopItemListContent|BuyBtn",
       14, [](PlyPlayer& p) { p.coin = eng::BigInt(0); }},
  };
}

// The named button of the first cell whose button takes a press; of the first
// cell when none does.
std::string buttonIn(eng::TestHost& host, const std::string& spec) {
  const size_t bar = spec.find('|');
  const std::string content = spec.substr(0, bar), button = spec.substr(bar + 1);
  for (eng::SceneObject* cell : cellsOf(host, content)) {
    const std::string path = host.pathOf(cell) + "/" + button;
    if (const auto look = host.look(path); look && look->rfind("bright", 0) == 0) return path;
  }
  return cellPath(host, content, 1) + "/" + button;
}

void play(const std::string& save) {
  eng::TestHostOptions options;
  options.dt = 1.0f / 60;
  auto host = bootToTitle(options);
  ASSERT_TRUE(enterLobby(*host, [&](eng::TestHost&) {
    if (!save.empty()) loadSave(save);
  }));
  Watch watch(*host);
  watch.frames(2, "lobby");
  for (const Burst& b : bursts()) {
    b.setUp(player());
    // Opened over the toasts of the burst before.
    ASSERT_TRUE(host->press(b.openButton)) << b.name;
    watch.check(b.name + " opens");  // a press runs a frame
    watch.frames(3, b.name + " opens");
    ASSERT_TRUE(isOpen(b.screen)) << b.name;
    for (int i = 1; i <= b.presses; ++i) {
      if (host->press(buttonIn(*host, b.press))) watch.check(b.name + " press " + std::to_string(i));
      watch.frames(3, b.name + " press " + std::to_string(i));
    }
    watch.frames(40, b.name + " after its presses");
    UIManager::Instance().CloseUI(b.screen);
    watch.frames(30, b.name + " closed");
  }
  watch.frames(60, "the lobby again");
  for (const std::string& f : watch.faults) ADD_FAILURE() << f;
  EXPECT_GT(watch.seen, 200) << "the toasts were seen";
}

class ToastPlacement : public testing::TestWithParam<const char*> {};

TEST_P(ToastPlacement, BurstsOfPressesOnFiveScreensKeepEveryToastWholeApartAndOffTheScreensTexts) {
  if (!test_support::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  play(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Saves, ToastPlacement, testing::Values("", "mid_game.json", "late_counts.json"),
                         [](const auto& info) {
                           const std::string s = info.param;
                           return s.empty()                           ? std::string("New")
                                  : s.substr(0, s.find('_')) == "mid" ? "Mid"
                                                                      : "Late";
                         });

// The buttons of every open screen that a strip lies over, the lobby's under
// a popup's mask too.
std::vector<std::string> buttonsUnder(eng::TestHost& host, const eng::RectF& strip) {
  std::vector<std::string> out;
  for (const auto& [name, v] : UIManager::Instance().uiList) {
    if (!v.get() || name == "UINotice") continue;
    std::vector<eng::Button*> buttons;
    v->sceneObject()->getComponentsInChildren<eng::Button>(buttons);
    for (eng::Button* b : buttons) {
      eng::SceneObject* node = b->sceneObject();
      if (!node->activeInHierarchy() || !node->rectTransform()) continue;
      // A popup's mask is a button that closes it: a toast lies over it anyway.
      if (node->name().find("Mask") != std::string::npos) continue;
      eng::RectF box;
      if (canvasRectOf(host, host.pathOf(node), box) && !box.intersect(strip).empty())
        out.push_back(host.pathOf(node));
    }
  }
  return out;
}

// Under the small 兑换码 popup (its board across the battle's lower part),
// a special toast stands where it covers no button, alone or with ordinary
// toasts rising: the battle above the board is free, the top row's buttons
// under the mask are not covered.
TEST(ToastPlacement, ASpecialToastUnderTheCodePopupCoversNoButton) {
  if (!test_support::gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  eng::TestHostOptions options;
  options.dt = 1.0f / 60;
  auto host = bootToTitle(options);
  ASSERT_TRUE(enterLobby(*host, [&](eng::TestHost&) { loadSave("late_game.json"); }));
  // Texts measured as a window draws them, as a player sees the places.
  auto* headless = dynamic_cast<eng::NullRenderer*>(eng::UiRuntime::renderer());
  if (headless) headless->measureWithDrawnFont(true);
  ASSERT_TRUE(host->press(kLobby + "TopPanel/OpenActiveCodeBtn"));
  host->runFrames(3);
  ASSERT_TRUE(isOpen("UIActiveCode"));
  const char* shots = std::getenv("GLIMMER_TOAST_SHOTS");
  for (const int ordinary : {0, 3}) {
    SCOPED_TRACE(std::to_string(ordinary) + " ordinary toasts");
    clearToasts();
    host->runFrames(70);
    NoticeManager& nm = NoticeManager::Instance();
    for (int i = 0; i < ordinary; ++i) {
      nm.addMessage("材料不足");
      host->runFrames(30);
    }
    nm.addSpecialMessage("<color=#4EFF00>战力提高  1234</color>");
    for (int frame = 1; frame <= 40; ++frame) {
      host->runFrames(1);
      const std::vector<eng::ObjHandle> specials = noticeView().specialToasts();
      ASSERT_EQ(specials.size(), 1u) << frame;
      eng::SceneObject* special = specials.front().get();
      ASSERT_TRUE(special && special->activeInHierarchy()) << frame;
      const eng::RectF strip = special->find("Bg")->getComponent<eng::Image>()->canvasRect();
      for (const std::string& b : buttonsUnder(*host, strip))
        ADD_FAILURE() << "frame " << frame << ": the special toast at " << strip.y << " covers " << b;
      if (shots && frame == 10)
        eng::UiRuntime::screenshot(std::string(shots) + "/code_popup_special_" + std::to_string(ordinary) +
                                   ".png");
    }
  }
  if (headless) headless->measureWithDrawnFont(false);
}

}  // namespace
