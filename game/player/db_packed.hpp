#pragma once
// The underscore-joined texts of the save record: decimal numbers, the bag
// item text "<id>_<count>" and the equipment texts (19 fixed parts, and the
// advance words as id/value pairs). Unpacking throws SaveFormatError on a
// text that does not parse, which makes the whole save record unreadable.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/big_int.hpp"

class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace db_packed {

constexpr char kSeparator = '_';

// Every part between underscores, empty ones included ("" gives one part).
std::vector<std::string_view> split(std::string_view text);

// Decimal texts: an optional sign and at least one digit, nothing else; a
// value outside the type does not parse. `what` names the field in the error.
// A big number of more than kMaxBigDigits digits does not parse either: the
// tables' largest values have about twenty, a lifetime of play adds a few dozen.
constexpr size_t kMaxBigDigits = 1000;
int32_t parseInt32(std::string_view text, std::string_view what);
int64_t parseInt64(std::string_view text, std::string_view what);
eng::BigInt parseBig(std::string_view text, std::string_view what);

struct ItemParts {
  int32_t id = 0;
  eng::BigInt count;
};
std::string packItem(int32_t id, const eng::BigInt& count);
// The first part is the id; a second part, when present, the count (0 when
// the text has no underscore); further parts are ignored.
ItemParts unpackItem(std::string_view s);

// The 19 fields of an equipment text, in the text's order.
struct EquipParts {
  int64_t id = 0;
  int32_t type = 0;
  int32_t level = 0;
  int32_t quality = 0;
  int32_t model_id = 0;
  int32_t img_id = 0;
  int32_t first_name_id = 0;
  int32_t is_lock = 0;
  int32_t upgrade_level = 0;
  int32_t base_word_id = 0;
  eng::BigInt base_word_value;
  int32_t base_word_group = 0;
  int32_t extra_word_id_1 = 0;
  eng::BigInt extra_word_value_1;
  int32_t extra_word_group_1 = 0;
  int32_t extra_word_id_2 = 0;
  eng::BigInt extra_word_value_2;
  int32_t extra_word_group_2 = 0;
  int32_t second_name_id = 0;
};
constexpr size_t kEquipPartCount = 19;

// Decimal text appended in place (no temporary strings: a save packs
// hundreds of equipment items).
void appendInt(std::string& out, int64_t value);
void appendBig(std::string& out, const eng::BigInt& value);

// Packs any record with the 19 fields under these names (EquipParts, or
// the live equipment record itself, without copying its big numbers).
template <class Equip>
std::string packEquip(const Equip& e) {
  std::string s;
  s.reserve(128);
  auto num = [&s](int64_t v) {
    appendInt(s, v);
    s += kSeparator;
  };
  auto big = [&s](const eng::BigInt& v) {
    appendBig(s, v);
    s += kSeparator;
  };
  num(e.id);
  num(e.type);
  num(e.level);
  num(e.quality);
  num(e.model_id);
  num(e.img_id);
  num(e.first_name_id);
  num(e.is_lock);
  num(e.upgrade_level);
  num(e.base_word_id);
  big(e.base_word_value);
  num(e.base_word_group);
  num(e.extra_word_id_1);
  big(e.extra_word_value_1);
  num(e.extra_word_group_1);
  num(e.extra_word_id_2);
  big(e.extra_word_value_2);
  num(e.extra_word_group_2);
  appendInt(s, e.second_name_id);
  return s;
}
// Fewer than 19 parts does not parse; parts after the 19th are ignored.
EquipParts unpackEquip(std::string_view s);

using AdvanceWords = std::vector<std::pair<int32_t, eng::BigInt>>;
std::string packAdvanceWords(const AdvanceWords& words);
// The same for any list of records with `id` and `value`.
template <class List>
std::string packAdvanceWordsOf(const List& words) {
  std::string a;
  for (const auto& word : words) {
    if (!a.empty()) a += kSeparator;
    appendInt(a, word.id);
    a += kSeparator;
    appendBig(a, word.value);
  }
  return a;
}
// Pairs of parts in order; fewer than two parts give no words and an odd
// last part is ignored.
AdvanceWords unpackAdvanceWords(std::string_view a);

}  // namespace db_packed
