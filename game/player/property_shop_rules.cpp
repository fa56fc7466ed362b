// The property shop's stock of the day.
#include <vector>

#include "game/masterdata/master_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"

// Replaces the whole stock with a fresh draw: each of the three classes gets a random number of
// offers, and each offer is a row id drawn by weight.
void PlyPlayer::refreshProeprtyShopItem() {
  struct OfferClass {
    int shopId;
    int minCount;
    int maxCount;
  };
  static constexpr OfferClass kClasses[] = {{1, 6, 8}, {2, 2, 3}, {3, 2, 3}};

  property_shop_item_array.clear();
  int key = 1;
  for (const OfferClass& offerClass : kClasses) {
    const int count = CommonUtil::Random(offerClass.minCount, offerClass.maxCount);
    std::vector<IdValuePair> weights;
    for (const MstPropertyShop* row :
         MasterManager::Instance().getPropertyShopArrayByType(offerClass.shopId)) {
      weights.push_back(IdValuePair::Create(row->id, row->weight));
    }
    // The key runs on across the classes, so it stays unique. Drawn rows keep their weight, so one
    // may come up twice.
    for (int i = 0; i < count; ++i, ++key) {
      const int rowId = CommonUtil::randomWeightArray(weights);
      property_shop_item_array.set(key, PlyPropertyShopItem::Create(key, rowId, 0));
    }
  }
}
