/*
 * Both templates report failure as a log line and an empty optional, so callers test the result.
 * Writing goes through nlohmann, reading through the engine's own parser.
 */
#pragma once
// JSON writing and reading of whole records for CommonUtil.
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/resources/json_value.hpp"
#include "game/shell/common_util.hpp"

template <class T>
std::optional<std::string> CommonUtil::JSONSerliaze(const T& object) {
  try {
    nlohmann::ordered_json j = object;
    // dump throws on a string that is not valid UTF-8; the catch below turns that into nullopt.
    return j.dump();
  } catch (const nlohmann::json::exception& e) {
    eng::Log::error(std::string("[JSONSerliaze] 错误：") + e.what() + ", ");
    return std::nullopt;
  }
}

template <class T>
std::optional<T> CommonUtil::JSONDeSerliaze(const std::string& text) {
  eng::JsonDocument doc;
  if (!doc.parse(text)) {
    eng::Log::error("[StringifyHelper] 错误：" + doc.error() + ", ");
    return std::nullopt;
  }
  // Value-initialised, so plain fields that readJson leaves alone are zero.
  T record{};
  if (!readJson(doc.root(), record)) {
    eng::Log::error("[StringifyHelper] 错误：not a " + std::string(eng::jsonKindName(doc.root().kind())) +
                    " of the requested record, ");
    return std::nullopt;
  }
  return record;
}
