/*
 * Exchanges typed gift codes for rewards and hands out the store-page reward. A code passes the
 * local checks, is marked as pending on the player, goes out over HTTP, and comes back to a static
 * callback that clears the mark, reads the reward list, grants it and records the code as used.
 * The store reward follows the player's tap_reward_flag: 0 opens the store page, 1 can be claimed
 * and 2 is claimed, with the channel manager's flag lifting 0 to 1.
 */
#include "game/screens/entry/ui_gift_views.hpp"

#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/input_field.hpp"
#include "game/net/channel_manager.hpp"
#include "game/net/http_module.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/drop_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/player_rule.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/bound_button.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace {
void bind(UIScaleButton* button, std::function<void()> fn) {
  if (button) button->onClick.addListener(std::move(fn));
}

// An empty string means no code is pending. It cannot match a typed code, because claimRefusal
// turns empty input away before it compares.
void clearPendingCode() {
  if (PlyPlayer* player = DataManager::Instance().player.get()) player->tmp_active_code = std::string();
}

struct GiftReward {
  int type;
  int modelId;
  int count;
};
}  // namespace

// ---- gift codes ----

void UIActiveCodeView::awake() {
  MaskBtn = UIUtil::FindScaleButton(sceneObject(), "ContentRoot/MaskBtn");
  GetRewardBtn = UIUtil::FindScaleButton(sceneObject(), "ContentRoot/GetRewardBtn");
  CodeInput = UIUtil::FindInput(sceneObject(), "ContentRoot/CodeInput");
  bind(MaskBtn, [this] { onMaskBtnClick(); });
  BoundButton::Bind(GetRewardBtn,
                    BoundRule::guarded([this] { return claimRefusal(); }, [this] { onGetRewardBtnClick(); }));
  // The claim's look follows the code as it is typed.
  if (CodeInput) CodeInput->onValueChanged.addListener([this](const std::string&) { refreshLook(); });
}

void UIActiveCodeView::start() {
  UIBaseView::start();
  // A pending mark left from an earlier showing is dropped, so that its code can be sent again.
  clearPendingCode();
  refreshLook();
}

// Serves both the button's look and the press itself, so the two cannot disagree. A missing input
// field counts as an empty code.
Refusal UIActiveCodeView::claimRefusal() const {
  const PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return Refusal::silently();
  const std::string code = CodeInput ? CodeInput->text() : "";
  if (code.empty()) return Refusal::because("激活码不能为空");
  if (!player->canUseActiveCode(code)) return Refusal::because("已使用过");
  if (player->tmp_active_code && *player->tmp_active_code == code) return Refusal::because("正在使用中");
  return Refusal::none();
}

void UIActiveCodeView::refreshLook() {
  if (BoundButton* bound = GetRewardBtn ? GetRewardBtn->sceneObject()->getComponent<BoundButton>() : nullptr)
    bound->refreshLook();
}

void UIActiveCodeView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIActiveCode"); }

void UIActiveCodeView::onGetRewardBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!player || refuse(claimRefusal())) return;
  // CodeInput needs no null test here: without the field claimRefusal sees an empty code and the
  // method has already returned.
  const std::string code = CodeInput->text();
  // Marked before the request leaves, so a second press with the same code is refused until a
  // reply or failure clears the mark.
  player->tmp_active_code = code;
  refreshLook();
  HttpModule::activeCode(code, player->create_time, onActiveCodeSuccess, onActiveCodeFail);
}

void UIActiveCodeView::onActiveCodeSuccess(const std::string& reply) {
  eng::Log::info("onActiveCodeSuccess " + eng::logSafe(reply));
  // Cleared before anything is parsed, so each early return below leaves the code free for another
  // try.
  clearPendingCode();
  eng::JsonDocument doc;
  eng::JsonValue root = reply::parse(doc, reply, "onActiveCodeSuccess");
  if (root.isNull()) {
    eng::Log::info("onActiveCodeSuccess error" + eng::logSafe(reply));
    return;
  }
  const int32_t code = reply::readInt(root, "code");
  const std::string key = reply::readText(root, "key");
  // A non-zero code grants nothing and does not mark the code as used.
  if (code != 0) return;
  // The reward field is itself JSON held as text, so it is parsed a second time into its own
  // document.
  eng::JsonDocument rewardDoc;
  eng::JsonValue list =
      reply::parse(rewardDoc, reply::readText(root, "reward"), "onActiveCodeSuccess reward");
  if (list.isNull()) return;
  if (!list.isArray()) throw ReplyError("onActiveCodeSuccess reward is not an array");
  // Every element is read before anything is granted, so that a malformed
  // list grants nothing instead of part of it without marking the code.
  std::vector<GiftReward> rewards;
  // A run of identical skipped entries is one line with its count, so a
  // hostile list cannot flood the log.
  std::string skipped;
  int skippedRun = 0;
  auto logSkipped = [&] {
    if (skippedRun == 0) return;
    eng::Log::error(skippedRun == 1 ? skipped : skipped + " (" + std::to_string(skippedRun) + " entries)");
    skippedRun = 0;
  };
  for (const eng::JsonValue& item : list.elements()) {
    GiftReward r{reply::readInt(item, "type"), reply::readInt(item, "model_id"),
                 reply::readInt(item, "count")};
    // Entries with a type other than 1 or 2, or without a positive count, are logged and left out;
    // the remaining ones are still granted.
    if (r.count <= 0 || (r.type != 1 && r.type != 2)) {
      std::string line = "onActiveCodeSuccess skips reward type " + std::to_string(r.type) + " count " +
                         std::to_string(r.count);
      // A different line ends the current run. Three entries of type 9 and count 1 in a row give
      // one line ending in "(3 entries)".
      if (skippedRun > 0 && line != skipped) logSkipped();
      skipped = std::move(line);
      ++skippedRun;
      continue;
    }
    logSkipped();
    rewards.push_back(r);
  }
  // Writes out a run that reached the end of the list, which no later entry would have flushed.
  logSkipped();
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  for (const GiftReward& r : rewards) DropModule::dropOne(r.type, r.modelId, eng::BigInt(r.count));
  // The key from the reply, not the typed text, joins the used codes. This happens even if the
  // whole list was skipped, and comes after the grants so that the save it triggers follows them.
  player->useActiveCode(key);
}

void UIActiveCodeView::onActiveCodeFail(const std::string& error) {
  eng::Log::info("onActiveCodeFail " + error);
  clearPendingCode();
}

// ---- store reward ----

void UITapRewardView::awake() {
  MaskBtn = UIUtil::FindScaleButton(sceneObject(), "ContentRoot/MaskBtn");
  GetRewardBtn = UIUtil::FindScaleButton(sceneObject(), "ContentRoot/GetRewardBtn");
  bind(MaskBtn, [this] { onMaskBtnClick(); });
  BoundButton::Bind(GetRewardBtn, BoundRule::guarded(
                                      PlayerRule([](const PlyPlayer& p) { return p.getTapRewardRefusal(); }),
                                      [this] { onGetRewardBtnClick(); }, [this] { onRefresh(); }));
}

void UITapRewardView::start() {
  UIBaseView::start();
  onRefresh();
}

// Runs each second as well as on opening, so a store visit noticed by the channel manager turns
// the button to claimable without a press. The claimed state is tested first; otherwise the
// channel's flag would set a claimed reward back to 1.
void UITapRewardView::onRefresh() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!player || !GetRewardBtn) return;
  if (player->tap_reward_flag == 2) {
    GetRewardBtn->setString("已领取");
  } else if (ChannelManager::Instance().tapTalkFlag.load() == 1) {
    player->tap_reward_flag = 1;
    GetRewardBtn->setString("领取");
  } else {
    GetRewardBtn->setString(player->tap_reward_flag != 0 ? "领取" : "前往");
  }
}

void UITapRewardView::onMaskBtnClick() { UIManager::Instance().CloseUI("UITapReward"); }

void UITapRewardView::onGetRewardBtnClick() {
  PlyPlayer* player = DataManager::Instance().player.get();
  if (!player) return;
  // Any non-zero flag goes to the claim, which itself refuses a reward already taken. At 0 the
  // store page opens and the flag stays 0 until onRefresh sees the channel's flag.
  if (player->tap_reward_flag != 0) {
    player->getTapReward();
    onRefresh();
    return;
  }
  ChannelManager::Instance().OpenTapTalk(DataManager::Instance().gameInfo.tap_game_id);
}
