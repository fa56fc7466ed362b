#pragma once
// The property shop ("UIPropertyShop"): today's property offers, one piece
// bought per press, and the permanent properties bought so far.
#include <memory>
#include <vector>

#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UIPropertyShopView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<WrapGroupCell>> PropertyShopPropertyList;
  std::vector<std::unique_ptr<WrapGroupCell>> PropertyShopItemList;

  void onMaskBtnClick();
  void initPropertyShopPropertyList();
  void initPropertyShopItemList();
  void onUpdateSecond() override;
  // The day brings a new stock.
  void onNewDay() override { initPropertyShopItemList(); }

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override;

 private:
  static void clearList(std::vector<std::unique_ptr<WrapGroupCell>>& list);

  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> PropertyShopPropertyGroup;
  std::unique_ptr<UIWrapGroup> PropertyShopItemGroup;
  eng::SceneObject* PropertyShopPropertyListEmpty = nullptr;
  eng::SceneObject* PropertyShopItemListEmpty = nullptr;
};
