// What the frame keeps between frames (world poses, rectangles, the draw
// list, the camera and grid registries) must follow every change to the
// tree as if it were worked out anew.
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "ui_test_util.hpp"

using namespace eng;
using namespace eng::uitest;

namespace {

// Collects the draw list afresh and keeps the sprites that show, in draw order, so the vectors
// compared below check both which sprites show and which is drawn over which.
std::vector<SpriteRenderer*> shownSprites() {
  std::vector<SpriteRenderer*> out;
  for (const WorldDrawItem& w : collectDrawList().world)
    if (w.sprite && w.shown()) out.push_back(w.sprite);
  return out;
}

SpriteRenderer* sprite(const std::string& name, SceneObject* parent, int order) {
  SceneObject* o = SceneObject::create(name, parent);
  auto* s = o->addComponent<SpriteRenderer>();
  s->setSpritePath("Images/UI/icon_coin");
  s->setSortingOrder(order);
  return s;
}

// Poses are read between the changes, which fills the caches, so a change that failed to mark them
// stale would give back the earlier answer. The expected values are worked out by hand and not by
// a second call to the same code.
TEST_F(UiFixture, CachedPosesAndRectanglesFollowEveryChange) {
  SceneObject* map = SceneObject::create("Map");
  SceneObject* monster = SceneObject::create("Monster", map);
  SceneObject* img = SceneObject::create("Img", monster);
  img->setLocalPosition({0, 1, 0});
  EXPECT_EQ(img->position(), (Vec3{0, 1, 0}));
  monster->setPosition({3, 0, 0});
  EXPECT_EQ(img->position(), (Vec3{3, 1, 0}));
  map->setLocalScale({2, 2, 1});
  EXPECT_EQ(img->position(), (Vec3{6, 2, 0}));
  EXPECT_EQ(img->lossyScale(), (Vec3{2, 2, 1}));
  // The image stood at (6, 2), its point (3, 1) under the map doubled by the scale. A quarter turn
  // about z takes it to (-2, 6). The checks allow a small error since the sine and cosine of 90
  // degrees are not exact in floats.
  map->setLocalEulerAngles({0, 0, 90});
  EXPECT_NEAR(img->eulerAngles().z, 90, 1e-3f);
  EXPECT_NEAR(img->position().x, -2, 1e-4f);
  // setParent keeps the local pose and not the world one: the image jumps from (-2, 6) to its own
  // (0, 1) and loses the map's turn and scale.
  img->setParent(nullptr);
  EXPECT_EQ(img->position(), (Vec3{0, 1, 0})) << "a root's pose is its local one";
  EXPECT_EQ(img->eulerAngles(), (Vec3{0, 0, 0}));

  // A rectangle that stretches over its parent follows the parent's size,
  // and the canvas size reaches every rectangle.
  SceneObject* panel = SceneObject::createUI("Panel");
  panel->rectTransform()->setSizeDelta({200, 100});
  SceneObject* fill = SceneObject::createUI("Fill", panel);
  fill->rectTransform()->stretchToParent();
  // The panel lies in the middle of a 720x1280 canvas, at (360, 640), so 200x100 starts at (360 -
  // 100, 640 - 50) = (260, 590). At 300 wide the left edge goes to 360 - 150 = 210.
  EXPECT_EQ(fill->rectTransform()->worldRect(), (Rect{260, 590, 200, 100}));
  panel->rectTransform()->setSizeDelta({300, 100});
  EXPECT_EQ(fill->rectTransform()->worldRect(), (Rect{210, 590, 300, 100}));
  SceneObject* full = SceneObject::createUI("Full");
  full->rectTransform()->stretchToParent();
  // The canvas size belongs to the class and not to one object, so there is no subtree to start
  // from; rectangles already read must go stale wherever they are.
  RectTransform::setCanvasSize({800, 600});
  EXPECT_EQ(full->rectTransform()->worldRect(), (Rect{0, 0, 800, 600}));
  RectTransform::setCanvasSize({720, 1280});
  EXPECT_EQ(full->rectTransform()->worldRect(), (Rect{0, 0, 720, 1280}));
}

// A copy of o's chain from its root, made now: its poses are worked out
// from nothing.
SceneObject* freshChain(const SceneObject* o) {
  // Goes up to the root first, so a copy is made under a parent that already has its data. The
  // caller gets the copy of o itself and has to destroy the whole chain through its root.
  SceneObject* parent = o->parent() ? freshChain(o->parent()) : nullptr;
  SceneObject* c = SceneObject::createUI(o->name() + " copy", parent);
  c->rectTransform()->setData(o->rectTransform()->data());
  c->setLocalRotation(o->localRotation());
  c->setLocalScale(o->localScale());
  return c;
}

// Marking a pose stale stops at the first stale object, so a read that
// leaves any object fresh below a stale one would keep it stale for good.
// Reads and moves in the orders that could leave one so, each checked
// against a tree laid out from nothing.
TEST_F(UiFixture, KeptPosesFollowMovesWhateverWasReadBefore) {
  // Read asks for a pose and so fills the caches; the others change something. Under gives the
  // node a new parent, and Canvas changes the shared canvas size and ignores its node.
  enum Op { Read, Move, Grow, Scale, Under, Canvas };
  struct Step {
    Op op;
    char node;
    char other = 0;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In the second case reading C makes the chain fresh and moving A makes it stale; reading B then
  // freshens A and B and leaves C stale. The second move of A has to get past B again, and C must
  // show both moves, (70, -40) in all. The next two cases put B under D after D was moved and not
  // read since, so a fresh subtree meets a stale parent.
  const std::vector<Case> cases = {
      {"the grandchild read, then the root moved", {{Read, 'C'}, {Move, 'A'}}},
      {"the child read alone, the root moved twice", {{Read, 'C'}, {Move, 'A'}, {Read, 'B'}, {Move, 'A'}}},
      {"a read subtree put under a stale parent", {{Read, 'C'}, {Read, 'D'}, {Move, 'D'}, {Under, 'B', 'D'}}},
      {"a read subtree put under a stale parent that moves again",
       {{Read, 'C'}, {Read, 'D'}, {Move, 'D'}, {Under, 'B', 'D'}, {Move, 'D'}}},
      {"a subtree moved back after its new parent was read",
       {{Read, 'C'},
        {Move, 'A'},
        {Read, 'A'},
        {Under, 'B', 'D'},
        {Read, 'C'},
        {Grow, 'D'},
        {Under, 'B', 'A'},
        {Grow, 'A'}}},
      {"the root scaled after the grandchild and then the child were read",
       {{Read, 'C'}, {Scale, 'A'}, {Read, 'B'}, {Scale, 'A'}}},
      {"the canvas resized after the grandchild was read", {{Read, 'C'}, {Read, 'D'}, {Canvas, 'A'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // B stretches over A and C hangs on B's top right corner, so a change of size in A, and not
    // just a move, reaches C through two levels. D stands apart as the other parent.
    SceneObject* a = SceneObject::createUI("A");
    a->rectTransform()->setSizeDelta({400, 300});
    SceneObject* b = SceneObject::createUI("B", a);
    b->rectTransform()->stretchToParent();
    b->rectTransform()->setOffsetMin({20, 10});
    SceneObject* cc = SceneObject::createUI("C", b);
    cc->rectTransform()->setAnchors({1, 1}, {1, 1});
    cc->rectTransform()->setAnchoredPosition({-30, -15});
    SceneObject* d = SceneObject::createUI("D");
    d->rectTransform()->setAnchoredPosition({-100, 200});
    auto node = [&](char n) { return n == 'A' ? a : n == 'B' ? b : n == 'C' ? cc : d; };
    for (const Step& s : c.steps) {
      SceneObject* o = node(s.node);
      RectTransform* rt = o->rectTransform();
      switch (s.op) {
        case Read:
          o->position();
          break;
        case Move:
          rt->setAnchoredPosition(rt->anchoredPosition() + Vec2{35, -20});
          break;
        case Grow:
          rt->setSizeDelta(rt->sizeDelta() + Vec2{60, 40});
          break;
        case Scale:
          o->setLocalScale(o->localScale() * 1.5f);
          break;
        case Under:
          o->setParent(node(s.other));
          break;
        case Canvas:
          RectTransform::setCanvasSize({800, 600});
          break;
      }
    }
    // The comparison is exact: both sides run the same arithmetic on the same local values, so
    // rounding is no excuse for a difference.
    for (SceneObject* o : {a, b, cc, d}) {
      SceneObject* fresh = freshChain(o);
      EXPECT_EQ(o->position(), fresh->position()) << o->name();
      EXPECT_EQ(o->rectTransform()->worldRect(), fresh->rectTransform()->worldRect()) << o->name();
      SceneObject::destroy(fresh->root());
    }
    // The Canvas case leaves 800x600 behind. The size goes back after the comparison and not
    // before it, because the fresh chains have to be laid out on the same canvas.
    RectTransform::setCanvasSize({720, 1280});
    // B and C go with A or with D, wherever the case left them, so destroying the two roots is
    // enough.
    SceneObject::destroy(a);
    SceneObject::destroy(d);
    frame();
  }
}

TEST_F(UiFixture, ReparentingUnderTheSameParentKeepsTheSiblingPlace) {
  SceneObject* map = SceneObject::create("Map");
  SceneObject* a = SceneObject::create("A", map);
  SceneObject* b = SceneObject::create("B", map);
  // Naming the present parent succeeds and leaves A first. Taking it out and adding it at the end
  // would give {b, a}.
  EXPECT_TRUE(a->setParent(map));
  EXPECT_EQ(map->children(), (std::vector<SceneObject*>{a, b}));
}

TEST_F(UiFixture, KeptDrawListFollowsActivationOrderAndDestruction) {
  SceneObject* map = SceneObject::create("Map");
  SpriteRenderer* a = sprite("A", map, 1);
  SpriteRenderer* b = sprite("B", map, 0);
  SpriteRenderer* c = sprite("C", map, 1);
  // Lower sorting orders come first and ties follow the tree: B has 0, then A and C with 1 in
  // child order.
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{b, a, c}));
  a->sceneObject()->setActive(false);  // a pooled object put away
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{b, c}));
  a->sceneObject()->setActive(true);
  b->setSortingOrder(2);
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{a, c, b}));
  c->setEnabled(false);
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{a, b}));
  SceneObject::destroy(a->sceneObject());
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{b}));
  frame();
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{b}));

  // A press reaches what is drawn on top, and nothing once that is hidden.
  SceneObject* button = build(R"({"name": "Btn", "rect": {"sizeDelta": [200, 100]},
    "components": [{"type": "Image"}]})");
  ASSERT_NE(button, nullptr);
  // (360, 640) is the middle of the canvas, where the 200x100 button covers x 260..460 and y
  // 590..690. Once it is hidden the same point gives null, although sprite B still shows.
  EXPECT_EQ(EventSystem::get().raycast({360, 640}), button);
  button->setActive(false);
  EXPECT_EQ(EventSystem::get().raycast({360, 640}), nullptr);
}

TEST_F(UiFixture, PooledCopiesTakeTheirTreePlaceInTheKeptDrawList) {
  SceneObject* map = SceneObject::create("Map");
  SpriteRenderer* a = sprite("A", map, 1);
  SpriteRenderer* b = sprite("B", map, 0);
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{b, a}));
  // Copies are made at the top of the scene and then put under the map.
  SpriteRenderer* n = sprite("N", nullptr, 1);
  SpriteRenderer* r = sprite("R", nullptr, 0);
  n->sceneObject()->setParent(map);
  // N is now the map's last child and R stands at the top after the map. With order 0 come B and
  // then R, with order 1 A and then N: the sorting order decides first, across parents.
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{b, r, a, n}));
  SceneObject* later = SceneObject::create("Later");
  SpriteRenderer* inner = sprite("Inner", later, 0);
  SpriteRenderer* first = sprite("First", map, 0);
  first->sceneObject()->setAsFirstSibling();
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{first, b, r, inner, a, n}));
  // A copy that waited at the top since an earlier frame.
  SpriteRenderer* waited = sprite("Waited", nullptr, 0);
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{first, b, r, inner, waited, a, n}));
  // Waited leaves its place after Inner for the end of the map's children. Its order 0 keeps it
  // ahead of A and N, so it lands between B and R.
  waited->sceneObject()->setParent(map);
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{first, b, waited, r, inner, a, n}));
}

// After any run of changes the kept list is the one a walk of the whole
// tree gives.
TEST_F(UiFixture, KeptDrawListMatchesAWholeWalkAfterEveryChange) {
  using WorldKey = std::tuple<SpriteRenderer*, SceneObject*, int>;
  using UiKey = std::tuple<Graphic*, SceneObject*, bool, float, float, float, float>;
  // Copies the list into plain values, because collectDrawList returns a reference and a later
  // call may change what it refers to. The flag beside the clip rectangle tells an item with no
  // clip from one whose clip is empty, as both would read as zeros.
  auto snapshot = [] {
    const DrawList& list = collectDrawList();
    std::vector<WorldKey> world;
    for (const WorldDrawItem& w : list.world) world.emplace_back(w.sprite, w.node, w.order);
    std::vector<UiKey> ui;
    for (const UiDrawItem& u : list.ui) {
      const RectF* clip = list.clipOf(u);
      RectF r = clip ? *clip : RectF{};
      ui.emplace_back(u.graphic, u.node, clip != nullptr, r.x, r.y, r.w, r.h);
    }
    return std::make_pair(world, ui);
  };
  // The seed is fixed, so a round that fails does so again with the same run of changes.
  std::mt19937 rng(7);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  std::vector<SceneObject*> objects{SceneObject::create("Map")};
  SceneObject* panel = SceneObject::createUI("Panel");
  panel->rectTransform()->setSizeDelta({300, 200});
  panel->addComponent<RectMask>();
  objects.push_back(panel);
  // Makes a random object and adds it to the pool. A child takes its parent's kind, UI or world,
  // and a root is one or the other. Some get nothing to draw, so the walk also meets plain nodes.
  auto make = [&](SceneObject* parent) {
    const bool ui = parent ? parent->rectTransform() != nullptr : pick(2) == 0;
    SceneObject* o = ui ? SceneObject::createUI("U", parent) : SceneObject::create("W", parent);
    if (ui) {
      o->rectTransform()->setSizeDelta({float(50 + pick(300)), 80});
      if (pick(4) == 0) o->addComponent<RectMask>();
      if (pick(3) != 0) o->addComponent<Image>();
    } else if (pick(3) != 0) {
      auto* s = o->addComponent<SpriteRenderer>();
      s->setSortingOrder(static_cast<int>(pick(3)));
    }
    objects.push_back(o);
    return o;
  };
  for (int round = 0; round < 200; ++round) {
    for (int step = 0, steps = 1 + static_cast<int>(pick(6)); step < steps; ++step) {
      SceneObject* some = objects[pick(objects.size())];
      switch (pick(10)) {
        case 0:
        case 1: {  // a copy at the top, with children, then perhaps put somewhere
          SceneObject* top = make(nullptr);
          for (int i = 0, n = static_cast<int>(pick(3)); i < n; ++i) make(pick(2) ? top : objects.back());
          // some was picked before top was made, so it cannot lie under top and the move cannot
          // close a loop.
          if (pick(3) != 0) top->setParent(some);
          break;
        }
        case 2:
          make(some);
          break;
        case 3:  // put away and taken again: no change to the tree
          some->setActive(false);
          some->setActive(true);
          break;
        case 4:
          if (some != objects[0] && some != panel) SceneObject::destroy(some);
          break;
        case 5:
          if (round % 4 == 3) some->setAsFirstSibling();
          break;
        case 6:
          if (auto* s = some->getComponent<SpriteRenderer>(); s && round % 4 == 3)
            s->setSortingOrder(static_cast<int>(pick(3)));
          break;
        // Values 7 to 9 land here, so about three steps in ten are moves. The condition leaves out
        // a new parent that is some itself or lies under it, and one move in four goes to the top
        // of the scene.
        default:  // an older object moved, as a pooled copy is when it is taken
          if (SceneObject* other = objects[pick(objects.size())]; other != some && !other->isChildOf(some))
            some->setParent(pick(4) ? other : nullptr);
          break;
      }
      // Destroying an object takes its subtree with it, so the pool is swept by flag and not just
      // for the object named. The sweep comes before the next pick, which could otherwise land on
      // a destroyed object.
      std::erase_if(objects, [](SceneObject* o) { return o->isDestroyed(); });
    }
    // The kept list has to be read first: once noteTreeChange has run, the list is built again and
    // the comparison would be between two whole walks.
    auto kept = snapshot();
    SceneObject::noteTreeChange();  // walk everything again
    EXPECT_EQ(kept, snapshot()) << "round " << round;
    if (round % 7 == 6) frame();
  }
}

// The null renderer that keeps the images it was asked to draw.
class ImageRecorder : public NullRenderer {
 public:
  ImageRecorder() : NullRenderer(GLIMMER_SOURCE_DIR "/assets") {}
  struct Drawn {
    std::string path;
    Color tint;
    bool flipX;
  };
  // Notes what would be drawn and draws nothing. The list grows until the test clears it, which it
  // does before each draw.
  void drawImage(const std::string& path, const RectF&, const ImageDrawOptions& o) override {
    images.push_back({path, o.tint, o.flipX});
  }
  std::vector<Drawn> images;
};

PropertyValue rgba(float r, float g, float b, float a) {
  return PropertyValue(PropertyValue::List{r, g, b, a});
}

// A sprite keeps what drawing reads (its tint is its colour times its
// material's tint): every setter keeps that in step.
TEST_F(UiFixture, SpriteDrawsItsColourTimesItsMaterialTintAfterEveryChange) {
  build(
      R"({"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "tag": "MainCamera"}]})");
  SceneObject* o = build(R"({"name": "Body", "components": [{"type": "SpriteRenderer",
    "sprite": "Images/UI/icon_coin", "color": [1, 0.5, 0.25, 1], "flipX": true}]})");
  auto* sr = o->getComponent<SpriteRenderer>();
  struct Step {
    const char* what;
    std::function<void()> change;
    std::string path;  // empty: nothing drawn
    Color tint;
    bool flipX;
  };
  // The steps build on each other: colour (0.5, 1, 1, 0.5) times the material's (1, 0, 0.5, 1)
  // gives (0.5, 0, 0.5, 0.5), and white then leaves the material's tint alone. _TintColor takes
  // the place of _Color and is not multiplied with it, or green would stay 0. The tint also
  // outlasts the step with no picture.
  const std::vector<Step> steps = {
      {"as built", [] {}, "Images/UI/icon_coin", {1, 0.5f, 0.25f, 1}, true},
      {"a colour",
       [&] {
         sr->setColor({0.5f, 1, 1, 0.5f});
       },
       "Images/UI/icon_coin",
       {0.5f, 1, 1, 0.5f},
       true},
      {"a material tint",
       [&] { sr->setMaterialProperty("_Color", rgba(1, 0, 0.5f, 1)); },
       "Images/UI/icon_coin",
       {0.5f, 0, 0.5f, 0.5f},
       true},
      {"the colour by name",
       [&] { sr->setProperty("color", rgba(1, 1, 1, 1)); },
       "Images/UI/icon_coin",
       {1, 0, 0.5f, 1},
       true},
      {"the other tint name",
       [&] { sr->setMaterialProperty("_TintColor", rgba(0.25f, 1, 1, 0.5f)); },
       "Images/UI/icon_coin",
       {0.25f, 1, 1, 0.5f},
       true},
      {"a value that is no tint",
       [&] { sr->setMaterialProperty("_Glow", rgba(0, 0, 0, 0)); },
       "Images/UI/icon_coin",
       {0.25f, 1, 1, 0.5f},
       true},
      {"unflipped", [&] { sr->setFlipX(false); }, "Images/UI/icon_coin", {0.25f, 1, 1, 0.5f}, false},
      {"no picture", [&] { sr->setSpritePath(""); }, "", {}, false},
      {"another picture",
       [&] { sr->setSpritePath("Images/UI/icon_diamond"); },
       "Images/UI/icon_diamond",
       {0.25f, 1, 1, 0.5f},
       false},
  };
  ImageRecorder r;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    r.images.clear();
    UiRuntime::drawScene(r);
    if (step.path.empty()) {
      EXPECT_TRUE(r.images.empty());
      continue;
    }
    ASSERT_EQ(r.images.size(), 1u);
    EXPECT_EQ(r.images[0].path, step.path);
    EXPECT_EQ(r.images[0].tint, step.tint);
    EXPECT_EQ(r.images[0].flipX, step.flipX);
  }
}

TEST_F(UiFixture, MainCameraIsTheTaggedOneElseTheFirstInTheTree) {
  SceneObject* second = SceneObject::create("Second");
  SceneObject* first = SceneObject::create("First");
  first->setSiblingIndex(0);
  auto* early = second->addComponent<Camera>();
  auto* late = first->addComponent<Camera>();  // made after the other, first in the tree
  EXPECT_EQ(Camera::main(), late);
  PropertyBag tag;
  tag.set("tag", PropertyValue(std::string("MainCamera")));
  early->configure(tag);
  EXPECT_EQ(Camera::main(), early);
  // A tagged camera that is inactive does not count, so the choice falls back to the first in the
  // tree. With that one destroyed, main() is null rather than the inactive camera.
  second->setActive(false);
  EXPECT_EQ(Camera::main(), late);
  SceneObject::destroy(first);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(UiFixture, GridLaysOutAgainOnlyWhenSomethingItPlacesChanged) {
  SceneObject* grid = build(R"({"name": "Grid", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1],
    "pivot": [0, 1], "sizeDelta": [300, 300]}, "components": [{"type": "GridLayoutGroup",
    "cellSize": [100, 100], "constraint": "FixedColumnCount", "constraintCount": 3}],
    "children": [{"name": "C0", "rect": {}}, {"name": "C1", "rect": {}}, {"name": "C2", "rect": {}}]})");
  ASSERT_NE(grid, nullptr);
  RectTransform* c1 = grid->find("C1")->rectTransform();
  const Vec2 placed = c1->anchoredPosition();
  c1->setAnchoredPosition({999, 999});  // moved by hand: put back at the end of the frame
  frame();
  EXPECT_EQ(c1->anchoredPosition(), placed);
  // C1 moves into the first column and C2 into the second, so C1 ends one cell width of 100 to the
  // left of C2 in the same row.
  grid->find("C0")->setActive(false);  // leaves no hole
  frame();
  const Vec2 next = grid->find("C2")->rectTransform()->anchoredPosition();
  EXPECT_EQ(c1->anchoredPosition(), (Vec2{next.x - 100, next.y}));
  SceneObject* c3 = SceneObject::createUI("C3", grid);
  frame();
  EXPECT_EQ(c3->rectTransform()->sizeDelta(), (Vec2{100, 100}));
  grid->getComponent<GridLayout>()->setCellSize({50, 50});
  frame();
  EXPECT_EQ(c3->rectTransform()->sizeDelta(), (Vec2{50, 50}));
}

}  // namespace

// The tree has one change slot, held by the draw list's log. A second
// listener is refused out loud and the kept list goes on hearing every change.
TEST_F(UiFixture, ASecondTreeChangeListenerIsRefusedAndTheDrawListKeepsItsReports) {
  // Counts the four kinds of report alike, so heard stays 0 only while nothing at all is passed to
  // this listener.
  struct Counter final : TreeChangeListener {
    int heard = 0;
    void changedAnywhere() override { ++heard; }
    void changedAt(const SceneObject*) override { ++heard; }
    void placed(SceneObject&) override { ++heard; }
    void reordered(const SceneObject&) override { ++heard; }
  };
  SceneObject* map = SceneObject::create("Map");
  SpriteRenderer* a = sprite("A", map, 0);
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{a}));
  TreeChangeListener* holder = SceneObject::treeChangeListener();
  ASSERT_NE(holder, nullptr) << "the draw list keeps a change log";

  Counter second;
  std::vector<std::string> lines;
  const int id = Log::subscribeEngineMessages([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  EXPECT_FALSE(SceneObject::setTreeChangeListener(&second));
  EXPECT_FALSE(SceneObject::clearTreeChangeListener(&second)) << "only the holder empties the slot";
  // The handler writes to a local vector, so it is taken off before the ASSERT below can return
  // from the test.
  Log::unsubscribeEngineMessages(id);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("setTreeChangeListener refused"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("clearTreeChangeListener refused"), std::string::npos) << lines[1];
  EXPECT_EQ(SceneObject::treeChangeListener(), holder);

  SpriteRenderer* b = sprite("B", map, 1);
  EXPECT_EQ(shownSprites(), (std::vector<SpriteRenderer*>{a, b}));
  EXPECT_EQ(second.heard, 0);
  EXPECT_TRUE(SceneObject::setTreeChangeListener(holder)) << "the holder registering again is no change";
}
