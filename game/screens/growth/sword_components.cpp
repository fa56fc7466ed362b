/*
 * Ties seven screen classes to the string names under which the component registry knows them. It
 * keeps no state; each call passes the class as a template argument, so its full header must be
 * included above.
 */
#include "game/screens/growth/sword_components.hpp"

#include "engine/core/component_registry.hpp"
#include "game/screens/growth/ui_blood_view.hpp"
#include "game/screens/growth/ui_bullet_view.hpp"
#include "game/screens/growth/ui_skill_view.hpp"
#include "game/screens/growth/ui_sword_advance_view.hpp"
#include "game/screens/growth/ui_sword_star_view.hpp"
#include "game/screens/growth/ui_sword_view.hpp"

void registerSwordComponents() {
  using eng::ComponentRegistry;
  ComponentRegistry::registerType<UISwordView>("UISwordView");
  ComponentRegistry::registerType<UISwordStarView>("UISwordStarView");
  ComponentRegistry::registerType<UISwordAdvanceView>("UISwordAdvanceView");
  ComponentRegistry::registerType<UIBloodView>("UIBloodView");
  ComponentRegistry::registerType<UIBulletView>("UIBulletView");
  ComponentRegistry::registerType<UISkillView>("UISkillView");
  // This class has no include of its own; its declaration arrives through the headers listed
  // above.
  ComponentRegistry::registerType<UISkillStudyView>("UISkillStudyView");
}
