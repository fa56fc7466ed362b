#include "engine/platform/json_text.hpp"

#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

namespace eng::json_text {
namespace {

std::string_view skipBom(std::string_view bytes) {
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
      static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
    bytes.remove_prefix(3);
  return bytes;
}

bool needsEscape(unsigned char c, bool asciiOnly) {
  return c < 0x20 || c == '"' || c == '\\' || (asciiOnly && c >= 0x80);
}

}  // namespace

size_t plainRun(std::string_view text, bool asciiOnly) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  // Set in a byte's high bit when that byte is zero (exact for the first
  // such byte; a word with any set bit is looked at byte by byte anyway).
  const auto zeroBytes = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    uint64_t stop =
        ((w - kOnes * 0x20) & ~w & kHighs) | zeroBytes(w ^ (kOnes * '"')) | zeroBytes(w ^ (kOnes * '\\'));
    if (asciiOnly) stop |= w & kHighs;
    if (stop) break;
  }
  while (i < text.size() && !needsEscape(static_cast<unsigned char>(text[i]), asciiOnly)) ++i;
  return i;
}

std::optional<std::string> encodeString(std::string_view text) {
  if (!simdjson::validate_utf8(text.data(), text.size())) return std::nullopt;
  // A text with no quote, backslash or control character is its own JSON
  // body (the save's Base64 value always is): quoted as it stands, the same
  // bytes the escaping writer gives.
  if (plainRun(text, false) != text.size()) return nlohmann::json(std::string(text)).dump();
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

std::optional<std::string> decodeString(std::string_view bytes) {
  simdjson::dom::parser parser;
  simdjson::padded_string padded(skipBom(bytes));
  simdjson::dom::element root;
  if (parser.parse(padded).get(root) != simdjson::SUCCESS) return std::nullopt;
  std::string_view s;
  if (root.get_string().get(s) != simdjson::SUCCESS) return std::nullopt;
  return std::string(s);
}

std::optional<std::string> encodeObject(const Pairs& pairs) {
  nlohmann::ordered_json obj = nlohmann::ordered_json::object();
  for (const auto& [k, v] : pairs) {
    if (!simdjson::validate_utf8(k.data(), k.size()) || !simdjson::validate_utf8(v.data(), v.size()))
      return std::nullopt;
    obj[k] = v;
  }
  return obj.dump(1);
}

std::optional<Pairs> decodeObject(std::string_view bytes) {
  simdjson::dom::parser parser;
  simdjson::padded_string padded(skipBom(bytes));
  simdjson::dom::element root;
  if (parser.parse(padded).get(root) != simdjson::SUCCESS) return std::nullopt;
  simdjson::dom::object obj;
  if (root.get_object().get(obj) != simdjson::SUCCESS) return std::nullopt;
  Pairs out;
  for (auto field : obj) {
    std::string_view v;
    if (field.value.get_string().get(v) != simdjson::SUCCESS) return std::nullopt;
    out.emplace_back(std::string(field.key), std::string(v));
  }
  return out;
}

}  // namespace eng::json_text
