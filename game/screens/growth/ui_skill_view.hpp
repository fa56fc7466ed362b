#pragma once
// The skill screen ("UISkill"): every skill with its level and chips, the
// chosen skill in detail, upgrades and the total attack bonus of all skills.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"
#include "game/ui/wrap_group_cell.hpp"

namespace eng {
class Slider;
}
class UIScaleButton;
class UISkillView;

class SkillCell : public WrapGroupCell {
 public:
  SkillCell(int id, UISkillView* mainView);
  int id;
  UISkillView* mainView;
  eng::Image* Bg = nullptr;
  eng::Image* Quality = nullptr;
  eng::Image* Img = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* Chip = nullptr;
  eng::Slider* Progress = nullptr;
  UIScaleButton* ClickBtn = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  int RealCompareTo(const WrapGroupCell& other) const override;
};

// A skill's cooldown from the battle hero's skill slots.
class SkillStateCell : public WrapGroupCell {
 public:
  explicit SkillStateCell(int32_t skillId);
  int32_t skillId;
  eng::Image* SkillBg = nullptr;
  eng::Image* SkillImg = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
  int RealCompareTo(const WrapGroupCell& other) const override;
};

class UISkillView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<WrapGroupCell>> SkillList;
  int32_t choose_id = 301001;

  void initSkillList();
  void clearSkillList();
  void onRefresh();
  void onClickItemBtn(int id);
  void onUpgradeBtnClick();
  void onUpgradeAllBtnClick();
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override;

 private:
  void refreshCells();

  std::unique_ptr<UIWrapGroup> SkillGroup;
  eng::Text* TotalRate = nullptr;
  eng::Image* QualityImg = nullptr;
  eng::Image* Img = nullptr;
  eng::Text* Name = nullptr;
  eng::Text* Quality = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* ChipCount = nullptr;
  eng::Text* NormalRate = nullptr;
  eng::Text* CoolDown = nullptr;
  eng::Text* Damage = nullptr;
  eng::Text* Desc = nullptr;
  eng::Slider* Progress = nullptr;
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* UpgradeAllBtn = nullptr;
  UIScaleButton* UpgradeBtn = nullptr;
  UIScaleButton* OpenLotteryBtn = nullptr;
};

class UISkillStudyView : public UIBaseView {};

// Chips the next level of a skill at `level` needs; 0 at the top level.
int32_t skillChipsNeeded(int level);
