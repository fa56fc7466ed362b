#pragma once
// The save forms of the player's owned things. They hold only numbers, texts
// and lists; a text that the stored save lacked stays absent (nullopt), which
// the loader tells apart from an empty text.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The members of a stored record that this version does not know, written by
// a later one: each key with its value's compact JSON, in stored order. Every
// record has them; they are written back after the known fields at every
// save, so that a player who goes back to the later version finds its
// progress there.
struct DBLaterFields {
  std::vector<std::pair<std::string, std::string>> members;

  bool empty() const { return members.empty(); }
  bool operator==(const DBLaterFields&) const = default;
};

class DBAdvertiseInfo {
 public:
  DBLaterFields later_fields;
  int32_t watch_count = 0;
  int32_t cd_time = 0;
  int32_t total_watch_count = 0;
  int32_t energy_buff_end_time = 0;
  int32_t energy_buff_watch_flag = 0;

  bool operator==(const DBAdvertiseInfo&) const = default;
};

class DBAncientCloth {
 public:
  int32_t id = 0;
  int32_t level = 0;

  DBLaterFields later_fields;

  bool operator==(const DBAncientCloth&) const = default;
};

class DBAncientWeapon {
 public:
  int32_t id = 0;
  int32_t level = 0;

  DBLaterFields later_fields;

  bool operator==(const DBAncientWeapon&) const = default;
};

class DBArtifact {
 public:
  int32_t id = 0;
  int32_t level = 0;

  DBLaterFields later_fields;

  bool operator==(const DBArtifact&) const = default;
};

class DBBlood {
 public:
  int32_t id = 0;
  int32_t level = 0;
  int32_t star = 0;

  DBLaterFields later_fields;

  bool operator==(const DBBlood&) const = default;
};

class DBBullet {
 public:
  int32_t id = 0;
  int32_t level = 0;

  DBLaterFields later_fields;

  bool operator==(const DBBullet&) const = default;
};

class DBChallenge {
 public:
  int32_t id = 0;
  int32_t count = 0;

  DBLaterFields later_fields;

  bool operator==(const DBChallenge&) const = default;
};

// One equipment item packed into two underscore-joined texts: `s` holds the
// 19 fixed fields, `a` the advance words as id/value pairs.
class DBEquip {
 public:
  std::optional<std::string> s;
  std::optional<std::string> a;

  DBLaterFields later_fields;

  bool operator==(const DBEquip&) const = default;
};

class DBIdValuePair {
 public:
  int32_t id = 0;
  int32_t value = 0;

  DBLaterFields later_fields;

  bool operator==(const DBIdValuePair&) const = default;
};

// One bag stack packed as "<id>_<count>".
class DBItem {
 public:
  std::optional<std::string> s;

  DBLaterFields later_fields;

  bool operator==(const DBItem&) const = default;
};

class DBMonsterRecord {
 public:
  int32_t id = 0;
  int32_t level = 0;
  int32_t count = 0;

  DBLaterFields later_fields;

  bool operator==(const DBMonsterRecord&) const = default;
};

class DBPropertyShopItem {
 public:
  int32_t id = 0;
  int32_t shop_id = 0;
  int32_t count = 0;

  DBLaterFields later_fields;

  bool operator==(const DBPropertyShopItem&) const = default;
};

class DBRoleForm {
 public:
  int32_t id = 0;
  int32_t level = 0;

  DBLaterFields later_fields;

  bool operator==(const DBRoleForm&) const = default;
};

class DBRoleTalent {
 public:
  int32_t id = 0;
  int32_t talent_id = 0;
  int32_t new_talent_id = 0;

  DBLaterFields later_fields;

  bool operator==(const DBRoleTalent&) const = default;
};

class DBShopItem {
 public:
  int32_t id = 0;
  int32_t count = 0;

  DBLaterFields later_fields;

  bool operator==(const DBShopItem&) const = default;
};

class DBSkill {
 public:
  int32_t id = 0;
  int32_t level = 0;

  DBLaterFields later_fields;

  bool operator==(const DBSkill&) const = default;
};

class DBSpiritTalent {
 public:
  int32_t id = 0;
  int32_t level = 0;

  DBLaterFields later_fields;

  bool operator==(const DBSpiritTalent&) const = default;
};

class DBSword {
 public:
  int32_t id = 0;
  int32_t level = 0;
  int32_t star = 0;

  DBLaterFields later_fields;

  bool operator==(const DBSword&) const = default;
};

class DBTalent {
 public:
  int32_t id = 0;
  int32_t level = 0;

  DBLaterFields later_fields;

  bool operator==(const DBTalent&) const = default;
};

class DBTask {
 public:
  int32_t id = 0;
  int32_t type = 0;
  std::optional<std::string> progress;  // the big progress as decimal text
  int32_t state = 0;

  DBLaterFields later_fields;

  bool operator==(const DBTask&) const = default;
};
