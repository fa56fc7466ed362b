/*
 * Hands seven screen classes to the component registry, each under a string equal to its class
 * name. One plain function does it all, with no state and one call per class, so a new screen
 * needs both an include and a line here.
 */
#include "game/screens/growth/talent_components.hpp"

#include "engine/core/component_registry.hpp"
#include "game/screens/growth/ui_role_form_view.hpp"
#include "game/screens/growth/ui_role_star_view.hpp"
#include "game/screens/growth/ui_role_talent_detial_view.hpp"
#include "game/screens/growth/ui_role_talent_list_view.hpp"
#include "game/screens/growth/ui_role_talent_view.hpp"
#include "game/screens/growth/ui_spirit_talent_view.hpp"
#include "game/screens/growth/ui_talent_view.hpp"

void registerTalentComponents() {
  using eng::ComponentRegistry;
  ComponentRegistry::registerType<UITalentView>("UITalentView");
  ComponentRegistry::registerType<UIRoleTalentView>("UIRoleTalentView");
  ComponentRegistry::registerType<UIRoleTalentListView>("UIRoleTalentListView");
  // The string repeats the class's spelling, Detial; change one and the other has to follow to
  // keep them equal.
  ComponentRegistry::registerType<UIRoleTalentDetialView>("UIRoleTalentDetialView");
  ComponentRegistry::registerType<UISpiritTalentView>("UISpiritTalentView");
  ComponentRegistry::registerType<UIRoleFormView>("UIRoleFormView");
  ComponentRegistry::registerType<UIRoleStarView>("UIRoleStarView");
}
