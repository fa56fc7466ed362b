#pragma once
// The challenge screen ("UIChallenge"): every challenge stage with today's
// wins, a detail panel of the chosen stage and the button that starts it.
#include <memory>
#include <string>
#include <vector>

#include "game/screens/lobby/challenge_cell.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"

class UIScaleButton;
namespace eng {
class Text;
class Image;
}  // namespace eng

class UIChallengeView : public UIBaseView {
 public:
  std::vector<std::unique_ptr<ChallengeCell>> ChallengeList;

  void initChallengeList();
  void clearChallengeList();
  void onClickItemBtn(int id);
  void onDetialPanelRefresh();
  void onChallengeBtnClick();
  void onMaskBtnClick();
  void onRefresh() {}

  int chosenChallengeId() const { return choose_challenge_id; }
  // Wins today of a challenge, 0 without an entry.
  static int winsToday(int id);

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onUpdateSecond() override {}
  void onNewDay() override;
  void onInit(const std::string& name) override { UIBaseView::onInit(name); }
  void onDestroy() override {}

 private:
  UIScaleButton* MaskBtn = nullptr;
  std::unique_ptr<UIWrapGroup> ChallengeGroup;
  eng::SceneObject* ChallengeDetialPanel = nullptr;
  UIScaleButton* ChallengeDetialPanelMaskBtn = nullptr;
  eng::Image* Path = nullptr;
  eng::Text* Name = nullptr;
  eng::Text* Count = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* Desc = nullptr;
  UIScaleButton* ChallengeBtn = nullptr;
  int choose_challenge_id = 0;
};
