#include "game/player/db_json.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/resources/json_value.hpp"
#include "game/player/db_fields.hpp"

namespace {

using ordered_json = nlohmann::ordered_json;

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
ordered_json recordToJson(const T& record);

template <class T>
ordered_json valueToJson(const T& value) {
  if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
    return value;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else {
    return recordToJson(value);
  }
}

template <class T>
ordered_json recordToJson(const T& record) {
  ordered_json object = ordered_json::object();
  db_fields::visitFields(record, [&](const char* key, const auto& field) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, int32_t> || std::is_same_v<Field, int64_t>) {
      object[key] = field;
    } else {
      using Inner = typename Field::value_type;
      if constexpr (std::is_same_v<Inner, std::string>) {
        object[key] = field.value_or(std::string());
      } else if constexpr (IsVector<Inner>::value) {
        ordered_json array = ordered_json::array();
        if (field)
          for (const auto& element : *field) array.push_back(valueToJson(element));
        object[key] = std::move(array);
      } else {
        object[key] = recordToJson(field.value_or(Inner{}));
      }
    }
  });
  return object;
}

// Reading: any failure names the key path and stops the whole record.
struct ReadError {
  std::string what;
};

[[noreturn]] void fail(const std::string& path, const char* expected, const eng::JsonValue& value) {
  throw ReadError{path + ": expected " + expected + ", found " + eng::jsonKindName(value.kind())};
}

template <class T>
void readRecord(const eng::JsonValue& object, T& record, const std::string& path);

template <class T>
void readValue(const eng::JsonValue& value, T& out, const std::string& path) {
  if constexpr (std::is_same_v<T, int32_t>) {
    auto v = value.getInt32();
    if (!v) fail(path, "a 32-bit integer", value);
    out = *v;
  } else if constexpr (std::is_same_v<T, int64_t>) {
    auto v = value.getInt64();
    if (!v) fail(path, "a 64-bit integer", value);
    out = *v;
  } else if constexpr (std::is_same_v<T, std::string>) {
    auto v = value.getString();
    if (!v) fail(path, "a string", value);
    out.assign(v->data(), v->size());
  } else {
    if (!value.isObject()) fail(path, "an object", value);
    readRecord(value, out, path);
  }
}

template <class T>
void readRecord(const eng::JsonValue& object, T& record, const std::string& path) {
  db_fields::visitFields(record, [&](const char* key, auto& field) {
    using Field = std::decay_t<decltype(field)>;
    auto found = object.find(key);
    const std::string fieldPath = path.empty() ? std::string(key) : path + "." + key;
    if constexpr (std::is_same_v<Field, int32_t> || std::is_same_v<Field, int64_t>) {
      // A missing number reads 0; null is not a number.
      if (found) readValue(*found, field, fieldPath);
    } else {
      // A missing or null text, list or nested record stays absent.
      if (!found || found->isNull()) return;
      using Inner = typename Field::value_type;
      if constexpr (IsVector<Inner>::value) {
        if (!found->isArray()) fail(fieldPath, "an array", *found);
        Inner list;
        list.reserve(found->size());
        size_t index = 0;
        for (eng::JsonValue element : found->elements()) {
          list.emplace_back();
          readValue(element, list.back(), fieldPath + "[" + std::to_string(index++) + "]");
        }
        field = std::move(list);
      } else {
        Inner value{};
        readValue(*found, value, fieldPath);
        field = std::move(value);
      }
    }
  });
}

}  // namespace

std::string DBPlayerJson::write(const DBPlayer& record) {
  // Texts of the record come from the game itself; a byte that is not UTF-8
  // is replaced rather than letting the writer throw.
  return recordToJson(record).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::optional<DBPlayer> DBPlayerJson::read(std::string_view text, std::string* why) {
  eng::JsonDocument doc;
  if (!doc.parse(text)) {
    if (why) *why = "not JSON: " + doc.error();
    return std::nullopt;
  }
  const eng::JsonValue root = doc.root();
  if (root.isNull()) {
    if (why) *why = "the record is null";
    return std::nullopt;
  }
  if (!root.isObject()) {
    if (why) *why = std::string("expected an object, found ") + eng::jsonKindName(root.kind());
    return std::nullopt;
  }
  DBPlayer record;
  // Missing fields read as their defaults, but a record with none of them at
  // all (an empty object, or only keys of something else) is no save: taking
  // it would start a new game over the player's progress.
  bool anyKnown = false;
  db_fields::visitFields(
      record, [&](const char* key, const auto&) { anyKnown = anyKnown || root.find(key).has_value(); });
  if (!anyKnown) {
    if (why) *why = "the record holds none of the save's fields";
    return std::nullopt;
  }
  try {
    readRecord(root, record, "");
  } catch (const ReadError& error) {
    if (why) *why = error.what;
    return std::nullopt;
  }
  return record;
}
