#pragma once
// The artifact screen ("UIArtifact"): every artifact with its level and
// chips, and a detail popup that activates an artifact or raises its star.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/growth/eng_fwd_growth.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;

class UIArtifactView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<WrapGroupCell>> ArtifactList;
  int32_t choose_artifact_id = 0;

  void onMaskBtnClick();
  void initArtifactList();
  void onClickItemBtn(int id);
  void onDetialPanelRefresh();
  void onUpgradeBtnClick();
  // The open detail follows the chips the fight drops.
  void onUpdateSecond() override {
    if (ArtifactDetialPanel && ArtifactDetialPanel->activeSelf()) onDetialPanelRefresh();
  }

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override;

 private:
  void clearArtifactList();

  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> ArtifactGroup;
  eng::SceneObject* ArtifactDetialPanel = nullptr;
  UIScaleButton* ArtifactDetialPanelMaskBtn = nullptr;
  eng::Image* Quality = nullptr;
  eng::Image* Path = nullptr;
  eng::Text* Name = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* ChipCount = nullptr;
  eng::Text* Desc = nullptr;
  eng::Text* ActiveDesc = nullptr;
  eng::Text* Tips = nullptr;
  UIScaleButton* UpgradeBtn = nullptr;
};
