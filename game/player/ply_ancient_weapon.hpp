#pragma once
// An owned ancient weapon and its level.

class DBAncientWeapon;

class PlyAncientWeapon {
 public:
  int id = 0;
  int level = 0;

  static PlyAncientWeapon Create(int id) {
    PlyAncientWeapon record;
    record.id = id;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBAncientWeapon saveToDB() const;
  void LoadFromDB(const DBAncientWeapon& obj);
};
