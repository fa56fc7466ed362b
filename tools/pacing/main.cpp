// glimmerfall-pacing: plays the real game headless for a number of game
// minutes and prints one line per minute, so that the data set's pace can be
// read (and checked) from a real run rather than from a model of it.
//
//   glimmerfall-pacing [--minutes N] [--seed S] [--player greedy|stage-only|idle]
//
// The players act every 30 game seconds through the screens' buttons:
//   greedy      claims every claimable reward of the welfare screens, buys the
//               cheapest affordable role-property and kill-fed track level until
//               none is affordable, spends the bloodline points, buys the
//               affordable property-shop offers and steps the stage up when it
//               stands on the best passed stage (down after a loss);
//   stage-only  only steps the stage up;
//   idle        does nothing.
// Ads are off and there is no server. Frames are 1/16 s, so a run is exactly
// repeatable for a seed. A few summary lines ("# ...") follow the table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/big_int.hpp"
#include "engine/testing/test_host.hpp"
#include "engine/ui/button.hpp"
#include "game/battle/battle_module.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/player/ply_player.hpp"
#include "game/screens/growth/property_shop_item_cell.hpp"
#include "game/screens/growth/ui_property_shop_view.hpp"
#include "game/screens/lobby/online_reward_cell.hpp"
#include "game/screens/lobby/sign_cell.hpp"
#include "game/screens/lobby/task_cell.hpp"
#include "game/screens/lobby/ui_online_reward_view.hpp"
#include "game/screens/lobby/ui_player_view.hpp"
#include "game/screens/lobby/ui_sign_view.hpp"
#include "game/screens/lobby/ui_task_view.hpp"
#include "game/screens/lobby/ui_time_system_view.hpp"
#include "game/shell/game_boot.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/lobby_scene.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"

namespace {

constexpr float kFrame = 1.0f / 16.0f;
constexpr int kFramesPerAct = 30 * 16;
constexpr int kFramesPerMinute = 60 * 16;

enum class Kind { greedy, stageOnly, idle };

PlyPlayer& player() { return *DataManager::Instance().player; }
const MasterManager& master() { return MasterManager::Instance(); }

double toD(const eng::BigInt& v) { return eng::bigToDouble(v); }

class Pacer {
 public:
  Pacer(eng::TestHost& host, Kind kind) : host_(host), kind_(kind) {
    double sum = 0;
    for (int n = 0;; ++n) {
      const MstLevel* row = master().getLevel(n);
      if (!row) break;
      expBefore_.push_back(sum);
      sum += toD(row->need_exp);
    }
    expBefore_.push_back(sum);
  }

  // Everything the player has earned in experience, across level-ups.
  double totalExp() const {
    const int lv = std::clamp(player().level, 0, static_cast<int>(expBefore_.size()) - 1);
    return expBefore_[static_cast<size_t>(lv)] + toD(player().exp);
  }

  void run(int minutes) {
    std::printf(
        "minute level exp coin diamond chosen_stage best_stage kills purchases largest_gain_minutes\n");
    lastStage_ = player().getMapIndex();
    firstHealth_ = eng::bigToString(player().getPropertyValue(3));
    firstCrit_ = eng::bigToString(player().getPropertyValue(16));
    firstRows_ = lobbyRows();
    const int totalFrames = minutes * kFramesPerMinute;
    double stretchCoin = toD(player().coin), stretchExp = totalExp();
    for (int frame = 0; frame < totalFrames;) {
      host_.runFrames(1);
      ++frame;
      if (firstLevelUp_ < 0 && player().level > 0) firstLevelUp_ = frame * kFrame;
      if (frame % kFramesPerAct == 0) {
        // Income of the stretch just played, before the player acts.
        recordIncome(toD(player().coin) - stretchCoin, totalExp() - stretchExp);
        if (kind_ != Kind::idle) act(frame);
        stretchCoin = toD(player().coin);
        stretchExp = totalExp();
      }
      if (frame % kFramesPerMinute == 0) printMinute(frame / kFramesPerMinute);
    }
    std::printf("# first_level_up_seconds %.2f\n", firstLevelUp_);
    std::printf("# first_purchase_seconds %.2f\n", firstPurchase_);
    std::printf("# health_first %s health_last %s\n", firstHealth_.c_str(),
                eng::bigToString(player().getPropertyValue(3)).c_str());
    std::printf("# crit_first %s crit_last %s\n", firstCrit_.c_str(),
                eng::bigToString(player().getPropertyValue(16)).c_str());
    std::printf("# lobby_rows_first %s\n", firstRows_.c_str());
    std::printf("# lobby_rows_last %s\n", lobbyRows().c_str());
  }

 private:
  void recordIncome(double coin, double exp) {
    coinWindow_.push_back(std::max(0.0, coin));
    expWindow_.push_back(std::max(0.0, exp));
    if (coinWindow_.size() > 2) coinWindow_.erase(coinWindow_.begin());
    if (expWindow_.size() > 2) expWindow_.erase(expWindow_.begin());
  }
  // Live income per minute: the last minute of battle (or what there is of it).
  double coinRate() const {
    double s = 0;
    for (double v : coinWindow_) s += v;
    return s * 2.0 / static_cast<double>(std::max<size_t>(1, coinWindow_.size()));
  }
  double expRate() const {
    double s = 0;
    for (double v : expWindow_) s += v;
    return s * 2.0 / static_cast<double>(std::max<size_t>(1, expWindow_.size()));
  }

  // Worth of one press in minutes of live income: what it cost in spirit
  // stones, or what it paid in spirit stones or experience.
  void weigh(double coinBefore, double expBefore, bool purchase, int frame) {
    const double dc = toD(player().coin) - coinBefore;
    const double de = totalExp() - expBefore;
    double worth = 0;
    const double cr = coinRate(), er = expRate();
    if (cr > 0) worth = std::max(worth, std::fabs(dc) / cr);
    if (er > 0 && de > 0) worth = std::max(worth, de / er);
    largest_ = std::max(largest_, worth);
    if (purchase) {
      ++purchases_;
      if (firstPurchase_ < 0) firstPurchase_ = frame * kFrame;
    }
  }

  // Clicks a button as a press would, and weighs what it changed.
  bool click(UIScaleButton* b, bool purchase, int frame, const std::function<bool()>& changed) {
    if (!b || !b->sceneObject() || !b->sceneObject()->activeInHierarchy() || !b->interactable()) return false;
    const double c0 = toD(player().coin), e0 = totalExp();
    b->click();
    if (!changed()) return false;
    weigh(c0, e0, purchase, frame);
    return true;
  }

  template <class View>
  View* open(const char* name) {
    UIManager::Instance().OpenUI(name);
    host_.runFrames(1);
    return UIManager::Instance().getUIView<View>(name);
  }
  void close(const char* name) {
    UIManager::Instance().CloseUI(name);
    host_.runFrames(1);
  }

  // The lobby's health and critical-value rows as the player reads them.
  std::string lobbyRows() {
    host_.runFrames(1);
    const std::string base = "@UILobby/ContentRoot/BottomPanel/PropertyPanel/";
    return host_.text(base + "HealthPoint").value_or("?") + " " +
           host_.text(base + "CriticalDamage").value_or("?");
  }

  // A signature of the player's owned state that any successful press moves.
  std::string state() const {
    const PlyPlayer& p = player();
    return eng::bigToString(p.coin) + "/" + eng::bigToString(p.diamond) + "/" + eng::bigToString(p.exp) +
           "/" + std::to_string(p.level) + "/" + std::to_string(p.sign_reward_count) + "/" +
           std::to_string(p.time_system_level);
  }

  void claimAll(int frame) {
    auto pressAll = [&](auto* view, auto& list, auto button) {
      if (!view) return;
      for (size_t i = 0; i < list.size(); ++i) {
        const std::string before = state();
        click(button(*list[i]), false, frame, [&] { return state() != before; });
      }
    };
    if (auto* v = open<UISignView>("UISign"))
      pressAll(v, v->SignList, [](SignCell& c) { return c.RewardBtn; });
    close("UISign");
    if (auto* v = open<UIOnlineRewardView>("UIOnlineReward"))
      pressAll(v, v->OnlineRewardList, [](OnlineRewardCell& c) { return c.GetRewardBtn; });
    close("UIOnlineReward");
    if (auto* v = open<UITaskView>("UITask"))
      pressAll(v, v->TaskList, [](TaskCell& c) { return c.GetRewardBtn; });
    close("UITask");
    if (open<UIBaseView>("UILevelUpgradeReward")) {
      const std::string before = state();
      if (eng::SceneObject* obj = host_.find("@UILevelUpgradeReward/ContentRoot/GetRewardBtn"))
        click(obj->getComponent<UIScaleButton>(), false, frame, [&] { return state() != before; });
    }
    close("UILevelUpgradeReward");
  }

  // Cheapest affordable role-property or kill-fed track level, until none.
  void buyUpgrades(int frame) {
    auto* roles = open<UIPlayerView>("UIPlayer");
    auto* track = open<UITimeSystemView>("UITimeSystem");
    for (int guard = 0; guard < 10000; ++guard) {
      PlyPlayer& p = player();
      UIScaleButton* best = nullptr;
      double bestPrice = 0;
      if (roles)
        for (auto& cell : roles->RolePropertyList) {
          const int* owned = p.role_property_level_array.find(cell->id);
          const MstRoleProperty* next = master().getRoleProperty((owned ? *owned : 0) + 1);
          if (!next) continue;
          const eng::BigInt price = next->getCoin(cell->id);
          if (price <= 0 || price > p.coin) continue;
          if (!best || toD(price) < bestPrice) best = cell->UpgradeBtn1, bestPrice = toD(price);
        }
      if (track)
        for (auto& cell : track->TimeSystemList) {
          if (cell->id != p.time_system_level + 1) continue;
          const MstTimeSystem* row = master().getTimeSystem(cell->id);
          if (!row || row->cost_coin > p.coin || p.time_system_energy < row->need_time) continue;
          if (!best || toD(row->cost_coin) < bestPrice)
            best = cell->UpgradeBtn, bestPrice = toD(row->cost_coin);
        }
      if (!best) break;
      const std::string before = state();
      if (!click(best, true, frame, [&] { return state() != before; })) break;
    }
    close("UITimeSystem");
    close("UIPlayer");
  }

  void spendBloodline(int frame) {
    if (player().level - player().getBloodUseLevel() <= 0) return;
    open<UIBaseView>("UIBlood");
    for (int guard = 0; guard < 100000 && player().level - player().getBloodUseLevel() > 0; ++guard) {
      const int k = bloodNext_ % 6 + 1;
      ++bloodNext_;
      const int used = player().getBloodUseLevel();
      eng::SceneObject* obj = host_.find("@UIBlood/ContentRoot/Blood" + std::to_string(k) + "/UpgradeBtn");
      click(obj ? obj->getComponent<UIScaleButton>() : nullptr, false, frame,
            [&] { return player().getBloodUseLevel() != used; });
      if (player().getBloodUseLevel() == used && guard > 12) break;
    }
    close("UIBlood");
  }

  void buyPropertyShop(int frame) {
    auto* view = open<UIPropertyShopView>("UIPropertyShop");
    for (int guard = 0; view && guard < 100; ++guard) {
      bool bought = false;
      for (auto& base : view->PropertyShopItemList) {
        auto* cell = dynamic_cast<PropertyShopItemCell*>(base.get());
        if (!cell) continue;
        const PlyPropertyShopItem* entry = player().property_shop_item_array.find(cell->itemId);
        const MstPropertyShop* row = entry ? master().getPropertyShop(entry->shop_id) : nullptr;
        if (!row || (row->buy_limit > 0 && entry->count >= row->buy_limit)) continue;
        if (player().getItemCount(row->cost_id) < eng::BigInt(static_cast<long>(row->cost_count))) continue;
        const int count = entry->count;
        const int id = cell->itemId;
        // The buy rebuilds the list: the loop starts over after a purchase.
        if (click(cell->BuyBtn, true, frame, [&] {
              const PlyPropertyShopItem* e = player().property_shop_item_array.find(id);
              return e && e->count != count;
            })) {
          bought = true;
          break;
        }
      }
      if (!bought) break;
    }
    close("UIPropertyShop");
  }

  // A loss puts the battle back on the best passed stage (the game does that
  // itself); the greedy player then waits one turn before stepping up again,
  // and steps down by hand only if it was left above that stage.
  void stepStage() {
    PlyPlayer& p = player();
    const int now = p.getMapIndex();
    const bool lost = now < lastStage_;
    const char* btn = nullptr;
    if (kind_ == Kind::greedy && lost) {
      if (now > p.getMaxMapIndex()) btn = "ReduceMapBtn";
    } else if (now == p.getMaxMapIndex()) {
      btn = "AddMapBtn";
    }
    if (btn) {
      if (p.addMapType != 1) host_.press("@UILobby/ContentRoot/BottomPanel/MapChoosePanel/ChooseMapTypeBtn1");
      host_.press(std::string("@UILobby/ContentRoot/BottomPanel/MapChoosePanel/") + btn);
    }
    lastStage_ = p.getMapIndex();
  }

  void act(int frame) {
    NoticeManager::Instance().noticeArray.clear();
    if (kind_ == Kind::greedy) {
      claimAll(frame);
      buyUpgrades(frame);
      spendBloodline(frame);
      buyPropertyShop(frame);
      NoticeManager::Instance().noticeArray.clear();
    }
    stepStage();
  }

  void printMinute(int minute) {
    const PlyPlayer& p = player();
    std::printf("%d %d %s %s %s %d %d %d %d %.2f\n", minute, p.level, eng::bigToString(p.exp).c_str(),
                eng::bigToString(p.coin).c_str(), eng::bigToString(p.diamond).c_str(), p.getMapIndex(),
                p.getMaxMapIndex(), p.history_kill_monster, purchases_, largest_);
    std::fflush(stdout);
    largest_ = 0;
  }

  eng::TestHost& host_;
  Kind kind_;
  std::vector<double> expBefore_;
  std::vector<double> coinWindow_, expWindow_;
  double largest_ = 0;
  int purchases_ = 0;
  int lastStage_ = 1;
  int bloodNext_ = 0;
  double firstLevelUp_ = -1, firstPurchase_ = -1;
  std::string firstHealth_, firstCrit_, firstRows_;
};

int usage() {
  std::fprintf(stderr,
               "usage: glimmerfall-pacing [--minutes N] [--seed S] [--player greedy|stage-only|idle]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int minutes = 180;
  uint64_t seed = 7;
  Kind kind = Kind::greedy;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string v = argv[++i];
    char* end = nullptr;
    if (a == "--minutes") {
      long n = std::strtol(v.c_str(), &end, 10);
      if (*end || n < 1 || n > 100000) return usage();
      minutes = static_cast<int>(n);
    } else if (a == "--seed") {
      unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      if (*end) return usage();
      seed = n;
    } else if (a == "--player") {
      if (v == "greedy")
        kind = Kind::greedy;
      else if (v == "stage-only")
        kind = Kind::stageOnly;
      else if (v == "idle")
        kind = Kind::idle;
      else
        return usage();
    } else {
      return usage();
    }
  }

  eng::TestHostOptions options;
  options.seed = seed;
  options.dt = kFrame;
  options.captureLogs = false;
  auto host = bootGameHeadless(options);
  if (!host->runUntil([] { return UIManager::Instance().getUIView("UIStart") != nullptr; }, 2000)) {
    std::fprintf(stderr, "glimmerfall-pacing: the title screen never opened\n");
    return 1;
  }
  host->runFrames(1);
  if (!host->press("@UIStart/ContentRoot/StartGameBtn")) {
    std::fprintf(stderr, "glimmerfall-pacing: no start button on the title\n");
    return 1;
  }
  if (!host->runUntil(
          [] {
            auto& gm = GameManager::Instance();
            return gm.lobbyScene != nullptr && gm.lobbyScene->isInit;
          },
          2000)) {
    std::fprintf(stderr, "glimmerfall-pacing: the lobby never started\n");
    return 1;
  }
  UIManager::Instance().CloseUI("UIOffline");
  host->runFrames(1);
  Pacer(*host, kind).run(minutes);
  return 0;
}
