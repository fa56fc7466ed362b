#pragma once
// The test panel: nineteen fixed actions (grants, a strong preset, a new
// save, levels, the daily reset, a battle restart). The lobby only offers it
// while the server's game-master switch is on; the panel itself checks nothing.
#include <array>
#include <vector>

#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UIGmView : public UIBaseView {
 public:
  void onRefresh() {}

  // The item ids of the bundle button, in grant order with their counts.
  static std::vector<std::pair<int, int>> itemBundle();
  // Writes the strong preset into the current player (no derivation, no save).
  static void applyStrongPreset();
  void onTestBtnClick(int index);

 protected:
  void awake() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  std::array<UIScaleButton*, 19> TestBtn{};
};
