#pragma once
// A button bound once to its rule: the refusal the rule's press runs first
// (`PlyPlayer::...Refusal`) and the act, made together so that a screen
// cannot draw the one without the other. A press runs the refusal (its toast,
// if it has one) and acts only when nothing refuses. The look follows the
// refusal: dim while it refuses (the button keeps its press, the toast says
// why), bright when the press would act; whether the button is interactable
// stays the screen's.
//
//   BoundButton::Bind(UpgradeBtn, PlayerRule([this](const PlyPlayer& p) { return p.xRefusal(id); }),
//                     [this] { onUpgradeBtnClick(); });
//
// A screen that redraws after a refused press too (holdings may have moved
// behind it) gives that redraw as `refused`; it runs after the toast.
//
// Holdings change from presses, kills, the tower and timers, so every live
// bound button's look is read again at the end of each frame (and after each
// bound press), never on a screen's own tick: no look lags its rule.
#include <functional>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "game/shell/refusal.hpp"

namespace eng {
class Button;
}

class BoundButton : public eng::Component {
 public:
  using RefusalFn = std::function<Refusal()>;
  using ActFn = std::function<void()>;

  // Binds the button (nothing for none) and draws its look now. Binding a
  // bound button again replaces its rule: a cell built again over the same
  // node keeps one press.
  static BoundButton* Bind(eng::Button* button, RefusalFn refusal, ActFn act, ActFn refused = {});

  eng::Button* button() const { return button_; }
  Refusal refusal() const { return refusal_ ? refusal_() : Refusal::silently(); }
  // The refusal first, its toast shown; the act when nothing refuses.
  void press();
  void refreshLook();

  // Every bound button alive now, in binding order (shown or not).
  static const std::vector<BoundButton*>& Live();
  // The looks of the bound buttons shown now.
  static void RefreshAll();
  // Reads the looks at the end of every frame of this engine run.
  static void InstallRefresh();

  ~BoundButton() override;

 protected:
  void onEnable() override { refreshLook(); }
  void onDestroy() override;

 private:
  void forget();

  eng::Button* button_ = nullptr;
  RefusalFn refusal_;
  ActFn act_;
  ActFn refused_;
  bool live_ = false;
};
