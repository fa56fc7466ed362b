#pragma once

// Registers the talent-tree, role-talent, spirit-talent, role-form and
// role-star screen classes with the component registry.
void registerTalentComponents();
