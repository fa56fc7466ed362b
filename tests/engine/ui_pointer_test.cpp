#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_view.hpp"
#include "ui_test_util.hpp"

using namespace eng;
using namespace eng::uitest;

namespace {

// A 600x500 list of 30 buttons (3 columns of 180x100, spacing 10, padding
// left 15 / top 10) centred on the canvas, and a popup (full-screen mask with
// its own button, a panel with an OK button) over it, hidden at first.
std::string listLayout(bool inertia = false) {
  std::string cells;
  for (int i = 0; i < 30; ++i) {
    if (i) cells += ",";
    cells += R"({"name": "Btn)" + std::to_string(i) + R"(", "rect": {"sizeDelta": [180, 100]},
      "components": [{"type": "Image", "sprite": "Images/UI/button_normal"}, {"type": "Button"}],
      "children": [{"name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Text", "text": "按钮)" +
             std::to_string(i) + R"(", "alignment": "MiddleCenter"}]}]})";
  }
  return R"({"name": "TestLayout", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "children": [
      {"name": "List", "rect": {"sizeDelta": [600, 500]},
       "components": [{"type": "Image", "color": "#00000020"},
                      {"type": "ScrollRect", "vertical": true, "inertia": )" +
         std::string(inertia ? "true" : "false") + R"(}],
       "children": [
         {"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          "children": [
            {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                         "sizeDelta": [0, 1090]},
             "components": [{"type": "GridLayoutGroup", "cellSize": [180, 100], "spacing": [10, 10],
                             "padding": {"left": 15, "top": 10}, "constraint": "FixedColumnCount",
                             "constraintCount": 3}],
             "children": [)" +
         cells + R"(]}]}]},
      {"name": "Popup", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "children": [
         {"name": "Mask", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          "components": [{"type": "Image", "color": "#00000080"}, {"type": "Button", "transition": "None"}]},
         {"name": "Panel", "rect": {"sizeDelta": [400, 300]},
          "components": [{"type": "Image", "sprite": "Images/UI/popup"}],
          "children": [{"name": "OkBtn", "rect": {"sizeDelta": [200, 80]},
                        "components": [{"type": "Image"}, {"type": "Button"}]}]}]}]})";
}

}  // namespace

class PointerEvents : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    root = build(listLayout());
    ASSERT_NE(root, nullptr);
    for (int i = 0; i < 30; ++i) {
      auto* b = root->findComponent<Button>("List/Viewport/Content/Btn" + std::to_string(i));
      ASSERT_NE(b, nullptr);
      b->onClick.addListener([this, i] { clicks.push_back("Btn" + std::to_string(i)); });
    }
    root->findComponent<Button>("Popup/Mask")->onClick.addListener([this] { clicks.push_back("Mask"); });
    root->findComponent<Button>("Popup/Panel/OkBtn")->onClick.addListener([this] { clicks.push_back("Ok"); });
    content = root->find("List/Viewport/Content")->rectTransform();
  }
  // Centre of cell i's rectangle on screen.
  Vec2 centreOf(int i) {
    Rect r = root->find("List/Viewport/Content/Btn" + std::to_string(i))->rectTransform()->worldRect();
    return r.center();
  }

  SceneObject* root = nullptr;
  RectTransform* content = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(PointerEvents, DragScrollsClippedCellsAndPopupMaskCatchesCoveredPresses) {
  // The grid put cell 7 (row 2, column 1) at x 265..445, y 560..660.
  EXPECT_EQ(centreOf(7), (Vec2{355, 610}));

  // A drag that starts on a button scrolls the list and never clicks it.
  drag({355, 610}, {355, 910});
  EXPECT_EQ(content->anchoredPosition(), (Vec2{0, 300}));
  EXPECT_TRUE(clicks.empty());

  // Cell 22 (row 7) now spans y 310..410 and the viewport ends at 390: its
  // visible strip takes a press, its clipped part does not.
  Rect r22 = root->find("List/Viewport/Content/Btn22")->rectTransform()->worldRect();
  EXPECT_EQ(r22.y, 310);
  tap(355, 400);
  tap(355, 350);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Btn22"}));

  // A press and a release on different buttons click neither.
  down(165, 800);
  up(355, 800);
  EXPECT_EQ(clicks.size(), 1u);

  // With the popup up, a press on a list button lands on the mask; the
  // popup's own button still works.
  clicks.clear();
  root->find("Popup")->setActive(true);
  frame();
  Vec2 c9 = centreOf(9);
  tap(c9.x, c9.y);
  tap(360, 640);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Mask", "Ok"}));
  EXPECT_EQ(EventSystem::get().raycast({360, 640}), root->find("Popup/Panel/OkBtn"));
}

TEST_F(PointerEvents, ScrollingStopsAtTheEndsAndFollowsTheWheel) {
  struct Case {
    Vec2 from, to;
    float expectedY;
  };
  // Content 1090 high in a 500 high viewport: 0 (top) to 590 (bottom).
  const Case cases[] = {
      {{355, 610}, {355, 410}, 0},     // dragging down at the top stays at the top
      {{355, 500}, {355, 1100}, 590},  // far past the end stops at the end
      {{355, 800}, {355, 600}, 390},
  };
  for (const auto& c : cases) {
    drag(c.from, c.to);
    EXPECT_EQ(content->anchoredPosition().y, c.expectedY);
  }
  EXPECT_TRUE(clicks.empty());
  auto* sv = root->findComponent<ScrollView>("List");
  EXPECT_NEAR(sv->verticalNormalizedPosition(), 1 - 390.0f / 590, 1e-4f);

  // Wheel up shows what lies above: 40 px a step.
  EventSystem::get().postWheel({360, 640}, 2);
  frame();
  EXPECT_EQ(content->anchoredPosition().y, 310);
  // Off the list the wheel does nothing.
  EventSystem::get().postWheel({360, 100}, 2);
  frame();
  EXPECT_EQ(content->anchoredPosition().y, 310);
  sv->setVerticalNormalizedPosition(1);
  EXPECT_EQ(content->anchoredPosition().y, 0);
}

namespace {
// A button subclass that counts its press hooks.
class CountingButton : public Button {
 public:
  int downs = 0, ups = 0;
  void onPointerDown(const PointerEventData& e) override {
    ++downs;
    Button::onPointerDown(e);
  }
  void onPointerUp(const PointerEventData& e) override {
    ++ups;
    Button::onPointerUp(e);
  }
};
}  // namespace

TEST_F(UiFixture, ButtonHooksRunWhenNotInteractableButClicksDoNot) {
  struct Case {
    bool interactable;
    int clicks;
  };
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    SceneObject* o = SceneObject::createUI("B");
    o->rectTransform()->setSizeDelta({200, 100});
    o->addComponent<Image>();
    auto* b = o->addComponent<CountingButton>();
    b->setInteractable(c.interactable);
    int clicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    frame();
    down(360, 640);
    EXPECT_EQ(b->isPressed(), c.interactable);
    up(360, 640);
    EXPECT_EQ(b->downs, 1);
    EXPECT_EQ(b->ups, 1);
    EXPECT_EQ(clicks, c.clicks) << c.interactable;
    // An inactive button takes no press at all.
    o->setActive(false);
    tap(360, 640);
    EXPECT_EQ(b->downs, 1);
    SceneObject::destroy(o);
    frame();
  }
}

// The disabled look: a button that cannot be pressed, or whose press can only
// be refused now (dimmed, still clickable), draws its disabled picture untinted
// in place of its sprite, which comes back with the button's look.
TEST_F(UiFixture, AButtonThatCannotBePressedOrIsDimmedDrawsItsDisabledPicture) {
  SceneObject* root = build(R"({"name": "R", "rect": {"sizeDelta": [720, 1280]}, "children": [
    {"name": "Buy", "rect": {"sizeDelta": [200, 100]}, "components": [
      {"type": "Image", "sprite": "Images/UI/button_green"},
      {"type": "Button", "disabledSprite": "Images/UI/button_disabled"}]},
    {"name": "Plain", "rect": {"anchoredPosition": [0, 300], "sizeDelta": [200, 100]}, "components": [
      {"type": "Image", "sprite": "Images/UI/button_green"}, {"type": "Button"}]}]})");
  ASSERT_NE(root, nullptr);
  auto* buy = root->findComponent<Button>("Buy");
  auto* image = root->findComponent<Image>("Buy");
  auto* plain = root->findComponent<Button>("Plain");
  auto* plainImage = root->findComponent<Image>("Plain");
  int clicks = 0;
  buy->onClick.addListener([&] { ++clicks; });
  const Color white{1, 1, 1, 1}, disabledTint = colorFromBytes(200, 200, 200, 128);
  struct Case {
    bool interactable, dimmed;
    const char* drawn;
    int clicks;  // after one more tap
  };
  const Case cases[] = {
      {true, false, "Images/UI/button_green", 1},     {true, true, "Images/UI/button_disabled", 2},
      {false, false, "Images/UI/button_disabled", 2}, {false, true, "Images/UI/button_disabled", 2},
      {true, false, "Images/UI/button_green", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.interactable ? "interactable" : "not interactable") +
                 (c.dimmed ? ", dimmed" : ""));
    buy->setInteractable(c.interactable);
    buy->setDimmed(c.dimmed);
    plain->setInteractable(c.interactable);
    plain->setDimmed(c.dimmed);
    EXPECT_EQ(image->drawnSpritePath(), c.drawn);
    EXPECT_EQ(image->spritePath(), "Images/UI/button_green");
    EXPECT_EQ(image->drawColor(), white);
    // Without a disabled picture the same states are the disabled tint.
    EXPECT_EQ(plainImage->drawnSpritePath(), "Images/UI/button_green");
    EXPECT_EQ(plainImage->drawColor(), buy->looksDisabled() ? disabledTint : white);
    tap(360, 640);
    EXPECT_EQ(clicks, c.clicks);
  }
  // A dimmed button held down shows the pressed tint over its disabled picture.
  buy->setDimmed(true);
  down(360, 640);
  EXPECT_EQ(image->drawnSpritePath(), "Images/UI/button_disabled");
  EXPECT_EQ(image->drawColor(), colorFromBytes(200, 200, 200, 255));
  up(360, 640);
  EXPECT_EQ(clicks, 4);
}

// A picture the owner set for a state is that state's look: neither the order
// of the calls nor the button's state puts the disabled picture over it, and
// a dimmed button with one still draws as refused (the disabled tint).
TEST_F(UiFixture, AButtonNeverDrawsItsDisabledPictureOverASpriteItsOwnerSet) {
  SceneObject* root = build(R"({"name": "R", "rect": {"sizeDelta": [720, 1280]}, "children": [
    {"name": "Claim", "rect": {"sizeDelta": [200, 100]}, "components": [
      {"type": "Image", "sprite": "Images/UI/button_green"},
      {"type": "Button", "disabledSprite": "Images/UI/button_disabled"}]}]})");
  ASSERT_NE(root, nullptr);
  auto* button = root->findComponent<Button>("Claim");
  auto* image = root->findComponent<Image>("Claim");
  const Color white{1, 1, 1, 1}, disabledTint = colorFromBytes(200, 200, 200, 128);
  button->setInteractable(false);
  EXPECT_EQ(image->drawnSpritePath(), "Images/UI/button_disabled");
  image->setSpritePath("Images/UI/button_dark");  // set after the state
  EXPECT_EQ(image->drawnSpritePath(), "Images/UI/button_dark");
  button->setInteractable(true);
  button->setInteractable(false);  // and before it
  EXPECT_EQ(image->drawnSpritePath(), "Images/UI/button_dark");
  EXPECT_EQ(image->drawColor(), white);
  button->setInteractable(true);
  button->setDimmed(true);
  EXPECT_EQ(image->drawnSpritePath(), "Images/UI/button_dark");
  EXPECT_EQ(image->drawColor(), disabledTint);
  button->setDimmed(false);
  EXPECT_EQ(image->drawColor(), white);
}

TEST_F(UiFixture, AClickHandlerMayDestroyItsOwnScreen) {
  SceneObject* screen = build(R"({"name": "Screen", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
    "children": [{"name": "Close", "rect": {"sizeDelta": [200, 100]},
                  "components": [{"type": "Image"}, {"type": "Button"}]}]})");
  ASSERT_NE(screen, nullptr);
  int clicks = 0;
  screen->findComponent<Button>("Close")->onClick.addListener([&] {
    ++clicks;
    SceneObject::destroy(screen);
  });
  tap(360, 640);
  tap(360, 640);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::get().raycast({360, 640}), nullptr);
}

TEST_F(UiFixture, AFlickGlidesOnAndStopsAtTheEnd) {
  SceneObject* root = build(listLayout(true));
  RectTransform* content = root->find("List/Viewport/Content")->rectTransform();
  auto* sv = root->findComponent<ScrollView>("List");
  // 100 px a frame upwards, then let go.
  down(355, 500);
  for (int y = 600; y <= 800; y += 100) move(355, float(y));
  up(355, 800);  // the release frame already glides past the 300 px dragged
  const float atRelease = content->anchoredPosition().y;
  EXPECT_GT(atRelease, 300);
  frame();
  EXPECT_GT(content->anchoredPosition().y, atRelease);  // still moving
  for (int i = 0; i < 600 && (sv->velocity().y != 0); ++i) frame();
  EXPECT_EQ(sv->velocity().y, 0);
  EXPECT_LE(content->anchoredPosition().y, 590);  // never past the end
  EXPECT_GT(content->anchoredPosition().y, 400);
}
