#pragma once
// A studied spirit talent and its level.

class DBSpiritTalent;

class PlySpiritTalent {
 public:
  int id = 0;
  int level = 0;

  static PlySpiritTalent Create(int id) {
    PlySpiritTalent record;
    record.id = id;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBSpiritTalent saveToDB() const;
  void LoadFromDB(const DBSpiritTalent& obj);
};
