#pragma once
// An owned skill and its level.

class DBSkill;

class PlySkill {
 public:
  int id = 0;
  int level = 0;

  static PlySkill Create(int id) {
    PlySkill record;
    record.id = id;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBSkill saveToDB() const;
  void LoadFromDB(const DBSkill& obj);
};
