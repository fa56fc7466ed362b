/*
 * Gives the engine runner the callbacks through which it boots the game and looks into it. A boot
 * clears the last run's state, registers the component classes area by area and installs
 * followTheDay as BoundButton's refresh, which tells open screens when the day changes. The query
 * hooks first check that the singleton they need exists, so they also answer before start-up or
 * after a reset. The hooks must be in place before a host boots; both bootGameHeadless overloads
 * see to that.
 */
#include "game/shell/game_boot.hpp"

#include <ostream>

#include "engine/app/run_loop.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/resources/resources.hpp"
#include "engine/testing/script_runner.hpp"
#include "game/battle/battle_components.hpp"
#include "game/net/simple_http.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/entry/entry_components.hpp"
#include "game/screens/growth/growth_components.hpp"
#include "game/screens/lobby/lobby_components.hpp"
#include "game/shell/audio_source_component.hpp"
#include "game/shell/game_clock.hpp"
#include "game/shell/game_launch.hpp"
#include "game/shell/placeholder_screens.hpp"
#include "game/shell/singleton.hpp"
#include "game/shell/ui_notice_view.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/change_scene_anim.hpp"
#include "game/ui/ui_drag.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_panel.hpp"
#include "game/ui/ui_scale_button.hpp"

void registerShellComponents() {
  using eng::ComponentRegistry;
  ComponentRegistry::registerType<GameLaunch>("GameLaunch");
  // An AudioSource class that is already registered is kept; the other names here are registered
  // without asking.
  if (!ComponentRegistry::has("AudioSource"))
    ComponentRegistry::registerType<AudioSourceComponent>("AudioSource");
  ComponentRegistry::registerType<UIScaleButton>("UIScaleButton");
  ComponentRegistry::registerType<UIDrag>("UIDrag");
  ComponentRegistry::registerType<UIPanel>("UIPanel");
  ComponentRegistry::registerType<ChangeSceneAnim>("ChangeSceneAnim");
  ComponentRegistry::registerType<UINoticeView>("UINoticeView");
  // Stand-in screens go first so that the real ones, registered after them
  // under the same names, replace them.
  registerPlaceholderScreens();
}

// The clock is a static inside gameClockState(), apart from the singletons, so it needs a reset of
// its own.
void resetGameState() {
  ReleaseAllSingletons();
  gameClockState().reset();
}

namespace {
// The daily reset runs on the player's one-second tick, whatever is open: the
// screens open then redraw the day's counts in that frame, before the bound
// looks are read. A player loaded anew is no new day.
void followTheDay() {
  // Kept for comparison only and never read through, since the player it points to may be gone by
  // the next tick.
  static const PlyPlayer* seen = nullptr;
  static int32_t seenBoundary = 0;
  const PlyPlayer* player = DataManager::Instance().player.get();
  const int32_t boundary = player ? player->cross_day_time : 0;
  // The same player whose cross_day_time goes from 86400 to 172800 is a new day. On the first tick
  // after a load the pointer differs, so the values are only recorded and the next tick compares
  // against them.
  const bool newDay = player && player == seen && boundary != seenBoundary;
  seen = player;
  seenBoundary = boundary;
  if (!newDay) return;
  for (const auto& [name, view] : UIManager::Instance().uiList)
    if (UIBaseView* open = view.get()) open->onNewDay();
}

void registerAllComponents() {
  // The wipe comes before any registration, so what this boot sets up is not built on the last
  // run's state.
  resetGameState();
  BoundButton::InstallRefresh(&followTheDay);
  registerShellComponents();
  registerBattleComponents();
  registerEntryComponents();
  registerLobbyComponents();
  registerGrowthComponents();
}

void registerShellCommands(eng::ScriptRunner& runner) {
  runner.registerCommand("open", [](eng::TestHost&, const std::vector<std::string>& args, const std::string&,
                                    std::ostream& out) {
    if (args.empty()) {
      out << "error open needs a screen name";
      return;
    }
    UIManager::Instance().OpenUI(args[0]);
    out << "open " << args[0] << " = " << (UIManager::Instance().getUIView(args[0]) ? "true" : "false");
  });
  runner.registerCommand("close", [](eng::TestHost&, const std::vector<std::string>& args, const std::string&,
                                     std::ostream& out) {
    if (args.empty()) {
      out << "error close needs a screen name";
      return;
    }
    UIManager::Instance().CloseUI(args[0]);
    // The test is the reverse of open's: true means that the screen is no longer found.
    out << "close " << args[0] << " = " << (UIManager::Instance().getUIView(args[0]) ? "false" : "true");
  });
}
}  // namespace

void installGameHooks() {
  // The template kit's crossed box: where it shows, a picture is missing.
  eng::Resources::get().addStandInPicture("Images/UI/placeholder");
  auto& hooks = eng::GameHooks::get();
  hooks.registerComponents = registerAllComponents;
  hooks.screenRoot = [](std::string_view name) -> eng::SceneObject* {
    UIManager* ui = UIManager::InstanceOrNull();
    UIBaseView* view = ui ? ui->getUIView(std::string(name)) : nullptr;
    return view ? view->sceneObject() : nullptr;
  };
  hooks.openScreens = [] {
    std::vector<std::pair<std::string, eng::SceneObject*>> out;
    if (UIManager* ui = UIManager::InstanceOrNull())
      for (const auto& [name, view] : ui->uiList)
        if (UIBaseView* v = view.get()) out.emplace_back(name, v->sceneObject());
    return out;
  };
  hooks.toasts = [] {
    UIManager* ui = UIManager::InstanceOrNull();
    auto* view = ui ? ui->getUIView<UINoticeView>("UINotice") : nullptr;
    return view ? view->toasts() : std::vector<eng::SceneObject*>{};
  };
  hooks.scriptSession = eng::makeScriptSession;
  // Saves are written on a thread of their own, and flushSaves waits for them. Without a
  // DataManager there is nothing to wait for.
  hooks.finishWrites = [] {
    if (DataManager::HasInstance()) DataManager::Instance().flushSaves();
  };
  // The request queue holds all but the one in flight.
  hooks.queuedRequests = []() -> size_t {
    return SimpleHttp::HasInstance() ? SimpleHttp::Instance()._infoQueue.size() : 0;
  };
  // Keep commands other subsystems chained in before us.
  static bool chained = false;
  // The hooks above are simply overwritten on a repeated install, but this one wraps its
  // predecessor. A second pass would capture our own lambda as previous and register open and
  // close twice, with one more layer for each boot.
  if (!chained) {
    chained = true;
    auto previous = hooks.registerCommands;
    hooks.registerCommands = [previous](eng::ScriptRunner& runner) {
      registerShellCommands(runner);
      if (previous) previous(runner);
    };
  }
}

std::unique_ptr<eng::TestHost> bootGameHeadless(eng::TestHostOptions options) {
  installGameHooks();
  return std::make_unique<eng::TestHost>(std::move(options));
}

// The hooks are set again before the restart, and the result is whatever the host's boot reports.
bool bootGameHeadless(eng::TestHost& host) {
  installGameHooks();
  return host.boot();
}
