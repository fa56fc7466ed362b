#pragma once
// A button bound once to its rule: one object holding the rule's check (the
// refusal, `PlyPlayer::...Refusal`) and its act. The act runs the check
// itself, in the rule's own order: what the rule makes before its checks (a
// record made at level 0, a counter made at 0) is made on a refused press
// too, and the check's toast shows. The look reads the check: dim while it
// refuses (the button keeps its press, the toast says why), bright when the
// press would act; whether the button is interactable stays the screen's,
// unless the binding draws the look itself (a claim button's label, sprite
// and interactable state, drawn from the check).
//
//   BoundButton::Bind(UpgradeBtn, BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) {
//                                                       return p.xRefusal(id); }),
//                                                     [this] { onUpgradeBtnClick(); }));
//
// `guarded` is the rule that makes nothing before its checks: its act runs the
// check and does the act only when nothing refuses (a screen that redraws
// after a refused press too, holdings having moved behind it, gives that
// redraw as `refused`; it runs after the toast). `acting` binds an act that
// is the player's operation itself, which runs the check after what it makes
// first.
//
// Holdings change from presses, kills, the tower, timers and the new day, so
// every live bound button's look is read again at the end of each frame (and
// after each bound press), never on a screen's own tick: no look lags its rule.
#include <functional>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "game/shell/refusal.hpp"

namespace eng {
class Button;
}

struct BoundRule {
  using CheckFn = std::function<Refusal()>;
  using ActFn = std::function<void()>;

  CheckFn check;
  // Runs `check` itself; a press runs it whatever the check says.
  ActFn act;

  Refusal refusal() const { return check ? check() : Refusal::silently(); }

  // Nothing made before the check: the check (its toast), then `then` when
  // nothing refuses, else `refused`.
  static BoundRule guarded(CheckFn check, ActFn then, ActFn refused = {});
  // `act` is the rule's operation, which runs `check` itself after what it
  // makes before it.
  static BoundRule acting(CheckFn check, ActFn act);
};

class BoundButton : public eng::Component {
 public:
  using ActFn = BoundRule::ActFn;
  // Draws the look from the check's answer, in place of the dim.
  using LookFn = std::function<void(const Refusal&)>;

  // Binds the button (nothing for none) and draws its look now. Binding a
  // bound button again replaces its rule: a cell built again over the same
  // node keeps one press.
  static BoundButton* Bind(eng::Button* button, BoundRule rule, LookFn look = {});

  eng::Button* button() const { return button_; }
  Refusal refusal() const { return rule_.refusal(); }
  // The rule's act, refused or not; the looks read again after it.
  void press();
  void refreshLook();
  // For a binding that draws its own look: sets what changed only, as the
  // looks are read every frame.
  static void setPressable(eng::Button* button, bool pressable);

  // Every bound button alive now, in binding order (shown or not).
  static const std::vector<BoundButton*>& Live();
  // The looks of the bound buttons shown now.
  static void RefreshAll();
  // Reads the looks at the end of every frame of this engine run, after
  // `before` (what redraws screens from the same frame's changes).
  static void InstallRefresh(std::function<void()> before = {});

  ~BoundButton() override;

 protected:
  void onEnable() override { refreshLook(); }
  void onDestroy() override;

 private:
  void forget();

  eng::Button* button_ = nullptr;
  BoundRule rule_;
  LookFn look_;
  bool live_ = false;
};
