/*
 * Turns one ranking reply into three sorted lists of cells. start sends the request,
 * onRankGetSuccess copies the rows into rankArray, and buildTab then makes a separate set of cells
 * from that array for each tab, sorts and numbers them, and notes the player's own place.
 * onChooseRankType prints that place, so it has to run after the lists are built. All three tabs
 * are filled at once, and switching only moves panels and recolours buttons, with no new request.
 * The view owns the cells, which point back to it, and onDestroy clears them.
 */
#include "game/screens/entry/ui_rank_view.hpp"

#include "engine/core/big_int.hpp"
#include "engine/core/handle.hpp"
#include "engine/log/log.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/string_manager.hpp"
#include "game/net/http_module.hpp"
#include "game/player/ply_player.hpp"
#include "game/shell/common_util.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

namespace {
// Shown and hidden panels share this height; only their x changes.
constexpr float kPanelY = -148.77f;
// The x at which the panels of the two unchosen tabs are parked.
constexpr float kHiddenX = 5978.0f;
// Each row becomes a cell in each of the three tabs; a zone's board is far
// smaller, and a reply with tens of thousands of rows must not freeze the game.
constexpr size_t kMaxRankRows = 200;

// A label that was not found is null and is skipped, so a template may lack some of them.
void setText(eng::Text* text, const std::string& value) {
  if (text) text->setText(value);
}

// Cells are first built into `cells`, sorted, numbered, then laid out.
template <class Cell>
void buildTab(UIRankView& view, std::vector<std::unique_ptr<Cell>>& cells, UIWrapGroup* group, int& place) {
  // Old cells get their Clear before the vector frees them, the same order as in clearTab.
  for (auto& c : cells) c->Clear();
  cells.clear();
  for (const RankInfo& row : view.rankArray) cells.push_back(std::make_unique<Cell>(row.uid, row, &view));
  WrapGroupCell::sortCells(cells);
  int counter = 1;
  // Numbers are given before the group lays the cells out, because a cell prints its rank when it
  // refreshes. With sorted uids 7, 3, 9 and self_uid 3, the ranks are 1, 2, 3 and place becomes 2.
  // If no row has self_uid, place keeps its former value, which is 0 at the start.
  for (auto& c : cells) {
    c->rank = counter;
    if (c->info.uid == view.self_uid) place = counter;
    ++counter;
  }
  // Without a group nothing is laid out, but the cells and the player's place are still set.
  if (group) group->reset(cells);
}

// The map column holds what the sender reported as "total_equip": its global
// stage index, not a map id. Shown as the map and the level within it.
std::string stageText(int64_t index) {
  // total_level is the count of levels before the map. With total_level 100 and level_range 50,
  // index 120 gives "Lv20", while 151 is past 150 and gives the unknown-map text. The index comes
  // from the reply, so it is checked at both ends, and the sum is done in 64 bits so it cannot
  // overflow an int.
  const MstMap* map = index >= 1 ? PlyPlayer::mapOfIndex(index) : nullptr;
  if (!map || index > int64_t{map->total_level} + map->level_range) return "未知地图";
  return map->map_name + " Lv" + std::to_string(index - map->total_level);
}

template <class Cell>
void clearTab(std::vector<std::unique_ptr<Cell>>& cells) {
  for (auto& c : cells) c->Clear();
  cells.clear();
}
}  // namespace

// ---- cells ----

RankCellBase::RankCellBase(int id, const RankInfo& info, UIRankView* mainView, const char* cellPath)
    : id(id), info(info), mainView(mainView) {
  // Each subclass passes its own template here; the rest of the cell is shared.
  path = cellPath;
}

// The base call comes first, then the labels are looked up under the created object. onRefresh
// closes the step because the labels were null until now.
void RankCellBase::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* root = gameObject.get();
  Rank = UIUtil::FindText(root, "Rank");
  Id = UIUtil::FindText(root, "Id");
  Level = UIUtil::FindText(root, "Level");
  BattlePoint = UIUtil::FindText(root, "BattlePoint");
  MapLevel = UIUtil::FindText(root, "MapLevel");
  onRefresh();
}

void RankCellBase::onRefresh() {
  // A cell exists as data before it has an object; until then there is nothing to write to.
  if (!gameObject) return;
  setText(Rank, std::to_string(rank));
  setText(Id, std::to_string(id));
  setText(MapLevel, stageText(info.pass_max_map_id));
  // The row keeps level in a wider type, while the level name is looked up by a 32-bit number.
  const int32_t level = static_cast<int32_t>(info.level);
  setText(Level, StringManager::getLevelName(level) + "(" + std::to_string(level) + ")");
  setText(BattlePoint, CommonUtil::FormatNumber(eng::bigFromInt64(info.battle_point)));
}

// -1 puts this cell ahead, so more battle points come first and a tie goes to the smaller uid: of
// two rows with 500 points, uid 3 stands before uid 7. The cast relies on a list holding rank
// cells only.
int BattlePointRankCell::RealCompareTo(const WrapGroupCell& other) const {
  const RankInfo& o = static_cast<const RankCellBase&>(other).info;
  if (info.battle_point != o.battle_point) return info.battle_point > o.battle_point ? -1 : 1;
  return info.uid < o.uid ? -1 : 1;
}

// A higher level goes ahead; exp is looked at only between equal levels, so it cannot lift a row
// above a higher level.
int LevelRankCell::RealCompareTo(const WrapGroupCell& other) const {
  const RankInfo& o = static_cast<const RankCellBase&>(other).info;
  if (info.level != o.level) return info.level > o.level ? -1 : 1;
  return info.exp < o.exp ? -1 : 1;
}

// Compares the stage index first, then pass_max_map_level, then the smaller uid, so rows with
// equal progress still get a fixed order.
int MapLevelRankCell::RealCompareTo(const WrapGroupCell& other) const {
  const RankInfo& o = static_cast<const RankCellBase&>(other).info;
  if (info.pass_max_map_id != o.pass_max_map_id) return info.pass_max_map_id > o.pass_max_map_id ? -1 : 1;
  if (info.pass_max_map_level != o.pass_max_map_level)
    return info.pass_max_map_level > o.pass_max_map_level ? -1 : 1;
  return info.uid < o.uid ? -1 : 1;
}

// ---- board ----

void UIRankView::awake() {
  rankArray.clear();
  eng::SceneObject* root = sceneObject();
  MaskBtn = UIUtil::FindScaleButton(root, "ContentRoot/MaskBtn");
  OpenBattlePointRankBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenBattlePointRankBtn");
  OpenLevelRankBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenLevelRankBtn");
  OpenMapLevelRankBtn = UIUtil::FindScaleButton(root, "ContentRoot/OpenMapLevelRankBtn");
  BattlePointRankPanel = UIUtil::FindTrans(root, "ContentRoot/BattlePointRankPanel");
  LevelRankPanel = UIUtil::FindTrans(root, "ContentRoot/LevelRankPanel");
  MapLevelRankPanel = UIUtil::FindTrans(root, "ContentRoot/MapLevelRankPanel");
  SeverIndex = UIUtil::FindText(root, "ContentRoot/SeverIndex");
  GroupCount = UIUtil::FindText(root, "ContentRoot/GroupCount");
  MyRank = UIUtil::FindText(root, "ContentRoot/MyRank");
  MyId = UIUtil::FindText(root, "ContentRoot/MyId");
  if (MaskBtn) MaskBtn->onClick.addListener([this] { onMaskBtnClick(); });
  if (OpenBattlePointRankBtn) OpenBattlePointRankBtn->onClick.addListener([this] { onChooseRankType(1); });
  if (OpenLevelRankBtn) OpenLevelRankBtn->onClick.addListener([this] { onChooseRankType(2); });
  if (OpenMapLevelRankBtn) OpenMapLevelRankBtn->onClick.addListener([this] { onChooseRankType(3); });
  // Tab switching never changes the active flag, so a panel saved as inactive in the prefab would
  // stay invisible unless it is activated here.
  for (eng::SceneObject* panel : {BattlePointRankPanel, LevelRankPanel, MapLevelRankPanel})
    if (panel) panel->setActive(true);
  BattlePointRankGroup = std::make_unique<UIWrapGroup>(root,
                                                       "ContentRoot/BattlePointRankPanel/BattlePointRankList/"
                                                       "BattlePointRankListView/BattlePointRankListContent",
                                                       "Prefabs/UI/WrapGroup/BattlePointRankCell");
  LevelRankGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/LevelRankPanel/LevelRankList/LevelRankListView/LevelRankListContent",
      "Prefabs/UI/WrapGroup/LevelRankCell");
  MapLevelRankGroup = std::make_unique<UIWrapGroup>(
      root, "ContentRoot/MapLevelRankPanel/MapLevelRankList/MapLevelRankListView/MapLevelRankListContent",
      "Prefabs/UI/WrapGroup/MapLevelRankCell");
  BattlePointRankList.clear();
  LevelRankList.clear();
  MapLevelRankList.clear();
}

void UIRankView::start() {
  UIBaseView::start();
  // The callbacks hold a handle instead of this, since the reply may arrive after the view is
  // gone; get() then gives null and the call is skipped.
  eng::CompHandle<UIRankView> self(this);
  HttpModule::rankGet(
      1,
      [self](const std::string& reply) {
        if (UIRankView* view = self.get()) view->onRankGetSuccess(reply);
      },
      [self](const std::string& error) {
        if (UIRankView* view = self.get()) view->onRankGetFail(error);
      });
}

void UIRankView::onDestroy() {
  UIBaseView::onDestroy();
  clearBattlePointRankList();
  clearLevelRankList();
  clearMapLevelRankList();
}

void UIRankView::onRankGetSuccess(const std::string& reply) {
  eng::Log::info("onRankGetSuccess " + eng::logSafe(reply));
  eng::JsonDocument doc;
  eng::JsonValue root = reply::parse(doc, reply, "onRankGetSuccess");
  // An unreadable reply leaves the screen as it is: no list is built and no tab is chosen.
  if (root.isNull()) {
    eng::Log::info("onRankGetSuccess error" + eng::logSafe(reply));
    return;
  }
  // A nonzero code means the board is closed for now. The view closes itself here, so return at
  // once and use none of its members after CloseUI.
  if (reply::readInt(root, "code") != 0) {
    if (NoticeManager* notices = NoticeManager::InstanceOrNull()) notices->addMessage("排行榜暂时关闭");
    UIManager::Instance().CloseUI("UIRank");
    return;
  }
  self_uid = reply::readTextAsInt(root, "self_uid");
  group_count = reply::readInt(root, "group_count");
  server_index = reply::readInt(root, "server_index");
  const eng::JsonValue rows = reply::readArray(root, "data_array");
  size_t total = 0;
  for (const eng::JsonValue& row : rows.elements()) {
    // Rows past the limit are skipped but still counted, so the log can give the full number. With
    // 250 rows the first 200 in reply order are kept, before any sorting; a player whose row is
    // among the other 50 has no place.
    if (++total > kMaxRankRows) continue;
    RankInfo info;
    info.uid = reply::readTextAsInt(row, "uid");
    info.level = reply::readTextAs64(row, "level");
    // Several keys do not match the fields they fill: max_damage goes to exp, average_damage to
    // battle_point and artifact_count to pass_max_map_level. Change them only together with the
    // sender.
    info.exp = reply::readTextAs64(row, "max_damage");
    info.battle_point = reply::readTextAs64(row, "average_damage");
    info.history_kill_monster = reply::readTextAs64(row, "kill_monster");
    info.history_online_time = reply::readTextAs64(row, "online_time");
    info.history_offline_time = reply::readTextAs64(row, "offline_time");
    info.pass_max_map_id = reply::readTextAs64(row, "total_equip");
    info.pass_max_map_level = reply::readTextAs64(row, "artifact_count");
    rankArray.push_back(info);
  }
  if (total > kMaxRankRows)
    eng::Log::error("onRankGetSuccess shows the first " + std::to_string(kMaxRankRows) + " of " +
                    std::to_string(total) + " rows");
  initBattlePointRankList();
  initLevelRankList();
  initMapLevelRankList();
  // Must follow the three init calls, which set the places it prints.
  onChooseRankType(1);
  onRefresh();
}

// Shows the first tab with empty lists. The places are still 0, so the player reads as unranked,
// and the other labels show the zeros their fields start with.
void UIRankView::onRankGetFail(const std::string& error) {
  eng::Log::info("onRankGetFail " + error);
  onChooseRankType(1);
  onRefresh();
}

void UIRankView::initBattlePointRankList() {
  buildTab(*this, BattlePointRankList, BattlePointRankGroup.get(), battle_point_rank_level);
}
void UIRankView::initLevelRankList() {
  buildTab(*this, LevelRankList, LevelRankGroup.get(), level_rank_level);
}
void UIRankView::initMapLevelRankList() {
  buildTab(*this, MapLevelRankList, MapLevelRankGroup.get(), map_level_rank_level);
}
void UIRankView::clearBattlePointRankList() { clearTab(BattlePointRankList); }
void UIRankView::clearLevelRankList() { clearTab(LevelRankList); }
void UIRankView::clearMapLevelRankList() { clearTab(MapLevelRankList); }

void UIRankView::onChooseRankType(int type) {
  choose_rank_type = type;
  // Another number is stored but leaves the screen unchanged; it would also index outside the
  // three-element arrays below.
  if (type < 1 || type > 3) return;
  static const eng::Color kChosen = *eng::parseHexColor("#D1FF00");
  static const eng::Color kOther = *eng::parseHexColor("#FFFFFF");
  UIScaleButton* buttons[3] = {OpenBattlePointRankBtn, OpenLevelRankBtn, OpenMapLevelRankBtn};
  eng::SceneObject* panels[3] = {BattlePointRankPanel, LevelRankPanel, MapLevelRankPanel};
  const int places[3] = {battle_point_rank_level, level_rank_level, map_level_rank_level};
  for (int i = 0; i < 3; ++i) {
    // Types count from 1 and the arrays from 0: type 2 picks index 1, whose panel goes to x 0
    // while the other two go to kHiddenX.
    const bool chosen = i == type - 1;
    if (buttons[i]) buttons[i]->setStringColor(chosen ? kChosen : kOther);
    if (panels[i]) panels[i]->setLocalPosition({chosen ? 0.0f : kHiddenX, kPanelY, 0.0f});
  }
  const int place = places[type - 1];
  // Ranks start at 1, so 0 is free to mean that the player is not on the board.
  setText(MyRank, place == 0 ? "我的排名：未上榜" : "我的排名：" + std::to_string(place));
}

// Fills only the labels that are the same for each tab; MyRank depends on the tab and is written
// by onChooseRankType.
void UIRankView::onRefresh() {
  setText(SeverIndex, "所属大区：" + std::to_string(server_index) + "区");
  setText(GroupCount, "大区人数：" + std::to_string(group_count) + "人");
  setText(MyId, "我的ID：" + std::to_string(self_uid));
}

void UIRankView::onMaskBtnClick() { UIManager::Instance().CloseUI("UIRank"); }
