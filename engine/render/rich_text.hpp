#pragma once
// Rich text is limited to one level of <color=#RRGGBB>...</color> and
// <color=#RRGGBBAA>...</color>. Anything else that looks like a tag, a nested
// colour tag, a bad colour value or an opener with no closer is drawn as the
// characters it is made of.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.hpp"

namespace eng {

struct TextRun {
  std::string text;
  std::optional<Color> color;  // none: the text's own colour
  bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> parseRichText(std::string_view text);

// Decodes UTF-8; each malformed byte becomes U+FFFD, so any input is safe.
std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t cp);
std::string encodeUtf8(std::u32string_view text);

}  // namespace eng
