#pragma once
// The seven role properties bought with spirit stones: one cell each with the
// level, the bonus, the price of one and of ten more levels, and two buy
// buttons. The rules pay and refuse; the screen only shows and calls.
#include <memory>
#include <vector>

#include "engine/core/big_int.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"
#include "game/ui/wrap_group_cell.hpp"

namespace eng {
class Text;
}
class UIScaleButton;
class UIPlayerView;

class RolePropertyCell : public WrapGroupCell {
 public:
  int id = 0;
  UIPlayerView* mainView = nullptr;
  eng::Text* PropertyName = nullptr;
  eng::Text* PropertyValue = nullptr;
  eng::Text* UpgradeCost1 = nullptr;
  eng::Text* UpgradeCost2 = nullptr;
  UIScaleButton* UpgradeBtn1 = nullptr;
  UIScaleButton* UpgradeBtn2 = nullptr;

  RolePropertyCell(int id, UIPlayerView* view);
  void OnCreateComplete() override;
  void onRefresh() override;
  void onUpgradeBtnClick(int count);
  int RealCompareTo(const WrapGroupCell& other) const override;

  // The name prefix of a role property id ("" outside 1..7).
  static const char* namePrefix(int id);
};

class UIPlayerView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<RolePropertyCell>> RolePropertyList;

  void initRolePropertyList();
  void clearRolePropertyList();
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override { UIBaseView::onDestroy(); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> RolePropertyGroup;
};

// Registers the role-property, read-out, track, game-master, placeholder,
// watch-ad and reward screens under their class names. Called at every boot
// with the other screens' registrations.
void registerWelfareScreenComponents();
