/*
 * Declares a view that keeps raw pointers to its widgets, all null at first, beside handlers for
 * the presses on them and one public slot position.
 */
#pragma once
// The role-talent screen ("UIRoleTalent"): the first roll, the six slots, and
// a slot's detail panel with the three rerolls, the stone counts and the
// pending candidate with replace and discard.
#include <array>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"

// A forward declaration is enough here because the class holds only pointers to the button type.
class UIScaleButton;

class UIRoleTalentView : public UIBaseView {
 public:
  // Sizes RoleTalent, so its valid indexes run from 0 to 5.
  static constexpr int kSlotCount = 6;
  // Sizes both the reroll buttons and their cost texts, so the two arrays share the indexes 0 to
  // 2.
  static constexpr int kStoneCount = 3;

  int choose_pos = 0;

  void onMaskBtnClick();
  void onRefreshBtnClick();
  void onOpenAllBtnClick();
  void onRoleTalentClick(int pos);
  void onRoleTalentDetialRefreshBtnClick(int type);
  void onRoleTalentDetialReplaceBtnClick();
  void onRoleTalentDetialRemoveBtnClick();
  void onRefresh();
  void onDetialPanelRefresh();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  void closeDetialPanel();

  UIScaleButton* MaskBtn = nullptr;
  eng::Text* FirstTips = nullptr;
  UIScaleButton* RefreshBtn = nullptr;
  eng::Text* SecondTips = nullptr;
  UIScaleButton* OpenAllBtn = nullptr;
  // The empty braces set every pointer to null; without them the array would start with
  // indeterminate pointers.
  std::array<UIScaleButton*, kSlotCount> RoleTalent{};
  eng::SceneObject* RoleTalentDetialPanel = nullptr;
  UIScaleButton* RoleTalentDetialPanelMaskBtn = nullptr;
  eng::Image* Quality = nullptr;
  eng::Text* Name = nullptr;
  eng::Text* Desc = nullptr;
  std::array<UIScaleButton*, kStoneCount> RoleTalentDetialRefreshBtn{};
  std::array<eng::Text*, kStoneCount> RefreshCostItem{};
  eng::Image* NewQuality = nullptr;
  eng::Text* NewName = nullptr;
  eng::Text* NewDesc = nullptr;
  UIScaleButton* RoleTalentDetialReplaceBtn = nullptr;
  UIScaleButton* RoleTalentDetialRemoveBtn = nullptr;
};
