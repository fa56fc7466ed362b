#pragma once
// The look of a press the rules can only refuse now: its price above what is
// held, its track at the cap, nothing left today. The button keeps its press
// (the rule still says why, in its toast) and draws the kit's disabled look.
// The refusal comes from the rule itself (its `...Refusal` function, which its
// press runs first), never from a condition a screen writes again. Screens
// set it whenever they draw, on their one-second tick (holdings grow while the
// fight runs) and after every purchase (one purchase spends what the other
// offers are priced in).
#include "game/shell/refusal.hpp"

namespace eng {
class Button;
}

void ShowRefusalLook(eng::Button* button, const Refusal& refusal);
