// The layout check on shipped screens with one fault planted each, as a
// changed copy of the template would put it: the check names that fault and
// nothing else on the screen, and finds nothing on the screen as shipped.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/graphic.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

constexpr const char* kShopView = "@UIShop/ContentRoot/ShopItemList/ShopItemListView";
constexpr const char* kTaskView = "@UITask/ContentRoot/TaskList/TaskListView";

// The layout lines that name a node of the screen.
std::string faultsOf(eng::TestHost& host, const std::string& screen) {
  std::string out;
  // The space and "@" before the name and the slash after it keep out screens whose names merely
  // contain this one, as well as faults of the lobby underneath. Lines keep the order in which the
  // check reports them, and no fault gives an empty string.
  for (const std::string& f : host.layoutFaults())
    if (f.find(" @" + screen + "/") != std::string::npos) out += f + "\n";
  return out;
}

// A path that names nothing fails the test with that path in the message and yields null, so the
// helpers below need paths that exist on the open screen.
eng::RectTransform* rectOf(eng::TestHost& host, const std::string& path) {
  eng::SceneObject* o = host.find(path);
  EXPECT_NE(o, nullptr) << path;
  return o ? o->rectTransform() : nullptr;
}

// Moves a list's left edge right by `by` canvas pixels, its content left where it was.
void narrowLeft(eng::TestHost& host, const std::string& view, const std::string& contentName, float by) {
  eng::RectTransform* v = rectOf(host, view);
  eng::RectTransform* content = rectOf(host, view + "/" + contentName);
  // The content is a child of the view and moves with its left edge. Taking the same amount off
  // its position cancels that: with 30, the edge goes 30 right, the content 30 back, and the first
  // 30 pixels of the cells are cut.
  v->setOffsetMin(v->offsetMin() + eng::Vec2{by, 0});
  content->setAnchoredPosition(content->anchoredPosition() - eng::Vec2{by, 0});
}

void narrowRight(eng::TestHost& host, const std::string& view, float by) {
  eng::RectTransform* v = rectOf(host, view);
  v->setOffsetMax(v->offsetMax() - eng::Vec2{by, 0});
}

void moveBy(eng::TestHost& host, const std::string& path, eng::Vec2 by) {
  eng::RectTransform* r = rectOf(host, path);
  r->setAnchoredPosition(r->anchoredPosition() + by);
}

// n is the number in the cell's name, which is the task's id and not an index from 0.
std::string taskCell(int n) {
  return std::string(kTaskView) + "/TaskListContent/TaskCell" + std::to_string(n);
}

// `lines` is the exact text faultsOf must return, "" for a screen without faults.
struct Case {
  const char* what;
  const char* screen;
  std::function<void(eng::TestHost&)> plant;
  std::string lines;
};

TEST(AllScreens, LayoutCheckNamesEachFaultPlantedInAShippedScreen) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  std::string everyTaskText;
  // 17 cells with three texts each make 51 lines. They are compared as one string, so this order,
  // cell by cell, has to be the order of the report.
  for (int n = 1; n <= 17; ++n)
    for (const char* t : {"Tips", "Progress", "Reward"})
      everyTaskText += "layout CLIPPED " + taskCell(n) + "/" + t + "\n";
  const std::vector<Case> cases = {
      {"the shop as shipped", "UIShop", {}, ""},
      {"the tasks as shipped", "UITask", {}, ""},
      {"the third offer's price cut by the shop list's right edge", "UIShop",
       [](eng::TestHost& h) { narrowRight(h, kShopView, 50); },
       "layout CLIPPED " + std::string(kShopView) + "/ShopItemListContent/ShopItemCell#3/Cost\n"},
      {"the task list narrowed so that every task loses its first characters", "UITask",
       [](eng::TestHost& h) { narrowLeft(h, kTaskView, "TaskListContent", 30); }, everyTaskText},
      {"the task list scrolled part way", "UITask",
       [](eng::TestHost& h) {
         // Cells cut by the list's edge through scrolling alone do not count as clipped.
         moveBy(h, std::string(kTaskView) + "/TaskListContent", {0, 250});
       },
       ""},
      {"the last task's tips in its frame's dark blue, scrolled out of view", "UITask",
       [](eng::TestHost& h) {
         // Contrast is judged even for a text scrolled out of view.
         h.find(taskCell(17) + "/Tips")
             ->getComponent<eng::Graphic>()
             ->setColor(*eng::parseHexColor("#24324E"));
       },
       "layout CONTRAST " + taskCell(17) + "/Tips 1.48\n"},
      {"the shop's title pushed off its banner and board", "UIShop",
       [](eng::TestHost& h) {
         moveBy(h, "@UIShop/ContentRoot/Title", {0, 95});
       },
       "layout OUTSIDE @UIShop/ContentRoot/Title\n"},
      {"a tab moved off the board with its plate", "UIShop",
       [](eng::TestHost& h) {
         // The label moves along with its button, and the fault names the label.
         moveBy(h, "@UIShop/ContentRoot/OpenCoinBtn", {0, 170});
       },
       "layout OUTSIDE @UIShop/ContentRoot/OpenCoinBtn/Text\n"},
  };
  auto host = bootToTitle();
  ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) {}));
  // All cases share one host. Closing the screen drops the planted fault: the scrolled task list
  // expects no faults right after the narrowed one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(open(*host, c.screen, 3));
    // The shipped cases hold an empty function, and calling one would throw.
    if (c.plant) c.plant(*host);
    // Runs a frame with the plant in place before the layout is read.
    host->runFrames(1);
    EXPECT_EQ(faultsOf(*host, c.screen), c.lines);
    close(*host, c.screen);
  }
}

}  // namespace
