#pragma once
// An owned ancient cloth and its level.

class DBAncientCloth;

class PlyAncientCloth {
 public:
  int id = 0;
  int level = 0;

  static PlyAncientCloth Create(int id) {
    PlyAncientCloth record;
    record.id = id;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBAncientCloth saveToDB() const;
  void LoadFromDB(const DBAncientCloth& obj);
};
