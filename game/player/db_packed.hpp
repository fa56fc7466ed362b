#pragma once
// The underscore-joined texts of the save record: decimal numbers, the bag
// item text "<id>_<count>" and the equipment texts (19 fixed parts, and the
// advance words as id/value pairs). Unpacking throws SaveFormatError on a
// text that does not parse, which makes the whole save record unreadable.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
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
// A big number of more than kMaxBigDigits digits is written as the largest
// one the reader takes, of its sign: a save that could not be read back would
// be lost. takeBigClamped: how many were, since it was last asked.
void appendBig(std::string& out, const eng::BigInt& value);
std::string bigText(const eng::BigInt& value);
uint64_t takeBigClamped();

// The 19 parts of an equipment text in the text's order, as f(name, member)
// for any record with fields of these names (EquipParts, or the live
// equipment record itself). Packing, unpacking and the live record's
// comparison all walk this one list.
template <class Equip, class F>
constexpr void visitEquipParts(F&& f) {
  f("id", &Equip::id);
  f("type", &Equip::type);
  f("level", &Equip::level);
  f("quality", &Equip::quality);
  f("model_id", &Equip::model_id);
  f("img_id", &Equip::img_id);
  f("first_name_id", &Equip::first_name_id);
  f("is_lock", &Equip::is_lock);
  f("upgrade_level", &Equip::upgrade_level);
  f("base_word_id", &Equip::base_word_id);
  f("base_word_value", &Equip::base_word_value);
  f("base_word_group", &Equip::base_word_group);
  f("extra_word_id_1", &Equip::extra_word_id_1);
  f("extra_word_value_1", &Equip::extra_word_value_1);
  f("extra_word_group_1", &Equip::extra_word_group_1);
  f("extra_word_id_2", &Equip::extra_word_id_2);
  f("extra_word_value_2", &Equip::extra_word_value_2);
  f("extra_word_group_2", &Equip::extra_word_group_2);
  f("second_name_id", &Equip::second_name_id);
}

template <class Equip>
constexpr size_t equipPartCount() {
  size_t n = 0;
  visitEquipParts<Equip>([&n](const char*, auto) { ++n; });
  return n;
}
static_assert(equipPartCount<EquipParts>() == kEquipPartCount);

// Packs any record with the 19 fields (without copying its big numbers).
template <class Equip>
std::string packEquip(const Equip& e) {
  std::string s;
  s.reserve(128);
  bool first = true;
  visitEquipParts<Equip>([&](const char*, auto member) {
    if (!first) s += kSeparator;
    first = false;
    const auto& value = e.*member;
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, eng::BigInt>) {
      appendBig(s, value);
    } else {
      appendInt(s, value);
    }
  });
  return s;
}

// Fewer than 19 parts does not parse; parts after the 19th are ignored. A
// text that fails part-way leaves the record half-read: the caller drops it.
template <class Equip>
void unpackEquipInto(std::string_view s, Equip& e) {
  const auto parts = split(s);
  if (parts.size() < kEquipPartCount)
    throw SaveFormatError("equipment text has " + std::to_string(parts.size()) + " parts, needs 19");
  size_t at = 0;
  try {
    visitEquipParts<Equip>([&](const char* name, auto member) {
      auto& field = e.*member;
      using Field = std::decay_t<decltype(field)>;
      if constexpr (std::is_same_v<Field, eng::BigInt>) {
        field = parseBig(parts[at++], name);
      } else if constexpr (std::is_same_v<Field, int64_t>) {
        field = parseInt64(parts[at++], name);
      } else {
        field = parseInt32(parts[at++], name);
      }
    });
  } catch (const SaveFormatError& error) {
    throw SaveFormatError(std::string("equipment ") + error.what());
  }
}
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
