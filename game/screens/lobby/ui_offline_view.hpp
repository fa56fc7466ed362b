#pragma once
// What the time away paid: seconds or minutes, experience and spirit stones,
// and one cell per dropped item. The figures arrive through the data hub's
// hand-over, which the screen empties as soon as it has copied them; the
// rewards were granted before it opened.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/core/ordered_map.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"
#include "game/ui/wrap_group_cell.hpp"

namespace eng {
class Text;
class Image;
}  // namespace eng
class UIScaleButton;

class OfflineRewardCell : public WrapGroupCell {
 public:
  int32_t itemId = 0;
  eng::BigInt itemCount;
  eng::Image* ItemQaulity = nullptr;
  eng::Image* ItemImg = nullptr;
  eng::Text* ItemName = nullptr;

  OfflineRewardCell(int32_t itemId, eng::BigInt itemCount);
  void OnCreateComplete() override;
  void onRefresh() override;
  int RealCompareTo(const WrapGroupCell& other) const override;
};

class UIOfflineView : public UIBaseView {
 public:
  int32_t rewardTime = 0;
  int32_t rewardCount = 0;
  eng::BigInt rewardExp;
  eng::BigInt rewardCoin;
  eng::OrderedMap<int32_t, eng::BigInt> finalDropArray;

  std::unique_ptr<UIWrapGroup> OfflineRewardGroup;
  std::vector<std::unique_ptr<OfflineRewardCell>> OfflineRewardList;

  void initOfflineRewardList();
  void clearOfflineRewardList();
  void onRefresh();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override;

 private:
  UIScaleButton* MaskBtn = nullptr;
  eng::Text* OfflineTime = nullptr;
  eng::Text* RewardCoin = nullptr;
  eng::Text* RewardExp = nullptr;
  UIScaleButton* ConfirmBtn = nullptr;
};
