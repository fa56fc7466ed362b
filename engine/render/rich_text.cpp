/*
 * Splits marked-up text into runs of one colour, and converts between UTF-8 and code points. The
 * parser searches the undecoded bytes, which works because UTF-8 never uses ASCII bytes inside a
 * longer character. Nothing is kept between calls, and bad input ends as plain text or U+FFFD, not
 * as an error.
 */
#include "engine/render/rich_text.hpp"

namespace eng {

namespace {
constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Merges neighbours of equal colour and drops empty text, so no two runs side by side share a
// colour.
void appendRun(std::vector<TextRun>& runs, std::string_view text, std::optional<Color> color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text.append(text);
    return;
  }
  runs.push_back({std::string(text), color});
}
}  // namespace

std::vector<TextRun> parseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  // plainStart is the first byte not yet put in a run, pos where the search goes on; a refused
  // opener moves only pos.
  size_t plainStart = 0, pos = 0;
  while (pos < text.size()) {
    size_t open = text.find(kOpen, pos);
    if (open == std::string_view::npos) break;
    size_t gt = text.find('>', open + kOpen.size());
    if (gt == std::string_view::npos) break;
    auto color = parseHexColor(text.substr(open + kOpen.size(), gt - open - kOpen.size()));
    bool hashed = text[open + kOpen.size()] == '#';
    size_t close = text.find(kClose, gt + 1);
    if (!color || !hashed || close == std::string_view::npos) {
      // One character on, not past the '>', so that a good opener inside the refused one is still
      // found.
      pos = open + 1;  // not a tag we draw as colour: its characters stay plain text
      continue;
    }
    appendRun(runs, text.substr(plainStart, open - plainStart), std::nullopt);
    // Up to the first closer everything is coloured text, nested openers included.
    appendRun(runs, text.substr(gt + 1, close - gt - 1), color);
    pos = plainStart = close + kClose.size();
  }
  appendRun(runs, text.substr(plainStart), std::nullopt);
  return runs;
}

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Only one byte is passed over, so decoding picks up at the next lead byte: E5 BE at the end
    // gives two U+FFFD.
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The least code point each length may hold: C0 80 would be 0 in two bytes, and is refused.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Six bits go in each trailing byte, the rest in the lead byte: U+5FAE becomes E5 BE AE.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) appendUtf8(out, cp);
  return out;
}

}  // namespace eng
