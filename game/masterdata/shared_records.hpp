#pragma once
// Small records that carry rewards, costs, weights, stat bonuses and screen
// hand-over parameters. Configuration rows are read into them; the player
// rules build more at run time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/core/ordered_map.hpp"

// One reward or cost entry (type 1 item, 2 equipment), or a group of
// alternatives (type 0, members in groupArray).
class DropConfigElement {
 public:
  int32_t type = 0;
  int32_t model_id = 0;
  eng::BigInt count;
  // Only in a group member: running sum of the members' rates up to and
  // including this one, on the 1..10000 scale.
  int32_t rate = 0;
  // Members of a group, one level deep; empty for a plain entry.
  std::vector<DropConfigElement> groupArray;

  DropConfigElement() = default;
  DropConfigElement(int32_t type, int32_t model_id, eng::BigInt count);
  DropConfigElement(int32_t type, int32_t model_id, eng::BigInt count, int32_t rate);

  // The rules' copy of an entry: type, model_id and count only; rate 0 and no
  // members, so a copied group grants nothing. (The C++ copy constructor stays
  // a full copy, so that lists of entries copy safely.)
  static DropConfigElement copyEntry(const DropConfigElement& config);

  bool isGroup() const { return !groupArray.empty(); }
  friend bool operator==(const DropConfigElement&, const DropConfigElement&) = default;
};

class DBIdValuePair;

// A pair of ints: a weight-table entry (id = outcome, value = weight), or an
// entry of one of the player's small saved maps.
struct IdValuePair {
  int32_t id = 0;
  int32_t value = 0;

  static IdValuePair Create(int32_t id, int32_t value) { return IdValuePair{id, value}; }

  // Save-record conversions. Templates so that the master data does not
  // depend on the save records: DB is DBIdValuePair (any type with int `id`
  // and `value`).
  template <class DB = DBIdValuePair>
  void LoadFromDB(const DB& obj) {
    id = obj.id;
    value = obj.value;
  }
  template <class DB = DBIdValuePair>
  DB saveToDB() const {
    DB out{};
    out.id = id;
    out.value = value;
    return out;
  }

  friend bool operator==(const IdValuePair&, const IdValuePair&) = default;
};

struct IdValuePairBig {
  int32_t id = 0;
  eng::BigInt value;

  static IdValuePairBig Create(int32_t id, const eng::BigInt& value) { return IdValuePairBig{id, value}; }
  friend bool operator==(const IdValuePairBig&, const IdValuePairBig&) = default;
};

struct IdValuePairFloat {
  int32_t id = 0;
  float value = 0.0f;

  static IdValuePairFloat Create(int32_t id, float value) { return IdValuePairFloat{id, value}; }
  friend bool operator==(const IdValuePairFloat&, const IdValuePairFloat&) = default;
};

struct IdValuePairLong {
  int32_t id = 0;
  int64_t value = 0;

  static IdValuePairLong Create(int32_t id, int64_t value) { return IdValuePairLong{id, value}; }
  friend bool operator==(const IdValuePairLong&, const IdValuePairLong&) = default;
};

// A stat bonus of a configuration row: type 1 flat, any other type a rate in
// ten-thousandths; id is the battle property 1..38.
struct MstProperty {
  int32_t type = 0;
  int32_t id = 0;
  eng::BigInt value;

  friend bool operator==(const MstProperty&, const MstProperty&) = default;
};

// The display twin of MstProperty, handed to StringManager.
struct Property {
  int32_t type = 0;
  int32_t id = 0;
  eng::BigInt value;

  Property() = default;
  Property(int32_t type, int32_t id, eng::BigInt value) : type(type), id(id), value(std::move(value)) {}
  explicit Property(const MstProperty& p) : type(p.type), id(p.id), value(p.value) {}
};

// The "param" object of a material item row.
struct MstItemValue {
  int32_t value = 0;
};

// A general parameter bag: a task's target (longParam1), and the hand-over to
// a screen about to open.
class ParamInfo {
 public:
  int32_t intParam1 = 0;
  int32_t intParam2 = 0;
  int32_t intParam3 = 0;
  std::string strParam1;
  std::string strParam2;
  std::string strParam3;
  int64_t longParam1 = 0;
  int64_t longParam2 = 0;
  int64_t longParam3 = 0;
  eng::BigInt bigParam1;
  eng::BigInt bigParam2;
  eng::BigInt bigParam3;
  // Never null: a fresh bag has an empty dictionary.
  eng::OrderedMap<int32_t, eng::BigInt> arrayParam1;
};
