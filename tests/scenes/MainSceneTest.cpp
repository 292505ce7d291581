// The main scene's data: every object, child path, field reference and resource the race reaches exists, the
// obstacle templates are sound pieces on the tube wall, and a race started through the start control lays its
// course from these templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDriver.h"
#include "framework/core/KXPool.h"
#include "framework/core/KXSpawnPool.h"
#include "game/progression/AMoney.h"
#include "game/progression/GamePref.h"
#include "game/progression/ZMoney.h"
#include "game/race/GameKernel.h"
#include "game/racers/AQZA.h"
#include "game/racers/Dressing.h"
#include "game/racers/GameAI.h"
#include "game/racers/Player.h"
#include "game/racers/Tunnle.h"
#include "game/racers/ZA.h"
#include "scenes/Boot.h"
#include "scenes/GameScenes.h"
#include "scenes/Interface.h"
#include "scenes/Templates/Templates.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;

class MainSceneTest : public ::testing::Test {
 protected:
  testing_support::TestWorld w;
  GameKernel* k = nullptr;
  void SetUp() override {
    std::string bootError;
    ASSERT_TRUE(scenes::Boot(w.E(), scenes::ForTests(), bootError)) << bootError;
    ASSERT_TRUE(w.E().Scenes().Load("main"));
    w.Step(2);
    SceneObject* ko = Find("GameKernel");
    ASSERT_NE(ko, nullptr);
    k = ko->GetBehaviour<GameKernel>();
    ASSERT_NE(k, nullptr);
  }
  SceneObject* Root(const char* name) { return w.E().Scenes().ActiveScene()->FindRoot(name); }
};

TEST_F(MainSceneTest, NamedObjectsAndChildPathsExist) {
  const char* paths[] = {"GameKernel", "Player", "Player/Player", "Player/Player/crown", "Player/Player/Trail/0",
                         "Player/Player/Trail/23", "Player/Left", "Player/Right", "Player/down",
                         "Player/PlayerCamera", "Player/PlayerCamera/ZADead", "Tunnle", "ZAPrefab", "ZhongDian",
                         "ZhongDian/zhipian", "ZhongDian/Stop", "ZhongDian/Line", "Canvas/main/Jinbi",
                         "Canvas/main/Tip", "Canvas/Cs/Speed/Text", "Canvas/Resurrection/Time",
                         "Canvas/Resurrection/Back", scenes::kStartControl, scenes::kShopControl,
                         scenes::kLevelUpControl, scenes::kReviveControl, scenes::kDeclineControl};
  for (const char* p : paths) {
    std::string s(p);
    size_t slash = s.find('/');
    SceneObject* r = Root(s.substr(0, slash).c_str());
    ASSERT_NE(r, nullptr) << p;
    if (slash != std::string::npos) {
      EXPECT_NE(r->FindChild(s.substr(slash + 1)), nullptr) << p;
    }
  }
  for (const char* n : {"Left", "Right", "down"}) EXPECT_EQ(Root("Player")->FindChild(n)->Tag(), "P");
  EXPECT_EQ(Root("Player")->Tag(), "GameP");
  EXPECT_EQ(Root("ZhongDian")->FindChild("Line")->Tag(), "ZhongDian");
  EXPECT_EQ(Root("ZhongDian")->FindChild("Stop")->Tag(), "Stop");
  EXPECT_FALSE(Root("Canvas")->FindChild("Cs")->ActiveSelf());
  for (const char* c : {scenes::kStartControl, scenes::kReviveControl, scenes::kDeclineControl})
    EXPECT_NE(Root("Canvas")->FindChild(std::string(c).substr(7))->GetBehaviour<Button>(), nullptr) << c;
}

TEST_F(MainSceneTest, EveryBehaviourFieldReferenceIsSet) {
  // The race controller.
  for (const void* p : std::initializer_list<const void*>{k->Player, k->main_gb, k->Game_gb, k->ZhongDian_gb, k->Time_text,
                                              k->Resurrection_gb, k->Continue_gb, k->ResurrectionTime_text,
                                              k->GameSlipe_text, k->TRACK_text, k->RanKinSlipe, k->me, k->GameEnd,
                                              k->PlayerNotWin.get(), k->GameWin_gb, k->LevelSlipe_im,
                                              k->LevelSlipeGame_im, k->LevelUp_gb, k->LevelUp_tip_gb,
                                              k->shop_tip_gb, k->PlayerLast, k->PlayerRanKing_text, k->liz,
                                              k->AI.get(), k->AINo.get(), k->Jiasu.get()})
    EXPECT_NE(p, nullptr);
  EXPECT_GE(k->ZAPrefab.size(), 22u);
  EXPECT_GE(k->GTZA.size(), 2u);
  EXPECT_GE(k->GTCT.size(), 2u);
  EXPECT_GE(k->Tunnles.size(), 3u);
  EXPECT_EQ(k->Tunnles_On.size(), k->Tunnles.size());
  EXPECT_GE(k->Level_sp.size(), 27u);
  EXPECT_EQ(k->Level_im.size(), 2u);
  EXPECT_EQ(k->AddName.size(), 2u);
  EXPECT_EQ(k->No1.size(), 2u);
  EXPECT_EQ(k->GameRanKing.size(), 5u);
  EXPECT_EQ(k->win_gb.size(), 2u);
  EXPECT_EQ(k->great_gb.size(), 2u);
  EXPECT_EQ(k->lose_gb.size(), 2u);
  EXPECT_GE(k->GameItem_gb.size(), 2u);
  ASSERT_FALSE(k->mainUI_anim.empty());
  ASSERT_FALSE(k->GameUI_anim.empty());
  for (auto* a : k->mainUI_anim) EXPECT_TRUE(a && a->HasParameter("OK"));
  for (auto* a : k->GameUI_anim) EXPECT_TRUE(a && a->HasParameter("OK"));
  EXPECT_GE(k->mainUI_anim[0]->Controller()->StateIndex("Setup_out"), 0);
  EXPECT_GE(k->GameUI_anim[0]->Controller()->StateIndex("RankinSlipe_out"), 0);
  for (auto& t : k->ZAPrefab) EXPECT_NE(t, nullptr);
  EXPECT_NE(k->Resurrection_gb->FindChild("Time"), nullptr);
  EXPECT_NE(k->Resurrection_gb->FindChild("Back"), nullptr);
  EXPECT_NE(k->LevelUp_gb->FindChild("T"), nullptr);
  EXPECT_NE(k->main_gb->FindChild("Tip"), nullptr);
  SceneObject* lvlPanel = k->LevelSlipeGame_im->Object()->Parent()->Parent();
  EXPECT_NE(lvlPanel->FindChild("level"), nullptr);
  EXPECT_NE(lvlPanel->FindChild("nextlevel"), nullptr);

  // The catalogue, the player's racer, the camera and the coin counter.
  auto* aq = Find("GameKernel")->GetBehaviour<AQZA>();
  ASSERT_NE(aq, nullptr);
  EXPECT_EQ(aq->ZAPrefab.size(), k->ZAPrefab.size());
  EXPECT_GE(aq->ZAColor.size(), 11u);
  auto* p = k->Player->GetBehaviour<Player>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->CameraP);
  EXPECT_TRUE(p->TR);
  ASSERT_FALSE(p->Quicken.empty());
  for (auto& q : p->Quicken) EXPECT_TRUE(q);
  EXPECT_NE(k->Player->GetBehaviour<CapsuleCollider>(), nullptr);
  auto* sphere = k->Player->FindChild("Player")->GetBehaviour<Sphere>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->P);
  ASSERT_EQ(sphere->Players.size(), 24u);
  for (auto& b : sphere->Players) EXPECT_TRUE(b);
  SceneObject* cam = k->Player->FindChild("PlayerCamera");
  EXPECT_TRUE(cam->GetBehaviour<CameraFollow>()->Player);
  EXPECT_TRUE(cam->GetBehaviour<CameraColor>()->ccc);
  EXPECT_TRUE(cam->GetBehaviour<CameraColor>()->p);
  SceneObject* coins = Root("Canvas")->FindChild("main/Jinbi");
  ASSERT_NE(coins->GetBehaviour<ZMoney>(), nullptr);
  EXPECT_NE(coins->GetBehaviour<ZMoney>()->Money_text, nullptr);
  EXPECT_NE(coins->GetBehaviour<AMoney>(), nullptr);
}

TEST_F(MainSceneTest, PackagedResourcesResolve) {
  Resources& res = w.E().Res();
  for (const char* n : {"Guan", "FD", "ZADead", "JinBiLizi", "AINo", "AddMoneyAnimation", "JinBi"})
    EXPECT_NE(res.LoadTemplate(n), nullptr) << n;
  for (const char* n : {"Music/BtnDown", "Music/JinBi", "Music/CollisionMusic", "Music/DayMoneyLevelUp", "Music/win",
                        "Music/lose", "Music/bgm"}) {
    auto t = res.LoadTemplate(n);
    ASSERT_NE(t, nullptr) << n;
    auto obj = t->Build();
    auto* src = obj->GetBehaviour<AudioSource>();
    ASSERT_NE(src, nullptr) << n;
    EXPECT_GT(src->ClipLength(), 0.02f) << n;
  }
  // The pool's burst effect and segments carry what their users take from them.
  EXPECT_NE(res.LoadTemplate("ZADead")->Build()->GetBehaviour<ParticleSystem>(), nullptr);
  EXPECT_NE(res.LoadTemplate("Guan")->Build()->GetBehaviour<Tunnle>(), nullptr);
  EXPECT_NE(res.LoadTemplate("FD")->Build()->GetBehaviour<Tunnle>(), nullptr);
}

// Every obstacle template: pieces are the root's direct children, "ZA" triggers on the obstacle layer with
// the obstacle behaviours, lying against the tube wall; solid obstacles carry GTZA.
TEST_F(MainSceneTest, ObstacleTemplatesAreWallPieces) {
  auto check = [](const TemplateRef& t, bool solid) {
    auto root = t->Build();
    EXPECT_NE(root->GetBehaviour<ZACollision>(), nullptr) << t->Name();
    EXPECT_EQ(root->GetBehaviour<GTZA>() != nullptr, solid) << t->Name();
    ASSERT_GT(root->ChildCount(), 0u) << t->Name();
    for (size_t i = 0; i < root->ChildCount(); ++i) {
      SceneObject* c = root->Child(i);
      EXPECT_EQ(c->Tag(), "ZA") << t->Name();
      EXPECT_EQ(c->Layer(), scenes::kObstacleLayer) << t->Name();
      EXPECT_NE(c->GetBehaviour<BoxCollider>(), nullptr) << t->Name();
      EXPECT_NE(c->GetBehaviour<ZA>(), nullptr) << t->Name();
      EXPECT_TRUE(c->GetBehaviour<ZAAnimator>() || c->GetBehaviour<ZAAnimator1>()) << t->Name();
      auto* r = c->GetBehaviour<MeshRenderer>();
      ASSERT_NE(r, nullptr);
      // The piece reaches the racers' running radius (27) and stays inside the wall (30).
      Bounds b = r->WorldBounds();
      float r0 = std::hypot(b.center.x, b.center.y);
      EXPECT_LE(r0, 30.f) << t->Name();
      EXPECT_GE(r0, 18.f) << t->Name();
    }
  };
  for (auto& t : k->ZAPrefab) check(t, false);
  for (auto& t : k->GTZA) check(t, true);
  for (auto& t : k->GTCT) check(t, false);
  int spinning = 0, scaled = 0;
  for (auto& t : k->ZAPrefab) {
    auto root = t->Build();
    spinning += root->Child(0)->GetBehaviour<ZARotation>() != nullptr;
    scaled += root->LocalScale().z > 1.f;
  }
  EXPECT_GE(spinning, 3);
  EXPECT_GE(scaled, 3);
}

TEST_F(MainSceneTest, StartControlLaysTheCourseFromTheTemplates) {
  ASSERT_TRUE(UIDriver::Tap(scenes::kStartControl));
  ASSERT_TRUE(w.StepUntil([&] { return k->Gc == GameCondition::Game; }, 400)) << static_cast<int>(k->Gc);
  EXPECT_EQ(k->AIpool.size(), 4u);
  for (SceneObject* ai : k->AIpool)
    for (const char* path : {"AI", "AI/Canvas/RanKing", "AI/Canvas/name", "AI/Canvas/Level", "AI/crown",
                             "AI/Quicken", "AI/Left", "AI/Right", "AI/down", "AI/Player 0", "AI/Trail/23"})
      EXPECT_NE(ai->FindChild(path), nullptr) << path;
  for (SceneObject* crown : {k->AIpool[0]->FindChild("AI/crown"), k->Player->FindChild("Player/crown")})
    EXPECT_NE(crown->GetBehaviour<crownRota>(), nullptr);
  EXPECT_GT(Root("ZAPrefab")->ChildCount(), 10u);
  EXPECT_GT(k->ZhongDian_gb->Position().z, 10000.f);
  // The tunnel lays its segments as the camera rolls on; a tube segment's lead, the short cover past its
  // far end, is drawn only until its successor is laid over it.
  SceneObject* tunnel = Root("Tunnle");
  auto laid = [&] {
    for (size_t i = 0; i < tunnel->ChildCount(); ++i)
      if (auto* t = tunnel->Child(i)->GetBehaviour<Tunnle>(); t && t->count执行次数 == 1) return true;
    return false;
  };
  ASSERT_TRUE(w.StepUntil(laid, 3000));
  w.Step(1);
  int covered = 0, open = 0;
  for (size_t i = 0; i < tunnel->ChildCount(); ++i) {
    SceneObject* seg = tunnel->Child(i);
    SceneObject* lead = seg->FindChild("Lead");
    if (seg->Name() != "guan" || !lead || !seg->ActiveInHierarchy()) continue;
    const bool hasNext = seg->GetBehaviour<Tunnle>()->count执行次数 == 1;
    EXPECT_EQ(lead->GetBehaviour<Renderer>()->Enabled(), !hasNext) << seg->Position().z;
    ++(hasNext ? covered : open);
  }
  EXPECT_GT(covered, 0);
  EXPECT_GT(open, 0);
}

// A pickup a racer took goes back to the pool at the end of that frame and comes again as a later one: from
// its template's place, a root of the scene 500 ahead, and taken again like a new one.
TEST_F(MainSceneTest, ATakenPickupComesBackAsTheNextOneFromItsStart) {
  ASSERT_TRUE(UIDriver::Tap(scenes::kStartControl));
  ASSERT_TRUE(w.StepUntil([&] { return k->Gc == GameCondition::Game; }, 400));
  Player* p = k->Player->GetBehaviour<Player>();
  p->iswudi = true;  // no crash may stop the pickup clock
  p->Hp = 1000;      // (invincibility alone lasts three seconds)
  Collider* racer = k->Player->GetBehaviour<Collider>();
  ASSERT_NE(racer, nullptr);
  // The race's pickups were built with the course; all are taken out here so that the next one after the
  // first must be the first again.
  KXSpawnPool* pool = KXPool::GetSpawnPool(k->Object()->GetScene());
  EXPECT_GE(pool->IdleCount(k->Jiasu), 2u);
  while (pool->IdleCount(k->Jiasu) > 0) ASSERT_NE(pool->Spawn(k->Jiasu), nullptr);
  ASSERT_TRUE(w.StepUntil([&] { return k->JiasuPrefab.Get() != nullptr; }, 400));
  SceneObject* first = k->JiasuPrefab.Get();
  SceneObject* item = first->FindChild("Item");
  SceneObject* gem = first->FindChild("Item/Gem");
  ASSERT_TRUE(item && gem);
  const Quat gemRest = gem->LocalRotation();
  w.Step(30);
  ASSERT_GT(item->LocalPosition().Length(), 10.f);  // it has drifted
  // Taken inside a frame, it stays until that frame ends: another racer may take it in the same step.
  bool stayed = false;
  int hook = w.E().AddFrameHook([&] {
    item->GetBehaviour<Jiasu_Daoju>()->OnTriggerEnter(racer);
    stayed = first->ActiveSelf();
  });
  w.Step(1);
  w.E().RemoveFrameHook(hook);
  EXPECT_TRUE(stayed);
  EXPECT_FALSE(first->ActiveSelf());

  ASSERT_TRUE(w.StepUntil([&] { return first->ActiveSelf(); }, 400));
  EXPECT_EQ(k->JiasuPrefab.Get(), first);
  EXPECT_EQ(first->Parent(), nullptr);
  EXPECT_EQ(first->Name(), "Jiasu");
  // Untouched in the frame it came in, as a newly built one would be: its drift starts with the next frame.
  EXPECT_LT(item->LocalPosition().Length(), 1e-4f);
  EXPECT_LT(Quat::Angle(gem->LocalRotation(), gemRest), 1e-2f);
  EXPECT_NEAR(first->Position().z, k->Player->Position().z + 500, 20.f);
  item->GetBehaviour<Jiasu_Daoju>()->OnTriggerEnter(racer);
  w.Step(1);
  EXPECT_FALSE(first->ActiveSelf());
}

}  // namespace

namespace {

// Test mode takes the racers' base speed from the test panel, found by its path: the scene shows the panel
// in test mode, or the racers would read no speed and stand still.
TEST(MainSceneTestMode, TheTestPanelIsShownAndItsSpeedDrivesTheRacer) {
  testing_support::TestWorld w;
  std::string bootError;
  ASSERT_TRUE(scenes::Boot(w.E(), scenes::ForTests(), bootError)) << bootError;
  GamePref::sInstance().CeShi(true);
  GamePref::sInstance().Level(3);
  ASSERT_TRUE(w.E().Scenes().Load("main"));
  w.Step(2);
  SceneObject* panel = w.E().Scenes().ActiveScene()->FindRoot("Canvas")->FindChild("Cs");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->ActiveInHierarchy());
  GameKernel* k = Find("GameKernel")->GetBehaviour<GameKernel>();
  EXPECT_NEAR(k->Player->GetBehaviour<Player>()->MaxMoveSpeed, 2 * 0.2f + 7.7f, 1e-4);
}

}  // namespace

namespace {

// Long obstacles (solid obstacles and strips) reach far beyond their first piece, and the remover behind the
// camera takes a whole obstacle at the first piece it meets: it must not meet one before the player is past
// all of it.
TEST(MainSceneRemover, LongObstaclesLastUntilThePlayerHasPassedThem) {
  testing_support::TestWorld w;
  std::string bootError;
  ASSERT_TRUE(scenes::Boot(w.E(), scenes::ForTests(), bootError)) << bootError;
  GamePref::sInstance().Level(25);
  ASSERT_TRUE(w.E().Scenes().Load("main"));
  w.Step(2);
  GameKernel* k = Find("GameKernel")->GetBehaviour<GameKernel>();
  ASSERT_TRUE(UIDriver::Tap(scenes::kStartControl));
  ASSERT_TRUE(w.StepUntil([&] { return k->Gc == GameCondition::Game; }, 400));
  struct Long {
    Handle<SceneObject> root;
    float end = 0;  // course position of its farthest piece's far end
    std::string name;
  };
  std::vector<Long> longs;
  SceneObject* parent = w.E().Scenes().ActiveScene()->FindRoot("ZAPrefab");
  for (size_t i = 0; i < parent->ChildCount(); ++i) {
    SceneObject* r = parent->Child(i);
    if (r->Name().rfind("GT", 0) != 0) continue;
    Long l{Handle<SceneObject>(r), r->Position().z, r->Name()};
    for (size_t j = 0; j < r->ChildCount(); ++j) {
      auto* box = r->Child(j)->GetBehaviour<BoxCollider>();
      l.end = std::max(l.end, r->Child(j)->Position().z + box->Size().z * 0.5f);
    }
    longs.push_back(l);
  }
  ASSERT_GE(longs.size(), 3u);
  auto* p = k->Player->GetBehaviour<Player>();
  size_t checked = 0;
  for (int f = 0; f < 6000 && checked < 3 && k->Gc == GameCondition::Game; ++f) {
    p->iswudi = true;  // rolls straight through everything
    p->Stime无敌 = 3;
    w.Step(1);
    for (Long& l : longs) {
      if (l.name.empty() || l.root.Alive()) continue;
      EXPECT_GT(k->Player->Position().z, l.end) << l.name << " removed before the player passed it";
      l.name.clear();
      ++checked;
    }
  }
  EXPECT_EQ(checked, 3u);
}

}  // namespace
