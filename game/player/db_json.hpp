#pragma once
// The JSON form of the save record: one object per record, keys named and
// ordered as the record declares them, ints as JSON integers, texts as JSON
// strings, lists as arrays.
#include <optional>
#include <string>
#include <string_view>

#include "game/player/db_player.hpp"

class DBPlayerJson {
 public:
  // Compact JSON (no whitespace). Absent texts and lists are written as ""
  // and []; a record made by saveToData has none. A record's later_fields
  // follow its known fields, as they were read.
  static std::string write(const DBPlayer& record);

  // Reads a text written by write (or by an earlier or foreign writer): keys
  // are found by name, a missing int reads 0, a missing text, list or nested
  // record stays absent, trailing NULs are dropped. Unknown keys of every
  // record, nested ones and list entries included, go to its later_fields
  // (the first of a repeated key).
  // nullopt when the text is not JSON, is the null record, holds none of the
  // record's keys (an empty object, or unknown keys only), or holds a value
  // of another JSON kind or one that does not fit its field; why then says
  // what (never the content itself beyond a key name).
  // A key whose value is null counts as absent. With EverySaveField, a
  // record that lacks any field every save of this game carries (a damaged
  // slot) is refused too.
  enum class Fields { Any, EverySaveField };
  static std::optional<DBPlayer> read(std::string_view text, std::string* why = nullptr,
                                      Fields fields = Fields::Any);
};
