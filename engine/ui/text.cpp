#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/layout_check.hpp"

namespace eng {

TextStyle Text::style() const {
  TextStyle s = style_;
  s.color = drawColor();
  return s;
}

namespace {
bool gLayoutCache = true;

RectF extentOf(const TextLayout& layout, const RectF& box) {
  float l = box.x, t = box.y, r = box.x + box.w, b = box.y + box.h;
  for (const PlacedGlyph& g : layout.glyphs) {
    l = std::min(l, g.x), t = std::min(t, g.y);
    r = std::max(r, g.x + g.advance), b = std::max(b, g.y + layout.lineHeight);
  }
  return {l, t, r - l, b - t};
}

constexpr float kOutlineDirs[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                      {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
}  // namespace

void Text::setLayoutCacheEnabled(bool on) { gLayoutCache = on; }
bool Text::layoutCacheEnabled() { return gLayoutCache; }

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  markLayoutStale();
}

void Text::setBestFit(bool on, int minFontSize) {
  bestFit_ = on;
  minFontSize_ = minFontSize;
  markLayoutStale();
}

TextStyle Text::scaledStyle() const {
  TextStyle s = style();
  // A scaled node (a pressed button grows a little) scales its text too.
  float scale = sceneObject() ? sceneObject()->lossyScale().y : 1;
  if (scale > 0 && std::fabs(scale - 1) > 1e-3f)
    s.fontSize = std::max(1, int(std::lround(s.fontSize * scale)));
  return s;
}

TextStyle Text::drawnStyle(Renderer& r) const {
  if (gLayoutCache) {
    TextStyle s = keptLayout(r).scaled;
    s.fontSize = kept_.fontSize;
    return s;
  }
  TextStyle s = scaledStyle();
  if (bestFit_ && !text_.empty()) s.fontSize = fittedFontSize(r, s, canvasRect());
  return s;
}

Color Text::drawnOutline() const {
  if (!(outlineWidth_ > 0)) return {0, 0, 0, 0};
  Color o = outline_;
  o.a *= drawColor().a;
  return o;
}

// The largest size between the floor and the set one at which every glyph's
// drawn box lies inside the rectangle (the layout check's measure) and no
// number is cut across lines; where no size keeps the numbers whole, the
// largest that fits. A smaller font never needs more room, so halving the
// range finds it in a few layouts.
int Text::fittedFontSize(Renderer& r, const TextStyle& scaled, const RectF& box) const {
  auto fits = [&](int size, bool wholeNumbers) {
    TextStyle s = scaled;
    s.fontSize = size;
    constexpr float kSlack = 1.0f;  // layouts land on fractional pixels
    float left = box.x + box.w, right = box.x;
    const TextLayout layout = r.layout(text_, s, box);
    if (wholeNumbers)
      for (const TextLine& line : layout.lines)
        if (line.cutsNumber) return false;
    for (const PlacedGlyph& g : layout.glyphs) {
      const RectF b = glyphBox(g, size);
      if (b.x < box.x - kSlack || b.y < box.y - kSlack || b.x + b.w > box.x + box.w + kSlack ||
          b.y + b.h > box.y + box.h + kSlack)
        return false;
      left = std::min(left, b.x), right = std::max(right, b.x + b.w);
    }
    // The slack is for rounding on each side, not for a line wider than its box.
    return right - left <= box.w + kSlack;
  };
  const int top = scaled.fontSize, floor = std::min(minFontSize_, top);
  for (const bool wholeNumbers : {true, false}) {
    int hi = top;
    if (fits(hi, wholeNumbers)) return hi;
    int lo = floor;
    if (!fits(lo, wholeNumbers)) continue;
    // fits(lo) and !fits(hi)
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      (fits(mid, wholeNumbers) ? lo : hi) = mid;
    }
    return lo;
  }
  return floor;
}

const Text::KeptLayout& Text::keptLayout(Renderer& r) const {
  const TextStyle scaled = scaledStyle();
  const RectF box = canvasRect();
  // Everything a layout depends on is the text and fit settings (whose setters
  // mark the layout stale) and the renderer, style and rectangle compared here;
  // the rectangle comes from the pose the node keeps until it moves, so this
  // costs a few compares on a frame where nothing changed.
  TextStyle keptShape = kept_.scaled;
  keptShape.color = scaled.color;
  const bool sameSize = !layoutStale_ && kept_.renderer == r.serial() && keptShape == scaled &&
                        kept_.box.w == box.w && kept_.box.h == box.h;
  const bool sameShape = sameSize && kept_.box == box;
  if (sameSize && kept_.scaled.color == scaled.color) {
    // Moved only (a rising number, a bar over a walking monster): the lines
    // stay, their place follows. A fitted size is searched against the box's
    // place as well, so a fitted text is laid out anew.
    if (!sameShape) {
      if (bestFit_) return relayout(r, scaled, box, true);
      placeText(kept_.layout, box);
      kept_.box = box;
      kept_.extent = extentOf(kept_.layout, box);
    }
    return kept_;
  }
  return relayout(r, scaled, box, !sameShape);
}

const Text::KeptLayout& Text::relayout(Renderer& r, const TextStyle& scaled, const RectF& box,
                                       bool refit) const {
  // A new colour alone keeps the fitted size; the glyphs take it from a new layout.
  if (refit) kept_.fontSize = bestFit_ && !text_.empty() ? fittedFontSize(r, scaled, box) : scaled.fontSize;
  TextStyle s = scaled;
  s.fontSize = kept_.fontSize;
  kept_.layout = r.layout(text_, s, box);
  kept_.extent = extentOf(kept_.layout, box);
  kept_.renderer = r.serial();
  kept_.scaled = scaled;
  kept_.box = box;
  layoutStale_ = false;
  return kept_;
}

TextLayout Text::layoutAsDrawn(Renderer& r) const {
  if (gLayoutCache) return keptLayout(r).layout;
  return r.layout(text_, drawnStyle(r), canvasRect());
}

void Text::draw(Renderer& r) {
  if (caret_) drawCaret(r);
  if (text_.empty()) return;
  const bool outlined = outline_.a > 0 && outlineWidth_ > 0;
  const float w = outlineWidth_;
  if (gLayoutCache) {
    const KeptLayout& k = keptLayout(r);
    if (outlined) {
      Color o = outline_;
      o.a *= k.scaled.color.a;
      for (const auto& d : kOutlineDirs) r.drawGlyphs(k.layout, {d[0] * w, d[1] * w}, o);
    }
    r.drawGlyphs(k.layout, {}, std::nullopt);
    return;
  }
  RectF box = canvasRect();
  TextStyle s = drawnStyle(r);
  if (outlined) {
    TextStyle o = s;
    o.color = outline_;
    o.color.a *= s.color.a;
    o.ignoreRunColors = true;
    for (const auto& d : kOutlineDirs)
      r.drawText(text_, o, {box.x + d[0] * w, box.y + d[1] * w, box.w, box.h});
  }
  r.drawText(text_, s, box);
}

bool Text::whollyOutside(Renderer& r, const RectF& clip) {
  if (caret_ || !gLayoutCache) return false;
  if (text_.empty()) return true;
  const KeptLayout& k = keptLayout(r);
  // A glyph's ink may reach past its cell by up to its size; an outline by its width.
  const float margin = float(k.fontSize) + (outline_.a > 0 ? std::max(0.0f, outlineWidth_) : 0) + 2;
  return !meetsWithMargin(k.extent, clip, margin);
}

void Text::drawCaret(Renderer& r) {
  // On for half a second, off for half a second.
  if (std::fmod(Engine::get().time(), 1.0) >= 0.5) return;
  RectF box = canvasRect();
  TextStyle s = style();
  // Measure the text with a stand-in glyph after it: its place is the caret's.
  TextLayout l = r.layout(text_ + "|", s, box);
  if (l.glyphs.empty()) return;
  const PlacedGlyph& g = l.glyphs.back();
  r.drawRect({g.x, g.y + s.fontSize * 0.1f, std::max(2.0f, s.fontSize / 14.0f), s.fontSize * 1.05f}, s.color);
}

void Text::configure(const PropertyBag& f) {
  Graphic::configure(f);
  markLayoutStale();
  text_ = f.getString("text", text_);
  style_.fontSize = static_cast<int>(f.getInt("fontSize", style_.fontSize));
  if (const PropertyValue* a = f.get("alignment")) {
    if (a->isNumber()) {
      int64_t i = a->asInt();
      if (i >= 0 && i <= 8) style_.alignment = static_cast<TextAnchor>(i);
    } else {
      parseTextAnchor(a->asString(), style_.alignment);
    }
  }
  if (f.has("horizontalOverflow")) style_.wrap = f.getString("horizontalOverflow") != "Overflow";
  style_.richText = f.getBool("richText", style_.richText);
  style_.lineSpacing = f.getFloat("lineSpacing", style_.lineSpacing);
  outline_ = f.getColor("outlineColor", outline_);
  outlineWidth_ = f.getFloat("outlineWidth", outlineWidth_);
  bestFit_ = f.getBool("bestFit", bestFit_);
  minFontSize_ = static_cast<int>(f.getInt("minFontSize", minFontSize_));
}

bool Text::getProperty(std::string_view key, PropertyValue& out) const {
  if (key == "text") return out = PropertyValue(text_), true;
  if (key == "fontSize") return out = PropertyValue(style_.fontSize), true;
  return Graphic::getProperty(key, out);
}

bool Text::setProperty(std::string_view key, const PropertyValue& v) {
  if (key == "text") return setText(v.asString()), true;
  if (key == "fontSize") return style_.fontSize = static_cast<int>(v.asInt(style_.fontSize)), true;
  return Graphic::setProperty(key, v);
}

}  // namespace eng
