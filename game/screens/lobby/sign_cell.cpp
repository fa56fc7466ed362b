#include "game/screens/lobby/sign_cell.hpp"

#include <string>

#include "engine/core/big_int.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/shared_records.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/player_rule.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace {
constexpr int kCycleDays = 30;
}  // namespace

void applyClaimLook(UIScaleButton* button, const ClaimLook& look) {
  if (!button) return;
  button->setString(look.label);
  std::shared_ptr<eng::Sprite> sprite;
  {
    // Probing: a build without the sprite uses the kit's button; the online
    // list redraws every second, so a missing sprite must not be recorded each time.
    eng::LookupMisses::Suppress probing;
    sprite = eng::Resources::get().loadSprite(look.sprite);
  }
  if (!sprite) sprite = UIUtil::LoadSprite(look.kitSprite);
  button->setImage(std::move(sprite));
  button->setInteractable(look.interactable);
}

void ClaimButton::bind(UIScaleButton* button, BoundRule rule, const ClaimLook& claimable,
                       RefusedLook refusedLook) {
  button_ = button;
  claimable_ = &claimable;
  refusedLook_ = std::move(refusedLook);
  drawn_ = nullptr;
  drawable_ = false;
  bound_ = BoundButton::Bind(button, std::move(rule), [this](const Refusal& r) { drawLook(r); });
}

void ClaimButton::draw() {
  drawable_ = true;
  drawn_ = nullptr;
  if (bound_) bound_->refreshLook();
}

void ClaimButton::drawLook(const Refusal& refusal) {
  if (!drawable_) return;
  const ClaimLook* look = !refusal ? claimable_ : refusedLook_ ? refusedLook_() : nullptr;
  // Drawn again only when it changes: the looks are read every frame.
  if (!look || look == drawn_) return;
  drawn_ = look;
  applyClaimLook(button_, *look);
}

std::string rewardLabel(const DropConfigElement& element) {
  const MstItem* item = MasterManager::Instance().getItem(element.model_id);
  if (!item) return {};
  return item->name + " x" + eng::bigToString(element.count);
}

SignCell::SignCell(int id, UISignView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/SignCell";
}

void SignCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  // Numbered, so that each cell of the list has a path of its own.
  obj->setName("SignCell" + std::to_string(id));
  RewardBtn = UIUtil::FindScaleButton(obj, "RewardBtn");
  Day = UIUtil::FindText(obj, "Day");
  RewardName = UIUtil::FindText(obj, "RewardName");
  // Only today's day claims: the claim pays the day after the last claimed,
  // whichever cell is pressed.
  claim.bind(RewardBtn,
             BoundRule::guarded(PlayerRule([this](const PlyPlayer& p) {
                                  return id == p.sign_reward_count % kCycleDays + 1 ? p.signRewardRefusal()
                                                                                    : Refusal::silently();
                                }),
                                [this] { onRewardBtnClick(); }),
             claim_looks::kClaimable, [this]() -> const ClaimLook* {
               const PlyPlayer* p = DataManager::Instance().player.get();
               if (!p) return nullptr;
               return id <= p->sign_reward_count % kCycleDays ? &claim_looks::kClaimed
                                                              : &claim_looks::kNotClaimed;
             });
  onRefresh();
}

void SignCell::onRefresh() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!gameObject || !player) return;
  const MstSign* row = MasterManager::Instance().getSign(id);
  if (!row) return;
  if (Day) Day->setText("第" + std::to_string(id) + "天");
  // A row without rewards still shows its day and its claim button.
  if (!row->rewardArray.empty()) {
    const std::string label = rewardLabel(row->rewardArray.front());
    if (label.empty()) return;
    if (RewardName) RewardName->setText(label);
  } else if (RewardName) {
    RewardName->setText("");
  }
  if (RewardBtn) RewardBtn->sceneObject()->setActive(true);
  claim.draw();
}

void SignCell::onRewardBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (player && player->signReward()) onRefresh();
}

int SignCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const SignCell&>(other).id ? -1 : 1;
}
