/*
 * Declares a list view and its cell type. The view owns the cells, and each cell points back to
 * the view without owning it, so the cells must not outlive it.
 */
#pragma once
// The sword-advance screen ("UISwordAdvance"): every advance level with its
// property and needs, marked done once the player's advance level reaches it.
#include <memory>
#include <vector>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/shell/refusal.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIScaleButton;
class UISwordAdvanceView;

class SwordAdvanceCell : public WrapGroupCell {
 public:
  SwordAdvanceCell(int id, UISwordAdvanceView* mainView);
  // The advance level this cell stands for; also its master table key and sort order.
  int id;
  UISwordAdvanceView* mainView;
  UIScaleButton* UpgradeBtn = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* Property = nullptr;
  eng::Text* SwordLevel = nullptr;
  eng::Text* ItemCount = nullptr;
  eng::Text* CoinCount = nullptr;
  eng::Text* FinishState = nullptr;
  eng::Image* Bg = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  int RealCompareTo(const WrapGroupCell& other) const override;
  void onUpgradeBtnClick();
  // Const, so it can be asked at any time without changing the cell.
  Refusal upgradeRefusal() const;
};

class UISwordAdvanceView : public UIBaseView {
 public:
  // Empty it through clearSwordAdvanceList, which calls Clear on each cell before destroying it.
  std::vector<std::unique_ptr<WrapGroupCell>> SwordAdvanceList;

  void initSwordAdvanceList();
  void clearSwordAdvanceList();
  // Draws nothing, as each cell draws itself once created.
  void onRefresh() {}
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override;

 private:
  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> SwordAdvanceGroup;
};
