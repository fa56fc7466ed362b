#pragma once
// Headless backend: draws nothing, but answers like a real renderer. Texture
// sizes come from the PNG headers (or the placeholder size), so layout and
// hit tests agree with a window.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/font_table_metrics.hpp"
#include "engine/render/renderer.hpp"

namespace eng {

class SdlDrawQueue;
class SdlText;
struct FontFace;

class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(std::string assetRoot);
  ~NullRenderer() override;

  RendererKind kind() const override { return RendererKind::Null; }
  bool drawsPixels() const override { return false; }
  // Off by default: a headless frame has nobody to show its drawing to. On,
  // every frame goes through the whole drawing pass (measuring, tests of the pass).
  bool drawsFrames() const override { return drawsFrames_; }
  void setDrawsFrames(bool v) { drawsFrames_ = v; }
  void beginFrame(Color) override;
  void endFrame() override {}
  TextureInfo texture(const std::string& path) override;
  void drawImage(const std::string& path, const RectF& dst, const ImageDrawOptions& opts) override;
  void drawImageSliced(const std::string& path, const RectF& dst, const SliceBorder&, Color tint) override {
    drawImage(path, dst, ImageDrawOptions{tint});
  }
  void drawRect(const RectF&, Color) override { ++stats_.rects; }
  TextLayout layout(std::string_view text, const TextStyle& style, const RectF& box) override;
  // Measuring with the drawn font: whether one of its faces has it.
  bool drawsGlyph(char32_t cp) override;
  void drawText(std::string_view text, const TextStyle& style, const RectF& box) override;
  void drawGlyphs(const TextLayout& layout, Vec2, std::optional<Color>) override {
    ++stats_.texts;
    stats_.glyphs += static_cast<int>(layout.glyphs.size());
  }
  void drawTrail(std::span<const Vec2>, float, Color, Color) override { ++stats_.trails; }
  void pushClip(const RectF& rect) override;
  void popClip() override;
  bool screenshot(const std::string& pngPath) override;

  // The clip in force, for tests of the drawing pass.
  RectF currentClip() const;

  // On: texts are measured with the font file a drawing renderer draws with
  // (a font whose glyphs differ from the table's then shows in the layout
  // check), where one opens; off: with the table, which loads no font.
  void measureWithDrawnFont(bool on);
  const std::string& drawnFontFile() const;
  FontFace drawnFontFace() const;

 private:
  std::string assetRoot_;
  std::unordered_map<std::string, TextureInfo> textures_;
  std::vector<RectF> clips_;
  GlyphMetrics& metrics();

  FontTableMetrics metrics_;
  std::unique_ptr<SdlDrawQueue> noQueue_;
  std::unique_ptr<SdlText> drawnFont_;
  bool measureDrawn_ = false;
  bool drawsFrames_ = false;
};

// "Images/UI/panel" -> "<root>/Images/UI/panel.png"; a path that already ends
// in ".png" keeps it.
std::string resolveImageFile(const std::string& assetRoot, const std::string& path);
inline constexpr int kPlaceholderSize = 64;

}  // namespace eng
