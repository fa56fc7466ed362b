/*
 * Maps resource paths to files under one root folder and loads them as text, templates, sprites or
 * audio clips. The cached loaders look in their map first, then go through locate to a file, then
 * to the parser or the installed backend loader, and store only successes. Failures are therefore
 * tried again on the next request. setRoot also gives the scene manager a callback that reads a
 * scene by its index in the scene list and returns a closure that builds it.
 */
#include "engine/resources/resources.hpp"

#include <simdjson.h>

#include <fstream>

#include "engine/core/engine.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/log/log.hpp"
#include "engine/resources/json_value.hpp"

namespace eng {
namespace {

// One read of the file's size: the configuration tables run to megabytes.
std::optional<std::string> readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // The stream was opened at its end, so the position is the file's size; a failed tellg gives -1.
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  // Room after the text for a JSON parser's padding, so that it parses the
  // text where it lies (JsonDocument::parseInPlace).
  std::string text;
  // Reserved before resize so that the text is allocated once: a file of 100 bytes gets length 100
  // and capacity for at least 100 + kJsonPadding.
  text.reserve(static_cast<size_t>(size) + kJsonPadding);
  text.resize(static_cast<size_t>(size));
  in.seekg(0);
  // An empty file gives an empty string, not a failure. A file that turns out shorter than its
  // measured size fails here.
  if (size > 0 && !in.read(text.data(), size)) return std::nullopt;
  return text;
}

// Paths are relative and may not climb out of the assets folder.
bool safeRelative(std::string_view path) {
  // Accepts "Scenes/Main" and "a..b", since only whole steps are compared; refuses "", "/a",
  // "a//b" and "a/../b".
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  size_t pos = 0;
  // The <= matters for a trailing slash: in "a/" pos reaches 2, the size, and the empty last step
  // is refused. With < the loop would end and accept it.
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string_view step =
        path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    if (step == ".." || step == "." || step.empty()) return false;
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return true;
}

}  // namespace

Resources& Resources::get() {
  static Resources r;
  return r;
}

void Resources::setRoot(const std::filesystem::path& root) {
  root_ = root;
  // The caches are keyed by relative path, so entries from the former folder would answer for the
  // new one.
  clearCache();
  Engine::get().scenes().setSourceLoader([this](int index) -> std::optional<SceneSource> {
    auto name = sceneName(index);
    if (!name) return std::nullopt;
    // Shared with the build closure below, so the parsed nodes outlive this call. Scenes bypass
    // the template cache and are read anew each time.
    auto tpl = std::make_shared<std::vector<TemplateNode>>();
    auto text = loadText("Scenes/" + *name);
    if (!text) return std::nullopt;
    simdjson::dom::parser parser;
    simdjson::padded_string padded(*text);
    simdjson::dom::element doc, roots;
    if (parser.parse(padded).get(doc) || !doc.is_object() || doc["roots"].get(roots) || !roots.is_array()) {
      Log::engineMessage(LogLevel::Error,
                         "scene file Scenes/" + *name + " is not a scene object with \"roots\"");
      return std::nullopt;
    }
    simdjson::dom::array rootArr;
    if (roots.get(rootArr) != simdjson::SUCCESS) {
    }
    for (simdjson::dom::element r : rootArr) {
      std::string error;
      // parseTemplateNode takes text, so each root is written back to JSON and parsed by itself.
      // One bad root refuses the whole scene before anything is built.
      auto node = parseTemplateNode(simdjson::minify(r), error);
      if (!node) {
        Log::engineMessage(LogLevel::Error, "scene file Scenes/" + *name + ": " + error);
        return std::nullopt;
      }
      tpl->push_back(std::move(*node));
    }
    SceneSource src;
    src.name = *name;
    std::string source = "Scenes/" + *name;
    src.build = [tpl, source](Scene& scene) {
      for (const TemplateNode& n : *tpl) instantiateTemplate(n, nullptr, source, &scene);
    };
    return src;
  });
}

// Reads the list again on every call. An index that is negative or past the end matches no entry
// and is recorded as a miss.
std::optional<std::string> Resources::sceneName(int index) {
  auto text = loadText("Scenes/SceneList");
  if (!text) return std::nullopt;
  simdjson::dom::parser parser;
  simdjson::padded_string padded(*text);
  simdjson::dom::element doc;
  if (parser.parse(padded).get(doc) || !doc.is_array()) {
    Log::engineMessage(LogLevel::Error, "Scenes/SceneList is not an array of scene names");
    return std::nullopt;
  }
  int i = 0;
  simdjson::dom::array names;
  if (doc.get(names) != simdjson::SUCCESS) {
  }
  for (simdjson::dom::element e : names) {
    if (i++ == index) {
      std::string_view s;
      if (e.get_string().get(s)) return std::nullopt;
      // Copied, because s points into the parser, which ends with this call.
      return std::string(s);
    }
  }
  LookupMisses::record("Scenes", std::to_string(index), "Scene");
  return std::nullopt;
}

// The first extension with a file wins: with both "x.json" and "x.txt" present, loadText reads
// "x.json". The extension is appended, so a dot in the name survives: "a.b" becomes "a.b.json".
std::optional<std::filesystem::path> Resources::locate(std::string_view path,
                                                       std::initializer_list<const char*> extensions) const {
  if (!safeRelative(path)) return std::nullopt;
  for (const char* ext : extensions) {
    std::filesystem::path p = root_ / (std::string(path) + ext);
    std::error_code ec;
    // The error_code form does not throw on a file system error; such a path just counts as not
    // found.
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

// Not cached. A refused path, an absent file and a failed read all end as the same recorded miss.
std::optional<std::string> Resources::loadText(std::string_view path) {
  auto file = locate(path, {".json", ".txt", ".xml", ".csv", ".bytes"});
  std::optional<std::string> text = file ? readFile(*file) : std::nullopt;
  if (!text) LookupMisses::record("Resources", path, "Text");
  return text;
}

std::shared_ptr<const LayoutTemplate> Resources::loadTemplate(std::string_view path) {
  std::string key(path);
  if (auto it = templates_.find(key); it != templates_.end()) return it->second;
  auto file = locate(path, {".json"});
  auto text = file ? readFile(*file) : std::nullopt;
  if (!text) {
    sayMissing("template", path);
    LookupMisses::record("Resources", path, "Template");
    return nullptr;
  }
  std::string error;
  auto node = parseTemplateNode(*text, error);
  if (!node) {
    // A broken template is an authoring fault: say so, answer none.
    Log::engineMessage(LogLevel::Error, "template " + key + ": " + error);
    // Nothing is cached here, so the next request reads the file again and logs the fault again.
    LookupMisses::record("Resources", path, "Template");
    return nullptr;
  }
  auto tpl = std::make_shared<LayoutTemplate>();
  tpl->path = key;
  tpl->root = std::move(*node);
  templates_.emplace(key, tpl);
  return tpl;
}

SceneObject* Resources::instantiate(std::string_view path, SceneObject* parent) {
  auto tpl = loadTemplate(path);
  if (!tpl) return nullptr;
  // The local tpl keeps the template alive through the build, even if a component's awake clears
  // the cache.
  return instantiateTemplate(tpl->root, parent, tpl->path);
}

std::shared_ptr<Sprite> Resources::loadSprite(std::string_view path) {
  std::string key(path);
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
  auto file = locate(path, {".png", ".jpg"});
  if (!file) {
    sayMissing("picture", path);
    LookupMisses::record("Resources", path, "Sprite");
    return nullptr;
  }
  // Without a loader the sprite is empty, but it is still cached and shared like a decoded one.
  std::shared_ptr<Sprite> s = spriteLoader_ ? spriteLoader_(key, *file) : std::make_shared<Sprite>();
  if (!s) {
    LookupMisses::record("Resources", path, "Sprite");
    return nullptr;
  }
  // Set after the loader ran, so the path is the request's key whatever the loader left there.
  s->path = key;
  sprites_.emplace(key, s);
  return s;
}

// Works as loadSprite does, except that a missing clip is only recorded and not logged.
std::shared_ptr<AudioClip> Resources::loadAudio(std::string_view path) {
  std::string key(path);
  if (auto it = audio_.find(key); it != audio_.end()) return it->second;
  auto file = locate(path, {".ogg", ".wav", ".mp3"});
  if (!file) {
    LookupMisses::record("Resources", path, "AudioClip");
    return nullptr;
  }
  std::shared_ptr<AudioClip> a = audioLoader_ ? audioLoader_(key, *file) : std::make_shared<AudioClip>();
  if (!a) {
    LookupMisses::record("Resources", path, "AudioClip");
    return nullptr;
  }
  a->path = key;
  audio_.emplace(key, a);
  return a;
}

void Resources::clearCache() {
  templates_.clear();
  sprites_.clear();
  audio_.clear();
  missingSaid_.clear();
}

void Resources::sayMissing(const char* what, std::string_view path) {
  // The order counts: suppression is tested before the path is inserted, so a probe does not use
  // up the one report. The set holds paths only, so a template and a picture of the same path
  // share that report.
  if (path.empty() || LookupMisses::suppressed() || !missingSaid_.emplace(path).second) return;
  Log::error(std::string("resources: the ") + what + " " + std::string(path) + " is missing from the assets");
}

}  // namespace eng
