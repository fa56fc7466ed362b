#pragma once
// A shop row and units bought today.

class DBShopItem;

class PlyShopItem {
 public:
  int id = 0;
  int count = 0;

  static PlyShopItem Create(int id, int count) {
    PlyShopItem record;
    record.id = id;
    record.count = count;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBShopItem saveToDB() const;
  void LoadFromDB(const DBShopItem& obj);
};
