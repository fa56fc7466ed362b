#pragma once
// Kills of one monster kind.

class DBMonsterRecord;

class PlyMonsterRecord {
 public:
  int id = 0;
  int level = 0;
  int count = 0;

  static PlyMonsterRecord Create(int id, int level, int count) {
    PlyMonsterRecord record;
    record.id = id;
    record.level = level;
    record.count = count;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBMonsterRecord saveToDB() const;
  void LoadFromDB(const DBMonsterRecord& obj);
};
