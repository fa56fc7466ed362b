#include "game/shell/singleton.hpp"

#include <gtest/gtest.h>

#include "game/shell/audio_manager.hpp"
#include "game/shell/game_launch.hpp"
#include "game/shell/object_pool_manager.hpp"
#include "shell_test_support.hpp"

namespace {

struct Counter : Singleton<Counter> {
  int value = 0;
};

TEST(Singleton, MadeOnFirstUseAndForgottenByRelease) {
  Counter::Instance().value = 5;
  EXPECT_EQ(Counter::Instance().value, 5);
  Counter::Release();
  EXPECT_FALSE(Counter::HasInstance());
  EXPECT_EQ(Counter::Instance().value, 0);
  Counter::Instance().value = 3;
  ReleaseAllSingletons();
  EXPECT_EQ(Counter::Instance().value, 0);
}

TEST(SceneSingleton, FoundInTheSceneMadeUnderBootAndRemadeAfterDestroy) {
  REQUIRE_GAME_DATA();
  auto host = shell_test::bootToTitle();
  // The launch scene holds the launch object: found, not made.
  EXPECT_EQ(GameLaunch::Instance().sceneObject()->parent(), nullptr);
  EXPECT_EQ(GameLaunch::Instance().sceneObject()->name(), "GameLaunch");

  // A second component of a stored manager does not replace it, yet wakes.
  ObjectPoolManager& pool = ObjectPoolManager::Instance();
  host->logs().take();
  eng::SceneObject* other = eng::SceneObject::create("SecondPool");
  other->addComponent<ObjectPoolManager>();
  EXPECT_TRUE(host->logged("ObjectPoolManager init"));
  EXPECT_EQ(&ObjectPoolManager::Instance(), &pool);

  // A manager that destroyed itself is found again in the scene, or made
  // again under "Boot".
  const eng::CompHandle<ObjectPoolManager> first(&pool);
  pool.DestroySelf();
  EXPECT_EQ(ObjectPoolManager::Instance().sceneObject(), other);
  eng::SceneObject::destroy(other);
  host->runFrames(1);
  EXPECT_FALSE(ObjectPoolManager::HasInstance());
  ObjectPoolManager& again = ObjectPoolManager::Instance();
  // A new one: the memory of the freed one may well be reused, so the
  // handle tells them apart, not the address.
  EXPECT_EQ(first.get(), nullptr);
  EXPECT_FALSE(again.isDestroyed());
  EXPECT_EQ(eng::CompHandle<ObjectPoolManager>(&again).get(), &again);
  EXPECT_EQ(again.sceneObject()->name(), "ObjectPoolManager");
  EXPECT_EQ(again.sceneObject()->parent()->name(), "Boot");
}

TEST(AudioManager, MusicSwitchesOnTheLaunchObjectsSource) {
  REQUIRE_GAME_DATA();
  auto host = shell_test::bootToTitle();
  auto& audio = AudioManager::Instance();
  ASSERT_NE(audio.audioSource, nullptr);
  EXPECT_EQ(audio.audioSource->source().clip(), "Audio/click");
  EXPECT_FLOAT_EQ(audio.audioSource->source().volume(), 0.3f);
  EXPECT_FALSE(audio.audioSource->source().loop());
  ASSERT_NE(audio.bgmAudioSource, nullptr);
  float authored = audio.bgmAudioSource->source().volume();
  audio.CloseBGM();
  EXPECT_EQ(audio.bgmAudioSource->source().volume(), 0.0f);
  audio.OpenBGM();
  EXPECT_EQ(audio.bgmAudioSource->source().volume(), authored);
  // Without a music source both do nothing.
  audio.bgmAudioSource = nullptr;
  audio.CloseBGM();
  audio.OpenBGM();
}

}  // namespace
