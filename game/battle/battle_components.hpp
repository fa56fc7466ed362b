#pragma once
// Component classes that the battle templates name.
void registerBattleComponents();
