#pragma once
// The equipment, equipment-tier, shop, bag, gold-finger, gamble and lottery
// screens, registered under their class names.
void registerGrowthComponents();
