/*
 * Declares a view that owns its cells and the group displaying them; awake() has to create the
 * group before start() builds the list, or the cells are never handed over.
 */
#pragma once
// The sign-in screen ("UISign"): a thirty-day cycle of daily rewards, one claim a day.
#include <memory>
#include <string>
#include <vector>

#include "game/screens/lobby/sign_cell.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UISignView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<SignCell>> SignList;

  void initSignList();
  void clearSignList();
  void onMaskBtnClick();
  void onRefresh() {}

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onUpdateSecond() override {}
  void onInit(const std::string& name) override { UIBaseView::onInit(name); }
  void onDestroy() override { UIBaseView::onDestroy(); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  // Declared after SignList, so it is destroyed before the cells it was given.
  std::unique_ptr<UIWrapGroup> SignGroup;
};
