#pragma once
// The look of a press the rules can only refuse now: its price above what is
// held, its track at the cap, nothing left today. The button keeps its press
// (the rule still says why, in its toast) and draws the kit's disabled look.
// Screens set it whenever they draw, on their one-second tick (holdings grow
// while the fight runs) and after every purchase (one purchase spends what
// the other offers are priced in).
namespace eng {
class Button;
}

void ShowRefusalLook(eng::Button* button, bool refusedNow);
