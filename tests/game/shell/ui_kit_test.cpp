/*
 * Checks the shared UI pieces inside a booted game: the grid list, the lookups by path, the scale
 * button and the object pool. The list tests build a small scroll view, hand UIWrapGroup a vector
 * of cells and compare the scene objects it makes with those cells. The button tests share a
 * fixture that notes the frame of each repeat while the host's pointer presses and releases the
 * button. Lists and buttons are made in the game's own layers, so the game must have reached the
 * title before any of them is created.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "game/shell/object_pool_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"
#include "game/ui/ui_wrap_group.hpp"
#include "shell_test_support.hpp"

using shell_test::bootToTitle;

namespace {

// A cell keyed by an id, built from the toast template (any template serves).
class KeyCell : public WrapGroupCell {
 public:
  explicit KeyCell(int key_) : key(key_) { path = "Prefabs/UI/NoticeCell"; }
  int key;
  // Grows by one at each onRefresh, so 1 after a reset means the cell was built and drawn once.
  int refreshed = 0;
  // The base part runs first; the refresh after it is what brings a newly built cell to a count of
  // 1.
  void OnCreateComplete() override {
    WrapGroupCell::OnCreateComplete();
    onRefresh();
  }
  void onRefresh() override { ++refreshed; }
  // Equal keys give 1 both ways, so neither cell counts as the smaller. The cast is unchecked:
  // compare a KeyCell with nothing but another KeyCell.
  int RealCompareTo(const WrapGroupCell& other) const override {
    return key < static_cast<const KeyCell&>(other).key ? -1 : 1;
  }
};

// "List/ListView/ListContent" under a layer: a scroll view above a grid.
eng::SceneObject* makeList(bool horizontal, int constraintCount) {
  eng::SceneObject* layer = UIManager::Instance().GetLayer("NormalLayer");
  eng::SceneObject* list = eng::SceneObject::createUI("List", layer);
  eng::SceneObject* view = eng::SceneObject::createUI("ListView", list);
  auto* sv = view->addComponent<eng::ScrollView>();
  sv->setHorizontal(horizontal);
  sv->setVertical(!horizontal);
  eng::SceneObject* content = eng::SceneObject::createUI("ListContent", view);
  auto* grid = content->addComponent<eng::GridLayout>();
  grid->setCellSize({100, 100});
  grid->setSpacing({10, 10});
  // A vertical list fixes its columns and grows by rows; a horizontal one fixes its rows and grows
  // by columns.
  grid->setConstraint(
      horizontal ? eng::GridLayout::Constraint::FixedRowCount : eng::GridLayout::Constraint::FixedColumnCount,
      constraintCount);
  return list;
}

std::vector<std::unique_ptr<KeyCell>> cellsWithKeys(std::initializer_list<int> keys) {
  std::vector<std::unique_ptr<KeyCell>> cells;
  for (int k : keys) cells.push_back(std::make_unique<KeyCell>(k));
  return cells;
}

TEST(GridList, ContentSizeOfVerticalAndHorizontalLists) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  struct Case {
    const char* what;
    bool horizontal;
    int cells;
    eng::Vec2 size;
  };
  // Seven cells in threes need three lines, and three cells with two gaps span 3 * 100 + 2 * 10 =
  // 320. The vertical list expects 45 more, half a cell less half a gap; the horizontal one
  // expects 5 less. A single cell keeps the full width of 365 and is 100 + 45 = 145 high.
  const Case cases[] = {
      {"7 cells, 3 columns", false, 7, {365, 365}},
      {"7 cells, 3 rows", true, 7, {315, 315}},
      {"9 cells, 3 columns", false, 9, {365, 365}},
      {"1 cell, 3 columns", false, 1, {365, 145}},
      // Slot -1: width |left - 1.5 sx| + 0.5 w, height h + top - 0.5 sy + 0.5 h.
      {"empty, 3 columns", false, 0, {65, 145}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::SceneObject* list = makeList(c.horizontal, 3);
    UIWrapGroup group(list, "ListView/ListContent", "Prefabs/UI/WrapGroup/KeyCell");
    std::vector<std::unique_ptr<KeyCell>> cells;
    for (int i = 0; i < c.cells; ++i) cells.push_back(std::make_unique<KeyCell>(i));
    group.reset(cells);
    eng::Vec2 size = group.transform->rectTransform()->size();
    EXPECT_FLOAT_EQ(size.x, c.size.x);
    EXPECT_FLOAT_EQ(size.y, c.size.y);
    EXPECT_EQ(group.transform->childCount(), static_cast<size_t>(c.cells));
    // Removes this case's list before the next one is made under the same name. The group points
    // into it and must not be used afterwards.
    eng::SceneObject::destroy(list);
  }
}

TEST(GridList, ResetRebuildsEveryCellInSortedOrder) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  eng::SceneObject* list = makeList(false, 2);
  UIWrapGroup group(list, "ListView/ListContent", "Prefabs/UI/WrapGroup/KeyCell");
  auto cells = cellsWithKeys({5, 2, 9, 2});
  // Sorted before the reset, so that child i can be matched with cell i below.
  WrapGroupCell::sortCells(cells);
  std::vector<int> keys;
  for (auto& c : cells) keys.push_back(c->key);
  EXPECT_EQ(keys, (std::vector<int>{2, 2, 5, 9}));
  group.reset(cells);
  ASSERT_EQ(group.transform->childCount(), 4u);
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(group.transform->child(i), cells[i]->gameObject.get());
    EXPECT_TRUE(cells[i]->isInit);
    EXPECT_EQ(cells[i]->refreshed, 1);
  }
  // A rebuild destroys the old objects and makes new ones.
  eng::ObjHandle first = cells[0]->gameObject;
  // Clear destroys the cell's scene object, which empties both the copied handle and the cell's
  // own. It comes before the vector is replaced, so the next reset leaves one child, not five.
  for (auto& c : cells) c->Clear();
  EXPECT_FALSE(first);
  EXPECT_FALSE(cells[0]->gameObject);
  cells = cellsWithKeys({1});
  group.reset(cells);
  EXPECT_EQ(group.transform->childCount(), 1u);
  // Redrawing after an operation keeps the objects.
  eng::ObjHandle kept = cells[0]->gameObject;
  cells[0]->onRefresh();
  EXPECT_TRUE(kept);
}

TEST(GridList, ACellWithoutTemplateStaysUnbuiltButCounts) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  eng::SceneObject* list = makeList(false, 3);
  UIWrapGroup group(list, "ListView/ListContent", "");
  auto cells = cellsWithKeys({1, 2, 3, 4});
  // One path alone is changed, so the other three cells show that a missing template does not stop
  // the rest of the reset.
  cells[1]->path = "Prefabs/UI/WrapGroup/NoSuchCell";
  group.reset(cells);
  EXPECT_FALSE(cells[1]->isInit);
  EXPECT_FALSE(cells[1]->gameObject);
  EXPECT_EQ(group.transform->childCount(), 3u);
  // The unbuilt cell keeps its slot: 2 * 100 + 10 + 45 = 255, where three cells alone would give
  // 145.
  EXPECT_FLOAT_EQ(group.transform->rectTransform()->size().y, 255.0f);  // two rows for four cells
}

TEST(UIUtil, MissingPathsAndComponentsGiveNone) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  eng::SceneObject* title = host->find("@UIStart");
  ASSERT_NE(title, nullptr);
  EXPECT_NE(UIUtil::FindText(title, "ContentRoot/Title"), nullptr);
  EXPECT_EQ(UIUtil::FindText(title, "ContentRoot/NoSuchChild"), nullptr);
  // The title object exists and has a text, so here it is the component that is missing, not the
  // path.
  EXPECT_EQ(UIUtil::FindButton(title, "ContentRoot/Title"), nullptr);
  EXPECT_EQ(UIUtil::FindObj(title, ""), title);
  EXPECT_EQ(UIUtil::FindText(nullptr, "x"), nullptr);
}

// Sets up one button of 200 by 100 in the top layer, with listeners that write into the fixture's
// own fields. The host is a member so that the game, and with it the button behind the plain
// pointer, lasts through the test body.
class ScaleButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GAME_DATA();
    eng::TestHostOptions o;
    o.dt = 1.0f / 60.0f;
    host = bootToTitle(o);
    eng::SceneObject* layer = UIManager::Instance().GetLayer("TopLayer");
    eng::SceneObject* obj = eng::SceneObject::createUI("HoldButton", layer);
    obj->rectTransform()->setSize({200, 100});
    obj->addComponent<eng::Image>();
    button = obj->addComponent<UIScaleButton>();
    button->onPressed.addListener([this] { pressedAt.push_back(frame); });
    button->onRelease.addListener([this] { ++released; });
    button->onClick.addListener([this] { ++clicks; });
    // Run directly on the host, so it is not counted and the test body starts at frame 0.
    host->runFrames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Counted before the frame runs, so a listener called during the nth frame records n.
      ++frame;
      host->runFrames(1);
    }
  }
  static constexpr const char* kPath = "UIRoot/TopLayer/HoldButton";
  std::unique_ptr<eng::TestHost> host;
  UIScaleButton* button = nullptr;
  std::vector<int> pressedAt;
  int released = 0, clicks = 0, frame = 0;
};

TEST_F(ScaleButtonTest, LongPressRepeatsAfterOneSecondEveryFifthOfASecond) {
  ASSERT_TRUE(host->pointerDown(kPath));
  EXPECT_TRUE(button->isDown);
  EXPECT_FLOAT_EQ(button->sceneObject()->localScale().x, 1.1f);
  frames(89);  // 1.5 s held in all, at 60 frames a second
  // The first repeat falls at frame 60 or 61 and the others 12 or 13 apart, so the third comes by
  // 87 and a fourth not before 96, after the 89 frames run here.
  ASSERT_EQ(pressedAt.size(), 3u);
  // The hold passes 1.0 s in frame 61; the first repeat comes the frame after.
  EXPECT_GE(pressedAt[0], 60);
  EXPECT_LE(pressedAt[0], 61);
  for (size_t i = 1; i < pressedAt.size(); ++i) {
    // A fifth of a second is 12 frames, but 1/60 has no exact binary form, so the summed time may
    // need a 13th.
    EXPECT_GE(pressedAt[i] - pressedAt[i - 1], 12);
    EXPECT_LE(pressedAt[i] - pressedAt[i - 1], 13);
  }
  ASSERT_TRUE(host->pointerUp(kPath));
  EXPECT_FALSE(button->isDown);
  EXPECT_FALSE(button->isLongClick);
  EXPECT_FLOAT_EQ(button->sceneObject()->localScale().x, 1.0f);
  EXPECT_EQ(released, 1);
  // A hold that has already repeated still counts as a click when it is let go.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScaleButtonTest, ASecondPressWhileDownChangesNothing) {
  ASSERT_TRUE(host->pointerDown(kPath));
  frames(30);
  float held = button->downTime;
  // Calls the handler directly, with no frame in between, so the hold time can be compared
  // exactly. Scaling a second time would show as 1.1 * 1.1 = 1.21.
  button->onPointerDown({});
  EXPECT_EQ(button->downTime, held);
  EXPECT_FLOAT_EQ(button->sceneObject()->localScale().x, 1.1f);
  ASSERT_TRUE(host->pointerUp(kPath));
  EXPECT_EQ(released, 1);
}

TEST_F(ScaleButtonTest, NotInteractableCountsTheHoldButNeverScales) {
  button->setInteractable(false);
  ASSERT_TRUE(host->pointerDown(kPath));
  // Long enough for the first repeat, due at frame 60 or 61, so the list is filled although the
  // button is disabled.
  frames(70);
  EXPECT_FALSE(pressedAt.empty());
  EXPECT_FLOAT_EQ(button->sceneObject()->localScale().x, 1.0f);
  // Released after it became interactable again: no captured scale to restore.
  button->setInteractable(true);
  ASSERT_TRUE(host->pointerUp(kPath));
  EXPECT_FLOAT_EQ(button->sceneObject()->localScale().x, 1.0f);
}

TEST_F(ScaleButtonTest, PressSoundsTheClickAndLabelsAreOptional) {
  eng::NullAudioBackend* audio = eng::Audio::get().nullBackend();
  ASSERT_NE(audio, nullptr);
  // Drops the clips played while starting up, so that the press alone is counted.
  audio->clear();
  ASSERT_TRUE(host->press(kPath));
  auto clips = audio->clipsPlayed();
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0], "Audio/click");
  button->setString("无标签");  // no "Text" child: nothing happens
  EXPECT_EQ(button->btnLabel, nullptr);
  // A button whose child "Text" is its label.
  eng::SceneObject* labelled =
      eng::SceneObject::createUI("Labelled", UIManager::Instance().GetLayer("TopLayer"));
  // The child has to exist before the button component is added: the label is expected to be set
  // right after that, with no frame run.
  eng::SceneObject::createUI("Text", labelled)->addComponent<eng::Text>();
  auto* withLabel = labelled->addComponent<UIScaleButton>();
  ASSERT_NE(withLabel->btnLabel, nullptr);
  withLabel->setString("进入");
  EXPECT_EQ(host->text("UIRoot/TopLayer/Labelled/Text"), "进入");
  EXPECT_NE(UIUtil::FindScaleButton(host->find("UIRoot/TopLayer"), "Labelled"), nullptr);
}

TEST(ObjectPool, DryPoolsRefillByTenAndMissingTemplatesGiveNone) {
  REQUIRE_GAME_DATA();
  auto host = bootToTitle();
  auto& pool = ObjectPoolManager::Instance();
  const std::string path = "Prefabs/UI/NoticeCell";
  eng::SceneObject* a = pool.getGameObject(path);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeSelf());
  // The request found the pool dry, made ten and handed one out, which leaves nine.
  EXPECT_EQ(pool.pooledCount(path), 9u);

  // Asked twice because the first request leaves an empty pool entry behind; finding that entry
  // must give none again.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(pool.getGameObject("Prefabs/Game/NoSuchThing"), nullptr);
    ASSERT_NE(pool.poolDict.find("Prefabs/Game/NoSuchThing"), nullptr);
    EXPECT_EQ(pool.pooledCount("Prefabs/Game/NoSuchThing"), 0u);
  }

  // Recycled under a path never asked for: the next request gives it back.
  eng::SceneObject* own = eng::SceneObject::create("Spare");
  // Recycling creates the pool for this path and switches the object off; the next request must
  // return the same object, switched on again.
  pool.recycleGameObject("Custom/Spare", own);
  EXPECT_FALSE(own->activeSelf());
  EXPECT_EQ(pool.getGameObject("Custom/Spare"), own);
  EXPECT_TRUE(own->activeSelf());
}

}  // namespace
