#pragma once
// An owned flying sword, its level and star.

class DBSword;

class PlySword {
 public:
  int id = 0;
  int level = 0;
  int star = 0;

  static PlySword Create(int id) {
    PlySword record;
    record.id = id;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBSword saveToDB() const;
  void LoadFromDB(const DBSword& obj);
};
