/*
 * Reads and writes loosely typed values held in one variant. The typed getters of PropertyBag look
 * a key up with get() and hand the found value to the matching as... getter of PropertyValue,
 * which tests the stored kind and falls back to the caller's default. Vectors and colours have no
 * kind of their own: they are read back out of text, lists or objects. toJson() walks the same
 * tree recursively and appends to one string.
 */
#include "engine/core/property_bag.hpp"

#include <cmath>
#include <cstdio>

namespace eng {
namespace {

// asList(), asObject() and getList() return references, so the empty answer must outlive the call;
// a local empty list would leave the caller with a dangling reference.
const PropertyValue::List kEmptyList;
const PropertyValue::Object kEmptyObject;

void appendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void appendJson(std::string& out, const PropertyValue& v);

}  // namespace

PropertyValue::PropertyValue(Color c) {
  // Room for '#', eight hex digits and the terminating zero.
  char buf[10];
  c.toHex(buf);
  v_ = std::string(buf);
}

bool PropertyValue::asBool(bool def) const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  return def;
}

// Truncates toward zero: 2.7 gives 2 and -2.7 gives -2. Casting a double that int64_t cannot hold
// is undefined behaviour, so NaN, infinities and magnitudes from 9.2e18 up (just under 2^63) give
// the default instead.
int64_t PropertyValue::asInt(int64_t def) const {
  if (auto* i = std::get_if<int64_t>(&v_)) return *i;
  if (auto* d = std::get_if<double>(&v_)) {
    if (!std::isfinite(*d) || *d >= 9.2e18 || *d <= -9.2e18) return def;
    return static_cast<int64_t>(*d);
  }
  return def;
}

float PropertyValue::asFloat(float def) const { return static_cast<float>(asDouble(def)); }

double PropertyValue::asDouble(double def) const {
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
  return def;
}

std::string PropertyValue::asString(std::string_view def) const {
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  return std::string(def);
}

Color PropertyValue::asColor(Color def) const {
  if (auto* s = std::get_if<std::string>(&v_)) {
    Color c;
    return Color::parseHex(s->c_str(), c) ? c : def;
  }
  if (auto* l = std::get_if<List>(&v_)) {
    // A single element that is not a number rejects the whole list; channels are not mixed with
    // the default here, unlike in the object form below.
    if (l->size() < 3 || l->size() > 4) return def;
    for (auto& e : *l)
      if (!e.isNumber()) return def;
    return {(*l)[0].asFloat(), (*l)[1].asFloat(), (*l)[2].asFloat(),
            l->size() == 4 ? (*l)[3].asFloat() : 1.0f};
  }
  if (isObject()) {
    auto ch = [&](const char* k, float d) {
      auto* m = member(k);
      return m ? m->asFloat(d) : d;
    };
    // A missing alpha means opaque, not the default's alpha, just as in the three-element list.
    // The other channels fall back one by one.
    return {ch("r", def.r), ch("g", def.g), ch("b", def.b), ch("a", 1.0f)};
  }
  return def;
}

// Borrows the rules of asVec3, so a list of three numbers is accepted as well and its z is
// dropped.
Vec2 PropertyValue::asVec2(Vec2 def) const {
  Vec3 v = asVec3({def.x, def.y, 0});
  return {v.x, v.y};
}

// A two-element list keeps the default's z: [1, 2] with a default of (0, 0, 5) gives (1, 2, 5).
Vec3 PropertyValue::asVec3(Vec3 def) const {
  if (auto* l = std::get_if<List>(&v_)) {
    if (l->size() < 2 || l->size() > 3) return def;
    for (auto& e : *l)
      if (!e.isNumber()) return def;
    return {(*l)[0].asFloat(), (*l)[1].asFloat(), l->size() == 3 ? (*l)[2].asFloat() : def.z};
  }
  if (isObject()) {
    auto ch = [&](const char* k, float d) {
      auto* m = member(k);
      return m ? m->asFloat(d) : d;
    };
    return {ch("x", def.x), ch("y", def.y), ch("z", def.z)};
  }
  return def;
}

const PropertyValue::List& PropertyValue::asList() const {
  if (auto* l = std::get_if<List>(&v_)) return *l;
  return kEmptyList;
}

const PropertyValue::Object& PropertyValue::asObject() const {
  if (auto* o = std::get_if<Object>(&v_)) return *o;
  return kEmptyObject;
}

// Linear search; with duplicate keys the first one wins. The pointer leads into this value and
// must not be kept across a change to it.
const PropertyValue* PropertyValue::member(std::string_view key) const {
  if (auto* o = std::get_if<Object>(&v_)) {
    for (auto& [k, v] : *o)
      if (k == key) return &v;
  }
  return nullptr;
}

namespace {

// The order of the tests matters: isNumber() is true for integers too, so isInt() has to come
// first or large integers would lose digits. The last branch is left with objects.
void appendJson(std::string& out, const PropertyValue& v) {
  if (v.isNull()) {
    out += "null";
  } else if (v.isBool()) {
    out += v.asBool() ? "true" : "false";
  } else if (v.isInt()) {
    out += std::to_string(v.asInt());
  } else if (v.isNumber()) {
    char buf[32];
    // Nine significant digits are enough to restore a float exactly, but not each double. A whole
    // number loses its point: 2.0 is written as 2.
    std::snprintf(buf, sizeof buf, "%.9g", v.asDouble());
    out += buf;
  } else if (v.isString()) {
    appendJsonString(out, v.asString());
  } else if (v.isList()) {
    out += '[';
    bool first = true;
    for (auto& e : v.asList()) {
      if (!first) out += ',';
      first = false;
      appendJson(out, e);
    }
    out += ']';
  } else {
    out += '{';
    bool first = true;
    for (auto& [k, e] : v.asObject()) {
      if (!first) out += ',';
      first = false;
      appendJsonString(out, k);
      out += ':';
      appendJson(out, e);
    }
    out += '}';
  }
}

}  // namespace

std::string PropertyValue::toJson() const {
  std::string out;
  appendJson(out, *this);
  return out;
}

const PropertyValue* PropertyBag::get(std::string_view key) const {
  for (auto& [k, v] : entries_)
    if (k == key) return &v;
  return nullptr;
}

// An existing key is overwritten in place, so it keeps its authored position; a new key goes to
// the end.
void PropertyBag::set(std::string_view key, PropertyValue value) {
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::string(key), std::move(value));
}

std::string PropertyBag::getString(std::string_view key, std::string_view def) const {
  auto* v = get(key);
  return v ? v->asString(def) : std::string(def);
}
float PropertyBag::getFloat(std::string_view key, float def) const {
  auto* v = get(key);
  return v ? v->asFloat(def) : def;
}
int64_t PropertyBag::getInt(std::string_view key, int64_t def) const {
  auto* v = get(key);
  return v ? v->asInt(def) : def;
}
bool PropertyBag::getBool(std::string_view key, bool def) const {
  auto* v = get(key);
  return v ? v->asBool(def) : def;
}
Color PropertyBag::getColor(std::string_view key, Color def) const {
  auto* v = get(key);
  return v ? v->asColor(def) : def;
}
Vec2 PropertyBag::getVec2(std::string_view key, Vec2 def) const {
  auto* v = get(key);
  return v ? v->asVec2(def) : def;
}
Vec3 PropertyBag::getVec3(std::string_view key, Vec3 def) const {
  auto* v = get(key);
  return v ? v->asVec3(def) : def;
}
const PropertyValue::List& PropertyBag::getList(std::string_view key) const {
  auto* v = get(key);
  return v ? v->asList() : kEmptyList;
}
// The nested object is copied: later changes to the returned bag do not reach this one.
PropertyBag PropertyBag::getBag(std::string_view key) const {
  auto* v = get(key);
  return v ? PropertyBag(v->asObject()) : PropertyBag();
}

}  // namespace eng
