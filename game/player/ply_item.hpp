#pragma once
// A bag stack; spending never removes it, it stays at count 0.
#include "engine/core/big_int.hpp"

class DBItem;

class PlyItem {
 public:
  int id = 0;
  eng::BigInt count;

  static PlyItem Create(int id, const eng::BigInt& count) {
    PlyItem record;
    record.id = id;
    record.count = count;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBItem saveToDB() const;
  void LoadFromDB(const DBItem& obj);
};
