#include "game/masterdata/config_reader.hpp"

#include <limits>

#include "game/shell/common_util.hpp"

ConfigError::ConfigError(std::string key, const std::string& problem)
    : std::runtime_error("key \"" + key + "\": " + problem), key_(std::move(key)), problem_(problem) {}

namespace config_read {

namespace {

std::string describe(const eng::JsonValue& v) {
  std::string text = v.toJson();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return std::string(eng::jsonKindName(v.kind())) + " " + text;
}

[[noreturn]] void wrongKind(const std::string& path, const char* expected, const eng::JsonValue& v) {
  throw ConfigError(path, std::string("expected ") + expected + ", found " + describe(v));
}

std::string join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string indexed(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

eng::JsonValue member(const eng::JsonValue& obj, std::string_view key, const std::string& objPath) {
  std::string path = join(objPath, key);
  if (!obj.isObject()) wrongKind(objPath.empty() ? std::string(key) : objPath, "an object", obj);
  auto v = obj.find(key);
  if (!v) throw ConfigError(path, "missing");
  if (v->isNull()) throw ConfigError(path, "null is not a valid value");
  return *v;
}

int32_t intValue(const eng::JsonValue& v, const std::string& path) {
  if (auto i = v.getInt32()) return *i;
  wrongKind(path, "an int (a whole number within 32 bits)", v);
}

int64_t longValue(const eng::JsonValue& v, const std::string& path) {
  if (auto i = v.getInt64()) return *i;
  wrongKind(path, "a 64-bit whole number", v);
}

bool isDecimalText(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return false;
  size_t e = s.find_last_not_of(" \t\r\n");
  s = s.substr(b, e - b + 1);
  if (s.front() == '+' || s.front() == '-') s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

eng::JsonValue require(const eng::JsonValue& row, std::string_view key) { return member(row, key, ""); }

int32_t intMember(const eng::JsonValue& obj, std::string_view key, const std::string& objPath) {
  return intValue(member(obj, key, objPath), join(objPath, key));
}

int64_t longMember(const eng::JsonValue& obj, std::string_view key, const std::string& objPath) {
  return longValue(member(obj, key, objPath), join(objPath, key));
}

int32_t readInt(const eng::JsonValue& row, std::string_view key) {
  return intValue(require(row, key), std::string(key));
}

std::string readText(const eng::JsonValue& row, std::string_view key) {
  eng::JsonValue v = require(row, key);
  if (auto s = v.getString()) return std::string(*s);
  wrongKind(std::string(key), "a text", v);
}

int64_t readLong(const eng::JsonValue& row, std::string_view key) {
  return longValue(require(row, key), std::string(key));
}

eng::BigInt bigValue(const eng::JsonValue& v, const std::string& path) {
  switch (v.kind()) {
    case eng::JsonKind::Null: throw ConfigError(path, "null is not a valid value");
    case eng::JsonKind::UInt64: wrongKind(path, "a whole number within 64 signed bits or a decimal text", v);
    case eng::JsonKind::String:
      if (!isDecimalText(*v.getString())) wrongKind(path, "a decimal whole number text", v);
      break;
    default: break;
  }
  return CommonUtil::LoadJsonDataToInt(v);
}

eng::BigInt readBig(const eng::JsonValue& row, std::string_view key) {
  return bigValue(require(row, key), std::string(key));
}

std::optional<eng::BigInt> readFloatBigEntry(const eng::JsonValue& row, std::string_view key) {
  eng::JsonValue v = require(row, key);
  if (!v.isReal()) return std::nullopt;
  return eng::bigFromDouble(*v.getDouble());
}

eng::BigInt readFloatBig(const eng::JsonValue& row, std::string_view key) {
  return readFloatBigEntry(row, key).value_or(eng::BigInt(0));
}

std::vector<int32_t> readIntList(const eng::JsonValue& row, std::string_view key) {
  std::string path(key);
  eng::JsonValue arr = require(row, key);
  if (!arr.isArray()) wrongKind(path, "an array of ints", arr);
  std::vector<int32_t> out;
  out.reserve(arr.size());
  size_t i = 0;
  for (eng::JsonValue e : arr.elements()) out.push_back(intValue(e, indexed(path, i++)));
  return out;
}

std::vector<IdValuePair> readPairList(const eng::JsonValue& row, std::string_view key) {
  std::string path(key);
  eng::JsonValue arr = require(row, key);
  if (!arr.isArray()) wrongKind(path, "an array of {param1, param2}", arr);
  std::vector<IdValuePair> out;
  out.reserve(arr.size());
  size_t i = 0;
  for (eng::JsonValue e : arr.elements()) {
    std::string at = indexed(path, i++);
    IdValuePair p;
    p.id = intValue(member(e, "param1", at), join(at, "param1"));
    p.value = intValue(member(e, "param2", at), join(at, "param2"));
    out.push_back(p);
  }
  return out;
}

MstProperty readProperty(const eng::JsonValue& row, std::string_view key) {
  std::string path(key);
  eng::JsonValue obj = require(row, key);
  if (!obj.isObject()) wrongKind(path, "an object {param1, param2, param3}", obj);
  MstProperty p;
  p.type = intValue(member(obj, "param1", path), join(path, "param1"));
  p.id = intValue(member(obj, "param2", path), join(path, "param2"));
  p.value = bigValue(member(obj, "param3", path), join(path, "param3"));
  return p;
}

ConfigElement readElement(const eng::JsonValue& row, std::string_view key) {
  std::string path(key);
  eng::JsonValue obj = require(row, key);
  if (!obj.isObject()) wrongKind(path, "an object {type, model_id, count}", obj);
  ConfigElement e;
  e.type = intValue(member(obj, "type", path), join(path, "type"));
  e.model_id = intValue(member(obj, "model_id", path), join(path, "model_id"));
  e.count = longValue(member(obj, "count", path), join(path, "count"));
  return e;
}

std::vector<DropConfigElement> dropListValue(const eng::JsonValue& arr, const std::string& path) {
  if (!arr.isArray()) wrongKind(path, "an array of {type, model_id, count}", arr);
  std::vector<DropConfigElement> out;
  out.reserve(arr.size());
  size_t i = 0;
  for (eng::JsonValue e : arr.elements()) {
    std::string at = indexed(path, i++);
    int32_t type = intValue(member(e, "type", at), join(at, "type"));
    int32_t model = intValue(member(e, "model_id", at), join(at, "model_id"));
    eng::BigInt count = bigValue(member(e, "count", at), join(at, "count"));
    out.emplace_back(type, model, std::move(count));
  }
  return out;
}

std::vector<DropConfigElement> readDropList(const eng::JsonValue& row, std::string_view key) {
  return dropListValue(require(row, key), std::string(key));
}

DropConfigElement randomGroupValue(const eng::JsonValue& arr, const std::string& path) {
  if (!arr.isArray()) wrongKind(path, "an array of {type, model_id, rate, count}", arr);
  DropConfigElement group;
  group.groupArray.reserve(arr.size());
  int64_t running = 0;
  size_t i = 0;
  for (eng::JsonValue e : arr.elements()) {
    std::string at = indexed(path, i++);
    int32_t type = intValue(member(e, "type", at), join(at, "type"));
    int32_t model = intValue(member(e, "model_id", at), join(at, "model_id"));
    int32_t rate = intValue(member(e, "rate", at), join(at, "rate"));
    eng::BigInt count = bigValue(member(e, "count", at), join(at, "count"));
    running += rate;
    if (running > std::numeric_limits<int32_t>::max() || running < std::numeric_limits<int32_t>::min())
      throw ConfigError(join(at, "rate"), "running rate sum leaves 32 bits");
    group.groupArray.emplace_back(type, model, std::move(count), static_cast<int32_t>(running));
  }
  return group;
}

DropConfigElement readRandomGroup(const eng::JsonValue& row, std::string_view key) {
  return randomGroupValue(require(row, key), std::string(key));
}

}  // namespace config_read
