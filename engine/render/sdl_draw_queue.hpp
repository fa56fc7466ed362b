#pragma once
// A frame's drawing, queued in order and handed to SDL when the frame ends
// (or its pixels are read): copies, fills and geometry, each with the clip it
// was drawn under. With the shortcuts on, a picture that lies wholly under an
// opaque picture queued after it is left out, and an opaque picture drawn
// with an opaque tint is copied without blending (the same pixels, for a
// fraction of the work on SDL's software renderer). Handing over counts the
// draw calls as a batching renderer (SDL's OpenGL one) makes them, a run of
// commands with one texture, blending and clip being one call, and the
// changes of texture. Glyph quads of one atlas page queued one after another
// join into one geometry command: a run of glyphs is one call, and anything
// queued between two glyphs (a picture, a box, a change of clip) ends the run,
// so every glyph keeps its place in the drawing order.
#include <vector>

#include "engine/render/geometry.hpp"
#include "engine/render/renderer.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_FRect;

namespace eng {

class SdlDrawQueue {
 public:
  explicit SdlDrawQueue(SDL_Renderer* renderer);
  ~SdlDrawQueue();
  SdlDrawQueue(const SdlDrawQueue&) = delete;
  SdlDrawQueue& operator=(const SdlDrawQueue&) = delete;

  struct Tint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
  };
  // What a copy draws from: a picture (whose blending the queue sets, and
  // which alone may be left out) and whether all its pixels are opaque, or
  // another texture (a glyph, an atlas page) drawn as it is set.
  struct Source {
    SDL_Texture* tex = nullptr;
    bool picture = false;
    bool opaque = false;
  };

  void setShortcuts(bool on) { shortcuts_ = on; }
  // Copying without blending pays on SDL's software renderer; a batching
  // one would only split its calls at each change of blending.
  void setOpaqueWithoutBlending(bool on) { opaqueWithoutBlending_ = on; }
  bool shortcuts() const { return shortcuts_; }

  // The clip of what is queued from now on, in canvas pixels; null: none.
  void setClip(const SDL_Rect* clip);
  // `src` null: the whole texture.
  void copy(const Source& source, const SDL_Rect* src, const SDL_FRect& dst, Tint tint);
  void copyTurned(const Source& source, const SDL_Rect* src, const SDL_FRect& dst, double angle, int flip,
                  Tint tint);
  void geometry(const Source& source, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                int indexCount, Tint tint);
  void fill(const SDL_FRect& dst, Tint color);
  // Where a glyph lies on its atlas page, its corners in 0..1.
  struct PageSpot {
    float u0, v0, u1, v1;
  };
  // A glyph from an atlas page, drawn at `dst` in its colour. True when it
  // starts a run of its own (a call).
  bool glyph(SDL_Texture* page, const SDL_FRect& dst, const PageSpot& spot, Tint color);

  // Hands what is queued to SDL. `pixelsPerCanvasPixel` is the scale from the
  // canvas to the output, for the margin a hidden picture must keep.
  void submit(float pixelsPerCanvasPixel, RenderStats& stats);
  // Forgets what is queued (a new frame clears the canvas anyway).
  void clear();

 private:
  enum class Kind : uint8_t { Copy, CopyTurned, Geometry, Fill, GlyphRun };
  struct Command {
    Kind kind;
    Source source;
    bool wholeTexture;
    int src[4];
    float dst[4];
    double angle;
    int flip;
    Tint tint;
    int clip;  // into clips_, -1: none
    int vertexBegin, vertexCount, indexBegin, indexCount;
  };
  struct ClipBox {
    int x, y, w, h;
  };
  static Command copyOf(Kind kind, const Source& source, const SDL_Rect* src, const SDL_FRect& dst,
                        Tint tint);
  void push(Command c, RectF bounds);

  SDL_Renderer* renderer_;
  bool shortcuts_ = true;
  bool opaqueWithoutBlending_ = false;
  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<ClipBox> clips_;
  int clip_ = -1;
  std::vector<RectF> bounds_;  // what each command may touch, clipped
  std::vector<char> hidden_;
  std::vector<RectF> covers_;
};

}  // namespace eng
