#pragma once
// Reading a save record's JSON, for any record db_fields walks: the player
// record, or (in tests) one with fields of a later version added to it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/core/keyed_hash.hpp"
#include "engine/resources/json_value.hpp"
#include "game/player/db_fields.hpp"
#include "game/player/db_json.hpp"

namespace db_json_read {
namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Reading: any failure names the key path and stops the whole record.
struct ReadError {
  std::string what;
};

[[noreturn]] inline void fail(const std::string& path, const char* expected, const eng::JsonValue& value) {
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

// The keys a record's fields are stored under.
template <class T>
const std::unordered_set<std::string_view, eng::KeyedTextHash>& knownKeys() {
  static const std::unordered_set<std::string_view, eng::KeyedTextHash> keys = [] {
    std::unordered_set<std::string_view, eng::KeyedTextHash> out;
    T record{};
    db_fields::visitFields(record, [&](const char* key, auto&, db_fields::Edition) { out.insert(key); });
    return out;
  }();
  return keys;
}

// Members of a later version, kept for the next save: the first of a repeated
// key, as the reader answers it.
template <class T>
void keepLaterFields(const eng::JsonValue& object, T& record) {
  if constexpr (requires { record.later_fields; }) {
    const auto& known = knownKeys<T>();
    std::unordered_set<std::string_view, eng::KeyedTextHash> taken;
    for (const eng::JsonMember& m : object.members()) {
      if (known.count(m.key) || !taken.insert(m.key).second) continue;
      record.later_fields.members.emplace_back(std::string(m.key), m.value.toJson());
    }
  }
}

template <class T>
void readRecord(const eng::JsonValue& object, T& record, const std::string& path) {
  size_t present = 0;
  db_fields::visitFields(record, [&](const char* key, auto& field, db_fields::Edition) {
    using Field = std::decay_t<decltype(field)>;
    auto found = object.find(key);
    if (found) ++present;
    const std::string fieldPath = path.empty() ? std::string(key) : path + "." + key;
    if constexpr (std::is_same_v<Field, int32_t> || std::is_same_v<Field, int64_t>) {
      // A missing or null number reads 0.
      if (found && !found->isNull()) readValue(*found, field, fieldPath);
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
  // Members beyond the known ones found: a later version's, or repeats.
  if (present < object.size()) keepLaterFields(object, record);
}

}  // namespace detail

template <class Record>
std::optional<Record> readSaveRecord(std::string_view text, std::string* why, DBPlayerJson::Fields fields) {
  using detail::ReadError;
  eng::JsonDocument doc;
  // A later version's number of any size is kept as written; one in a field
  // of this version is refused below by its name.
  if (!doc.parse(text, eng::JsonDocument::Numbers::AnySize)) {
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
  Record record;
  // A key with a null value is as good as absent. Missing fields read as
  // their defaults, but a record with none of them at all (an empty object, or
  // only keys of something else) is no save: taking it would start a new game
  // over the player's progress.
  bool anyKnown = false;
  const char* firstMissing = nullptr;
  db_fields::visitFields(record, [&](const char* key, const auto&, db_fields::Edition since) {
    auto found = root.find(key);
    if (found && !found->isNull()) {
      anyKnown = true;
    } else if (!firstMissing && since == db_fields::kFirstEdition) {
      firstMissing = key;
    }
  });
  if (!anyKnown) {
    if (why) *why = "the record holds none of the save's fields";
    return std::nullopt;
  }
  // Every save this game has written carries every field of the first
  // version: a save that lacks one is damaged. A field added later is absent
  // from the saves written before it and reads as its default.
  if (fields == DBPlayerJson::Fields::EverySaveField && firstMissing) {
    if (why) *why = std::string("the record lacks the field ") + firstMissing + " that every save holds";
    return std::nullopt;
  }
  try {
    detail::readRecord(root, record, "");
  } catch (const ReadError& error) {
    if (why) *why = error.what;
    return std::nullopt;
  }
  return record;
}

}  // namespace db_json_read
