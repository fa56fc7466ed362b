// The touch joystick, driven by pointer drags through the UI event system,
// and the spinning component.
#include "game/battle/scene_utils.hpp"

#include "../battle/battle_fixture.hpp"
#include "engine/core/input.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_renderer.hpp"

using namespace battle_test;

namespace {

// Plain pointers into the scene, which owns the nodes. The base and knob hang below root, so
// destroying root ends them all and leaves these pointers dangling.
struct Joystick {
  eng::SceneObject* root = nullptr;
  eng::SceneObject* bg = nullptr;
  eng::SceneObject* thumb = nullptr;
  MyJoystickCtrl* ctrl = nullptr;
};

// A full-screen catcher holding a 200-wide base at the centre and its knob.
Joystick makeJoystick(JoystickType type) {
  Joystick j;
  j.root = eng::SceneObject::createUI("Joy", UIManager::Instance().topLayer);
  j.root->rectTransform()->stretchToParent();
  // Fully transparent, but still an image for the pointer to hit. The drag events reach the
  // controller on this node through it.
  j.root->addComponent<eng::Image>()->setColor(eng::Color{0, 0, 0, 0});
  j.bg = eng::SceneObject::createUI("Bg", j.root);
  j.bg->rectTransform()->setSizeDelta({200, 200});
  j.bg->addComponent<eng::Image>();
  j.thumb = eng::SceneObject::createUI("Thumb", j.bg);
  j.thumb->rectTransform()->setSizeDelta({80, 80});
  j.thumb->addComponent<eng::Image>();
  j.ctrl = j.root->addComponent<MyJoystickCtrl>();
  // The fields are filled in before the first frame runs, because the controller sets itself up
  // from them then: it takes its reach from the base and hides the base for the types that need
  // it.
  j.ctrl->type = type;
  j.ctrl->background = j.bg;
  j.ctrl->thumb = j.thumb;
  return j;
}

void move(eng::TestHost& host, eng::Vec2 p) {
  // The position is set as state and also posted as an event, so code that polls the pointer and
  // code that waits for events see the same place in the frame that follows.
  eng::Input::get().setPointerPosition(p);
  eng::Input::get().postPointer({eng::PointerEvent::Type::Move, p, 0});
  host.runFrames(1);
}

TEST(SceneUtils, JoystickDragReportsTheOffsetAndHoldsTheKnobAtItsReach) {
  auto host = bootToLobby();
  struct Case {
    JoystickType type;
    bool hiddenAtRest;
    // A value of -1 means that the movement is not checked. FollowMove drags its base along by
    // what exceeds the reach: 300 of pull less 100 of reach is 200.
    float baseMovesX;  // base x after the long drag, relative to where the drag began
  } cases[] = {
      {JoystickType::Normal, false, -1},
      {JoystickType::PosCanChange, true, 0},
      {JoystickType::FollowMove, true, 200},
  };
  const eng::Vec2 centre{360, 640};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Joystick j = makeJoystick(c.type);
    host->runFrames(1);
    // Half the width of the 200-wide base.
    EXPECT_FLOAT_EQ(j.ctrl->maxDragDist, 100.0f);
    EXPECT_EQ(j.bg->activeSelf(), !c.hiddenAtRest);
    // The base must let the pointer through, or it would take the press meant for the full-screen
    // node behind it.
    EXPECT_FALSE(j.bg->getComponent<eng::Image>()->raycastTarget());

    host->pointerAt(centre, true);
    host->runFrames(1);
    eng::Vec2 begin{centre.x + 20, centre.y};
    move(*host, begin);  // past the drag threshold: the drag begins here
    EXPECT_TRUE(j.ctrl->inDrag);
    EXPECT_TRUE(j.bg->activeSelf());
    float baseX = j.bg->localPosition().x;
    if (c.type != JoystickType::Normal) {
      EXPECT_FLOAT_EQ(baseX, 20.0f) << "the base comes under the finger";
    }

    move(*host, {begin.x + 300, begin.y});
    eng::Vec2 v = j.ctrl->GetDirAndDist();
    // The offset is measured from the base's place when the drag began. Normal keeps its base at
    // the centre and reports 680 - 360 = 320; the other two have moved it by 20 and report 300.
    EXPECT_FLOAT_EQ(v.x, begin.x + 300 - (centre.x + baseX)) << "the full offset, unclamped";
    EXPECT_FLOAT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(j.ctrl->GetDir().x, 1.0f);
    EXPECT_FLOAT_EQ(j.thumb->localPosition().x, 100.0f) << "the knob stops at the reach";
    if (c.baseMovesX >= 0) {
      EXPECT_FLOAT_EQ(j.bg->localPosition().x - baseX, c.baseMovesX);
    }

    // The axes are set before the release, so the keyboard value is already there when the drag
    // ends and the controller goes back to reading it.
    eng::Input::get().setAxis("Horizontal", 0.5f);
    eng::Input::get().setAxis("Vertical", 0.5f);
    host->pointerAt({begin.x + 300, begin.y}, false);
    host->runFrames(1);
    EXPECT_FALSE(j.ctrl->inDrag);
    EXPECT_EQ(j.bg->activeSelf(), !c.hiddenAtRest);
    // The end left v at zero; the frames after it read the keyboard axes.
    host->runFrames(1);
    // The axes give a direction of length 1: (0.5, 0.5) divided by its length 0.7071 is 0.7071 on
    // both sides.
    EXPECT_NEAR(j.ctrl->GetDirAndDist().x, 0.7071f, 1e-4f);
    EXPECT_NEAR(j.ctrl->GetDirAndDist().y, 0.7071f, 1e-4f);
    EXPECT_LT(j.thumb->rectTransform()->anchoredPosition().x, 100.0f) << "the knob drifts home";
    // The input is shared between the cases, so the axes go back to zero, and one frame shows that
    // the reported value follows them.
    eng::Input::get().setAxis("Horizontal", 0);
    eng::Input::get().setAxis("Vertical", 0);
    host->runFrames(1);
    EXPECT_EQ(j.ctrl->GetDirAndDist().x, 0.0f);
    eng::SceneObject::destroy(j.root);
    // Lets the removal take effect before the next case puts its own full-screen node in the same
    // place.
    host->runFrames(1);
  }
}

TEST(SceneUtils, RotateSpinsAHundredDegreesASecondAboutY) {
  auto host = bootToLobby();
  eng::SceneObject* n = eng::SceneObject::create("Spin", battle().mapTransform.get());
  auto* r = n->addComponent<Rotate>();
  host->runFrames(17);  // the first frame starts it, then 16 updates of 1/16 s
  // Sixteen updates of 6.25 degrees make 100. The tolerance of 7 allows for one update more or
  // less, depending on the frame in which the component starts.
  EXPECT_NEAR(r->angle.y, 100.0f, 7.0f);
  EXPECT_NEAR(n->eulerAngles().y, r->angle.y, 0.01f);
}

TEST(SceneUtils, RendererValuesAreSetOneByOneAndTheOthersSurvive) {
  auto host = bootToLobby();
  eng::SceneObject* n = eng::SceneObject::create("Painted", battle().mapTransform.get());
  auto* r = n->addComponent<eng::SpriteRenderer>();
  BattleUtils::SetRendererMaterialPropertyBlockFloat(r, "_Fade", 0.25f);
  BattleUtils::SetRendererMaterialPropertyBlockInt(r, "_Mode", 3);
  BattleUtils::SetRendererMaterialPropertyBlockColor2(r, "_Color", 1, 0, 0, 0.5f);
  BattleUtils::SetRendererMaterialPropertyBlockVector2(r, "_Offset", 1, 2, 3, 4);
  // The four values were written one after another into the same renderer. Finding the first one
  // still there shows that a later write does not replace the whole set.
  ASSERT_NE(r->materialProperty("_Fade"), nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(r->materialProperty("_Fade")->asFloat(0)), 0.25f);
  ASSERT_NE(r->materialProperty("_Mode"), nullptr);
  EXPECT_EQ(r->materialProperty("_Mode")->asInt(0), 3);
  ASSERT_NE(r->materialProperty("_Color"), nullptr);
  EXPECT_NEAR(r->materialProperty("_Color")->asColor({}).a, 0.5f, 0.01f);
  EXPECT_NE(r->materialProperty("_Offset"), nullptr);
  BattleUtils::SetRendererMaterialPropertyBlockFloat(nullptr, "_Fade", 1);  // no renderer: nothing happens

  eng::SceneObject* child = eng::SceneObject::create("Child", n);
  eng::SceneObject* off = eng::SceneObject::create("Off", n);
  // Switched off after it was made and before the layer is set, so the walk down from n meets one
  // active child and one inactive child.
  off->setActive(false);
  BattleUtils::SetAllLayer(n, 5);
  EXPECT_EQ(n->layer(), 5);
  EXPECT_EQ(child->layer(), 5);
  EXPECT_EQ(off->layer(), 0) << "inactive nodes keep their layer";
}

}  // namespace
