#pragma once
// Resources by path without extension under the assets folder
// ("Prefabs/UI/UIStart", "Config/GameUIConfig", "Images/ui/panel").
// A missing resource answers none; the miss is recorded for tests (see
// LookupMisses) and never written to the game's log. Sprites and audio clips
// are decoded by the render and audio backends through the loaders they
// install; without a loader a found file still gives a resource with no data.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/resources/layout_template.hpp"

namespace eng {

class SceneObject;

// Backends subclass these to hang their decoded data on them.
struct Sprite {
  virtual ~Sprite() = default;
  std::string path;  // resource path, without extension
  int width = 0, height = 0;
};

struct AudioClip {
  virtual ~AudioClip() = default;
  std::string path;
  float lengthSeconds = 0;
};

class Resources {
 public:
  using SpriteLoader =
      std::function<std::shared_ptr<Sprite>(const std::string& path, const std::filesystem::path& file)>;
  using AudioLoader =
      std::function<std::shared_ptr<AudioClip>(const std::string& path, const std::filesystem::path& file)>;

  static Resources& get();

  // Sets the assets folder and installs the scene-file reader into the
  // engine's scene manager. Clears every cache.
  void setRoot(const std::filesystem::path& root);
  const std::filesystem::path& root() const { return root_; }

  // The file for a path, trying the given extensions in order.
  std::optional<std::filesystem::path> locate(std::string_view path,
                                              std::initializer_list<const char*> extensions) const;

  // Text resources: .json, .txt, .xml, .csv, .bytes.
  std::optional<std::string> loadText(std::string_view path);
  // Layout templates (.json), parsed once and cached.
  std::shared_ptr<const LayoutTemplate> loadTemplate(std::string_view path);
  // Loads (cached) and instantiates a template; nullptr when it is missing.
  SceneObject* instantiate(std::string_view path, SceneObject* parent);
  // Sprites: .png, .jpg. Cached per path (misses are not cached).
  std::shared_ptr<Sprite> loadSprite(std::string_view path);
  // Audio clips: .ogg, .wav, .mp3.
  std::shared_ptr<AudioClip> loadAudio(std::string_view path);

  // Pictures that only stand in where art is missing (a crossed box): an image
  // that draws one records a missing sprite, as a path with no file does.
  void addStandInPicture(std::string path) { standIns_.insert(std::move(path)); }
  bool isStandInPicture(const std::string& path) const { return standIns_.count(path) != 0; }

  void setSpriteLoader(SpriteLoader loader) { spriteLoader_ = std::move(loader); }
  void setAudioLoader(AudioLoader loader) { audioLoader_ = std::move(loader); }
  void clearCache();

  // The scene list "Scenes/SceneList" (an array of scene names; index = place)
  // and the scene files "Scenes/<name>" ({"name": .., "roots": [nodes]}).
  std::optional<std::string> sceneName(int index);

 private:
  std::filesystem::path root_;
  std::unordered_map<std::string, std::shared_ptr<const LayoutTemplate>> templates_;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> audio_;
  std::set<std::string> standIns_;
  // A template or picture the assets lack shows as a blank screen or a
  // placeholder: said once by name (until the cache is cleared), outside
  // probing scopes (optional parts).
  void sayMissing(const char* what, std::string_view path);
  std::set<std::string, std::less<>> missingSaid_;
  SpriteLoader spriteLoader_;
  AudioLoader audioLoader_;
};

}  // namespace eng
