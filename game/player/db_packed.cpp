/*
 * Converts between numbers and the underscore-joined decimal texts of the save. Unpacking cuts a
 * text with split and hands the parts to strict parsers, which throw SaveFormatError naming the
 * field; packing appends to one string in place. Both directions share the kMaxBigDigits bound, so
 * a number appendBig has cut is still short enough for parseBig. The only shared state is the
 * atomic count of such cuts.
 */
#include "game/player/db_packed.hpp"

#include <atomic>
#include <charconv>

namespace db_packed {

namespace {

std::atomic<uint64_t> g_bigClamped{0};

[[noreturn]] void notDecimal(std::string_view what) {
  throw SaveFormatError(std::string(what) + " is not a decimal number of its type");
}

// A plus is dropped only when something other than a minus follows: "+5" reads as 5, while "+-5"
// keeps its plus and is refused.
template <class T>
T parseFixed(std::string_view text, std::string_view what) {
  // from_chars takes a minus sign but no plus sign.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  // ec reports a value outside T, such as "2147483648" for int32_t; ptr short of end means a tail,
  // as in "12a".
  if (text.empty() || ec != std::errc() || ptr != end) notDecimal(what);
  return value;
}

}  // namespace

// The parts are views into text, so its buffer must outlive them; "5__7" gives "5", "" and "7".
std::vector<std::string_view> split(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(kSeparator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

int32_t parseInt32(std::string_view text, std::string_view what) { return parseFixed<int32_t>(text, what); }
int64_t parseInt64(std::string_view text, std::string_view what) { return parseFixed<int64_t>(text, what); }

eng::BigInt parseBig(std::string_view text, std::string_view what) {
  // Checked before parsing: a number this long is no saved value, and would
  // be formatted again on every redraw of the screen that shows it.
  const size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (text.size() - sign > kMaxBigDigits)
    throw SaveFormatError(std::string(what) + " has more than " + std::to_string(kMaxBigDigits) + " digits");
  auto value = eng::parseBigInt(text);
  if (!value) notDecimal(what);
  return std::move(*value);
}

void appendInt(std::string& out, int64_t value) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;  // 24 characters hold every 64-bit value
  out.append(buf, end);
}

void appendBig(std::string& out, const eng::BigInt& value) {
  // mpz_sizeinbase may be one too large; the terminating NUL tells the length.
  const size_t room = mpz_sizeinbase(value.get_mpz_t(), 10) + 2;
  const size_t at = out.size();
  out.resize(at + room);
  mpz_get_str(out.data() + at, 10, value.get_mpz_t());
  out.resize(at + std::char_traits<char>::length(out.data() + at));
  const size_t sign = out[at] == '-' ? 1 : 0;
  if (out.size() - at - sign <= kMaxBigDigits) return;
  // Only the sign is kept before the nines, so a negative number is cut to the lowest readable
  // value, not the highest.
  out.resize(at + sign);
  out.append(kMaxBigDigits, '9');
  g_bigClamped.fetch_add(1);
}

// Reads and zeroes in one atomic step, so a cut counted by another thread meanwhile is left for
// the next call.
uint64_t takeBigClamped() { return g_bigClamped.exchange(0); }

std::string bigText(const eng::BigInt& value) {
  std::string out;
  appendBig(out, value);
  return out;
}

std::string packItem(int32_t id, const eng::BigInt& count) {
  std::string s;
  appendInt(s, id);
  s += kSeparator;
  appendBig(s, count);
  return s;
}

ItemParts unpackItem(std::string_view s) {
  const auto parts = split(s);
  ItemParts out;
  // split returns at least one part, so parts[0] exists even for an empty text, which then fails
  // to parse.
  out.id = parseInt32(parts[0], "item id");
  if (parts.size() >= 2) out.count = parseBig(parts[1], "item count");
  return out;
}

EquipParts unpackEquip(std::string_view s) {
  EquipParts p;
  unpackEquipInto(s, p);
  return p;
}

std::string packAdvanceWords(const AdvanceWords& words) {
  std::string a;
  for (const auto& [id, value] : words) {
    if (!a.empty()) a += kSeparator;
    appendInt(a, id);
    a += kSeparator;
    appendBig(a, value);
  }
  return a;
}

AdvanceWords unpackAdvanceWords(std::string_view a) {
  const auto parts = split(a);
  AdvanceWords words;
  if (parts.size() < 2) return words;
  words.reserve(parts.size() / 2);
  // With "3_50_8" the loop takes 3 and 50, then stops at i = 2 because no value follows the 8.
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    words.emplace_back(parseInt32(parts[i], "advance word id"), parseBig(parts[i + 1], "advance word value"));
  return words;
}

}  // namespace db_packed
