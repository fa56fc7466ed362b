#include "game/ui/refusal_look.hpp"

#include "engine/ui/button.hpp"

void ShowRefusalLook(eng::Button* button, bool refusedNow) {
  if (button) button->setDimmed(refusedNow);
}
