#pragma once
// A loosely typed value tree: the authored fields of a component in a layout
// template, and the values the test driver reads from components. Getters
// never throw: a missing key or a value of another kind gives the default.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

class PropertyValue {
 public:
  using List = std::vector<PropertyValue>;
  using Object = std::vector<std::pair<std::string, PropertyValue>>;

  PropertyValue() = default;
  PropertyValue(bool v) : v_(v) {}
  PropertyValue(int v) : v_(static_cast<int64_t>(v)) {}
  PropertyValue(int64_t v) : v_(v) {}
  PropertyValue(float v) : v_(static_cast<double>(v)) {}
  PropertyValue(double v) : v_(v) {}
  PropertyValue(const char* v) : v_(std::string(v)) {}
  PropertyValue(std::string v) : v_(std::move(v)) {}
  PropertyValue(std::string_view v) : v_(std::string(v)) {}
  PropertyValue(List v) : v_(std::move(v)) {}
  PropertyValue(Object v) : v_(std::move(v)) {}
  // A colour is stored as its "#RRGGBBAA" text; a vector as a list of numbers.
  PropertyValue(Color c);
  PropertyValue(Vec2 v) : v_(List{PropertyValue(v.x), PropertyValue(v.y)}) {}
  PropertyValue(Vec3 v) : v_(List{PropertyValue(v.x), PropertyValue(v.y), PropertyValue(v.z)}) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isInt() const { return std::holds_alternative<int64_t>(v_); }
  bool isNumber() const { return isInt() || std::holds_alternative<double>(v_); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  bool isList() const { return std::holds_alternative<List>(v_); }
  bool isObject() const { return std::holds_alternative<Object>(v_); }

  // Numbers convert between int and float (a float read as int truncates);
  // nothing else converts.
  bool asBool(bool def = false) const;
  int64_t asInt(int64_t def = 0) const;
  float asFloat(float def = 0) const;
  double asDouble(double def = 0) const;
  std::string asString(std::string_view def = {}) const;
  // Accepts "#RRGGBB[AA]", [r, g, b(, a)] or {"r":..,"g":..,"b":..,"a":..}, channels 0..1.
  Color asColor(Color def = {}) const;
  Vec2 asVec2(Vec2 def = {}) const;  // [x, y] or {"x":..,"y":..}
  Vec3 asVec3(Vec3 def = {}) const;  // [x, y(, z)] or {"x":..,"y":..,"z":..}
  const List& asList() const;        // empty list when not a list
  const Object& asObject() const;    // empty object when not an object

  // Member of an object value, or nullptr.
  const PropertyValue* member(std::string_view key) const;
  bool operator==(const PropertyValue& o) const { return v_ == o.v_; }

  // Compact JSON text of the value (for logs and the script runner).
  std::string toJson() const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, List, Object> v_;
};

// The named fields of one component entry, in authored order.
class PropertyBag {
 public:
  PropertyBag() = default;
  explicit PropertyBag(PropertyValue::Object entries) : entries_(std::move(entries)) {}

  bool has(std::string_view key) const { return get(key) != nullptr; }
  const PropertyValue* get(std::string_view key) const;
  void set(std::string_view key, PropertyValue value);

  std::string getString(std::string_view key, std::string_view def = {}) const;
  float getFloat(std::string_view key, float def = 0) const;
  int64_t getInt(std::string_view key, int64_t def = 0) const;
  bool getBool(std::string_view key, bool def = false) const;
  Color getColor(std::string_view key, Color def = {}) const;
  Vec2 getVec2(std::string_view key, Vec2 def = {}) const;
  Vec3 getVec3(std::string_view key, Vec3 def = {}) const;
  // Empty when missing or not a list.
  const PropertyValue::List& getList(std::string_view key) const;
  // A nested object as a bag of its own (empty when missing).
  PropertyBag getBag(std::string_view key) const;

  const PropertyValue::Object& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

 private:
  PropertyValue::Object entries_;
};

}  // namespace eng
