#pragma once
// Registers the sword, sword-star, sword-advance, bloodline, energy-bullet
// and skill screen classes with the component registry.
void registerSwordComponents();
