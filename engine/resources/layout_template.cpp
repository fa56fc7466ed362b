/*
 * Turns layout JSON into a tree of TemplateNode values and copies such a tree into the scene.
 * Parsing recurses through parseNode, which fills one node per JSON object and uses toValue for
 * the loosely typed fields. Building recurses through build, which creates each object, configures
 * and attaches its components and lists them in pre-order. instantiateTemplate wakes the
 * components from that list only after the whole tree stands, so an awake can already find every
 * part that was built. Building only reads the template, so one parsed tree can be copied many
 * times.
 */
#include "engine/resources/layout_template.hpp"

#include <simdjson.h>

#include "engine/core/component_registry.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/log/log.hpp"

namespace eng {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

PropertyValue toValue(element e) {
  switch (e.type()) {
    case element_type::NULL_VALUE:
      return {};
    case element_type::BOOL: {
      bool b = false;
      if (e.get(b) != simdjson::SUCCESS) {
      }
      return PropertyValue(b);
    }
    case element_type::INT64: {
      int64_t i = 0;
      if (e.get(i) != simdjson::SUCCESS) {
      }
      return PropertyValue(i);
    }
    case element_type::UINT64: {
      uint64_t u = 0;
      if (e.get(u) != simdjson::SUCCESS) {
      }
      // simdjson reports UINT64 only for integers too large for int64_t, so these go to double and
      // lose their low digits: 18446744073709551615 becomes 18446744073709551616.
      return PropertyValue(double(u));
    }
    case element_type::DOUBLE: {
      double d = 0;
      if (e.get(d) != simdjson::SUCCESS) {
      }
      return PropertyValue(d);
    }
    case element_type::STRING: {
      std::string_view sv;
      if (e.get(sv) != simdjson::SUCCESS) {
      }
      return PropertyValue(sv);
    }
    case element_type::ARRAY: {
      PropertyValue::List l;
      simdjson::dom::array arr;
      if (e.get(arr)) return {};
      for (element c : arr) l.push_back(toValue(c));
      return PropertyValue(std::move(l));
    }
    case element_type::OBJECT: {
      PropertyValue::Object o;
      simdjson::dom::object obj;
      if (e.get(obj)) return {};
      for (auto field : obj) o.emplace_back(std::string(field.key), toValue(field.value));
      return PropertyValue(std::move(o));
    }
  }
  return {};
}

// Fills out from e and recurses into the children, stopping at the first fault. where is the slash
// path of the parent and is empty for the root; it serves only the error texts. On false, out may
// be half filled and must be dropped.
bool parseNode(element e, TemplateNode& out, std::string& error, const std::string& where) {
  if (!e.is_object()) {
    error = where + ": a node must be an object";
    return false;
  }
  PropertyValue v = toValue(e);
  PropertyBag bag(v.asObject());
  auto* name = bag.get("name");
  if (!name || !name->isString()) {
    error = (where.empty() ? std::string("the root node") : "a child of \"" + where + "\"") +
            " has no \"name\" text";
    return false;
  }
  out.name = name->asString();
  // With where "Panel" and the name "Row" this gives "Panel/Row", which the children then receive
  // as their where.
  std::string here = where.empty() ? out.name : where + "/" + out.name;
  out.active = bag.getBool("active", true);
  out.layer = static_cast<int>(bag.getInt("layer", 0));
  out.position = bag.getVec3("position", {});
  out.euler = bag.getVec3("euler", {});
  out.scale = bag.getVec3("scale", {1, 1, 1});
  // Whether "rect" is there, even if empty, decides later if build makes a UI object. Keys left
  // out of it keep the defaults of RectTransformData.
  if (bag.has("rect")) {
    PropertyBag r = bag.getBag("rect");
    RectTransformData d;
    d.anchorMin = r.getVec2("anchorMin", d.anchorMin);
    d.anchorMax = r.getVec2("anchorMax", d.anchorMax);
    d.pivot = r.getVec2("pivot", d.pivot);
    d.anchoredPosition = r.getVec2("anchoredPosition", d.anchoredPosition);
    d.sizeDelta = r.getVec2("sizeDelta", d.sizeDelta);
    // One offset is enough to override both anchoredPosition and sizeDelta; the one left out
    // counts as zero.
    if (r.has("offsetMin") || r.has("offsetMax")) {
      Vec2 omin = r.getVec2("offsetMin", {0, 0}), omax = r.getVec2("offsetMax", {0, 0});
      // sizeDelta and anchoredPosition that give these corner offsets.
      d.sizeDelta = omax - omin;
      // Needs the pivot and the new sizeDelta first. With offsetMin (10, 20), offsetMax (-30, -40)
      // and pivot (0.5, 0.5), sizeDelta is (-40, -60) and anchoredPosition is (-10, -10).
      d.anchoredPosition = omin + Vec2::scale(d.sizeDelta, d.pivot);
    }
    out.rect = d;
  }
  element comps;
  // An absent key makes get fail, which simply means no components; a key that is present with
  // another type, null included, is an error.
  if (e["components"].get(comps) == simdjson::SUCCESS) {
    if (!comps.is_array()) {
      error = here + ": \"components\" must be an array";
      return false;
    }
    simdjson::dom::array compArr;
    if (comps.get(compArr) != simdjson::SUCCESS) {
    }
    for (element c : compArr) {
      if (!c.is_object()) {
        error = here + ": a component entry must be an object";
        return false;
      }
      ComponentSpec spec;
      simdjson::dom::object cobj;
      if (c.get(cobj) != simdjson::SUCCESS) {
      }
      // Walks all keys instead of looking them up, so that whatever is not "type" or "enabled"
      // lands in fields. The order of the keys does not matter, as the type is checked after the
      // loop.
      for (auto field : cobj) {
        if (field.key == "type") {
          if (!field.value.is_string()) {
            error = here + ": component \"type\" must be a text";
            return false;
          }
          std::string_view t;
          if (field.value.get(t) != simdjson::SUCCESS) {
          }
          spec.type = std::string(t);
        } else if (field.key == "enabled") {
          bool en = true;
          // A value that is not a bool is not an error: the component stays enabled.
          if (field.value.is_bool())
            if (field.value.get(en) != simdjson::SUCCESS) {
            }
          spec.enabled = en;
        } else {
          spec.fields.set(field.key, toValue(field.value));
        }
      }
      // Catches both a missing "type" and an empty one.
      if (spec.type.empty()) {
        error = here + ": component without \"type\"";
        return false;
      }
      out.components.push_back(std::move(spec));
    }
  }
  element kids;
  if (e["children"].get(kids) == simdjson::SUCCESS) {
    if (!kids.is_array()) {
      error = here + ": \"children\" must be an array";
      return false;
    }
    simdjson::dom::array kidArr;
    if (kids.get(kidArr) != simdjson::SUCCESS) {
    }
    for (element k : kidArr) {
      TemplateNode child;
      if (!parseNode(k, child, error, here)) return false;
      out.children.push_back(std::move(child));
    }
  }
  return true;
}

// The components attached to one created object, in template order. The pointers do not own: the
// components were moved into attach.
struct Built {
  SceneObject* obj;
  std::vector<Component*> comps;
};

// Creates the object for n, then its subtree. relPath is the path below the template root, empty
// for the root itself, and is used only to report unknown components.
SceneObject* build(const TemplateNode& n, SceneObject* parent, Scene* scene, std::string_view source,
                   const std::string& relPath, std::vector<Built>& order) {
  SceneObject* o =
      parent ? (n.rect ? SceneObject::createUI(n.name, parent) : SceneObject::create(n.name, parent))
             : SceneObject::createRoot(n.name, scene, n.rect.has_value());
  // Inactive before anything else so that no onEnable fires for a node that
  // is authored inactive.
  o->setActive(n.active);
  o->setLayer(n.layer);
  if (n.rect) o->rectTransform()->setData(*n.rect);
  // On a UI node only z comes from the authored position; x and y are read back after setData and
  // kept. An authored [5, 6, 7] thus contributes just the 7.
  o->setLocalPosition(n.rect ? Vec3{o->localPosition().x, o->localPosition().y, n.position.z} : n.position);
  o->setLocalEulerAngles(n.euler);
  o->setLocalScale(n.scale);
  order.push_back({o, {}});
  // Entered before the children, which makes the list pre-order. An index stays good when the
  // vector grows, where a reference would not.
  size_t mine = order.size() - 1;
  for (const ComponentSpec& spec : n.components) {
    auto c = ComponentRegistry::create(spec.type);
    if (!c) {
      LookupMisses::record(source.empty() ? std::string_view("Template") : source,
                           relPath.empty() ? n.name : relPath, spec.type);
      Log::engineMessage(LogLevel::Error, "template " + std::string(source) + ": unknown component class \"" +
                                              spec.type + "\" on \"" + (relPath.empty() ? n.name : relPath) +
                                              "\"");
      continue;
    }
    // Fields and enabled state are set before attach, so the object never holds a component that
    // is not yet configured.
    c->configure(spec.fields);
    c->setEnabled(spec.enabled);
    Component* raw = o->attach(std::move(c), ComponentRegistry::internName(spec.type), false);
    order[mine].comps.push_back(raw);
  }
  for (const TemplateNode& ch : n.children)
    build(ch, o, scene, source, relPath.empty() ? ch.name : relPath + "/" + ch.name, order);
  return o;
}

}  // namespace

// Each step takes the first child of that name and never tries a later sibling with the same name.
// "A/B" looks for "B" inside the first "A"; "A/" gives "A" itself. The pointer leads into this
// tree and lasts only as long as the tree is unchanged.
const TemplateNode* TemplateNode::find(std::string_view path) const {
  if (path.empty()) return this;
  size_t slash = path.find('/');
  std::string_view step = path.substr(0, slash);
  for (auto& c : children)
    if (c.name == step) return slash == std::string_view::npos ? &c : c.find(path.substr(slash + 1));
  return nullptr;
}

std::optional<TemplateNode> parseTemplateNode(std::string_view json, std::string& error) {
  simdjson::dom::parser parser;
  // simdjson reads a little past the end of its input, so the text is copied into a padded buffer.
  // The parser also limits nesting, which bounds the recursion in parseNode and toValue.
  simdjson::padded_string text(json.data(), json.size());
  element doc;
  if (auto err = parser.parse(text).get(doc); err) {
    error = std::string("not JSON: ") + simdjson::error_message(err);
    return std::nullopt;
  }
  TemplateNode node;
  if (!parseNode(doc, node, error, "")) return std::nullopt;
  return node;
}

// Runs in two passes, build and then wake. A null parent makes the copy a root object.
SceneObject* instantiateTemplate(const TemplateNode& node, SceneObject* parent, std::string_view sourcePath,
                                 Scene* scene) {
  std::vector<Built> order;
  SceneObject* root = build(node, parent, scene, sourcePath, "", order);
  for (auto& b : order)
    for (Component* c : b.comps) {
      // An awake that destroyed part of the copy leaves the rest to wake.
      if (!c->isDestroyed()) ComponentAccess::wake(c);
    }
  return root;
}

}  // namespace eng
