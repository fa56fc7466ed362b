#pragma once
// The save record's JSON built as an nlohmann::ordered_json tree and dumped,
// as the game wrote it before it wrote the text directly. Kept as the
// reference the direct writer must match byte for byte, and as the measure
// its speed is compared with.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "game/player/db_fields.hpp"

namespace save_json_tree {

namespace detail {

using ordered_json = nlohmann::ordered_json;

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
ordered_json recordToJson(const T& record);

template <class T>
ordered_json valueToJson(const T& value) {
  if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, std::string>) {
    return value;
  } else {
    return recordToJson(value);
  }
}

template <class T>
ordered_json recordToJson(const T& record) {
  ordered_json object = ordered_json::object();
  db_fields::visitFields(record, [&](const char* key, const auto& field, db_fields::Edition) {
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

}  // namespace detail

// Any record db_fields walks (the player record or one of its parts).
template <class Record>
std::string write(const Record& record) {
  return detail::recordToJson(record).dump(-1, ' ', false, detail::ordered_json::error_handler_t::replace);
}

// One string as the tree writer writes it, quotes included.
inline std::string writeString(const std::string& text) {
  return detail::ordered_json(text).dump(-1, ' ', false, detail::ordered_json::error_handler_t::replace);
}

}  // namespace save_json_tree
