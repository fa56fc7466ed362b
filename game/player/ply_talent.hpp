#pragma once
// A studied talent and its level.

class DBTalent;

class PlyTalent {
 public:
  int id = 0;
  int level = 0;

  static PlyTalent Create(int id, int level) {
    PlyTalent record;
    record.id = id;
    record.level = level;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBTalent saveToDB() const;
  void LoadFromDB(const DBTalent& obj);
};
