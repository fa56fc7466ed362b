#pragma once
// Layout templates: JSON node trees that instantiate() copies into the scene.
//
// A node:
//   {
//     "name": "ContentRoot",              // required
//     "active": true,                     // default true
//     "layer": 5,                         // default 0
//     "rect": {                           // present on UI nodes
//       "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//       "anchoredPosition": [0, 0], "sizeDelta": [0, 0]
//       // or, instead of anchoredPosition/sizeDelta: "offsetMin": [0, 0], "offsetMax": [0, 0]
//     },
//     "position": [0, 0, 0], "euler": [0, 0, 0], "scale": [1, 1, 1],   // optional
//     "components": [
//       {"type": "Image", "sprite": "Images/ui/panel", "color": "#FFFFFFFF"},
//       {"type": "Button", "enabled": true}
//     ],
//     "children": [ ...nodes... ]
//   }
// A component entry's "type" is its registered class name; every other key
// except "enabled" is an authored field, handed to Component::configure().
// A template file is one node (the template root).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/property_bag.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

class Scene;

struct ComponentSpec {
  std::string type;
  bool enabled = true;
  PropertyBag fields;
};

struct TemplateNode {
  std::string name;
  bool active = true;
  int layer = 0;
  std::optional<RectTransformData> rect;
  Vec3 position{};
  Vec3 euler{};
  Vec3 scale{1, 1, 1};
  std::vector<ComponentSpec> components;
  std::vector<TemplateNode> children;

  // Depth-first search by slash path relative to this node ("" is itself).
  const TemplateNode* find(std::string_view path) const;
};

struct LayoutTemplate {
  std::string path;  // resource path it was loaded from
  TemplateNode root;
};

// Parses a template document. On failure returns nullopt and sets error.
std::optional<TemplateNode> parseTemplateNode(std::string_view json, std::string& error);

// Builds a deep copy under parent (or as a root of `scene`, or of the active
// scene). Every component gets configure(fields) as it is created; once the
// whole copy exists every component is woken, in pre-order, inactive nodes
// included. Unknown component classes are skipped and recorded as misses
// (base = the template path).
SceneObject* instantiateTemplate(const TemplateNode& node, SceneObject* parent,
                                 std::string_view sourcePath = {}, Scene* scene = nullptr);

}  // namespace eng
