// The object pool: spawn and reuse order, spawn and despawn messages, double and unknown despawns, scene pools
// and their lifetime, failed loads, scene sounds per frame, sound watches, music, effects and their length.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "framework/core/KXPool.h"
#include "framework/core/KXSpawnPool.h"
#include "framework/ui/KXGameObjectData.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Counts the pool's messages on the object it sits on.
class MessageCounter : public Behaviour {
 public:
  // The counts are never reset, so they run on when the pool hands the same instance out again.
  int spawned = 0, despawned = 0;
  // Messages are told apart by their exact text; any other message sent to the object is ignored
  // here.
  void OnMessage(std::string_view m, const std::any&) override {
    if (m == "OnSpawned") ++spawned;
    if (m == "OnDespawned") ++despawned;
  }
};

// Builds a silent clip whose length comes from its sample count: at 1000 samples a second, 0.5 s
// gives 500 samples and 1.0 s gives 1000. The cast drops a fraction of a sample.
AudioClipRef Clip(float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = "clip";
  c->sampleRate = 1000;
  c->SetSamples(std::vector<float>(static_cast<size_t>(seconds * 1000), 0.f));
  return c;
}

class KXPoolTest : public ::testing::Test {
 protected:
  // The templates are registered before the scene loads, so each test can spawn by path at once.
  // The odd scales and the clip lengths are chosen so that the tests can tell a reset value or a
  // due time from a default.
  void SetUp() override {
    auto& res = w.E().Res();
    res.AddTemplate("Box", [](SceneObject& root) {
      root.AddBehaviour<MessageCounter>();
      root.AddChild("Inner")->AddBehaviour<MessageCounter>();
      // A scale other than one shows whether spawning keeps the template's scale; for this plain
      // object it must.
      root.SetLocalScale({2, 2, 2});
    });
    res.AddTemplate("Music/Beep", [](SceneObject& root) {
      root.AddBehaviour<AudioSource>()->clip = Clip(1.0f);
      // Also unlike one, but for the opposite check: a spawned scene sound is expected at scale
      // one.
      root.SetLocalScale({3, 3, 3});
    });
    // Four seconds, so the song is still running after the half second and the scene load in the
    // music test.
    res.AddTemplate("Music/Song", [](SceneObject& root) { root.AddBehaviour<AudioSource>()->clip = Clip(4.0f); });
    // Registered as a clip and not as a template, which leaves the pool to supply the object and
    // its source.
    res.Add<AudioClip>("Music/Bare", Clip(0.5f));
    // An effect of 2.3 s: the child's delay 0 + lifetime 0.3 + duration 2 beats the root's 0.2 + 0.5 + 1;
    // the muted child with a duration of 10 does not count.
    res.AddTemplate("Fx", [](SceneObject& root) {
      auto* ps = root.AddBehaviour<ParticleSystem>();
      ps->main.loop = false;
      ps->main.duration = 1;
      ps->main.startDelay = 0.2f;
      ps->main.startLifetime = 0.5f;
      auto* c = root.AddChild("Sparks")->AddBehaviour<ParticleSystem>();
      c->main.loop = false;
      c->main.duration = 2;
      c->main.startDelay = 0.f;
      c->main.startLifetime = 0.3f;
      auto* m = root.AddChild("Muted")->AddBehaviour<ParticleSystem>();
      m->main.loop = true;
      m->main.duration = 10;
      // Switched-off emission is what takes this system out of the length. Its ten seconds would
      // push the result well past 2.3 s if it were counted.
      m->emission.enabled = false;
    });
    res.AddTemplate("FxLoop", [](SceneObject& root) { root.AddBehaviour<ParticleSystem>()->main.loop = true; });
    // "Thing" is a plain scene object that no pool has made; the despawn test uses it as the
    // stranger.
    scene = w.LoadScene("main", [](Scene& s) { s.CreateObject("Thing"); });
  }

  // Frames until the predicate holds (-1 if it never does within max).
  int FramesUntil(const std::function<bool()>& done, int max = 600) {
    // A frame is run before each look, so the result is at least 1 even when the predicate already
    // held. Callers can therefore test for a result above zero.
    for (int n = 1; n <= max; ++n) {
      w.Step();
      if (done()) return n;
    }
    return -1;
  }

  TestWorld w;
  // Points at the scene loaded in SetUp and is not renewed by later loads; a test that loads
  // "main" again must look the new scene up.
  Scene* scene = nullptr;
};

}  // namespace

TEST_F(KXPoolTest, SpawnUsesThePreloadThenCreatesThenReusesTheLongestIdle) {
  // The first spawn also makes the scene's pool, which the test only asks for afterwards.
  SceneObject* a = KXPool::SpawnGO(scene, "Box");
  SceneObject* b = KXPool::SpawnGO(scene, "Box");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  KXSpawnPool* pool = KXPool::GetSpawnPool(scene);
  auto prefab = KXPool::LoadResource("Box");
  EXPECT_EQ(pool->Object()->Name(), "KXpool_main");
  EXPECT_EQ(pool->Object()->GetScene(), scene);
  EXPECT_EQ(pool->SpawnedCount(prefab), 2u);
  EXPECT_EQ(pool->IdleCount(prefab), 0u);
  EXPECT_EQ(pool->Object()->ChildCount(), 2u);  // the preload served the first spawn
  EXPECT_EQ(a->Parent(), pool->Object());
  EXPECT_EQ(a->LocalScale(), Vec3(2, 2, 2));  // the template's scale stays

  // Moved and turned away from the defaults, so that the checks after the reuse can show that both
  // were put back.
  a->SetPosition({5, 6, 7});
  a->SetEulerAngles({0, 90, 0});
  // The order of these two calls decides the order of reuse below: a has waited longer than b and
  // must come out first.
  KXPool::Despawn(a);
  KXPool::Despawn(b);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(pool->IdleCount(prefab), 2u);
  SceneObject* c = KXPool::SpawnGO(scene, "Box");
  EXPECT_EQ(c, a);  // idle longest
  EXPECT_TRUE(c->ActiveSelf());
  EXPECT_EQ(c->Position(), Vec3(0, 0, 0));
  // The dot product of two equal unit rotations is 1. With the quarter turn left in place it would
  // be about 0.707.
  EXPECT_NEAR(Quat::Dot(c->Rotation(), Quat::Identity()), 1.f, 1e-5f);
  EXPECT_EQ(KXPool::SpawnGO(scene, "Box"), b);
  EXPECT_EQ(pool->Object()->ChildCount(), 2u);  // nothing new was made
}

TEST_F(KXPoolTest, PreloadedInstancesSleepUntilSpawnedAndSpareTheBuilding) {
  KXSpawnPool* pool = KXPool::GetSpawnPool(scene);
  auto prefab = KXPool::LoadResource("Box");
  // The number is the idle total to reach and not an amount to add: asking for 3 and then 2 leaves
  // 3, not 5.
  pool->Preload(prefab, 3);
  pool->Preload(prefab, 2);  // already that many waiting
  EXPECT_EQ(pool->IdleCount(prefab), 3u);
  ASSERT_EQ(pool->Object()->ChildCount(), 3u);
  // Taken while all three are idle, so the later checks follow one known instance from sleep to
  // spawn.
  SceneObject* first = pool->Object()->Child(0);
  auto* counter = first->GetBehaviour<MessageCounter>();
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_FALSE(counter->IsAwake());  // asleep: not a live behaviour until it is spawned
  for (int i = 0; i < 3; ++i) ASSERT_NE(KXPool::SpawnGO(scene, "Box"), nullptr);
  EXPECT_EQ(pool->Object()->ChildCount(), 3u);  // all three came from the preload
  EXPECT_TRUE(counter->IsAwake());
  // The behaviour wakes during this same spawn and still receives the message, exactly once.
  EXPECT_EQ(counter->spawned, 1);
  EXPECT_EQ(pool->IdleCount(prefab), 0u);
}

TEST_F(KXPoolTest, SpawnAndDespawnReachTheObjectAndItsDescendants) {
  SceneObject* a = KXPool::SpawnGO(scene, "Box");
  auto* root = a->GetBehaviour<MessageCounter>();
  auto* inner = a->FindChild("Inner")->GetBehaviour<MessageCounter>();
  EXPECT_EQ(root->spawned, 1);
  EXPECT_EQ(inner->spawned, 1);
  EXPECT_EQ(root->despawned, 0);
  KXPool::Despawn(root);  // the component form despawns its object
  EXPECT_EQ(root->despawned, 1);
  EXPECT_EQ(inner->despawned, 1);
  // Getting the same instance back is what makes the next counts meaningful: they go from 1 to 2,
  // so the message is sent on each spawn and not just when the instance is made.
  EXPECT_EQ(KXPool::SpawnGO(scene, "Box"), a);
  EXPECT_EQ(root->spawned, 2);
  EXPECT_EQ(inner->spawned, 2);
}

TEST_F(KXPoolTest, DespawningTwiceOrAStrangerOnlyWritesTheLog) {
  SceneObject* a = KXPool::SpawnGO(scene, "Box");
  KXSpawnPool* pool = KXPool::GetSpawnPool(scene);
  KXPool::Despawn(a);
  auto* counter = a->GetBehaviour<MessageCounter>();
  // The capture starts after the first, proper despawn, so what it holds comes from the faulty
  // calls.
  LogCapture log;
  KXPool::Despawn(a);
  EXPECT_TRUE(log.Contains("despawned twice"));
  // The refused call sends no message and adds no idle entry. A second entry for one instance
  // would let two later spawns share it.
  EXPECT_EQ(counter->despawned, 1);
  EXPECT_EQ(pool->IdleCount(KXPool::LoadResource("Box")), 1u);

  SceneObject* stranger = scene->FindRoot("Thing");
  KXPool::Despawn(stranger);
  EXPECT_TRUE(log.Contains("not found"));
  EXPECT_TRUE(stranger->ActiveSelf());
  EXPECT_EQ(stranger->Parent(), pool->Object());  // the re-parenting has happened all the same
  // Nothing is counted as spawned: a is idle, and the stranger was not taken into the books
  // although it now hangs under the pool.
  EXPECT_EQ(pool->SpawnedCount(), 0u);
}

TEST_F(KXPoolTest, ScenePoolsGoWithTheirScenesAndANewSceneGetsItsOwn) {
  KXSpawnPool* first = KXPool::GetSpawnPool(scene);
  // Asking again for the same scene gives the same pool; the pool is tied to the scene and not to
  // the call.
  EXPECT_EQ(KXPool::GetSpawnPool(scene), first);
  w.E().Scenes().Register("shop", [](Scene& s) { s.CreateObject("Shelf"); });
  w.E().Scenes().Load("shop");
  w.Step();
  Scene* shop = w.E().Scenes().FindLoaded("shop");
  ASSERT_NE(shop, nullptr);
  SceneObject* box = KXPool::SpawnGO(shop, "Box");
  ASSERT_NE(box, nullptr);
  // The pool object's name is built from the scene's name, here "shop".
  EXPECT_EQ(box->Parent()->Name(), "KXpool_shop");
  EXPECT_EQ(box->GetScene(), shop);
  // "main" again: a fresh scene with a fresh pool; the template itself stays cached.
  w.E().Scenes().Load("main");
  w.Step();
  // Looked up afresh because the fixture's pointer belongs to the first loading of "main".
  Scene* again = w.E().Scenes().FindLoaded("main");
  KXSpawnPool* second = KXPool::GetSpawnPool(again);
  // The name equals that of the first pool, so it proves nothing about freshness; the owning scene
  // and the zero count below do.
  EXPECT_EQ(second->Object()->Name(), "KXpool_main");
  EXPECT_EQ(second->Object()->GetScene(), again);
  EXPECT_EQ(second->SpawnedCount(), 0u);
}

TEST_F(KXPoolTest, AMissingResourceShowsTheSecondMessageFirstAndIsNotLoadedAgain) {
  auto& d = w.E().Dialog();
  // Each kind of spawn returns null for a missing path. Together the three calls leave three
  // dialog entries, with message 2 appearing once, at the front, and message 1 twice after it.
  EXPECT_EQ(KXPool::SpawnGO(scene, "Nope"), nullptr);
  EXPECT_EQ(KXPool::SpawnPS(scene, "Nope"), nullptr);
  EXPECT_EQ(KXPool::SpawnAS("Nope"), nullptr);
  ASSERT_EQ(d.ShownLog().size(), 3u);
  EXPECT_EQ(d.ShownLog()[0].message, "找不到路径为 Nope 的prefab 2");
  EXPECT_EQ(d.ShownLog()[1].message, "找不到路径为 Nope 的prefab 1");
  EXPECT_EQ(d.ShownLog()[2].message, "找不到路径为 Nope 的prefab 1");
  // Even once it exists, the remembered failure stands.
  w.E().Res().AddTemplate("Nope", [](SceneObject&) {});
  // The failure is remembered by path, so a resource added after a failed request stays out of
  // reach for this path.
  EXPECT_EQ(KXPool::LoadResource("Nope"), nullptr);
}

TEST_F(KXPoolTest, SceneSoundsAskedForTwiceInOneFrameAreSpawnedOnce) {
  // Repeats are merged by path and loop flag within one frame: the second plain request returns a,
  // while a looping one gets a source of its own.
  AudioSource* a = KXPool::SpawnAS(scene, "Music/Beep");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_FALSE(a->loop);
  // The template's scale of 3 is replaced by one, unlike the scale of a plain spawned object.
  EXPECT_EQ(a->Object()->LocalScale(), Vec3(1, 1, 1));
  EXPECT_EQ(KXPool::SpawnAS(scene, "Music/Beep"), a);
  AudioSource* looped = KXPool::_SpawnAS(scene, "Music/Beep", true);
  EXPECT_NE(looped, a);
  EXPECT_TRUE(looped->loop);
  EXPECT_EQ(KXPool::_SpawnAS(scene, "Music/Beep", true), looped);
  // The plain source is still found after the looping one was added, so both are remembered side
  // by side and neither replaces the other.
  EXPECT_EQ(KXPool::SpawnAS(scene, "Music/Beep"), a);
  // A new frame ends the merging. As a and looped are both still out of the pool, the next request
  // must bring a third source.
  w.Step();
  AudioSource* next = KXPool::SpawnAS(scene, "Music/Beep");
  EXPECT_NE(next, a);
  EXPECT_NE(next, looped);
  // Global sounds are never merged.
  EXPECT_NE(KXPool::SpawnAS("Music/Beep"), KXPool::SpawnAS("Music/Beep"));
}

TEST_F(KXPoolTest, ANonLoopingSoundGoesBackHalfASecondAfterItsClipALoopingOneStays) {
  AudioSource* once = KXPool::SpawnAS("Music/Beep");
  AudioSource* looping = KXPool::_SpawnAS("Music/Beep", true);
  ASSERT_TRUE(once && looping);
  KXSpawnPool* global = KXPool::GetGlobalSpawnPool();
  EXPECT_EQ(global->Object()->Name(), KXPool::kGlobalPoolName);
  EXPECT_TRUE(global->Object()->GetScene()->IsPersistent());
  double start = Time::TimeSinceStart();
  // The return is due after about 90 frames (1.5 s at 60 frames a second); 200 leaves room without
  // letting a failure run long.
  int frames = FramesUntil([&] { return !global->IsSpawned(once->Object()); }, 200);
  ASSERT_GT(frames, 0);
  double waited = Time::TimeSinceStart() - start;
  // One second of clip plus the half second of grace. The upper bound allows two frames, since the
  // end is only noticed on a frame.
  EXPECT_GE(waited, 1.5 - 1e-6);
  EXPECT_LT(waited, 1.5 + 2.0 / 60);
  EXPECT_FALSE(once->Object()->ActiveSelf());
  // Five more seconds, several times the clip's length, to show that no return was scheduled for
  // the looping sound.
  w.Step(300);
  EXPECT_TRUE(global->IsSpawned(looping->Object()));
  EXPECT_TRUE(looping->IsPlaying());
}

TEST_F(KXPoolTest, AWatchWhoseInstanceWasReusedDoesNothing) {
  AudioSource* first = KXPool::SpawnAS("Music/Beep");
  SceneObject* inst = first->Object();
  KXSpawnPool* global = KXPool::GetGlobalSpawnPool();
  w.Step(60);  // 1 s in: despawned early and taken over by a new spawn
  // Handing the instance back through the pool leaves the first spawn's watch pending, and that
  // watch now points at an object about to be reused.
  global->Despawn(inst, global->Object());
  AudioSource* second = KXPool::SpawnAS("Music/Beep");
  ASSERT_EQ(second->Object(), inst);
  // Each sound spawn stamps its instance with a sequence number. A watch can compare it with its
  // own to see whether the instance has changed hands.
  const std::int32_t* seq = inst->GetBehaviour<KXGameObjectData>()->Get<std::int32_t>(KXSpawnPool::kAudioSeqKey);
  ASSERT_NE(seq, nullptr);
  // The static counter holds the next number to give out, so the latest spawn carries one less.
  EXPECT_EQ(*seq, KXSpawnPool::sAudio序列ID - 1);
  // That makes 100 frames, about 1.67 s. If the first watch ignored the stamp, it would already
  // have taken the second sound away.
  w.Step(40);  // past the first watch (1.5 s), before the second (2.5 s)
  EXPECT_TRUE(global->IsSpawned(inst));
  // Sixty more frames reach frame 160; the second watch is due near frame 150, as it began at
  // frame 60 and runs for 90.
  EXPECT_GT(FramesUntil([&] { return !global->IsSpawned(inst); }, 60), 0);
}

TEST_F(KXPoolTest, ABareClipIsServedAsASound) {
  AudioSource* s = KXPool::SpawnAS("Music/Bare");
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->ClipLength(), 0.5f);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(KXPoolTest, DisabledSoundsGiveNothing) {
  KXPool::SetAudioEnabled(false);
  EXPECT_FALSE(KXPool::GetAudioEnabled());
  // One switch governs both forms, the global and the scene sounds, and a refused request gives
  // null.
  EXPECT_EQ(KXPool::SpawnAS("Music/Beep"), nullptr);
  EXPECT_EQ(KXPool::SpawnAS(scene, "Music/Beep"), nullptr);
  KXPool::SetAudioEnabled(true);
  EXPECT_NE(KXPool::SpawnAS("Music/Beep"), nullptr);
}

TEST_F(KXPoolTest, MusicPlaysOnUnlessRestartedOrSwitchedAndSurvivesSceneLoads) {
  // The second argument makes the music loop; the third asks for a restart when the same name is
  // already playing.
  KXPool::PlayMusic("Music/Song", true, false);
  AudioSource* song = KXPool::GlobalMusic();
  ASSERT_NE(song, nullptr);
  EXPECT_TRUE(song->loop);
  w.Step(30);
  float t = song->Time();
  EXPECT_GT(t, 0.f);
  KXPool::PlayMusic("Music/Song", true, false);
  EXPECT_EQ(KXPool::GlobalMusic(), song);
  // No frame runs between the two readings, so even a restart from zero would show as a
  // difference.
  EXPECT_FLOAT_EQ(song->Time(), t);  // not started again

  w.E().Scenes().Load("main");
  w.Step();
  // The song lives in the global pool under a persistent scene, which is why replacing "main" does
  // not stop it.
  EXPECT_TRUE(song->IsPlaying());

  KXPool::PlayMusic("Music/Song", true, true);  // restart: despawned and spawned again, from the start
  // Fetched again because a restart goes through the pool, and the old pointer need not be the
  // current music.
  AudioSource* restarted = KXPool::GlobalMusic();
  ASSERT_NE(restarted, nullptr);
  EXPECT_TRUE(restarted->IsPlaying());
  EXPECT_FLOAT_EQ(restarted->Time(), 0.f);

  KXPool::PlayMusic("Music/Beep", true, false);  // another name: the song goes back to the pool
  EXPECT_FALSE(restarted->Object()->ActiveSelf());
  EXPECT_FALSE(restarted->IsPlaying());
  ASSERT_NE(KXPool::GlobalMusic(), nullptr);
  EXPECT_FLOAT_EQ(KXPool::GlobalMusic()->ClipLength(), 1.f);
  EXPECT_EQ(KXPool::GlobalMusicResourceName(), "Music/Beep");
}

TEST_F(KXPoolTest, DisabledMusicDoesNothingAndDisablingStopsTheCurrentOne) {
  KXPool::PlayMusic("Music/Song", true, false);
  AudioSource* song = KXPool::GlobalMusic();
  ASSERT_NE(song, nullptr);
  KXPool::SetMusicEnabled(false);
  EXPECT_EQ(KXPool::GlobalMusic(), nullptr);
  EXPECT_FALSE(song->IsPlaying());
  EXPECT_FALSE(song->Object()->ActiveSelf());
  // Disabling clears the current source but keeps the name, so the name alone does not tell
  // whether music is playing.
  EXPECT_EQ(KXPool::GlobalMusicResourceName(), "Music/Song");
  KXPool::PlayMusic("Music/Song", true, false);
  EXPECT_EQ(KXPool::GlobalMusic(), nullptr);
  KXPool::SetMusicEnabled(true);  // enabling does not bring it back
  EXPECT_EQ(KXPool::GlobalMusic(), nullptr);
  // The name equals the remembered one, yet the song must start: being the same name only counts
  // while there is a current source.
  KXPool::PlayMusic("Music/Song", true, false);
  EXPECT_NE(KXPool::GlobalMusic(), nullptr);
}

TEST_F(KXPoolTest, AnEffectRestartsAndGoesBackAfterItsLongestEmittingSystem) {
  ParticleSystem* ps = KXPool::SpawnPS(scene, "Fx");
  ASSERT_NE(ps, nullptr);
  EXPECT_FLOAT_EQ(KXPool::GetParticleSystemLength(ps), 2.3f);
  EXPECT_TRUE(ps->IsPlaying());
  // Starting the effect reaches the systems on child objects, not just the one returned.
  EXPECT_TRUE(ps->Object()->FindChild("Sparks")->GetBehaviour<ParticleSystem>()->IsPlaying());
  SceneObject* inst = ps->Object();
  KXSpawnPool* pool = KXPool::GetSpawnPool(scene);
  double start = Time::TimeSinceStart();
  // 2.3 s is 138 frames, so 300 is an ample limit.
  ASSERT_GT(FramesUntil([&] { return !pool->IsSpawned(inst); }, 300), 0);
  double waited = Time::TimeSinceStart() - start;
  // The small allowance covers the float sums behind the length; the check is that the effect is
  // not cut short.
  EXPECT_GE(waited, 2.3 - 1e-4);
  EXPECT_LT(waited, 2.3 + 3.0 / 60);  // the scheduler may add its skipped first frame

  // Reused: it plays from its beginning again.
  ParticleSystem* again = KXPool::SpawnPS(scene, "Fx");
  EXPECT_EQ(again, ps);
  EXPECT_TRUE(again->IsPlaying());
  EXPECT_FLOAT_EQ(again->Time(), 0.f);
}

TEST_F(KXPoolTest, ALoopingEffectHasLengthMinusOneAndGoesBackAtOnce) {
  ParticleSystem* ps = KXPool::SpawnPS(scene, "FxLoop");
  ASSERT_NE(ps, nullptr);
  EXPECT_FLOAT_EQ(KXPool::GetParticleSystemLength(ps), -1.f);
  KXSpawnPool* pool = KXPool::GetSpawnPool(scene);
  // The length of -1 gives no time to wait, so the return must come within five frames even though
  // the effect would loop forever.
  EXPECT_GT(FramesUntil([&] { return !pool->IsSpawned(ps->Object()); }, 5), 0);
}

TEST(KXGameObjectData, StoresAnyValueByTextAndOverwritesInPlace) {
  // No fixture here, so the test sets up its own world; it must exist before a scene can be
  // loaded.
  TestWorld w;
  w.LoadScene("s", [](Scene& s) { s.CreateObject("A"); });
  SceneObject* a = Find("A");
  KXGameObjectData* d = KXGameObjectData::GetOrAdd(a);
  EXPECT_EQ(KXGameObjectData::GetOrAdd(a), d);
  d->Set<std::int32_t>("audio_序列id", 3);
  d->Set<std::string>("name", "x");
  // The same key again replaces the value 3, which is why only two entries are counted below.
  d->Set<std::int32_t>("audio_序列id", 4);
  EXPECT_EQ(*d->Get<std::int32_t>("audio_序列id"), 4);
  // A value is read only as the type it was stored with. Asking for another gives null and
  // converts nothing.
  EXPECT_EQ(d->Get<float>("audio_序列id"), nullptr);  // another type
  EXPECT_EQ(*d->Get<std::string>("name"), "x");
  EXPECT_EQ(d->mDatas.size(), 2u);
  EXPECT_TRUE(d->Remove("name"));
  EXPECT_FALSE(d->Has("name"));
}
