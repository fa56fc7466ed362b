#pragma once
// A text kept on disk as one JSON string, and a flat JSON object of texts.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::json_text {

// The length of the text's start that a JSON string holds as it stands: no
// quote, backslash or control character, and with `asciiOnly` no byte from
// 0x80 up either. Eight bytes at a time: writers run it over whole saves.
size_t plainRun(std::string_view text, bool asciiOnly);

// Nothing when the text is not valid UTF-8.
std::optional<std::string> encodeString(std::string_view text);
// Skips a UTF-8 byte-order mark; nothing unless the bytes are exactly one JSON string.
std::optional<std::string> decodeString(std::string_view bytes);

using Pairs = std::vector<std::pair<std::string, std::string>>;
std::optional<std::string> encodeObject(const Pairs& pairs);
// Nothing unless the bytes are one JSON object whose values are all strings.
std::optional<Pairs> decodeObject(std::string_view bytes);

}  // namespace eng::json_text
