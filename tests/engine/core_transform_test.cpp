/*
 * Checks how positions, turns, scales and rectangles combine along the parent chain, how children
 * are ordered and moved, when handles stop answering, and how PropertyBag converts or refuses
 * values. The transform tests build small trees in the shared engine and compare them with values
 * worked out by hand. They destroy almost nothing themselves and rely on the fixture to reset the
 * engine before and after; the PropertyBag test needs no engine and stands outside the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/property_bag.hpp"

using namespace eng;

namespace {

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::get().reset(); }
  void TearDown() override { Engine::get().reset(); }
};

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPositionFollowsParentPositionRotationAndScale) {
  SceneObject* map = SceneObject::create("Map");
  map->setLocalPosition({1, 2, 0});
  map->setLocalEulerAngles({0, 0, 90});
  map->setLocalScale({2, 2, 1});
  SceneObject* hero = SceneObject::create("Hero", map);
  hero->setLocalPosition({1, 0, 0});
  expectNear(hero->position(), {1, 4, 0});  // (1,0) scaled 2, turned 90 degrees, moved (1,2)
  // The world position is carried back through the parent: (-3, 1.71) less (1, 2) is (-4, -0.29),
  // turned back 90 degrees (-0.29, 4), halved (-0.145, 2). That local value is also where the hero
  // stands once it has no parent.
  hero->setPosition({-3, 1.71f, 0});
  expectNear(hero->position(), {-3, 1.71f, 0});
  expectNear(map->inverseTransformPoint(hero->position()), hero->localPosition());
  // Reparenting keeps the local values, not the world position.
  hero->setParent(nullptr);
  expectNear(hero->position(), hero->localPosition());
}

TEST_F(TransformTest, UpAxisTurnsAlongADirection) {
  struct Case {
    Vec3 dir;
    float zDegrees;
  };
  // Without a turn up is +y, and angles grow counterclockwise, so up is (-sin z, cos z): 270 gives
  // (1, 0), and 135 gives about (-0.71, -0.71). A quarter turn to the right reads as 270, not -90.
  for (Case c : {Case{{1, 0, 0}, 270}, Case{{0, 1, 0}, 0}, Case{{-1, 0, 0}, 90}, Case{{0, -1, 0}, 180},
                 Case{{-1, -1, 0}, 135}}) {
    SceneObject* b = SceneObject::create("Bullet");
    b->setUp(c.dir);
    expectNear(b->up(), c.dir.normalized());
    EXPECT_NEAR(b->eulerAngles().z, c.zDegrees, 1e-3f) << c.dir.x << "," << c.dir.y;
  }
  // Under a turned parent the world up still points along the direction.
  SceneObject* p = SceneObject::create("P");
  p->setLocalEulerAngles({0, 0, 30});
  SceneObject* s = SceneObject::create("Sword", p);
  // The direction is in world space: with the parent at 30 degrees, the local turn has to supply
  // 150 to reach 180.
  s->setUp({0, -1, 0});
  expectNear(s->up(), {0, -1, 0});
}

TEST_F(TransformTest, RectangleLayoutMatchesAnchorsPivotAndOffsets) {
  SceneObject* root = SceneObject::createUI("UIRoot");
  root->rectTransform()->stretchToParent();
  EXPECT_EQ(root->rectTransform()->size(), (Vec2{720, 1280}));
  expectNear(root->position(), {360, 640, 0});

  struct Case {
    const char* name;
    RectTransformData d;
    Vec2 size;
    Rect world;
  };
  // The pairs are the lower and upper anchor, the pivot, the pivot's offset from its anchor point,
  // and the size added to the anchor span. Centred: the anchor point (360, 640) plus (10, 20) puts
  // the pivot at (370, 660), and taking off half of 200 by 100 gives the corner (270, 610).
  // Stretched: 720 - 40 = 680 leaves 20 on each side. Top bar: with pivot y at 1 it hangs 100 down
  // from 1280, so it starts at 1180.
  Case cases[] = {
      {"centred",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100}},
       {200, 100},
       {270, 610, 200, 100}},
      {"stretched with margins",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
       {680, 1240},
       {20, 20, 680, 1240}},
      {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}}, {720, 100}, {0, 1180, 720, 100}},
      {"bottom-left corner pivot", {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 60}}, {50, 60}, {5, 5, 50, 60}},
  };
  for (const Case& c : cases) {
    SceneObject* n = SceneObject::createUI(c.name, root);
    n->rectTransform()->setData(c.d);
    EXPECT_EQ(n->rectTransform()->size(), c.size) << c.name;
    EXPECT_EQ(n->rectTransform()->worldRect(), c.world) << c.name;
  }

  // Corner offsets: both (0, 0) on a stretched node fill the parent.
  SceneObject* screen = SceneObject::createUI("Screen", root);
  RectTransform* rt = screen->rectTransform();
  rt->setAnchors({0, 0}, {1, 1});
  rt->setOffsetMin({10, 20});
  // Offsets run from the anchors to the node's corners, so the upper one is negative when the
  // corner lies inside the parent: the width is 720 - 10 - 30 = 680 and the height 1280 - 20 - 40
  // = 1220.
  rt->setOffsetMax({-30, -40});
  EXPECT_EQ(rt->offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(rt->offsetMax(), (Vec2{-30, -40}));
  EXPECT_EQ(rt->worldRect(), (Rect{10, 20, 680, 1220}));
  rt->setOffsetMin({0, 0});
  rt->setOffsetMax({0, 0});
  screen->setLocalPosition({0, 0, 0});
  EXPECT_EQ(rt->worldRect(), (Rect{0, 0, 720, 1280}));

  // Screen point to local point, and world position of a floating text.
  SceneObject* panel = SceneObject::createUI("Panel", screen);
  panel->rectTransform()->setData({{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {100, 100}});
  Vec2 local;
  // Local points count from the pivot, here at (100, 100) on the screen, so (120, 90) becomes (20,
  // -10).
  ASSERT_TRUE(panel->rectTransform()->screenPointToLocalPoint({120, 90}, local));
  EXPECT_EQ(local, (Vec2{20, -10}));
  SceneObject* txt = SceneObject::createUI("Text", panel);
  txt->setPosition({300, 900, 0});
  expectNear(txt->position(), {300, 900, 0});
}

TEST_F(TransformTest, SiblingOrderAndReparentingAppendLast) {
  SceneObject* a = SceneObject::create("A");
  SceneObject* b = SceneObject::create("B");
  SceneObject* c1 = SceneObject::create("C1", a);
  SceneObject* c2 = SceneObject::create("C2", a);
  SceneObject* c3 = SceneObject::create("C3", b);
  c3->setParent(a);
  EXPECT_EQ(a->children(), (std::vector<SceneObject*>{c1, c2, c3}));
  c1->setAsLastSibling();
  EXPECT_EQ(a->children(), (std::vector<SceneObject*>{c2, c3, c1}));
  c1->setSiblingIndex(0);
  EXPECT_EQ(a->child(0), c1);
  struct Marker : Component {};
  auto* m = a->addComponent<Marker>();
  EXPECT_EQ(c1->getComponentInParent<Marker>(), m);
  EXPECT_EQ(b->getComponentInParent<Marker>(), nullptr);
  EXPECT_FALSE(a->setParent(c1));  // would make a loop
  EXPECT_EQ(a->parent(), nullptr);
  b->setActive(false);
  c2->setParent(b);
  EXPECT_FALSE(c2->activeInHierarchy());
  EXPECT_TRUE(c2->activeSelf());
}

TEST_F(TransformTest, HandlesReadNoneAfterDestroyAndNeverReviveOnSlotReuse) {
  SceneObject* a = SceneObject::create("A");
  ObjHandle h = a;
  SceneObject::destroy(a);
  EXPECT_FALSE(h);
  // The handle reads none even before this frame, which finishes the destruction.
  Engine::get().runFrame(0.1f);
  // New objects may take the freed slot; the old handle stays none.
  for (int i = 0; i < 10; ++i) SceneObject::create("N");
  EXPECT_FALSE(h);
  EXPECT_EQ(h.get(), nullptr);
}

TEST(PropertyBag, TypedGettersFallBackToDefaults) {
  PropertyBag b;
  b.set("text", "开始");
  b.set("size", 24);
  b.set("alpha", 0.5);
  b.set("on", true);
  b.set("hex", "#FF000080");
  b.set("rgba", PropertyValue::List{1, 0.5, 0, 1});
  b.set("pos", Vec2{3, 4});
  EXPECT_EQ(b.getString("text"), "开始");
  EXPECT_EQ(b.getString("missing", "x"), "x");
  EXPECT_EQ(b.getInt("size"), 24);
  EXPECT_FLOAT_EQ(b.getFloat("size"), 24.0f);
  EXPECT_EQ(b.getInt("alpha"), 0);
  EXPECT_EQ(b.getInt("text", -1), -1);  // a text is not a number
  EXPECT_TRUE(b.getBool("on"));
  EXPECT_FALSE(b.getBool("size", false));
  Color red = b.getColor("hex");
  EXPECT_FLOAT_EQ(red.r, 1);
  // The last two hex digits are alpha: 80 is 128, so 128 / 255 or about 0.502.
  EXPECT_NEAR(red.a, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(b.getColor("rgba").g, 0.5f);
  EXPECT_EQ(b.getColor("text", Color{0, 0, 0, 1}), (Color{0, 0, 0, 1}));
  EXPECT_EQ(b.getVec2("pos"), (Vec2{3, 4}));
  EXPECT_EQ(b.getVec2("text", {7, 7}), (Vec2{7, 7}));
  b.set("size", 30);  // replaces in place
  // Entries keep the order in which their keys were first set, so size stays second, after text.
  EXPECT_EQ(b.entries()[1].first, "size");
  EXPECT_EQ(b.getInt("size"), 30);
  EXPECT_EQ(PropertyValue(PropertyValue::Object{{"a", 1}, {"b", "x\"y"}}).toJson(), R"({"a":1,"b":"x\"y"})");
}

}  // namespace
