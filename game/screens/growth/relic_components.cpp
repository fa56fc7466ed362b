/*
 * Enters the property-shop, artifact, collection and ancient-equipment screens in the component
 * registry, so that they can be found by name. It keeps no state of its own and is called from
 * registerGrowthComponents.
 */
#include "game/screens/growth/relic_components.hpp"

#include "engine/core/component_registry.hpp"
#include "game/screens/growth/ui_ancient_cloth_view.hpp"
#include "game/screens/growth/ui_ancient_equip_view.hpp"
#include "game/screens/growth/ui_ancient_weapon_view.hpp"
#include "game/screens/growth/ui_artifact_view.hpp"
#include "game/screens/growth/ui_collect_view.hpp"
#include "game/screens/growth/ui_property_shop_view.hpp"

void registerRelicComponents() {
  using eng::ComponentRegistry;
  // Each string has to match the name the screen is asked for; the compiler does not check this.
  ComponentRegistry::registerType<UIPropertyShopView>("UIPropertyShopView");
  ComponentRegistry::registerType<UIArtifactView>("UIArtifactView");
  ComponentRegistry::registerType<UICollectView>("UICollectView");
  ComponentRegistry::registerType<UIAncientEquipView>("UIAncientEquipView");
  ComponentRegistry::registerType<UIAncientWeaponView>("UIAncientWeaponView");
  ComponentRegistry::registerType<UIAncientClothView>("UIAncientClothView");
}
