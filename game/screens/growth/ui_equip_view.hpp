#pragma once
// The equipment screen ("UIEquip"): the bag's pieces in a grid filtered by a
// type tab, the fill and per-type counts, the six worn slots, and two popups
// of its own: one piece's detail (wear, sell, lock, wash, upgrade) and the
// auto-sell rules of the qualities 1 to 5.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class EquipCell;
class PlyEquip;
class UIScaleButton;

class UIEquipView : public UIBaseView {
 public:
  static constexpr int kSlotCount = 6;
  static constexpr int kAutoSellQualities = 5;

  std::vector<std::unique_ptr<WrapGroupCell>> EquipList;
  int choose_equip_type = 0;
  int64_t choose_equip_id = 0;
  EquipCell* choose_equip_cell = nullptr;

  UIScaleButton* OpenAutoSellPanelBtn = nullptr;
  std::array<eng::Image*, kSlotCount> WearEquipBg{};
  std::array<eng::Image*, kSlotCount> WearEquipImg{};
  std::array<eng::Text*, kSlotCount> WearEquipLevel{};
  std::array<eng::Text*, kSlotCount> WearEquipUpgradeLevel{};
  std::array<eng::Text*, kSlotCount> WearEquipLockState{};
  std::array<UIScaleButton*, kSlotCount> WearClickBtn{};

  void onMaskBtnClick();
  void initEquipList();
  void clearEquipList();
  void onEquipPanelRefresh();
  void onRefresh() { onEquipPanelRefresh(); }
  void onWearEquipPanelRefresh();
  void onEquipTypeBtnClick(int type);
  void onClickEquipBtn(int64_t equipId, EquipCell* equipCell);
  void onWearClickBtnClick(int type);

  void showEquipDetialPanel();
  void closeEquipDetialPanel();
  void onEquipDetialPanelRefresh();
  void onEquipDetialWearBtnClick();
  void onEquipDetialSellBtnClick();
  void onEquipDetialLockBtnClick();
  void onEquipWashBtnClick();
  void onEquipUpgradeBtnClick();

  void onOpenBagRuleBtnClick();
  void closeAutoSellPanel();
  void onAutoSellPanelRefresh();
  void onOpenAutoBtnClick(int type);

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  void bindDetialPanel();
  void bindAutoSellPanel();
  // The piece of the open popup, or none; a refusal toast for a locked one
  // when `refuseLocked` is set.
  PlyEquip* chosenEquip(bool refuseLocked);
  // After a refused press: the chosen piece's panels, unless it is locked.
  void redrawUnlockedDetail();

  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> EquipGroup;
  eng::SceneObject* EquipListEmpty = nullptr;
  std::array<UIScaleButton*, 7> EquipTypeBtn{};
  std::array<eng::Text*, 7> EquipTypeCount{};

  eng::SceneObject* EquipDetialPanel = nullptr;
  UIScaleButton* EquipDetialPanelMaskBtn = nullptr;
  eng::Image* EquipDetialEquipBg = nullptr;
  eng::Image* EquipDetialEquipImg = nullptr;
  eng::Text* EquipDetialEquipName = nullptr;
  eng::Text* EquipDetialEquipLevel = nullptr;
  eng::Text* EquipDetialQualityName = nullptr;
  eng::Text* EquipDetialUpgradeLevel = nullptr;
  eng::Text* BaseValue = nullptr;
  eng::Text* ExtraValue1 = nullptr;
  UIScaleButton* EquipDetialWearBtn = nullptr;
  UIScaleButton* EquipDetialSellBtn = nullptr;
  UIScaleButton* EquipDetialLockBtn = nullptr;
  UIScaleButton* EquipWashBtn = nullptr;
  UIScaleButton* EquipUpgradeBtn = nullptr;
  eng::Text* SellCoin = nullptr;
  eng::Text* WashItemCount = nullptr;
  eng::Text* UpgradeItemCount = nullptr;
  std::array<eng::Text*, 5> AdvanceProperty{};

  eng::SceneObject* AutoSellPanel = nullptr;
  UIScaleButton* AutoSellPanelMaskBtn = nullptr;
  std::array<UIScaleButton*, kAutoSellQualities> OpenAutoBtn{};
  UIScaleButton* SellAllEquipBtn = nullptr;
  std::array<eng::Text*, kAutoSellQualities> OpenAutoState{};
};
