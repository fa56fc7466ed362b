// The frame animator's sequences and the death effect's life.
#include <string>
#include <vector>

#include "battle_fixture.hpp"
#include "game/battle/my_sprite_effect.hpp"

using namespace battle_test;

namespace {

// The call that begins a case's sequence. Death also puts the frames in DeathSpriteFrames and
// changes which flag is checked at the end.
enum class Start { Play, Reverse, Death };

// Drives the effect by hand through step, with no host booted. At 5 frames a second the interval
// is 0.2 s: a step of 0.25 s moves one frame on, while steps of exactly 0.2 s move on at 0.4 s and
// 0.8 s, so the time must exceed the interval and counts from zero again after a move.
TEST(SpriteEffect, SequencesByDirectionLoopAndRate) {
  struct Case {
    const char* name;
    Start start;
    bool loop;
    int frameCount;
    float dt;
    int steps;
    std::vector<std::string> shown;  // after each step; "" = nothing shown yet
    bool playingAfter;
  } cases[] = {
      {"forward, no loop, stops on the last", Start::Play, false, 4, 0.25f, 5, {"f1", "f2", "f3", "f3", "f3"}, false},
      {"backward, looping", Start::Reverse, true, 4, 0.25f, 5, {"f3", "f2", "f1", "f0", "f3"}, true},
      {"forward, looping", Start::Play, true, 3, 0.25f, 4, {"f1", "f2", "f0", "f1"}, true},
      {"exactly 1/FPS steps every second frame", Start::Play, true, 4, 0.2f, 4, {"", "f1", "f1", "f2"}, true},
      {"death sequence ends on its last frame", Start::Death, false, 3, 0.25f, 4, {"f1", "f2", "f2", "f2"}, false},
      {"no frames, nothing happens", Start::Play, true, 0, 0.25f, 2, {"", ""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MySpriteEffect fx;
    std::vector<std::string> frames;
    for (int i = 0; i < c.frameCount; ++i) frames.push_back("f" + std::to_string(i));
    fx.FPS = fx.DeathFPS = 5;
    fx.Init(c.loop);
    if (c.start == Start::Death) {
      fx.DeathSpriteFrames = frames;
      fx.PlayDeath();
    } else {
      fx.SpriteFrames = frames;
      if (c.start == Start::Play) fx.Play();
      if (c.start == Start::Reverse) fx.PlayReverse();
    }
    for (int i = 0; i < c.steps; ++i) {
      fx.step(c.dt);
      EXPECT_EQ(fx.shownFrame(), c.shown[static_cast<size_t>(i)]) << "step " << i + 1;
    }
    // The death sequence has its own flag, so playingAfter goes unread for that row.
    if (c.start == Start::Death)
      EXPECT_TRUE(fx.IsDeathPlaying) << "stays set until Play or Rewind";
    else
      EXPECT_EQ(fx.IsPlaying, c.playingAfter);
  }
}

TEST(SpriteEffect, ControlOperations) {
  MySpriteEffect fx;
  fx.SpriteFrames = {"a", "b", "c"};
  // Rewind has to undo this: it drops the death flag and shows the first of SpriteFrames.
  fx.PlayDeath();
  fx.Rewind();
  EXPECT_EQ(fx.shownFrame(), "a");
  EXPECT_TRUE(fx.IsPlaying);
  EXPECT_FALSE(fx.IsDeathPlaying);
  fx.step(0.25f);
  fx.Pause();
  // A step while paused must not count: b stays, and the step after Resume gives c.
  fx.step(0.25f);
  EXPECT_EQ(fx.shownFrame(), "b");
  fx.Resume();
  fx.step(0.25f);
  EXPECT_EQ(fx.shownFrame(), "c");
  fx.Stop();
  EXPECT_EQ(fx.shownFrame(), "a");
  EXPECT_FALSE(fx.IsPlaying);
  MySpriteEffect empty;
  empty.Stop();  // no frames: nothing to show, no fault
  empty.Rewind();
  EXPECT_EQ(empty.shownFrame(), "");
}

TEST(DeathEffectLife, PlaysItsFramesAndLivesThreeTenths) {
  auto host = bootToLobby();
  // With the waves stopped, no new monster comes to die and add an effect of its own, which the
  // check for an empty array would count.
  quietField();
  battle().deathEffectArray.push_back(
      std::make_unique<DeathEffect>(battle().mapTransform.get(), eng::Vec3{1.5f, 1.0f, 0}));
  DeathEffect* fx = battle().deathEffectArray.back().get();
  ASSERT_TRUE(fx->isInit);
  EXPECT_EQ(fx->sceneObject->parent(), battle().mapTransform.get());
  EXPECT_EQ(fx->sceneObject->position(), (eng::Vec3{1.5f, 1.0f, 0}));
  auto* anim = fx->sceneObject->find("Img")->getComponent<MySpriteEffect>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->IsPlaying);
  frames(*host, 4);  // 0.25 s
  EXPECT_FALSE(fx->isDead);
  EXPECT_NE(anim->shownFrame(), "") << "the frames advance with the engine's frame time";
  frames(*host, 1);  // 0.3125 s
  EXPECT_TRUE(fx->isDead);
  // Removal comes one frame after isDead is set. The array owns the effect, so fx and anim must
  // not be used past this frame.
  frames(*host, 1);
  EXPECT_TRUE(battle().deathEffectArray.empty());
}

}  // namespace
