#pragma once
// A text kept on disk as one JSON string, and a flat JSON object of texts.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::json_text {

// Nothing when the text is not valid UTF-8.
std::optional<std::string> encodeString(std::string_view text);
// Skips a UTF-8 byte-order mark; nothing unless the bytes are exactly one JSON string.
std::optional<std::string> decodeString(std::string_view bytes);

using Pairs = std::vector<std::pair<std::string, std::string>>;
std::optional<std::string> encodeObject(const Pairs& pairs);
// Nothing unless the bytes are one JSON object whose values are all strings.
std::optional<Pairs> decodeObject(std::string_view bytes);

}  // namespace eng::json_text
