#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"

namespace eng {

TextStyle Text::style() const {
  TextStyle s = style_;
  s.color = drawColor();
  return s;
}

TextStyle Text::drawnStyle() const {
  TextStyle s = style();
  // A scaled node (a pressed button grows a little) scales its text too.
  float scale = sceneObject() ? sceneObject()->lossyScale().y : 1;
  if (scale > 0 && std::fabs(scale - 1) > 1e-3f)
    s.fontSize = std::max(1, int(std::lround(s.fontSize * scale)));
  return s;
}

Color Text::drawnOutline() const {
  if (!(outlineWidth_ > 0)) return {0, 0, 0, 0};
  Color o = outline_;
  o.a *= drawColor().a;
  return o;
}

TextLayout Text::layoutAsDrawn(Renderer& r) const { return r.layout(text_, drawnStyle(), canvasRect()); }

void Text::draw(Renderer& r) {
  if (caret_) drawCaret(r);
  if (text_.empty()) return;
  RectF box = canvasRect();
  TextStyle s = drawnStyle();
  if (outline_.a > 0 && outlineWidth_ > 0) {
    TextStyle o = s;
    o.color = outline_;
    o.color.a *= s.color.a;
    o.ignoreRunColors = true;
    const float w = outlineWidth_;
    static constexpr float kDirs[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                          {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (const auto& d : kDirs) r.drawText(text_, o, {box.x + d[0] * w, box.y + d[1] * w, box.w, box.h});
  }
  r.drawText(text_, s, box);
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
}

bool Text::getProperty(std::string_view key, PropertyValue& out) const {
  if (key == "text") return out = PropertyValue(text_), true;
  if (key == "fontSize") return out = PropertyValue(style_.fontSize), true;
  return Graphic::getProperty(key, out);
}

bool Text::setProperty(std::string_view key, const PropertyValue& v) {
  if (key == "text") return text_ = v.asString(), true;
  if (key == "fontSize") return style_.fontSize = static_cast<int>(v.asInt(style_.fontSize)), true;
  return Graphic::setProperty(key, v);
}

}  // namespace eng
