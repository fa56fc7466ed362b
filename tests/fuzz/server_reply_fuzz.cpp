// libFuzzer target over the server-reply readers and their success handlers,
// run in the real game booted headless: the first byte picks the request
// (version, account login, game switches, ad counters, server time on the
// title and in the game module, rank board, gift code), the rest is its
// reply. A reply the game cannot read must fail in the handler, the way the
// request queue expects (an exception it catches and logs), never crash.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "engine/log/log.hpp"
#include "engine/testing/test_host.hpp"
#include "game/player/data_manager.hpp"
#include "game/screens/entry/ui_gift_views.hpp"
#include "game/screens/entry/ui_login_view.hpp"
#include "game/screens/entry/ui_rank_view.hpp"
#include "game/screens/entry/ui_start_view.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_launch.hpp"
#include "game/shell/game_module.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

std::unique_ptr<eng::TestHost>& host() {
  static std::unique_ptr<eng::TestHost> h;
  return h;
}

template <class View>
View* openView(const char* name) {
  UIManager& ui = UIManager::Instance();
  if (auto* view = ui.getUIView<View>(name)) return view;
  ui.OpenUI(name);
  host()->runFrames(1);
  return ui.getUIView<View>(name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::TestHostOptions o;
  o.assetsDir = GLIMMER_FUZZ_ASSETS;
  o.captureLogs = false;
  host() = bootGameHeadless(o);
  host()->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 400);
  host()->runFrames(2);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 8) {
      case 0:
        GameLaunch::Instance().onCheckGameVersionSuccess(reply);
        break;
      case 1:
        if (auto* login = openView<UILoginView>("UILogin"))
          login->onGetLoginSuccess(reply, "fuzz", "fuzz-password");
        break;
      case 2:
        UIStartView::onGetGameInfoSuccess(reply);
        break;
      case 3:
        UIStartView::onGetAdInfoSuccess(reply);
        break;
      case 4:
        UIStartView::onGetServerTimeSuccess(reply);
        break;
      case 5:
        GameModule::Instance().onGetServerTimeSuccess(reply);
        break;
      case 6:
        // A board asks once: each reply goes to a freshly opened board.
        UIManager::Instance().CloseUI("UIRank");
        host()->runFrames(1);
        if (auto* board = openView<UIRankView>("UIRank")) board->onRankGetSuccess(reply);
        break;
      default:
        UIActiveCodeView::onActiveCodeSuccess(reply);
        break;
    }
  } catch (const std::exception&) {
    // The request queue catches and logs exactly this.
  }
  host()->runFrames(1);
  return 0;
}
