#include "engine/render/message_window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/log/log.hpp"
#include "engine/platform/process_start.hpp"
#include "engine/render/color.hpp"
#include "engine/render/display_check.hpp"
#include "engine/render/rich_text.hpp"
#include "engine/render/sdl_draw_queue.hpp"
#include "engine/render/sdl_text.hpp"
#include "engine/render/x11_window_name.hpp"

namespace eng {

namespace {

constexpr int kWidth = 520;
constexpr int kMargin = 24;
constexpr int kFontSize = 18;
constexpr int kButtonWidth = 112, kButtonHeight = 36, kButtonGap = 20;
constexpr Color kBackground{0.96f, 0.95f, 0.92f, 1};
constexpr Color kInk{0.17f, 0.15f, 0.13f, 1};
constexpr Color kButton{0.23f, 0.43f, 0.66f, 1};
constexpr Color kButtonInk{1, 1, 1, 1};
constexpr const char* kOk = "确定";

SdlDrawQueue::Tint tintOf(Color c) {
  return {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)};
}

// A layout's glyphs as text, a line break where its lines break.
std::string drawnLines(const TextLayout& l) {
  std::string out;
  for (const TextLine& line : l.lines) {
    for (size_t i = line.begin; i < line.end && i < l.glyphs.size(); ++i)
      if (l.glyphs[i].cp != U'\n') appendUtf8(out, l.glyphs[i].cp);
    out += '\n';
  }
  return out;
}

class Box {
 public:
  Box(SDL_Window* window, SDL_Renderer* renderer)
      : window_(window), queue_(renderer), text_(renderer, queue_, std::string()) {
    TextStyle style;
    style.fontSize = kFontSize;
    style.color = kInk;
    style.richText = false;
    message_ = style;
    button_ = style;
    button_.color = kButtonInk;
    button_.alignment = TextAnchor::MiddleCenter;
    button_.wrap = false;
    text_.setNamesFontInLog(false);
  }

  // Lays the text out and gives the window the height it takes.
  void fit(const std::string& text) {
    messageLayout_ = text_.layout(text, message_, {kMargin, kMargin, kWidth - 2.0f * kMargin, 10000});
    const int textHeight = int(std::ceil(messageLayout_.height));
    height_ = kMargin + textHeight + kButtonGap + kButtonHeight + kMargin;
    okRect_ = {(kWidth - kButtonWidth) / 2.0f, float(height_ - kMargin - kButtonHeight), float(kButtonWidth),
               float(kButtonHeight)};
    // Where no font has Chinese the button still reads.
    okLayout_ = text_.layout(text_.drawsGlyph(U'确') ? kOk : "OK", button_, okRect_);
    SDL_SetWindowSize(window_, kWidth, height_);
  }

  void draw(SDL_Renderer* renderer) {
    RenderStats stats;
    queue_.clear();
    queue_.fill({0, 0, float(kWidth), float(height_)}, tintOf(kBackground));
    text_.draw(messageLayout_, {}, std::nullopt, stats);
    queue_.fill({okRect_.x, okRect_.y, okRect_.w, okRect_.h}, tintOf(kButton));
    text_.draw(okLayout_, {}, std::nullopt, stats);
    queue_.submit(1, stats);
    if (const char* hook = std::getenv("GLIMMER_BOX_DRAWN"); hook && *hook) record(renderer, hook);
    SDL_RenderPresent(renderer);
  }

  // What the frame drew: its texts as laid out, and its pixels beside them.
  void record(SDL_Renderer* renderer, const std::string& file) {
    // Each file whole or not at all for whoever reads it, frame after frame.
    std::ofstream(file + ".part", std::ios::trunc) << "font " << text_.fontPath() << "\n"
                                                   << drawnLines(messageLayout_) << drawnLines(okLayout_);
    std::rename((file + ".part").c_str(), file.c_str());
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, kWidth, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
        IMG_SavePNG(shot, (file + ".png.part").c_str()) == 0)
      std::rename((file + ".png.part").c_str(), (file + ".png").c_str());
    SDL_FreeSurface(shot);
  }

  bool onOk(int x, int y) const {
    return x >= okRect_.x && x < okRect_.x + okRect_.w && y >= okRect_.y && y < okRect_.y + okRect_.h;
  }

 private:
  SDL_Window* window_;
  SdlDrawQueue queue_;
  SdlText text_;
  TextStyle message_, button_;
  TextLayout messageLayout_, okLayout_;
  RectF okRect_;
  int height_ = 0;
};

// Until the player closes it or a quit signal comes.
MessageWindowEnd runBox(SDL_Window* window, SDL_Renderer* renderer, Box& box) {
  const Uint32 id = SDL_GetWindowID(window);
  box.draw(renderer);
  constexpr MessageWindowEnd kClosed = MessageWindowEnd::Closed;
  // Not SDL's wait: it wakes itself with an event sent to the window over a
  // connection of its own, which fails unseen once another program has
  // destroyed the window, and that failure ends the process as SDL closes the
  // connection. Neither the signal handler nor a window destroyed elsewhere
  // could wake it either.
  for (int idle = 0;;) {
    if (process_start::takeQuitSignal()) return MessageWindowEnd::QuitSignal;
    SDL_Event e;
    if (!SDL_PollEvent(&e)) {
      if (++idle % 5 == 0 && boxWindowGone()) return kClosed;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    switch (e.type) {
      case SDL_QUIT:
        return kClosed;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != id) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return kClosed;
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN && boxWindowGone()) return kClosed;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          box.draw(renderer);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
            e.key.keysym.sym == SDLK_ESCAPE)
          return kClosed;
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT && box.onOk(e.button.x, e.button.y))
          return kClosed;
        break;
      default:
        break;
    }
  }
}

}  // namespace

MessageWindowEnd showMessageWindow(const std::string& title, const std::string& text) {
  const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::error(std::string("box not shown, no video device: ") + SDL_GetError());
    return MessageWindowEnd::NotShown;
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kWidth / 2, SDL_WINDOW_HIDDEN);
  // The box's pixels go to the window as they are, not through an OpenGL
  // context of SDL's own that would make the window anew. (The game's
  // renderer sets this for itself where it matters.)
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    Log::error(std::string("box not shown: ") + SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    if (!started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return MessageWindowEnd::NotShown;
  }
  nameX11Window(window, title);
  watchBoxWindow(window);
  SdlText::acquireLibrary();
  MessageWindowEnd end;
  {
    Box box(window, renderer);
    box.fit(text);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(window);
    end = runBox(window, renderer, box);
  }
  SdlText::releaseLibrary();
  SDL_DestroyRenderer(renderer);
  destroyBoxWindow(window);
  // Closing the last window queues a quit, which is the box's, not the game's.
  SDL_FlushEvent(SDL_QUIT);
  if (!started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return end;
}

}  // namespace eng
