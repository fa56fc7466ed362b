#pragma once
// The player's creation date and life-time counters, re-read once a second.
#include <cstdint>
#include <string>

#include "game/ui/ui_base_view.hpp"

namespace eng {
class Text;
}
class UIScaleButton;

class UIHistoryRecordView : public UIBaseView {
 public:
  void onRefresh();
  void onUpdateSecond() override { onRefresh(); }

  // The long date of a game-clock second in the device's time zone,
  // "2026年1月1日".
  static std::string FormatLongDate(int64_t seconds);

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }

 private:
  UIScaleButton* MaskBtn = nullptr;
  eng::Text* CreateTime = nullptr;
  eng::Text* KillMonster = nullptr;
  eng::Text* AdvertiseCount = nullptr;
  eng::Text* LotteryCount = nullptr;
  eng::Text* EquipCount = nullptr;
  eng::Text* ArtifactLevel = nullptr;
  eng::Text* SignCount = nullptr;
  eng::Text* TowerCount = nullptr;
};
