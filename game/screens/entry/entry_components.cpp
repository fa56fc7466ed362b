/*
 * Enters seven screen classes in the component registry under text names, then asks for the
 * channel manager once so that it is already up when a screen needs it.
 */
#include "game/screens/entry/entry_components.hpp"

#include "engine/core/component_registry.hpp"
#include "game/net/channel_manager.hpp"
#include "game/screens/entry/ui_gift_views.hpp"
#include "game/screens/entry/ui_login_view.hpp"
#include "game/screens/entry/ui_rank_view.hpp"
#include "game/screens/entry/ui_start_view.hpp"

void registerEntryComponents() {
  using eng::ComponentRegistry;
  // The key is plain text, so renaming a class leaves its registered name unchanged.
  ComponentRegistry::registerType<UIStartView>("UIStartView");
  ComponentRegistry::registerType<UIVersionView>("UIVersionView");
  ComponentRegistry::registerType<UILoginTipsView>("UILoginTipsView");
  ComponentRegistry::registerType<UILoginView>("UILoginView");
  ComponentRegistry::registerType<UIActiveCodeView>("UIActiveCodeView");
  ComponentRegistry::registerType<UITapRewardView>("UITapRewardView");
  ComponentRegistry::registerType<UIRankView>("UIRankView");
  (void)ChannelManager::Instance();
}
