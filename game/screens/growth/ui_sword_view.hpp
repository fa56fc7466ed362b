/*
 * Declares the view together with the two kinds of cell it owns. Ownership runs one way: the view
 * holds its cells in unique_ptr lists, while the cells point back to it with a plain pointer and
 * must not outlive it. Cells are stored as WrapGroupCell, so sorting, clearing and redrawing go
 * through that base's interface. onUpdateSecond drives the regular redraw of both lists.
 */
#pragma once
// The flying-sword screen ("UISword"): the eight swords with their levels and
// costs, a star popup for one sword, and the ancient weapons.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIScaleButton;
// Declared ahead because the cells keep a pointer to the view, which is defined after them.
class UISwordView;

class SwordCell : public WrapGroupCell {
 public:
  SwordCell(int id, UISwordView* mainView);
  int id;
  // Not owned; callers test it for null before use.
  UISwordView* mainView;
  // The widget pointers from here on stay null until OnCreateComplete looks them up.
  UIScaleButton* UpgradeBtn1 = nullptr;
  UIScaleButton* UpgradeBtn2 = nullptr;
  UIScaleButton* UnlockBtn = nullptr;
  UIScaleButton* OpenStarPanelBtn = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* HealthPoint = nullptr;
  eng::Text* AttackPoint = nullptr;
  eng::Text* ArmorPoint = nullptr;
  eng::Text* UnlockTips = nullptr;
  eng::Text* CostItem = nullptr;
  eng::Text* CostCoin = nullptr;
  // The code switches its visibility but never sets its text.
  eng::Text* CostTips = nullptr;
  eng::Text* StarLevel = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  int RealCompareTo(const WrapGroupCell& other) const override;
  void onUpgradeBtnClick(int count);
  void onUnlockBtnClick();
  void onOpenStarPanelBtnClick();
};

class AncientWeaponCell : public WrapGroupCell {
 public:
  AncientWeaponCell(int id, UISwordView* mainView);
  int id;
  UISwordView* mainView;
  eng::Text* Name = nullptr;
  eng::Text* Cost = nullptr;
  eng::Text* Value = nullptr;
  eng::Image* Img = nullptr;
  UIScaleButton* UpgradeBtn = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  int RealCompareTo(const WrapGroupCell& other) const override;
  void onUpgradeBtnClick();
};

class UISwordView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<WrapGroupCell>> SwordList;
  std::vector<std::unique_ptr<WrapGroupCell>> AncientWeaponList;
  // 0 stands for no sword chosen, the state closeSwordStarPanel restores.
  int32_t choose_sword_id = 0;
  // Points into SwordList without owning the cell, so it must be reset whenever that list is
  // cleared.
  SwordCell* choose_sword_cell = nullptr;

  void initSwordList();
  void clearSwordList();
  void initAncientWeaponList();
  void clearAncientWeaponList();
  // Empty because the cells draw themselves, on creation and from onUpdateSecond.
  void onRefresh() {}
  // Every cell follows what the fight pays and what a purchase spends.
  void onUpdateSecond() override {
    // Loops over pointers to the lists, since vectors of unique_ptr cannot be copied.
    for (auto* list : {&SwordList, &AncientWeaponList})
      for (auto& cell : *list) cell->onRefresh();
  }
  void onClickSwordBtn(int swordId, SwordCell* swordCell);
  void showSwordStarPanel();
  void onSwordStarPanelRefresh();
  void closeSwordStarPanel();
  void onUpgradeSwordStarBtnClick();
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override;

 private:
  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> SwordGroup;
  std::unique_ptr<UIWrapGroup> AncientWeaponGroup;
  eng::SceneObject* SwordStarPanel = nullptr;
  UIScaleButton* SwordStarPanelMaskBtn = nullptr;
  eng::Text* SwordStarLevel = nullptr;
  eng::Text* SwordStarCost = nullptr;
  UIScaleButton* UpgradeSwordStarBtn = nullptr;
};
