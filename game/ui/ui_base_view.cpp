/*
 * Sums frame time into ticks, at most one per call: a 2.5 s frame gives one.
 */
#include "game/ui/ui_base_view.hpp"

void UIBaseView::update(float dt) {
  secondTimer += dt;
  if (secondTimer >= 1.0f) {
    secondTimer = 0.0f;
    onUpdateSecond();
  }
}
