/*
 * Checks the role talent screen, its detail panel, the browse list and the popup opened from that
 * list. The first test rolls the six slots through the screen's button, while the others roll
 * through the player so that the screen opens with its slots filled. In the detail panel a reroll
 * spends a stone and leaves a candidate beside the current talent, and that candidate stays
 * pending until it is replaced or discarded. The tests follow this state both in the player's slot
 * and in the nodes that show it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/masterdata/game_const.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/shared_records.hpp"
#include "game/shell/common_util.hpp"
#include "talent_screens_support.hpp"

using namespace talent_screens;

namespace {

// Ends with a slash so that a node name can be appended directly. The spelling matches the node
// names and has to stay as it is.
const std::string kDetial = "ContentRoot/RoleTalentDetialPanel/RoleTalentDetialContent/";
const std::string kListContent = "ContentRoot/RoleTalentList/RoleTalentListView/RoleTalentListContent";

std::string slot(int pos) { return "ContentRoot/RoleTalent" + std::to_string(pos); }

// Gives the master row itself, so the id must exist in the table.
const MstRoleTalent& talent(int id) {
  const MstRoleTalent* t = MasterManager::Instance().getRoleTalent(id);
  EXPECT_NE(t, nullptr) << id;
  return *t;
}

// Looks the slot up on each call, so a call after a press sees the new state. The slots must have
// been rolled before, because the result of find is dereferenced.
const PlyRoleTalent& slotOf(int pos) { return *player().role_talent_array.find(pos); }

using RoleTalentScreen = ScreenTest;

TEST_F(RoleTalentScreen, FirstRollFillsTheSixSlotsAndSwapsTheTips) {
  Screen s = open("UIRoleTalent");
  EXPECT_TRUE(s.shown("ContentRoot/FirstTips"));
  EXPECT_TRUE(s.shown("ContentRoot/RefreshBtn"));
  EXPECT_FALSE(s.shown("ContentRoot/SecondTips"));
  EXPECT_FALSE(s.shown("ContentRoot/OpenAllBtn"));
  for (int pos = 1; pos <= 6; ++pos) EXPECT_FALSE(s.shown(slot(pos))) << pos;
  // A slot press before the first roll opens nothing.
  s.press(slot(1));
  EXPECT_FALSE(s.shown("ContentRoot/RoleTalentDetialPanel"));

  s.press("ContentRoot/RefreshBtn");
  EXPECT_FALSE(s.shown("ContentRoot/FirstTips"));
  EXPECT_FALSE(s.shown("ContentRoot/RefreshBtn"));
  EXPECT_TRUE(s.shown("ContentRoot/SecondTips"));
  EXPECT_TRUE(s.shown("ContentRoot/OpenAllBtn"));
  // A set drops duplicates, so a size of six at the end proves that the six slots hold different
  // talents.
  std::set<int> drawn;
  for (int pos = 1; pos <= 6; ++pos) {
    SCOPED_TRACE(pos);
    ASSERT_TRUE(s.shown(slot(pos)));
    const MstRoleTalent& t = talent(slotOf(pos).talent_id);
    drawn.insert(t.id);
    EXPECT_EQ(s.text(slot(pos) + "/Text"), t.name);
    EXPECT_EQ(s.color(slot(pos) + "/Text"), CommonUtil::getColorByQuality(t.quality));
  }
  EXPECT_EQ(drawn.size(), 6u);
}

TEST_F(RoleTalentScreen, RerollReplaceDiscardAndRefusalsInTheDetailPanel) {
  PlyPlayer& p = player();
  // Rolled through the player before the screen opens, so slot 2 can be pressed at once.
  ASSERT_TRUE(p.refreshRoleTalent());
  Screen s = open("UIRoleTalent");
  s.press(slot(2));
  ASSERT_TRUE(s.shown("ContentRoot/RoleTalentDetialPanel"));
  const MstRoleTalent& old = talent(slotOf(2).talent_id);
  EXPECT_EQ(s.text(kDetial + "Name"), old.name);
  EXPECT_EQ(s.text(kDetial + "Desc"), old.desc);
  EXPECT_EQ(s.text(kDetial + "RefreshCostItem1"), "气运石 0");
  EXPECT_EQ(s.text(kDetial + "RefreshCostItem2"), "珍品气运石 0");
  EXPECT_EQ(s.text(kDetial + "RefreshCostItem3"), "传说气运石 0");
  // Without a candidate the new half of the panel is hidden, and so is the replace button.
  EXPECT_FALSE(s.shown(kDetial + "NewQuality"));
  EXPECT_FALSE(s.shown(kDetial + "RoleTalentDetialReplaceBtn"));

  // Without a stone of the type: refused, nothing changes.
  s.press(kDetial + "RoleTalentDetialRefreshBtn3");
  EXPECT_EQ(toasts(), std::vector<std::string>{"材料不足"});
  EXPECT_EQ(slotOf(2).new_talent_id, 0);
  EXPECT_EQ(s.text(kDetial + "NewName"), "");

  // Two stones cover the rest of the test: the first reroll leaves 1, the refused one keeps it at
  // 1, and the reroll before the discard brings it to 0.
  p.addItem(ItemConfigId::role_talent_refresh_item_3, eng::BigInt(2));
  s.press(kDetial + "RoleTalentDetialRefreshBtn3");
  const int candidate = slotOf(2).new_talent_id;
  ASSERT_NE(candidate, 0);
  // The candidate must differ from the talents in all six slots, including the one it may replace.
  for (int pos = 1; pos <= 6; ++pos) EXPECT_NE(slotOf(pos).talent_id, candidate) << pos;
  EXPECT_EQ(s.text(kDetial + "RefreshCostItem3"), "传说气运石 1");
  EXPECT_TRUE(s.shown(kDetial + "NewQuality"));
  EXPECT_EQ(s.text(kDetial + "NewName"), talent(candidate).name);
  EXPECT_EQ(s.color(kDetial + "NewName"), CommonUtil::getColorByQuality(talent(candidate).quality));
  EXPECT_TRUE(s.shown(kDetial + "RoleTalentDetialReplaceBtn"));
  EXPECT_TRUE(s.shown(kDetial + "RoleTalentDetialRemoveBtn"));

  // A second reroll while a candidate is pending is refused.
  clearToasts();
  s.press(kDetial + "RoleTalentDetialRefreshBtn3");
  // One stone is still left, so the message differs from the one for missing material, and neither
  // the stone nor the candidate is touched.
  EXPECT_EQ(toasts(), std::vector<std::string>{"操作失败"});
  EXPECT_EQ(slotOf(2).new_talent_id, candidate);
  EXPECT_EQ(s.text(kDetial + "RefreshCostItem3"), "传说气运石 1");

  // Closing keeps the candidate; the same slot shows it again.
  s.click("ContentRoot/RoleTalentDetialPanel/RoleTalentDetialPanelMaskBtn");
  EXPECT_FALSE(s.shown("ContentRoot/RoleTalentDetialPanel"));
  s.press(kDetial + "RoleTalentDetialReplaceBtn");  // hidden panel: no slot chosen, nothing happens
  EXPECT_EQ(slotOf(2).new_talent_id, candidate);
  s.press(slot(2));
  EXPECT_EQ(s.text(kDetial + "NewName"), talent(candidate).name);

  s.press(kDetial + "RoleTalentDetialReplaceBtn");
  // Replacing moves the candidate into the slot. The slot's label and the panel's current name
  // both follow, and the new half is emptied and hidden again.
  EXPECT_EQ(slotOf(2).talent_id, candidate);
  EXPECT_EQ(s.text(slot(2) + "/Text"), talent(candidate).name);
  EXPECT_EQ(s.text(kDetial + "Name"), talent(candidate).name);
  EXPECT_EQ(s.text(kDetial + "NewName"), "");
  EXPECT_FALSE(s.shown(kDetial + "NewQuality"));
  EXPECT_FALSE(s.shown(kDetial + "RoleTalentDetialReplaceBtn"));
  EXPECT_FALSE(s.shown(kDetial + "RoleTalentDetialRemoveBtn"));

  // Discard: the slot keeps its talent.
  s.press(kDetial + "RoleTalentDetialRefreshBtn3");
  // The discard below needs a pending candidate, so the test stops here if the last stone produced
  // none.
  ASSERT_NE(slotOf(2).new_talent_id, 0);
  s.press(kDetial + "RoleTalentDetialRemoveBtn");
  EXPECT_EQ(slotOf(2).new_talent_id, 0);
  EXPECT_EQ(slotOf(2).talent_id, candidate);
  EXPECT_EQ(s.text(kDetial + "NewName"), "");
  // Discarding does not give the stone back.
  EXPECT_EQ(s.text(kDetial + "RefreshCostItem3"), "传说气运石 0");
}

TEST_F(RoleTalentScreen, BrowseListShowsEveryTalentAndACellOpensItsPopup) {
  ASSERT_TRUE(player().refreshRoleTalent());
  Screen s = open("UIRoleTalent");
  s.press("ContentRoot/OpenAllBtn");
  // The press has already run one frame; one more is given to the newly opened list.
  host->runFrames(1);
  ASSERT_TRUE(isOpen("UIRoleTalentList"));
  Screen list{*host, "UIRoleTalentList"};
  const auto cells = list.cells(kListContent);
  const auto& table = MasterManager::Instance().MstRoleTalentDict;
  ASSERT_EQ(cells.size(), table.size());
  // The ids are sorted here so that the check does not depend on the table's own order: cell i
  // must show the talent with the i-th smallest id.
  std::vector<int> ids;
  for (const auto& [id, row] : table) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  for (size_t i = 0; i < cells.size(); ++i) {
    const MstRoleTalent& t = talent(ids[i]);
    EXPECT_EQ(cellText(cells[i], "Text"), t.name) << i;
  }

  // Takes a cell from the middle, for example index 4 of 9, so that a popup always showing the
  // first or last talent would be noticed.
  const size_t pick = cells.size() / 2;
  ASSERT_TRUE(clickCell(*host, cells[pick], ""));
  host->runFrames(1);
  ASSERT_TRUE(isOpen("UIRoleTalentDetial"));
  // The chosen id is handed to the popup through viewCallBackParam, which must be set before its
  // field can be read.
  ASSERT_NE(DataManager::Instance().viewCallBackParam, nullptr);
  EXPECT_EQ(DataManager::Instance().viewCallBackParam->intParam1, ids[pick]);
  Screen popup{*host, "UIRoleTalentDetial"};
  const MstRoleTalent& t = talent(ids[pick]);
  EXPECT_EQ(popup.text("ContentRoot/Name"), t.name);
  EXPECT_EQ(popup.text("ContentRoot/Desc"), t.desc);
  EXPECT_EQ(popup.color("ContentRoot/Name"), CommonUtil::getColorByQuality(t.quality));
  popup.click("ContentRoot/MaskBtn");
  host->runFrames(1);
  EXPECT_FALSE(isOpen("UIRoleTalentDetial"));
  // Closing the popup must leave the list beneath it open.
  EXPECT_TRUE(isOpen("UIRoleTalentList"));
}

}  // namespace
