/*
 * Shows detailed battle figures of the current player in a panel that its mask button closes.
 * awake finds the labels, and onRefresh fills them with property values looked up by id, as plain
 * numbers or as percentages. Without a player the labels keep their last text.
 */
#include "game/screens/lobby/ui_detial_property_view.hpp"

#include "engine/ui/text.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

void UIDetialPropertyView::awake() {
  UIBaseView::awake();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  if (MaskBtn) MaskBtn->onClick.addListener([] { UIManager::Instance().CloseUI("UIDetialProperty"); });
  AttackInterval = UIUtil::FindText(root, "ContentRoot/AttackInterval/AttackInterval");
  AttackCount = UIUtil::FindText(root, "ContentRoot/AttackCount/AttackCount");
  SwordCount = UIUtil::FindText(root, "ContentRoot/SwordCount/SwordCount");
  SkillDoubleRate = UIUtil::FindText(root, "ContentRoot/SkillDoubleRate/SkillDoubleRate");
  FengAttackRate = UIUtil::FindText(root, "ContentRoot/FengAttackRate/FengAttackRate");
  HuoAttackRate = UIUtil::FindText(root, "ContentRoot/HuoAttackRate/HuoAttackRate");
  BingAttackRate = UIUtil::FindText(root, "ContentRoot/BingAttackRate/BingAttackRate");
  LeiAttackRate = UIUtil::FindText(root, "ContentRoot/LeiAttackRate/LeiAttackRate");
  NormalAttackRate = UIUtil::FindText(root, "ContentRoot/NormalAttackRate/NormalAttackRate");
}

void UIDetialPropertyView::start() {
  UIBaseView::start();
  onRefresh();
}

void UIDetialPropertyView::onRefresh() {
  const PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  auto p = [player](int id) { return player->shownPropertyValue(id); };
  auto pct = [](const eng::BigInt& v) { return CommonUtil::FormatNumberPercent(v, 2); };
  // A label that was not found is skipped, so one gap in the layout does not stop the others from
  // being filled.
  auto put = [](eng::Text* t, const std::string& s) {
    if (t) t->setText(s);
  };
  put(AttackInterval, "1.0秒");
  put(AttackCount, p(34).get_str());
  put(SwordCount, p(21).get_str());
  put(SkillDoubleRate, pct(p(17)));
  // Property 35 counts towards each of the four rates below, so it is read once. With 1500 in
  // property 22 and 500 here, the first rate formats 2000. The sums stay in BigInt and cannot
  // overflow.
  const eng::BigInt allSpells = p(35);
  put(FengAttackRate, pct(p(22) + allSpells));
  put(HuoAttackRate, pct(p(25) + allSpells));
  put(BingAttackRate, pct(p(28) + allSpells));
  put(LeiAttackRate, pct(p(31) + allSpells));
  // This rate stands alone, without the shared bonus.
  put(NormalAttackRate, pct(p(38)));
}
