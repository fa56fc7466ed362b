/*
 * Declares a view in which a cell list and a detail popup work from one chosen item id. Call
 * onClickItemBtn to change the item, since it sets the id and then shows the popup.
 */
#pragma once
// The bag screen ("UIBag"): the items held, one item's detail popup, and
// opening packet items one at a time or all at once.
#include <memory>
#include <vector>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UIBagView : public UIBaseView {
 public:
  // Owns the cells; clearBagList ends their use before they are freed.
  std::vector<std::unique_ptr<WrapGroupCell>> BagList;
  // Stays 0 until the first tap.
  int choose_item_id = 0;

  void onMaskBtnClick();
  void initBagList();
  void clearBagList();
  void onClickItemBtn(int itemId);
  void showItemDetialPanel();
  void onItemDetialPanelRefresh();
  void onItemDetialUseItemBtnClick(int useType);
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  // The raw widget pointers from here on are filled in awake and can stay null if a lookup fails.
  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> BagGroup;
  eng::SceneObject* BagListEmpty = nullptr;
  eng::SceneObject* ItemDetialPanel = nullptr;
  UIScaleButton* ItemDetialPanelMaskBtn = nullptr;
  eng::Text* ItemDetialItemName = nullptr;
  eng::Text* ItemDetialItemDesc = nullptr;
  eng::Text* ItemDetialItemCount = nullptr;
  eng::Image* ItemQuality = nullptr;
  eng::Image* ItemImg = nullptr;
  UIScaleButton* ItemDetialUseItemBtn1 = nullptr;
  UIScaleButton* ItemDetialUseItemBtn2 = nullptr;
};
