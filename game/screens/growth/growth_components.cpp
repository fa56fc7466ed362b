/*
 * Ties the growth screens' class names, as strings, to their C++ types in the component registry.
 * One call to registerGrowthComponents covers the talent, relic and sword groups as well, so a
 * caller needs no separate calls for those. It has to run before a screen is looked up by one of
 * these names.
 */
#include "game/screens/growth/growth_components.hpp"

#include "engine/core/component_registry.hpp"
#include "game/screens/growth/ui_bag_view.hpp"
#include "game/screens/growth/ui_equip_level_view.hpp"
#include "game/screens/growth/ui_equip_view.hpp"
#include "game/screens/growth/ui_gamble_view.hpp"
#include "game/screens/growth/ui_gold_finger_view.hpp"
#include "game/screens/growth/ui_lottery_view.hpp"
#include "game/screens/growth/ui_shop_view.hpp"
#include "game/screens/growth/relic_components.hpp"
#include "game/screens/growth/sword_components.hpp"

// Declared by hand here, so the signature must stay equal to the definition's or the link fails.
void registerTalentComponents();

void registerGrowthComponents() {
  registerTalentComponents();
  registerRelicComponents();
  registerSwordComponents();
  using eng::ComponentRegistry;
  // The string is the lookup key and does not follow a rename of the class.
  ComponentRegistry::registerType<UIEquipView>("UIEquipView");
  ComponentRegistry::registerType<UIEquipLevelView>("UIEquipLevelView");
  ComponentRegistry::registerType<UIShopView>("UIShopView");
  ComponentRegistry::registerType<UIBagView>("UIBagView");
  ComponentRegistry::registerType<UIGoldFingerView>("UIGoldFingerView");
  ComponentRegistry::registerType<UIGambleView>("UIGambleView");
  ComponentRegistry::registerType<UILotteryView>("UILotteryView");
}
