#pragma once
// How a reward that is a piece of equipment (an equipment-drop id, not an
// item) looks in a cell: the picture of the first model of the drop's first
// equipment type, the frame of its lowest quality, and "装备 x<count>".
#include <string>

#include "game/screens/growth/eng_fwd_growth.hpp"

namespace growth_ui {

// Leaves the widgets as they are when the drop has no row.
void showEquipmentDrop(eng::Image* frame, eng::Image* picture, eng::Text* name, int dropId,
                       const std::string& count);

}  // namespace growth_ui
