/*
 * Declares the view that owns the ranking data and the cells that show it. One shared rankArray
 * feeds three pairs of wrap group and cell list, and each cell keeps its own copy of a row plus a
 * plain pointer to the view. The three *_rank_level fields carry the player's places from list
 * building to the line shown for the chosen tab.
 */
#pragma once
// The rank board ("UIRank"): the server's ranking of the player's zone in
// three tabs (battle point, level, map progress), each sorted by its own
// order, with the player's own place in the chosen tab. It asks once when it
// starts; a reply that comes after it closed is dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/player/game_info.hpp"
#include "game/ui/ui_base_view.hpp"
#include "game/ui/ui_wrap_group.hpp"
#include "game/ui/wrap_group_cell.hpp"

class UIScaleButton;
class UIRankView;
namespace eng {
class Text;
}

// The three cells differ only in their template and their order.
class RankCellBase : public WrapGroupCell {
 public:
  // buildTab passes the row's uid as id, so the Id label shows the player's uid.
  RankCellBase(int id, const RankInfo& info, UIRankView* mainView, const char* path);

  int id;
  // Place in this cell's own tab, counted from 1; 0 until buildTab has sorted the list. The same
  // row can have another rank in another tab.
  int rank = 0;
  RankInfo info;
  // Not owned. The view owns the cells through its lists and so outlives them.
  UIRankView* mainView;
  eng::Text* Rank = nullptr;
  eng::Text* Id = nullptr;
  eng::Text* Level = nullptr;
  eng::Text* BattlePoint = nullptr;
  eng::Text* MapLevel = nullptr;

  void OnCreateComplete() override;
  void onRefresh() override;
};

class BattlePointRankCell : public RankCellBase {
 public:
  BattlePointRankCell(int id, const RankInfo& info, UIRankView* mainView)
      : RankCellBase(id, info, mainView, "Prefabs/UI/WrapGroup/BattlePointRankCell") {}
  int RealCompareTo(const WrapGroupCell& other) const override;
};

class LevelRankCell : public RankCellBase {
 public:
  LevelRankCell(int id, const RankInfo& info, UIRankView* mainView)
      : RankCellBase(id, info, mainView, "Prefabs/UI/WrapGroup/LevelRankCell") {}
  int RealCompareTo(const WrapGroupCell& other) const override;
};

class MapLevelRankCell : public RankCellBase {
 public:
  MapLevelRankCell(int id, const RankInfo& info, UIRankView* mainView)
      : RankCellBase(id, info, mainView, "Prefabs/UI/WrapGroup/MapLevelRankCell") {}
  int RealCompareTo(const WrapGroupCell& other) const override;
};

class UIRankView : public UIBaseView {
 public:
  UIScaleButton* MaskBtn = nullptr;
  UIScaleButton* OpenBattlePointRankBtn = nullptr;
  UIScaleButton* OpenLevelRankBtn = nullptr;
  UIScaleButton* OpenMapLevelRankBtn = nullptr;
  eng::SceneObject* BattlePointRankPanel = nullptr;
  eng::SceneObject* LevelRankPanel = nullptr;
  eng::SceneObject* MapLevelRankPanel = nullptr;
  // 1 is battle point, 2 level, 3 map progress, in the order of the arrays in onChooseRankType.
  int choose_rank_type = 1;
  eng::Text* SeverIndex = nullptr;
  eng::Text* GroupCount = nullptr;
  eng::Text* MyRank = nullptr;
  eng::Text* MyId = nullptr;
  std::unique_ptr<UIWrapGroup> BattlePointRankGroup;
  std::vector<std::unique_ptr<BattlePointRankCell>> BattlePointRankList;
  std::unique_ptr<UIWrapGroup> LevelRankGroup;
  std::vector<std::unique_ptr<LevelRankCell>> LevelRankList;
  std::unique_ptr<UIWrapGroup> MapLevelRankGroup;
  std::vector<std::unique_ptr<MapLevelRankCell>> MapLevelRankList;
  // Rows in reply order, never sorted themselves; each tab sorts its own cells. awake empties it
  // and onRankGetSuccess appends to it.
  std::vector<RankInfo> rankArray;
  int self_uid = 0;
  int group_count = 0;
  int server_index = 0;
  // The player's place in each tab, with 0 for not listed. Despite the names these are ranks, not
  // levels.
  int battle_point_rank_level = 0;
  int level_rank_level = 0;
  int map_level_rank_level = 0;

  void onRankGetSuccess(const std::string& reply);
  void onRankGetFail(const std::string& error);
  void initBattlePointRankList();
  void initLevelRankList();
  void initMapLevelRankList();
  void clearBattlePointRankList();
  void clearLevelRankList();
  void clearMapLevelRankList();
  void onChooseRankType(int type);
  void onRefresh();
  void onMaskBtnClick();

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override { UIBaseView::update(dt); }
  void onDestroy() override;
};
