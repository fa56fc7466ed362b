#pragma once
// Pictures on an SDL renderer: SDL2_image (opened at the first picture and
// set up for PNG once per process), each picture loaded once into a texture,
// and a generated placeholder where no file can be read.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/renderer.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class SdlImages {
 public:
  // SDL2_image is set up once per process however many renderers come and go;
  // acquiring starts loading it, so that it is there by the first picture.
  static void acquireLibrary();
  static void releaseLibrary();

  struct Picture {
    SDL_Texture* tex = nullptr;  // null without a renderer
    TextureInfo info;
    bool opaque = false;  // every pixel of the file is opaque
    // Per row, its longest run of opaque pixels [first, end): a part of a
    // picture (a sliced picture's middle) may be opaque where the whole is not.
    std::vector<std::pair<uint16_t, uint16_t>> opaqueRows;
    // A small picture's pixels (ARGB): where a part of it is one colour, it
    // is drawn as a box.
    std::vector<uint32_t> pixels;
    uint32_t id = 0;  // SdlDrawQueue::newPictureId
  };

  // `renderer` may be null: pictures then keep a placeholder's size.
  SdlImages(SDL_Renderer* renderer, std::string assetRoot, bool smooth);
  ~SdlImages();
  SdlImages(const SdlImages&) = delete;
  SdlImages& operator=(const SdlImages&) = delete;

  // The picture at a resource path, loaded at the first ask.
  Picture& get(const std::string& path);

 private:
  SDL_Texture* makePlaceholder(const std::string& path);

  SDL_Renderer* renderer_;
  std::string assetRoot_;
  bool smooth_;
  std::unordered_map<std::string, Picture> pictures_;
};

// A picture file read through SDL2_image; null when the file or the library
// cannot be read. The caller frees the surface.
SDL_Surface* loadImageFile(const std::string& file);
// Writes a surface to a PNG file through SDL2_image; false when it cannot.
bool savePngFile(SDL_Surface* surface, const std::string& file);

}  // namespace eng
