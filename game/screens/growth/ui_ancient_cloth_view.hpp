#pragma once
// The ancient-cloth screen ("UIAncientCloth"): every cloth with its level and
// chips, the chosen cloth in detail, wear / upgrade / upgrade all, the total
// health bonus, and the way to the lottery.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;
class PlyPlayer;
namespace eng {
class Slider;
}

class UIAncientClothView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<WrapGroupCell>> AncientClothList;
  int32_t choose_id = 201001;

  void onMaskBtnClick();
  void initAncientClothList();
  void onRefresh();
  void onClickItemBtn(int id);
  void onWearBtnClick();
  void onUpgradeBtnClick();
  void onUpgradeAllBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override;

 private:
  void refreshCells();

  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> AncientClothGroup;
  eng::Text* TotalRate = nullptr;
  eng::Image* QualityImg = nullptr;
  eng::Image* Img = nullptr;
  eng::Text* Name = nullptr;
  eng::Text* Quality = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* ChipCount = nullptr;
  eng::Text* NormalRate = nullptr;
  eng::Text* WearRate = nullptr;
  eng::Slider* Progress = nullptr;
  UIScaleButton* UpgradeAllBtn = nullptr;
  UIScaleButton* WearBtn = nullptr;
  UIScaleButton* UpgradeBtn = nullptr;
  UIScaleButton* OpenLotteryBtn = nullptr;
};

// The numbers of one cloth at the player's level: 0 without an entry.
struct AncientClothNumbers {
  int level = 0;
  int32_t need = 0;  // chips for the next level; 0 at the top
  int32_t normalRate = 0;
  int32_t wearRate = 0;
  float progress = 0;  // chips held / need; full at the top level
};
class MstAncientCloth;
AncientClothNumbers ancientClothNumbers(const PlyPlayer& p, const MstAncientCloth& row);
