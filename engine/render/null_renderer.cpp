/*
 * Answers the renderer interface without pixels: draw calls only raise the frame's counters, which
 * beginFrame zeroes along with the clip stack. Picture sizes are read from disk once per path and
 * kept in a map. Texts are measured by what metrics() returns at that call, the table or an
 * SdlText made with no SDL renderer, so layout() and a laid-out drawText() agree. That font, once
 * made, stays until the destructor, even when measuring with it is turned off.
 */
#include "engine/render/null_renderer.hpp"

#include <cstdio>

#include "engine/log/log.hpp"
#include "engine/render/sdl_draw_queue.hpp"
#include "engine/render/sdl_text.hpp"

namespace eng {

std::string resolveImageFile(const std::string& assetRoot, const std::string& path) {
  std::string file = assetRoot.empty() ? path : assetRoot + "/" + path;
  // The length is tested first: size() - 4 would wrap on a shorter name and compare() would throw.
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
  return file;
}

bool readPngSize(const std::string& file, SizeI& out) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  unsigned char h[24];
  size_t n = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n < 24) return false;
  for (int i = 0; i < 8; ++i)
    if (h[i] != kSig[i]) return false;
  if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return false;
  // Big-endian: the bytes 00 00 02 D0 give 720. A set top bit makes the value negative, refused
  // below like zero.
  auto be = [&](int at) {
    return (int(h[at]) << 24) | (int(h[at + 1]) << 16) | (int(h[at + 2]) << 8) | int(h[at + 3]);
  };
  out = {be(16), be(20)};
  return out.w > 0 && out.h > 0;
}

Color placeholderColor(std::string_view path) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : path) hash = (hash ^ c) * 16777619u;
  // A hue from the hash at fixed saturation and value: distinct, never black.
  float hue = (hash % 360u) / 60.0f;
  // hue lies in [0, 6): a hash with remainder 200 gives 3.33, so sector 3, f 0.33 and the colour
  // (0.38, 0.69, 0.85).
  int sector = static_cast<int>(hue);
  float f = hue - sector, v = 0.85f, s = 0.55f;
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector % 6) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

NullRenderer::NullRenderer(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}

void NullRenderer::beginFrame(Color) {
  stats_ = {};
  clips_.clear();
}

TextureInfo NullRenderer::texture(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  TextureInfo info;
  if (!readPngSize(resolveImageFile(assetRoot_, path), info.size)) {
    // Set again here, since a failed read may have left a bad size in info.
    info.size = {kPlaceholderSize, kPlaceholderSize};
    info.placeholder = true;
  }
  // Failures are kept too: a picture added later is not seen by this renderer.
  textures_.emplace(path, info);
  return info;
}

// The sizes are asked for through texture() (and kept by the components):
// nothing to look up again here.
void NullRenderer::drawImage(const std::string&, const RectF&, const ImageDrawOptions&) { ++stats_.images; }

TextLayout NullRenderer::layout(std::string_view text, const TextStyle& style, const RectF& box) {
  return layoutText(text, style, box, metrics());
}

// Headless frames run by the thousand in tests: counting, not laying out,
// unless every frame is to be drawn as a window would (which lays out).
void NullRenderer::drawText(std::string_view text, const TextStyle& style, const RectF& box) {
  ++stats_.texts;
  if (!drawsFrames_) {
    // Bytes, not characters: a Chinese character of three bytes adds 3.
    stats_.glyphs += static_cast<int>(text.size());
    return;
  }
  stats_.glyphs += static_cast<int>(layoutText(text, style, box, metrics()).glyphs.size());
}

NullRenderer::~NullRenderer() {
  if (!drawnFont_) return;
  // The font goes before the library hold, which was taken only when the font was made.
  drawnFont_.reset();
  SdlText::releaseLibrary();
}

void NullRenderer::measureWithDrawnFont(bool on) {
  measureDrawn_ = on;
  if (!on || drawnFont_) return;
  SdlText::acquireLibrary();
  noQueue_ = std::make_unique<SdlDrawQueue>(nullptr);
  drawnFont_ = std::make_unique<SdlText>(nullptr, *noQueue_, std::string());
}

const std::string& NullRenderer::drawnFontFile() const {
  static const std::string none;
  return drawnFont_ ? drawnFont_->fontPath() : none;
}

FontFace NullRenderer::drawnFontFace() const { return drawnFont_ ? drawnFont_->face() : FontFace{}; }

bool NullRenderer::drawsGlyph(char32_t cp) {
  return !(measureDrawn_ && drawnFont_) || drawnFont_->drawsGlyph(cp);
}

GlyphMetrics& NullRenderer::metrics() {
  // hasFont() is asked too, so that without an opened font the table still measures.
  if (measureDrawn_ && drawnFont_ && drawnFont_->hasFont()) return drawnFont_->metrics();
  return metrics_;
}

void NullRenderer::pushClip(const RectF& rect) {
  // Each entry is already cut by those under it, so the top alone is the clip in force and a pop
  // restores the outer one.
  clips_.push_back(clips_.empty() ? rect : clips_.back().intersect(rect));
}

void NullRenderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

RectF NullRenderer::currentClip() const {
  return clips_.empty() ? RectF{0, 0, float(kCanvasWidth), float(kCanvasHeight)} : clips_.back();
}

bool NullRenderer::screenshot(const std::string& pngPath) {
  Log::error("screenshot needs a drawing renderer (window or offscreen), not written: " + pngPath);
  return false;
}

}  // namespace eng
