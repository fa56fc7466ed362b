/*
 * Dims the button while the refusal converts to true, undims it otherwise.
 */
#include "game/ui/refusal_look.hpp"

#include "engine/ui/button.hpp"

void ShowRefusalLook(eng::Button* button, const Refusal& refusal) {
  if (button) button->setDimmed(static_cast<bool>(refusal));
}
