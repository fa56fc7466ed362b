#include "game/player/db_json.hpp"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/json_text.hpp"
#include "engine/resources/json_value.hpp"
#include "game/player/db_fields.hpp"
#include "game/player/db_json_read.hpp"
#include "game/player/db_packed.hpp"

namespace {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0. On
// 0, `taken` is how many bytes a replacement character stands for: the
// longest start of a well-formed sequence, at least one byte.
size_t utf8Sequence(std::string_view s, size_t& taken) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    taken = 1;
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    const bool fits = i < s.size() && byte(i) >= (i == 1 ? low : 0x80) && byte(i) <= (i == 1 ? high : 0xBF);
    if (!fits) {
      taken = i;
      return 0;
    }
  }
  return length;
}

// A JSON string as the save has always been written: UTF-8 kept as it is,
// quote, backslash and control characters escaped (\b \t \n \f \r by name,
// the others as \u00xx), and every byte that is not well-formed UTF-8
// replaced by U+FFFD, one for each longest start of a sequence.
void appendString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    const size_t plain = i + eng::json_text::plainRun(s.substr(i), true);
    out.append(s.data() + i, plain - i);
    i = plain;
    if (i == s.size()) break;
    const auto c = static_cast<uint8_t>(s[i]);
    if (c >= 0x80) {
      size_t taken = 0;
      const size_t length = utf8Sequence(s.substr(i), taken);
      if (length > 0) {
        out.append(s.data() + i, length);
        i += length;
      } else {
        out += "\xEF\xBF\xBD";
        i += taken;
      }
      continue;
    }
    out += '\\';
    switch (c) {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case '\b':
        out += 'b';
        break;
      case '\t':
        out += 't';
        break;
      case '\n':
        out += 'n';
        break;
      case '\f':
        out += 'f';
        break;
      case '\r':
        out += 'r';
        break;
      default:
        out += "u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    ++i;
  }
  out += '"';
}

template <class T>
void appendRecord(std::string& out, const T& record);

template <class T>
void appendValue(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
    db_packed::appendInt(out, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    appendString(out, value);
  } else {
    appendRecord(out, value);
  }
}

// Compact JSON of a record, written as it is walked: keys in declared order,
// an absent text as "", an absent list as [] and an absent record as its
// default.
template <class T>
void appendRecord(std::string& out, const T& record) {
  out += '{';
  bool first = true;
  db_fields::visitFields(record, [&](const char* key, const auto& field, db_fields::Edition) {
    if (!first) out += ',';
    first = false;
    appendString(out, key);
    out += ':';
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, int32_t> || std::is_same_v<Field, int64_t>) {
      db_packed::appendInt(out, field);
    } else {
      using Inner = typename Field::value_type;
      if constexpr (std::is_same_v<Inner, std::string>) {
        appendString(out, field ? std::string_view(*field) : std::string_view());
      } else if constexpr (IsVector<Inner>::value) {
        out += '[';
        if (field) {
          for (size_t i = 0; i < field->size(); ++i) {
            if (i > 0) out += ',';
            appendValue(out, (*field)[i]);
          }
        }
        out += ']';
      } else {
        if (field) {
          appendRecord(out, *field);
        } else {
          appendRecord(out, Inner{});
        }
      }
    }
  });
  if constexpr (requires { record.later_fields; }) {
    for (const auto& [key, json] : record.later_fields.members) {
      if (!first) out += ',';
      first = false;
      appendString(out, key);
      out += ':';
      out += json;
    }
  }
  out += '}';
}

}  // namespace

std::string DBPlayerJson::write(const DBPlayer& record) {
  std::string out;
  // A late save is about 100 KB; one reservation spares most regrowth.
  out.reserve(128 * 1024);
  appendRecord(out, record);
  return out;
}

std::optional<DBPlayer> DBPlayerJson::read(std::string_view text, std::string* why, Fields fields) {
  return db_json_read::readSaveRecord<DBPlayer>(text, why, fields);
}
