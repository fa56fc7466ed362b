#pragma once
// The value kinds a configuration row may hold, read strictly. A value that
// breaks the data model (missing key, null, a JSON kind the value kind does
// not accept, an int out of range, a text that is no whole number where a big
// value is read) throws ConfigError naming the key; the registry adds the file
// and the row index and stops start-up. Values that the rules read as 0 or as
// no entry are not errors: see each reader.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/resources/json_value.hpp"
#include "game/masterdata/shared_records.hpp"

class ConfigError : public std::runtime_error {
 public:
  // key: the key path inside the row, such as "reward_array[2].count".
  ConfigError(std::string key, const std::string& problem);
  const std::string& key() const { return key_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string key_;
  std::string problem_;
};

// The three fields an element object fills.
struct ConfigElement {
  int32_t type = 0;
  int32_t model_id = 0;
  int64_t count = 0;
};

namespace config_read {

// The member `key` of an object row; throws when the row is no object, the key
// is missing or its value is null.
eng::JsonValue require(const eng::JsonValue& row, std::string_view key);

// int: an integer literal within 32 signed bits (5.0 is not an int).
int32_t readInt(const eng::JsonValue& row, std::string_view key);
// text: a JSON string.
std::string readText(const eng::JsonValue& row, std::string_view key);
// 64-bit: an integer literal within 64 signed bits.
int64_t readLong(const eng::JsonValue& row, std::string_view key);
// big: an integer literal, a decimal text (sign and surrounding blanks
// allowed) or a real truncated toward zero; true, false, an object or an
// array read 0.
eng::BigInt readBig(const eng::JsonValue& row, std::string_view key);
// floating-only big: a real truncated toward zero; any other kind reads 0.
eng::BigInt readFloatBig(const eng::JsonValue& row, std::string_view key);
// The same for a table of such values: any other kind is no entry.
std::optional<eng::BigInt> readFloatBigEntry(const eng::JsonValue& row, std::string_view key);
// int list: an array of ints.
std::vector<int32_t> readIntList(const eng::JsonValue& row, std::string_view key);
// pair list: an array of {"param1": int, "param2": int}.
std::vector<IdValuePair> readPairList(const eng::JsonValue& row, std::string_view key);
// property triple: {"param1": int, "param2": int, "param3": big}.
MstProperty readProperty(const eng::JsonValue& row, std::string_view key);
// element object: {"type": int, "model_id": int, "count": 64-bit}.
ConfigElement readElement(const eng::JsonValue& row, std::string_view key);
// drop list: an array of {"type": int, "model_id": int, "count": big}.
std::vector<DropConfigElement> readDropList(const eng::JsonValue& row, std::string_view key);
// random group: an array of {"type", "model_id", "rate": int, "count": big}
// read into one group element whose members carry the running rate sums;
// an empty array gives a group without members.
DropConfigElement readRandomGroup(const eng::JsonValue& row, std::string_view key);

// The members `keys` of an object row, found in one walk over the row instead
// of one search a key (for the widest tables). As with require(), a key names
// its first member, and take() throws for a key that is missing or null.
template <size_t N>
class RowMembers {
 public:
  RowMembers(const eng::JsonValue& row, const std::string_view (&keys)[N]) : keys_(keys) {
    static_assert(N <= 32);
    if (!row.isObject()) require(row, keys[0]);  // throws require()'s error
    size_t next = 0;
    for (const eng::JsonMember& m : row.members()) {
      size_t i = next;
      if (i >= N || keys[i] != m.key) {
        for (i = 0; i < N && keys[i] != m.key; ++i) {
        }
      }
      if (i == N) continue;
      if (!(found_ & (uint32_t{1} << i))) {
        values_[i] = m.value;
        found_ |= uint32_t{1} << i;
      }
      next = i + 1;
    }
  }
  const eng::JsonValue& take(size_t i) const {
    if (!(found_ & (uint32_t{1} << i))) throw ConfigError(std::string(keys_[i]), "missing");
    if (values_[i].isNull()) throw ConfigError(std::string(keys_[i]), "null is not a valid value");
    return values_[i];
  }
  std::string_view key(size_t i) const { return keys_[i]; }

 private:
  const std::string_view (&keys_)[N];
  eng::JsonValue values_[N];
  uint32_t found_ = 0;
};

// readInt, readBig, readPairList and readFloatBigEntry on a member already
// taken from its row.
int32_t intOf(const eng::JsonValue& value, std::string_view key);
eng::BigInt bigOf(const eng::JsonValue& value, std::string_view key);
std::vector<IdValuePair> pairListOf(const eng::JsonValue& value, std::string_view key);
std::optional<eng::BigInt> floatBigEntryOf(const eng::JsonValue& value);

// The same readers on a value already taken from its row; `path` names it in
// errors.
eng::BigInt bigValue(const eng::JsonValue& value, const std::string& path);
int32_t intMember(const eng::JsonValue& obj, std::string_view key, const std::string& objPath);
int64_t longMember(const eng::JsonValue& obj, std::string_view key, const std::string& objPath);
std::vector<DropConfigElement> dropListValue(const eng::JsonValue& value, const std::string& path);
DropConfigElement randomGroupValue(const eng::JsonValue& value, const std::string& path);

}  // namespace config_read
