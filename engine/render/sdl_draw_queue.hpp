#pragma once
// A frame's drawing, queued in order and handed to SDL when the frame ends
// (or its pixels are read): copies, fills and geometry, each with the clip it
// was drawn under. With the shortcuts on, what lies wholly under an opaque
// picture or box queued after it is left out, and an opaque picture drawn
// with an opaque tint is copied without blending (the same pixels, for a
// fraction of the work on SDL's software renderer); on a batching renderer
// commands that overlap nothing between them are handed over side by side,
// so that runs of one texture are one call. Handing over counts the
// draw calls as a batching renderer (SDL's OpenGL one) makes them, a run of
// commands with one texture, blending and clip being one call, and the
// changes of texture. Glyph quads of one atlas page queued one after another
// join into one geometry command: a run of glyphs is one call, and anything
// queued between two glyphs (a picture, a box, a change of clip) ends the run,
// so every glyph keeps its place in the drawing order.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/frame_changes.hpp"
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
    // Per row of the picture, a run of opaque pixels [first, end); null: none known.
    const std::vector<std::pair<uint16_t, uint16_t>>* opaqueRows = nullptr;
    // A small picture's own pixels (ARGB, rows of `width`); null: not kept.
    const std::vector<uint32_t>* pixels = nullptr;
    int width = 0;
    // What the texture shows, never given to another (newPictureId): kept
    // scalings and the frame's comparison with the last go by it. 0: none,
    // the texture is neither kept at another size nor told apart from
    // another made at its address.
    uint32_t id = 0;
  };
  // A number no picture made before was given.
  static uint32_t newPictureId();

  void setShortcuts(bool on) { shortcuts_ = on; }
  // SDL's software renderer cuts a copy's or a box's place and size to whole
  // pixels apart, so neighbours that meet in the canvas can miss by a pixel
  // on the output: on it, every edge is put on the output pixel nearest to
  // it, and a part of a picture that is all one colour is drawn as a box of
  // that colour. Its shortcuts, which change no pixel: copying opaque
  // pictures without blending (a batching renderer would only split its
  // calls at each change of blending), a picture drawn at another size than
  // its own kept at that size for the frames after instead of scaled again
  // every frame, opaque boxes filled without blending, and of what lies
  // under a later opaque copy or box only the parts around it drawn.
  void setSoftware(bool on);
  // Kept scalings are made for pictures scaled smoothly only (SDL samples
  // a nearest-pixel scaling apart when it blends in the same step).
  void setKeepScalings(bool on) { keepScalings_ = on; }
  bool shortcuts() const { return shortcuts_; }
  // Scalings kept now and their pixels (tests).
  size_t keptScalings() const { return scaled_.size(); }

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
  bool empty() const { return plan_.commands.empty(); }

  // A kept frame (a window's own pixels, which stay from one frame to the
  // next): the frame handed over redraws only the output pixels where what
  // is queued differs from what the frame before queued, each command
  // compared by what it draws, where, in which colour and under which
  // clip (FrameChanges); inside them the pixels are those a whole redraw
  // gives. Another clear colour, scale or output size redraws it whole.
  // Handing over clears the output first where it redraws. Off: every
  // frame is drawn whole on what the caller cleared.
  void setKeptFrame(bool on);
  // The next frame handed over is drawn whole (a resize, an expose).
  void redrawWhole() { wholeNext_ = true; }
  void setClearColor(Tint c) { clearColor_ = c; }
  // What the last frame handed over redrew: nothing, part, or all of it.
  enum class Redrawn : uint8_t { Nothing, Part, Whole };
  Redrawn redrawn() const { return redrawn_; }
  // Output pixels from the canvas's corner (the boxes a partial frame redraws).
  using Box = FrameChanges::Box;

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
  using ClipBox = Box;
  // What became of a command: drawn (whole, or in parts where covers leave
  // it showing), or left out as wholly under a later opaque picture, wholly
  // outside its clip, or covered in every part.
  // Unchanged: not redrawn, the kept frame shows it as it is.
  enum class Fate : uint8_t { Drawn, UnderCover, OutsideClip, CoveredAround, Unchanged };
  struct ScaledKey {
    uint32_t picture;
    int src[4];
    int w, h;
    bool operator==(const ScaledKey& o) const;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  struct Scaled {
    SDL_Texture* tex = nullptr;  // null: wanted once, not yet made
    uint64_t lastFrame = 0;
  };
  // One frame as its passes see it: what was queued, and what each pass
  // found of it, handed from pass to pass.
  struct Plan {
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<ClipBox> clips;
    std::vector<RectF> bounds;  // what each command may touch, clipped
    std::vector<Fate> fate;
    std::vector<RectF> covers;       // the opaque ones, inset by the rounding's margin
    std::vector<SDL_FRect> snapped;  // where each is drawn, its edges on output pixels
    std::vector<ClipBox> onOutput;   // where a copy or box lands, in output pixels
    std::vector<SDL_Texture*> keptScaling;
    std::vector<ClipBox> parts;
    std::vector<std::pair<int, int>> partsOf;  // first part and count; 0: drawn whole
    std::vector<int> order;                    // the order handed over
  };
  bool opaqueCopy(const Command& c) const;
  // A copy of a part of one colour becomes a box of that colour in its tint.
  static bool fillIfOneColour(Command& c);
  // The picture's part at w x h output pixels, made at its second frame
  // running; null when it is not (yet) kept.
  SDL_Texture* scaledCopy(const Command& c, int w, int h);
  void forgetOldScalings();

  // The passes of handing a frame over, in order.
  // Leaves out pictures wholly under a later opaque picture and copies and
  // boxes wholly outside their clip.
  void cull(Plan& plan, float scale);
  // Puts each copy's and box's edges on whole output pixels (the software
  // renderer), a part of a picture of one colour made a box.
  void snap(Plan& plan, float scale);
  // Copies drawn at another size than their picture's use the kept scaling.
  void keepScalings(Plan& plan);
  // What of each box and kept copy an opaque one drawn later leaves showing
  // (the lobby around a popup's board), in output pixels.
  void cutCovers(Plan& plan);
  // A kept frame: what differs from the last frame, as output boxes drawn
  // anew; false: the frame is drawn whole.
  bool findChanges(Plan& plan, float scale);
  // A kept frame drawn whole starts from the clear colour.
  void clearWhole();
  // The order commands are handed over in: on a batching renderer, what
  // overlaps nothing between is moved up to join a run of its texture.
  void joinRuns(Plan& plan, float scale);
  // Hands the commands over, each whole or in its parts.
  void draw(Plan& plan, float scale, RenderStats& stats);
  // A turned copy on the software renderer, as a quad of two triangles:
  // SDL's own turning there puts it off its place where the canvas has bars
  // beside or above it.
  void drawTurned(const Command& c);

  // Whether drawing only a part of the command's output box gives the
  // pixels the whole gives there.
  bool cutsExactly(const Plan& plan, size_t i) const;
  static Command copyOf(Kind kind, const Source& source, const SDL_Rect* src, const SDL_FRect& dst,
                        Tint tint);
  void push(Command c, RectF bounds);

  SDL_Renderer* renderer_;
  Plan plan_;  // the frame being queued
  bool shortcuts_ = true;
  bool software_ = false;
  bool keepScalings_ = true;
  uint64_t frame_ = 0;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  long keptPixels_ = 0;
  int clip_ = -1;
  ClipBox canvasOut_{0, 0, 0, 0};  // the canvas in output pixels
  bool barsBeside_ = false, barsAbove_ = false;
  int lastOutW_ = 0,
      lastOutH_ =
          0;  // the output's size the last frame  // the output reaches past its sides, its top and bottom

  // The kept frame: what each command of the last frame drew, and where.
  bool keptFrame_ = false;
  bool wholeNext_ = true;
  Tint clearColor_{0, 0, 0, 255};
  Redrawn redrawn_ = Redrawn::Whole;
  FrameChanges changes_;
};

}  // namespace eng
