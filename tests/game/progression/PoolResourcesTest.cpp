// The pool against the game's real resources and main scene: every pooled name resolves, the real sounds and
// bursts go back to their pools on time, tunnel segments are recycled, and a reward's coins fly into the main
// screen's coin counter, which swallows them with the coin sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "framework/core/KXPool.h"
#include "game/progression/AddMoneyAnimatoion.h"
#include "game/progression/GamePool.h"
#include "game/progression/GamePref.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Calls GamePool's spawn functions in a booted game and follows what they hand out until its pool
// takes it back. SetUp boots the engine, loads main and picks a behaviour on GameKernel, which the
// tests pass to the spawn functions as the caller. Sounds are looked up in the global pool and
// bursts in the main scene's pool, so a check has to ask the right one. The timing tests step with
// FramesUntil, while the coin test runs a fixed number of frames and keeps peak values.
class PoolResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string bootError;
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on a half-started
    // game.
    ASSERT_TRUE(scenes::Boot(w.E(), scenes::ForTests(), bootError)) << bootError;
    w.E().Scenes().Load("main");
    w.Step();
    main = w.E().Scenes().FindLoaded("main");
    ASSERT_NE(main, nullptr);
    kernel = Find("GameKernel");
    ASSERT_NE(kernel, nullptr);
    // Asks for the base type, so this may be whichever behaviour the object has.
    caller = kernel->GetBehaviour<Behaviour>();
  }
  // Frames until the predicate holds, or -1.
  int FramesUntil(const std::function<bool()>& done, int max) {
    // Steps before it asks, so success is at least 1 even if the predicate held from the start,
    // and callers can test for a result above 0.
    for (int n = 1; n <= max; ++n) {
      w.Step();
      if (done()) return n;
    }
    return -1;
  }
  TestWorld w;
  Scene* main = nullptr;
  SceneObject* kernel = nullptr;
  Behaviour* caller = nullptr;
};

}  // namespace

TEST_F(PoolResourcesTest, EverySoundIsAOneShotThatGoesBackHalfASecondAfterItsClip) {
  using Sound = AudioSource* (*)(const Behaviour*);
  const Sound sounds[] = {GamePool::BtnDown点击按钮,      GamePool::JinBi金币音效, GamePool::CollisionMusic碰撞音效,
                          GamePool::DayMoneyLevelUp日常收益升级, GamePool::win胜利音乐, GamePool::lose失败音乐};
  KXSpawnPool* global = KXPool::GetGlobalSpawnPool();
  for (Sound play : sounds) {
    AudioSource* s = play(caller);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FALSE(s->loop);
    EXPECT_GT(s->ClipLength(), 0.f);
    SceneObject* inst = s->Object();
    double start = Time::TimeSinceStart();
    // 600 frames are 10 s at 60 a second; the bound turns a sound that never goes back into a
    // failure instead of an endless loop.
    ASSERT_GT(FramesUntil([&] { return !global->IsSpawned(inst); }, 600), 0) << inst->Name();
    // The return can only be seen on a frame, so the time may be off by one and a half frames,
    // 0.025 s.
    EXPECT_NEAR(Time::TimeSinceStart() - start, s->ClipLength() + 0.5, 1.5 / 60) << inst->Name();
  }
  EXPECT_TRUE(w.E().Dialog().ShownLog().empty());
}

TEST_F(PoolResourcesTest, BurstsRunTheirLengthAndComeBackForTheNextHit) {
  using Effect = ParticleSystem* (*)(const Behaviour*);
  for (Effect spawn : {static_cast<Effect>(GamePool::ZADead障碍销毁), static_cast<Effect>(GamePool::JinBi金币粒子)}) {
    ParticleSystem* ps = spawn(caller);
    ASSERT_NE(ps, nullptr);
    float length = KXPool::GetParticleSystemLength(ps);
    EXPECT_GT(length, 0.f);  // one-shot bursts, never looping
    EXPECT_TRUE(ps->IsPlaying());
    KXSpawnPool* pool = KXPool::GetSpawnPool(main);
    SceneObject* inst = ps->Object();
    double start = Time::TimeSinceStart();
    ASSERT_GT(FramesUntil([&] { return !pool->IsSpawned(inst); }, 600), 0);
    // Bursts get no extra half second as the sounds do; the margin is three frames, 0.05 s.
    EXPECT_NEAR(Time::TimeSinceStart() - start, length, 3.0 / 60);
    // Getting the same instance shows that it went back to the pool and was not destroyed.
    EXPECT_EQ(spawn(caller), ps);  // reused
  }
}

TEST_F(PoolResourcesTest, TunnelSegmentsAreRecycled) {
  for (auto spawn : {GamePool::Guan管道, GamePool::FD风洞}) {
    SceneObject* a = spawn(caller);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Parent()->Name(), "KXpool_main");
    // The first segment is still out, so the pool has to supply a second one.
    SceneObject* b = spawn(caller);
    EXPECT_NE(a, b);
    GamePool::Despawn(a);
    GamePool::Despawn(b);
    // The one returned first is handed out first; a pool that took the latest return would give b
    // here.
    EXPECT_EQ(spawn(caller), a);
    EXPECT_EQ(spawn(caller), b);
  }
}

TEST_F(PoolResourcesTest, ARewardsCoinsFlyIntoTheCounterAndAreSwallowedWithTheCoinSound) {
  GamePref::sInstance().IsMusic(true);
  TemplateRef tpl = w.E().Res().LoadTemplate("AddMoneyAnimation");
  ASSERT_NE(tpl, nullptr);
  SceneObject* counter = Find(AddMoneyAnimatoion::kTargetPath);
  ASSERT_NE(counter, nullptr);
  // Placed beside the counter, under the parent whose children coinsAlive counts by tag.
  SceneObject* host = Instantiate(*tpl, counter->Parent());
  auto* fx = host->GetBehaviour<AddMoneyAnimatoion>();
  ASSERT_NE(fx, nullptr);
  fx->Count区域 = 4;
  // The effect is destroyed during the loop, so its end is read through a handle, not through the
  // raw host pointer.
  Handle<SceneObject> effect = host;
  auto coinsAlive = [&] {
    int n = 0;
    for (size_t i = 0; i < counter->Parent()->ChildCount(); ++i)
      if (counter->Parent()->Child(i)->CompareTag("JinBi")) ++n;
    return n;
  };
  KXSpawnPool* global = KXPool::GetGlobalSpawnPool();
  TemplateRef coinSound = KXPool::LoadResource(GamePool::kJinBi);
  int most = 0, thrown = 0;
  size_t sounding = 0;
  for (int f = 0; f < 240; ++f) {
    // Read before the step, because the step may destroy the effect and fx with it; thrown then
    // keeps the last value seen.
    if (effect.Alive()) thrown = fx->NowNum;  // the effect goes once its last coin is out
    w.Step();
    // Coins and sounds come and go within the loop, so their peaks are kept. Without the peak, the
    // final count of 0 coins would also pass if none had ever been thrown.
    most = std::max(most, coinsAlive());
    sounding = std::max(sounding, global->SpawnedCount(coinSound));
  }
  EXPECT_FALSE(effect.Alive());
  EXPECT_EQ(thrown, 20);
  EXPECT_GT(most, 0);
  EXPECT_EQ(coinsAlive(), 0);  // every coin reached the counter and was swallowed
  EXPECT_GE(sounding, 1u);
}
