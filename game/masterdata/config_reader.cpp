/*
 * Reads typed values out of JSON rows and throws ConfigError, with the place of the fault, when a
 * value is absent, null or of the wrong kind. The public functions start a Path at the row's key,
 * fetch the value through require or member, and pass both to one of the checking readers. Lists
 * extend the Path by index and member name, and its text is built only for an error. The readers
 * for real numbers differ: a value of another kind gives them nullopt or 0 and no error.
 */
#include "game/masterdata/config_reader.hpp"

#include <limits>

#include "game/shell/common_util.hpp"

// The base class is initialized before the members, so key is still whole when the message is
// built and is moved into key_ afterwards.
ConfigError::ConfigError(std::string key, const std::string& problem)
    : std::runtime_error("key \"" + key + "\": " + problem), key_(std::move(key)), problem_(problem) {}

namespace config_read {

namespace {

// Where a value sits in its row, spelled out only when something is wrong:
// "reward_array[2].count".
struct Path {
  // Points at the caller's Path, and key is a view as well: both must outlive this step. That
  // holds here because paths live on the stack and go only down into calls.
  const Path* parent = nullptr;
  std::string_view key;  // a member name; empty for an array step
  size_t index = 0;

  // The new step points back at this object, so a step that is used over several statements needs
  // a named parent, like the local `at` in the list readers.
  Path member(std::string_view k) const { return Path{this, k, 0}; }
  Path element(size_t i) const { return Path{this, {}, i}; }

  // Builds the text from the root down: "reward_array", then "[2]", then ".count".
  std::string str() const {
    if (!parent) return std::string(key);
    std::string head = parent->str();
    if (key.empty()) return head + "[" + std::to_string(index) + "]";
    // A root with an empty name adds no dot, so the result is "count" and not ".count".
    return head.empty() ? std::string(key) : head + "." + std::string(key);
  }
};

std::string describe(const eng::JsonValue& v) {
  std::string text = v.toJson();
  // 37 bytes and three dots keep the quoted value at 40, so a large array does not flood the
  // message.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return std::string(eng::jsonKindName(v.kind())) + " " + text;
}

// Marked noreturn, so the value readers can end with this call and need no return after it.
[[noreturn]] void wrongKind(const Path& path, const char* expected, const eng::JsonValue& v) {
  throw ConfigError(path.str(), std::string("expected ") + expected + ", found " + describe(v));
}

// The member `key` of obj (which sits at objPath), never null.
eng::JsonValue member(const eng::JsonValue& obj, const Path& at) {
  // The fault lies with the container here, so the message names the parent: if reward_array[2] is
  // a number, the path is "reward_array[2]" and not "reward_array[2].type".
  if (!obj.isObject()) wrongKind(at.parent ? *at.parent : at, "an object", obj);
  auto v = obj.find(at.key);
  if (!v) throw ConfigError(at.str(), "missing");
  if (v->isNull()) throw ConfigError(at.str(), "null is not a valid value");
  return *v;
}

int32_t intValue(const eng::JsonValue& v, const Path& path) {
  if (auto i = v.getInt32()) return *i;
  wrongKind(path, "an int (a whole number within 32 bits)", v);
}

int64_t longValue(const eng::JsonValue& v, const Path& path) {
  if (auto i = v.getInt64()) return *i;
  wrongKind(path, "a 64-bit whole number", v);
}

// Accepts one optional sign and at least one digit, with blanks around them: " -12 " passes, while
// "", "+", "1.5" and "1 2" fail.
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

// A zero is made without memory, as GMP allows.
eng::BigInt bigOfInt64(int64_t v) { return v == 0 ? eng::BigInt() : eng::bigFromInt64(v); }

// A decimal text already checked by isDecimalText, when it has at most 18
// digits: its value without the text copies of the general reading.
std::optional<int64_t> smallDecimal(std::string_view s) {
  s = s.substr(s.find_first_not_of(" \t\r\n"));
  s = s.substr(0, s.find_last_not_of(" \t\r\n") + 1);
  const bool negative = s.front() == '-';
  if (s.front() == '+' || s.front() == '-') s.remove_prefix(1);
  // 18 digits stay below 10^18, which an int64_t holds, so the loop needs no overflow check.
  // Leading zeros count as digits and can send a small number to the general reading.
  if (s.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char c : s) value = value * 10 + (c - '0');
  return negative ? -value : value;
}

// Null, unsigned 64-bit values and malformed texts are refused, small values are converted
// directly, and what is left goes to LoadJsonDataToInt.
eng::BigInt bigAt(const eng::JsonValue& v, const Path& path) {
  switch (v.kind()) {
    case eng::JsonKind::Null:
      throw ConfigError(path.str(), "null is not a valid value");
    case eng::JsonKind::UInt64:
      wrongKind(path, "a whole number within 64 signed bits or a decimal text", v);
    case eng::JsonKind::String: {
      const std::string_view text = *v.getString();
      if (!isDecimalText(text)) wrongKind(path, "a decimal whole number text", v);
      // A text of more than 18 digits leaves the switch and is read by the general conversion
      // below.
      if (auto small = smallDecimal(text)) return bigOfInt64(*small);
      break;
    }
    case eng::JsonKind::Int32:
    case eng::JsonKind::Int64:
      return bigOfInt64(*v.getInt64());
    default:
      break;
  }
  // Reached by long decimal texts and by every kind the switch does not name.
  return CommonUtil::LoadJsonDataToInt(v);
}

std::vector<DropConfigElement> dropListAt(const eng::JsonValue& arr, const Path& path) {
  if (!arr.isArray()) wrongKind(path, "an array of {type, model_id, count}", arr);
  std::vector<DropConfigElement> out;
  out.reserve(arr.size());
  size_t i = 0;
  for (eng::JsonValue e : arr.elements()) {
    // Kept in a local because the member steps below point to it. The index moves on here, so a
    // message names the right element.
    Path at = path.element(i++);
    int32_t type = intValue(member(e, at.member("type")), at.member("type"));
    int32_t model = intValue(member(e, at.member("model_id")), at.member("model_id"));
    eng::BigInt count = bigAt(member(e, at.member("count")), at.member("count"));
    out.emplace_back(type, model, std::move(count));
  }
  return out;
}

DropConfigElement randomGroupAt(const eng::JsonValue& arr, const Path& path) {
  if (!arr.isArray()) wrongKind(path, "an array of {type, model_id, rate, count}", arr);
  DropConfigElement group;
  group.groupArray.reserve(arr.size());
  // Stored rates are running sums: 10, 20 and 70 become 10, 30 and 100. The sum is kept in 64 bits
  // so that it can pass the 32-bit range and be caught before the cast.
  int64_t running = 0;
  size_t i = 0;
  for (eng::JsonValue e : arr.elements()) {
    Path at = path.element(i++);
    int32_t type = intValue(member(e, at.member("type")), at.member("type"));
    int32_t model = intValue(member(e, at.member("model_id")), at.member("model_id"));
    int32_t rate = intValue(member(e, at.member("rate")), at.member("rate"));
    eng::BigInt count = bigAt(member(e, at.member("count")), at.member("count"));
    running += rate;
    // Tested after each addition, so the cast below loses nothing. The lower bound matters because
    // a rate may be negative.
    if (running > std::numeric_limits<int32_t>::max() || running < std::numeric_limits<int32_t>::min())
      throw ConfigError(at.member("rate").str(), "running rate sum leaves 32 bits");
    group.groupArray.emplace_back(type, model, std::move(count), static_cast<int32_t>(running));
  }
  return group;
}

}  // namespace

eng::JsonValue require(const eng::JsonValue& row, std::string_view key) {
  return member(row, Path{nullptr, key});
}

// objPath serves only the error text: "reward" and "count" are reported as "reward.count".
int32_t intMember(const eng::JsonValue& obj, std::string_view key, const std::string& objPath) {
  Path parent{nullptr, objPath};
  return intValue(member(obj, parent.member(key)), parent.member(key));
}

int64_t longMember(const eng::JsonValue& obj, std::string_view key, const std::string& objPath) {
  Path parent{nullptr, objPath};
  return longValue(member(obj, parent.member(key)), parent.member(key));
}

int32_t readInt(const eng::JsonValue& row, std::string_view key) {
  return intValue(require(row, key), Path{nullptr, key});
}

int32_t intOf(const eng::JsonValue& value, std::string_view key) { return intValue(value, Path{nullptr, key}); }

// Only a real number gives a result. Any other kind is reported as nullopt, so the caller decides
// what that means.
std::optional<eng::BigInt> floatBigEntryOf(const eng::JsonValue& value) {
  if (!value.isReal()) return std::nullopt;
  return eng::bigFromDouble(*value.getDouble());
}

std::string readText(const eng::JsonValue& row, std::string_view key) {
  eng::JsonValue v = require(row, key);
  if (auto s = v.getString()) return std::string(*s);
  wrongKind(Path{nullptr, key}, "a text", v);
}

int64_t readLong(const eng::JsonValue& row, std::string_view key) {
  return longValue(require(row, key), Path{nullptr, key});
}

eng::BigInt bigValue(const eng::JsonValue& v, const std::string& path) {
  return bigAt(v, Path{nullptr, path});
}

eng::BigInt bigOf(const eng::JsonValue& value, std::string_view key) { return bigAt(value, Path{nullptr, key}); }

eng::BigInt readBig(const eng::JsonValue& row, std::string_view key) {
  return bigAt(require(row, key), Path{nullptr, key});
}

std::optional<eng::BigInt> readFloatBigEntry(const eng::JsonValue& row, std::string_view key) {
  return floatBigEntryOf(require(row, key));
}

// The 0 stands in only for a value that is not a real number. A missing or null key still throws,
// in require.
eng::BigInt readFloatBig(const eng::JsonValue& row, std::string_view key) {
  return readFloatBigEntry(row, key).value_or(eng::BigInt(0));
}

// One bad element throws and the whole list is lost, so a caller does not get a shortened list.
std::vector<int32_t> readIntList(const eng::JsonValue& row, std::string_view key) {
  Path path{nullptr, key};
  eng::JsonValue arr = require(row, key);
  if (!arr.isArray()) wrongKind(path, "an array of ints", arr);
  std::vector<int32_t> out;
  out.reserve(arr.size());
  size_t i = 0;
  for (eng::JsonValue e : arr.elements()) out.push_back(intValue(e, path.element(i++)));
  return out;
}

std::vector<IdValuePair> readPairList(const eng::JsonValue& row, std::string_view key) {
  return pairListOf(require(row, key), key);
}

// For callers that already hold the array: key is not looked up here and serves only the messages.
std::vector<IdValuePair> pairListOf(const eng::JsonValue& arr, std::string_view key) {
  Path path{nullptr, key};
  if (!arr.isArray()) wrongKind(path, "an array of {param1, param2}", arr);
  std::vector<IdValuePair> out;
  out.reserve(arr.size());
  size_t i = 0;
  for (eng::JsonValue e : arr.elements()) {
    Path at = path.element(i++);
    IdValuePair p;
    p.id = intValue(member(e, at.member("param1")), at.member("param1"));
    p.value = intValue(member(e, at.member("param2")), at.member("param2"));
    out.push_back(p);
  }
  return out;
}

// The numbering differs from the pair lists: param1 is the type here and the id there. param3 is
// read as a big integer, so it may also be a decimal text.
MstProperty readProperty(const eng::JsonValue& row, std::string_view key) {
  Path path{nullptr, key};
  eng::JsonValue obj = require(row, key);
  // member would refuse a non-object as well, but this message also lists the fields that are
  // expected.
  if (!obj.isObject()) wrongKind(path, "an object {param1, param2, param3}", obj);
  MstProperty p;
  p.type = intValue(member(obj, path.member("param1")), path.member("param1"));
  p.id = intValue(member(obj, path.member("param2")), path.member("param2"));
  p.value = bigAt(member(obj, path.member("param3")), path.member("param3"));
  return p;
}

ConfigElement readElement(const eng::JsonValue& row, std::string_view key) {
  Path path{nullptr, key};
  eng::JsonValue obj = require(row, key);
  if (!obj.isObject()) wrongKind(path, "an object {type, model_id, count}", obj);
  ConfigElement e;
  e.type = intValue(member(obj, path.member("type")), path.member("type"));
  e.model_id = intValue(member(obj, path.member("model_id")), path.member("model_id"));
  // Read as a 64-bit number, unlike the count in a drop list, which is a big integer.
  e.count = longValue(member(obj, path.member("count")), path.member("count"));
  return e;
}

std::vector<DropConfigElement> dropListValue(const eng::JsonValue& value, const std::string& path) {
  return dropListAt(value, Path{nullptr, path});
}

std::vector<DropConfigElement> readDropList(const eng::JsonValue& row, std::string_view key) {
  return dropListAt(require(row, key), Path{nullptr, key});
}

// Takes a value the caller already holds, with the path to show in messages, while readRandomGroup
// looks the key up in a row first.
DropConfigElement randomGroupValue(const eng::JsonValue& value, const std::string& path) {
  return randomGroupAt(value, Path{nullptr, path});
}

DropConfigElement readRandomGroup(const eng::JsonValue& row, std::string_view key) {
  return randomGroupAt(require(row, key), Path{nullptr, key});
}

}  // namespace config_read
