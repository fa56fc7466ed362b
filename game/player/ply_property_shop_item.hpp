#pragma once
// One property-shop offer of the day: position id, the offered row and units bought.

class DBPropertyShopItem;

class PlyPropertyShopItem {
 public:
  int id = 0;
  int shop_id = 0;
  int count = 0;

  static PlyPropertyShopItem Create(int id, int shop_id, int count) {
    PlyPropertyShopItem record;
    record.id = id;
    record.shop_id = shop_id;
    record.count = count;
    return record;
  }

  // Save form; the conversions live with the save records.
  DBPropertyShopItem saveToDB() const;
  void LoadFromDB(const DBPropertyShopItem& obj);
};
