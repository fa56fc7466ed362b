#pragma once
// An energy bullet and its level.

class DBBullet;

class PlyBullet {
 public:
  int id = 0;
  int level = 0;

  static PlyBullet Create(int id) {
    PlyBullet record;
    record.id = id;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBBullet saveToDB() const;
  void LoadFromDB(const DBBullet& obj);
};
