// Coins, sounds and effects: the balance label, the coin-fly effect per reward kind, coin arrival at the
// counter icon, and the game's pooled names.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "framework/core/KXPool.h"
#include "game/progression/AMoney.h"
#include "game/progression/AddMoneyAnimatoion.h"
#include "game/progression/GamePool.h"
#include "game/progression/GamePref.h"
#include "game/progression/ZMoney.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// At 1000 samples a second the sample count equals the length in milliseconds, so 0.2 s gives 200
// silent samples.
AudioClipRef Clip(float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = 1000;
  c->SetSamples(std::vector<float>(static_cast<size_t>(seconds * 1000), 0.f));
  return c;
}

// A thrown coin sprite: where it was made, and where it was at each of its frames.
class CoinTrack : public Behaviour {
 public:
  // Raw pointers in the order the coins were made. Nothing takes a destroyed coin out of the list,
  // so it has to be cleared before the next batch is thrown.
  static std::vector<CoinTrack*> sAll;
  Vec3 start;
  Quat rotation;
  std::vector<Vec3> path;
  // Runs as the coin is created, so the position and rotation kept here are the ones it was made
  // with, before any tween moves it.
  void Awake() override {
    start = Object()->Position();
    rotation = Object()->Rotation();
    sAll.push_back(this);
  }
  // Sampling in the late update records where the coin ended the frame, one entry per frame.
  void LateUpdate() override { path.push_back(Object()->Position()); }
};
std::vector<CoinTrack*> CoinTrack::sAll;

}  // namespace

TEST(ZMoney, ShortFormTruncatesToOneDecimalWithAUnit) {
  // The limits differ. 1000 already takes the K, but 1000000 is still 1000.0K and only 1000001
  // becomes 1.0M; the step from T to P is exclusive in the same way. Digits are cut, not rounded,
  // so 1999 gives 1.9K.
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0"},
      {"999", "999"},
      {"1000", "1.0K"},
      {"1999", "1.9K"},
      {"2000", "2.0K"},
      {"1000000", "1000.0K"},
      {"1000001", "1.0M"},
      {"1500000", "1.5M"},
      {"1000000000000000", "1000.0T"},
      {"1000000000000001", "1.0P"},
      {"1999999999999999", "2.0P"},  // fifteen significant digits round before the cut
      {"9223372036854775807", "9223.3P"},
      {"-5000", "-5000"},
      {"12ab", "12ab"},  // not a whole number: shown as stored
  };
  for (auto [stored, shown] : cases) EXPECT_EQ(ZMoney::FormatBalance(stored), shown) << stored;
}

TEST(ZMoney, TheLabelFollowsTheBalanceEveryFrame) {
  TestWorld w;
  Text* label = nullptr;
  // The label is wired up inside the scene builder, so it is in place before the first frame
  // steps.
  w.LoadScene("main", [&](Scene& s) {
    SceneObject* o = s.CreateObject("Jinbi");
    label = o->AddBehaviour<Text>();
    o->AddBehaviour<ZMoney>()->Money_text = label;
  });
  // Nothing tells the label about the change: a single frame after the write has to be enough.
  GamePref::sInstance().MoneyNum(std::string("1500000"));
  w.Step();
  EXPECT_EQ(label->text, "1.5M");
  GamePref::sInstance().MoneyNum(std::string("42"));
  w.Step();
  EXPECT_EQ(label->text, "42");
}

namespace {

// Builds the least the coin effect needs: a tracked coin template, the icon under
// Canvas/main/Jinbi, and seven start points whose x tells them apart (10 for the first, 16 for the
// last).
class CoinFlyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoinTrack::sAll.clear();
    coin = w.E().Res().AddTemplate("Coin", [](SceneObject& root) {
      root.SetTag("JinBi");
      // Deliberately not the final size: the coins are expected to finish at scale 1, so the
      // effect must have changed it.
      root.SetLocalScale({0.2f, 0.2f, 0.2f});
      root.AddBehaviour<CoinTrack>();
    });
    w.LoadScene("main", [&](Scene& s) {
      SceneObject* canvas = s.CreateObject("Canvas");
      canvas->AddChild("main")->AddChild("Jinbi")->SetLocalPosition({2, 5, 0});
      for (int i = 0; i < 7; ++i) {
        SceneObject* p = s.CreateObject("Start" + std::to_string(i));
        p->SetPosition({10.f + static_cast<float>(i), -3, 0});
        starts.push_back(p);
      }
    });
  }
  // Creates an effect host for one reward kind. The 30 degree turn is there so that a coin made
  // without the host's rotation would be noticed.
  AddMoneyAnimatoion* Make(std::int32_t zone) {
    SceneObject* o = SceneObject::Create("AddMoneyAnimation");
    o->SetEulerAngles({0, 0, 30});
    auto* fx = o->AddBehaviour<AddMoneyAnimatoion>();
    fx->money = coin;
    fx->Start_pos = starts;
    fx->Count区域 = zone;
    return fx;
  }
  // Declared first and so destroyed last: the template reference and the start pointers go before
  // the world they belong to.
  TestWorld w;
  TemplateRef coin;
  std::vector<SceneObject*> starts;
};

}  // namespace

TEST_F(CoinFlyTest, EachRewardKindThrowsTwentyFromItsStartIntoItsBoxThenToTheIcon) {
  // One row per reward kind: where its coins are made, then the box in which the first hop must
  // end. Kinds 1, 6 and 7 use start points 0, 5 and 6 (x of 10, 15 and 16); kinds 2 to 5 begin at
  // the origin although start points exist at those indexes too.
  struct Case {
    std::int32_t zone;
    Vec3 start;
    float xMin, xMax, yMin, yMax;
  } cases[] = {
      {1, {10, -3, 0}, 1.2f, 3.0f, 0.2f, 1.2f},  {2, {0, 0, 0}, 1.2f, 3.0f, 0.2f, 1.2f},
      {3, {0, 0, 0}, -1.f, 1.f, 0.5f, 1.5f},     {4, {0, 0, 0}, -1.f, 1.f, 0.5f, 1.5f},
      {5, {0, 0, 0}, -1.f, 1.f, 0.5f, 1.5f},     {6, {15, -3, 0}, -2.2f, -0.2f, 1.1f, 1.5f},
      {7, {16, -3, 0}, 0.2f, 2.2f, 1.1f, 1.5f},
  };
  const float eps = 0.02f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    CoinTrack::sAll.clear();
    AddMoneyAnimatoion* fx = Make(c.zone);
    // A handle, because the host destroys itself during the steps below and a plain pointer could
    // not be asked about it afterwards.
    Handle<SceneObject> host = fx->Object();
    // Twenty throws at most 6 frames apart take up to 120 frames, and the last coin needs 62 more
    // for its flight, so 200 covers the slowest random run.
    w.Step(200);
    EXPECT_FALSE(host.Alive());  // gone at the first due throw after the twentieth
    ASSERT_EQ(CoinTrack::sAll.size(), 20u);
    for (CoinTrack* t : CoinTrack::sAll) {
      EXPECT_EQ(t->start, c.start);
      // For unit quaternions a dot product of 1 means the same orientation.
      EXPECT_NEAR(Quat::Dot(t->rotation, Quat::Euler(0, 0, 30)), 1.f, 1e-5f);
      // Just over a second of flight. This also guards the fixed index into the path below.
      ASSERT_GE(t->path.size(), 62u);
      // path[k] is where the tweens left it after k + 1 frames: half a second in, the first hop is done.
      Vec3 hop = t->path[29];
      EXPECT_GE(hop.x, c.xMin - eps);
      EXPECT_LE(hop.x, c.xMax + eps);
      EXPECT_GE(hop.y, c.yMin - eps);
      EXPECT_LE(hop.y, c.yMax + eps);
      EXPECT_NEAR(hop.z, -1.f, eps);
      EXPECT_EQ(t->path.back(), Vec3(2, 5, -1));  // at the icon, one unit towards the camera
      EXPECT_EQ(t->Object()->LocalScale(), Vec3(1, 1, 1));
    }
    // The coins must be gone before the next kind starts. After the step the list holds dead
    // pointers, which the clear at the top of the loop drops.
    for (CoinTrack* t : CoinTrack::sAll) Destroy(t->Object());
    w.Step();
  }
}

TEST_F(CoinFlyTest, SpritesLeaveOneByOneAtIntervalsOfTwoToSixFrames) {
  AddMoneyAnimatoion* fx = Make(3);
  std::vector<int> framesOfThrow;
  // Steps single frames so that each throw can be dated. The limit of 200 ends the loop if coins
  // stop coming.
  for (int f = 1; f <= 200 && CoinTrack::sAll.size() < 20; ++f) {
    size_t before = CoinTrack::sAll.size();
    w.Step();
    ASSERT_LE(CoinTrack::sAll.size(), before + 1);
    if (CoinTrack::sAll.size() > before) framesOfThrow.push_back(f);
  }
  ASSERT_EQ(framesOfThrow.size(), 20u);
  // The effect can still be read here because the loop stops on the frame of the twentieth throw,
  // and the host only goes when the next one falls due.
  EXPECT_EQ(fx->NowNum, 20);
  for (size_t i = 1; i < framesOfThrow.size(); ++i) {
    int gap = framesOfThrow[i] - framesOfThrow[i - 1];
    EXPECT_GE(gap, 2);  // 0.02 s is more than one frame
    EXPECT_LE(gap, 6);  // 0.1 s
  }
}

TEST_F(CoinFlyTest, CoinsFlyToTheCounterWhileTheMenuPanelIsHidden) {
  // Hiding the panel also makes the icon beneath it inactive, so the effect must find its target
  // among inactive objects.
  Find("Canvas")->FindChild("main")->SetActive(false);  // as on the results screen
  Make(4);
  w.Step(200);
  ASSERT_EQ(CoinTrack::sAll.size(), 20u);
  for (CoinTrack* t : CoinTrack::sAll) EXPECT_EQ(t->path.back(), Vec3(2, 5, -1));
}

TEST_F(CoinFlyTest, AnUnknownRewardNeverThrowsAndStays) {
  AddMoneyAnimatoion* fx = Make(0);
  // Longer than a full run of throws, so a late coin or a late removal of the host would show.
  w.Step(300);
  EXPECT_TRUE(CoinTrack::sAll.empty());
  EXPECT_FALSE(fx->IsDestroyed());
  EXPECT_EQ(fx->NowNum, 0);
  EXPECT_NE(fx->money_pos, nullptr);
}

namespace {

class CoinArrivalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.E().Res().AddTemplate("Music/JinBi", [](SceneObject& r) { r.AddBehaviour<AudioSource>()->clip = Clip(0.2f); });
    w.LoadScene("main", [&](Scene& s) {
      icon = s.CreateObject("Jinbi");
      icon->SetPosition({0, 0, 0});
      // A size other than 1 makes a pulse that ends at the icon's own scale distinguishable from
      // one that resets it to 1.
      icon->SetLocalScale({2, 2, 2});
      icon->AddBehaviour<BoxCollider2D>(Vec2{1, 1});
      icon->AddBehaviour<AMoney>();
    });
    w.Step();
  }
  // Puts a coin well away from the icon, lets two frames pass, then moves it onto the icon, so the
  // contact begins only in the caller's next steps. Callers keep the result in a handle since the
  // coin may be destroyed by then.
  SceneObject* Throw(const char* tag) {
    SceneObject* c = SceneObject::Create("Coin");
    c->SetTag(tag);
    c->SetPosition({5, 5, -1});
    c->AddBehaviour<BoxCollider2D>(Vec2{0.5f, 0.5f});
    w.Step(2);
    c->SetPosition({0.1f, 0.1f, -1});
    return c;
  }
  TestWorld w;
  SceneObject* icon = nullptr;
};

}  // namespace

TEST_F(CoinArrivalTest, ACoinIsDestroyedWithTheCoinSoundAndThePulse) {
  GamePref::sInstance().IsMusic(true);
  Handle<SceneObject> coin = Throw("JinBi");
  w.Step(2);
  EXPECT_FALSE(coin.Alive());
  KXSpawnPool* global = KXPool::GetGlobalSpawnPool();
  // Two frames after contact the 0.2 s clip is still playing, so its one instance still counts as
  // spawned.
  EXPECT_EQ(global->SpawnedCount(KXPool::LoadResource("Music/JinBi")), 1u);
  EXPECT_GT(icon->LocalScale().x, 2.f);  // pulsing
  w.Step(30);
  EXPECT_EQ(icon->LocalScale(), Vec3(2, 2, 2));  // back to its size
}

TEST_F(CoinArrivalTest, WithSoundOffTheCoinGoesSilentlyAndOtherTagsAreIgnored) {
  GamePref::sInstance().IsMusic(false);
  Handle<SceneObject> coin = Throw("JinBi");
  w.Step(2);
  EXPECT_FALSE(coin.Alive());
  // Counts every spawned object in the global pool, not just the coin sound.
  EXPECT_EQ(KXPool::GetGlobalSpawnPool()->SpawnedCount(), 0u);
  w.Step(30);  // its pulse is over
  // Thrown only after the first pulse has ended, so a changed scale could come from this object
  // alone.
  Handle<SceneObject> other = Throw("ZA");
  w.Step(2);
  EXPECT_TRUE(other.Alive());
  EXPECT_EQ(icon->LocalScale(), Vec3(2, 2, 2));  // no pulse for it
}

TEST(GamePool, NamesSpawnFromTheCallersScenePoolOrTheGlobalOne) {
  TestWorld w;
  auto& res = w.E().Res();
  std::vector<std::string> sounds = {"Music/BtnDown", "Music/JinBi", "Music/CollisionMusic",
                                     "Music/DayMoneyLevelUp", "Music/win", "Music/lose"};
  // Registered as bare clips, not templates, yet the calls below must still return an audio source
  // for each name.
  for (auto& s : sounds) res.Add<AudioClip>(s, Clip(0.3f));
  for (const char* t : {"Guan", "FD"}) res.AddTemplate(t, [](SceneObject&) {});
  for (const char* t : {"ZADead", "JinBiLizi"})
    res.AddTemplate(t, [](SceneObject& r) { r.AddBehaviour<ParticleSystem>()->main.loop = false; });
  Behaviour* caller = nullptr;
  // The caller's scene decides which scene pool the objects come from, so it has to live in main.
  Scene* main = w.LoadScene("main", [&](Scene& s) { caller = s.CreateObject("GameKernel")->AddBehaviour<Text>(); });

  SceneObject* guan = GamePool::Guan管道(caller);
  SceneObject* fd = GamePool::FD风洞(caller);
  ASSERT_TRUE(guan && fd);
  EXPECT_EQ(guan->Name(), "Guan");
  EXPECT_EQ(guan->GetScene(), main);
  EXPECT_EQ(fd->Parent()->Name(), "KXpool_main");
  ASSERT_NE(GamePool::ZADead障碍销毁(caller), nullptr);
  ASSERT_NE(GamePool::JinBi金币粒子(caller), nullptr);
  std::vector<AudioSource*> played = {GamePool::BtnDown点击按钮(caller),      GamePool::JinBi金币音效(caller),
                                      GamePool::CollisionMusic碰撞音效(caller), GamePool::DayMoneyLevelUp日常收益升级(caller),
                                      GamePool::win胜利音乐(caller),            GamePool::lose失败音乐(caller)};
  for (AudioSource* s : played) {
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->loop);
    // Sounds belong to the persistent scene, unlike the pipe above, which lives in main.
    EXPECT_TRUE(s->Object()->GetScene()->IsPersistent());
  }
  EXPECT_TRUE(w.E().Dialog().ShownLog().empty());  // every name resolved

  GamePool::Despawn(guan);
  EXPECT_FALSE(guan->ActiveSelf());
  // Despawning only deactivates the object, and the next request hands out the same one.
  EXPECT_EQ(GamePool::Guan管道(caller), guan);
}
