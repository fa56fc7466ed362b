#pragma once
// The ancient equipment hub ("UIAncientEquip"): one button to the ancient
// weapons and one to the ancient cloths; the hub stays open beneath them.
#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"

class UIScaleButton;

class UIAncientEquipView : public UIBaseView {
 public:
  void onMaskBtnClick();
  void onRefresh() {}
  void onUpdateSecond() override { onRefresh(); }

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* OpenAncientWeaponBtn = nullptr;
  UIScaleButton* OpenAncientClothBtn = nullptr;
  // Found, never written: they show what the template holds.
  eng::Image* WeaponImg = nullptr;
  eng::Text* WeaponName = nullptr;
  eng::Text* WeaponValue = nullptr;
  eng::Image* ClothImg = nullptr;
  eng::Text* ClothName = nullptr;
  eng::Text* ClothValue = nullptr;
};
