#pragma once
// A finger on the screen: the pacing players press buttons where they are
// drawn, so whatever covers a button (a mask, a popup, a toast) takes the tap,
// and a list cell that lies outside its list's viewport is first scrolled
// into view by a drag, as a person would.
#include <string>

namespace eng {
class SceneObject;
class TestHost;
}  // namespace eng
class UIScaleButton;

class Touch {
 public:
  explicit Touch(eng::TestHost*& host) : host_(host) {}

  // Taps the middle of the node as drawn; false when it is not shown or its
  // list cannot bring it into view.
  bool tap(eng::SceneObject* node);
  // Taps a button a person would take as pressable: shown and not greyed.
  bool tap(UIScaleButton* button);
  bool tap(const std::string& path);
  // A tap on the canvas corner, beside every panel: closes the panel on top.
  void tapBeside();

  // Taps that hit no node, or a list that could not scroll its cell in.
  int misses() const { return misses_; }

 private:
  bool scrollIntoView(eng::SceneObject* node);
  eng::TestHost*& host_;
  int misses_ = 0;
};
