#pragma once
// A bloodline of kind id (1 to 6), its level and star.

class DBBlood;

class PlyBlood {
 public:
  int id = 0;
  int level = 0;
  int star = 0;

  static PlyBlood Create(int id) {
    PlyBlood record;
    record.id = id;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBBlood saveToDB() const;
  void LoadFromDB(const DBBlood& obj);
};
