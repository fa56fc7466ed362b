#pragma once
// UI text: UTF-8 (Chinese included), one font (the CJK font the renderer
// found), drawn inside its rectangle.
//
// Template fields ("Text"), besides "color" and "raycastTarget":
//   "text"               UTF-8 text; "\n" breaks lines
//   "fontSize"           pixels, default 28 ("color" defaults to black for text)
//   "alignment"          "UpperLeft" (default), "UpperCenter", "UpperRight", "MiddleLeft",
//                        "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight",
//                        or the number 0..8 in that order
//   "horizontalOverflow" "Wrap" (default) or "Overflow" (one line per "\n", never broken)
//   "richText"           bool, default true: <color=#RRGGBB>..</color> and
//                        <color=#RRGGBBAA>..</color> colour their part
//   "lineSpacing"        multiple of the line height, default 1
//   "outlineColor"       colour of an outline drawn around the glyphs (default none);
//                        keeps numbers readable over the battle
//   "outlineWidth"       outline thickness in pixels, default 2
//   "bestFit"            bool, default false: the drawn font steps down from fontSize until
//                        the text fits its rectangle, but never under "minFontSize"
//   "minFontSize"        the floor of bestFit, default 18: the window a 1920x1080 display
//                        opens with shows the canvas at 0.71 (0.675 under a taskbar), and
//                        18 px draws there at 12 screen px or more
//
// A text keeps its layout (and its fitted size) between frames until its
// text, style, colour, fit settings, rectangle, scale or renderer changes; a
// rectangle that only moves moves the kept lines.
#include <cstdint>
#include <string>

#include "engine/ui/graphic.hpp"

namespace eng {

class Text : public Graphic {
 public:
  Text() { color_ = kBlack; }
  const std::string& text() const { return text_; }
  void setText(std::string text);
  int fontSize() const { return style_.fontSize; }
  void setFontSize(int size) { style_.fontSize = size; }
  TextAnchor alignment() const { return style_.alignment; }
  void setAlignment(TextAnchor a) { style_.alignment = a; }
  bool richText() const { return style_.richText; }
  void setRichText(bool v) { style_.richText = v; }
  void setWrap(bool v) { style_.wrap = v; }
  void setOutline(Color color, float width = 2) { outline_ = color, outlineWidth_ = width; }
  // The outline as drawn (its alpha follows the text's), none when its width is 0.
  Color drawnOutline() const;
  static constexpr int kReadableFontSize = eng::kReadableFontSize;
  void setBestFit(bool on, int minFontSize = kReadableFontSize);
  bool bestFit() const { return bestFit_; }
  // A blinking caret after the last character (an input field's text while focused).
  void setCaretVisible(bool v) { caret_ = v; }

  // The style as drawn (colour included).
  TextStyle style() const;
  // The style and layout this frame draws: a scaled node scales its font, and
  // bestFit picks the size the text fits at.
  TextStyle drawnStyle(Renderer& renderer) const;
  TextLayout layoutAsDrawn(Renderer& renderer) const;
  void draw(Renderer& renderer) override;
  // Its laid-out glyphs, with room for their ink and outline, lie wholly
  // outside the clip.
  bool whollyOutside(Renderer& renderer, const RectF& clip) override;
  void configure(const PropertyBag& fields) override;
  bool getProperty(std::string_view key, PropertyValue& out) const override;
  bool setProperty(std::string_view key, const PropertyValue& value) override;

  // Whether texts keep their layouts between frames; on unless the
  // environment says GLIMMER_TEXT_LAYOUT_CACHE=0 when the widgets are
  // installed (the figures with and without it are measured side by side).
  static void setLayoutCacheEnabled(bool on);
  static bool layoutCacheEnabled();

 private:
  // A layout and what it was made from.
  struct KeptLayout {
    uint64_t renderer = 0;  // serial: each renderer measures glyphs its own way
    TextStyle scaled;       // the style with the node's scale, before fitting
    RectF box;
    int fontSize = 0;  // the size drawn (fitted)
    TextLayout layout;
    RectF extent;  // the box and every glyph's cell (its advance by the line height)
  };

  void drawCaret(Renderer& r);
  TextStyle scaledStyle() const;
  int fittedFontSize(Renderer& r, const TextStyle& scaled, const RectF& box) const;
  const KeptLayout& keptLayout(Renderer& r) const;
  const KeptLayout& relayout(Renderer& r, const TextStyle& scaled, const RectF& box, bool refit) const;
  void markLayoutStale() { layoutStale_ = true; }

  std::string text_;
  TextStyle style_;
  Color outline_{0, 0, 0, 0};
  float outlineWidth_ = 2;
  bool caret_ = false;
  bool bestFit_ = false;
  int minFontSize_ = kReadableFontSize;
  mutable bool layoutStale_ = true;  // the text or the fit settings changed since kept_
  mutable KeptLayout kept_;
};

}  // namespace eng
