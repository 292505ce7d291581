// The tunnel's laying and removal, the scenery colours, the speed pickup, the chase camera and the crash fade.
#include <gtest/gtest.h>

#include "engine/render/ColorCorrection.h"
#include "engine/render/Renderer.h"
#include "game/progression/GamePool.h"
#include "game/racers/Dressing.h"
#include "game/racers/Player.h"
#include "game/racers/Tunnle.h"
#include "tests/game/racers/RaceFixture.h"

using namespace engine;

namespace racers_test {
namespace {

// Places objects by hand, steps the world frame by frame and checks what each behaviour made of
// its distances and frames. SetUp registers Guan and FD as bare templates holding a Tunnle alone,
// then makes the camera and the tunnel root that segments hang under. The tests move the camera
// themselves, so a segment lays or goes in a known step. Where an object may be destroyed they
// watch a handle, which turns false instead of dangling.
class TunnelTest : public RaceFixture {
 protected:
  SceneObject* cam = nullptr;
  SceneObject* tunnel = nullptr;

  void SetUp() override {
    RaceFixture::SetUp();
    for (const char* name : {"Guan", "FD"})
      w.E().Res().AddTemplate(name, [](SceneObject& root) { root.AddBehaviour<Tunnle>(); });
    cam = SceneObject::Create("PlayerCamera");
    tunnel = SceneObject::Create("Tunnle");
  }

  SceneObject* Segment(const std::string& name, float z) {
    SceneObject* s = tunnel->AddChild(name);
    s->SetPosition({0, 0, z});
    s->AddBehaviour<Tunnle>();
    return s;
  }
  // Segments back in the pool are inactive, and a destroyed one may still hang here until its
  // removal is done; neither counts as laid.
  int Count(const std::string& name) const {
    int n = 0;
    for (size_t i = 0; i < tunnel->ChildCount(); ++i)
      if (tunnel->Child(i)->Name() == name && tunnel->Child(i)->ActiveInHierarchy() &&
          !tunnel->Child(i)->IsPendingDestroy())
        ++n;
    return n;
  }
};

TEST_F(TunnelTest, SegmentLaysItsSuccessorWhenTheCameraComesWithin100) {
  cam->SetPosition({0, 0, 1000});
  // 50 ahead of the camera and so inside the 100; the next one, 150 ahead, must wait.
  SceneObject* near = Segment("guan", 1050);
  SceneObject* far = Segment("guan", 1150);
  w.Step();
  EXPECT_EQ(near->GetBehaviour<Tunnle>()->count执行次数, 1);
  EXPECT_EQ(far->GetBehaviour<Tunnle>()->count执行次数, 0);
  SceneObject* next = near->GetBehaviour<Tunnle>()->P.Get();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Name(), "guan");
  EXPECT_EQ(next->Parent(), tunnel);
  // 1050 + 1180: a successor stands 1180 beyond the segment that laid it.
  EXPECT_NEAR(next->Position().z, 2230, 1e-3);
  w.Step(3);  // laid once only
  // near, far and the one at 2230, which is still 1230 ahead of the camera and lays nothing
  // itself.
  EXPECT_EQ(Count("guan"), 3);
}

TEST_F(TunnelTest, WindTunnelSegmentsLayTurnedWindTunnels) {
  cam->SetPosition({0, 0, 1000});
  SceneObject* fd = Segment("FD", 1050);
  w.Step();
  SceneObject* next = fd->GetBehaviour<Tunnle>()->P.Get();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Name(), "FD");
  EXPECT_NEAR(Quat::Angle(next->Rotation(), Quat::Euler(90, 0, 0)), 0, 1e-2);
}

TEST_F(TunnelTest, SegmentsGo300BehindTheCameraWhateverTheirName) {
  SceneObject* a = Segment("guan", 600);
  SceneObject* b = Segment("Scenery", 600);
  Handle<SceneObject> ha(a), hb(b);
  // 299 past both segments, just short of the limit; 901 below makes it 301.
  cam->SetPosition({0, 0, 899});
  w.Step(2);
  EXPECT_TRUE(ha);
  EXPECT_TRUE(hb);
  EXPECT_EQ(b->GetBehaviour<Tunnle>()->count执行次数, 0);  // other names lay nothing
  cam->SetPosition({0, 0, 901});
  w.Step(2);
  // Built by hand and not drawn from the pool, both are destroyed, where a pooled segment is only
  // switched off.
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hb);
}

TEST_F(TunnelTest, PooledSegmentsGoBackToThePoolAndLayAgainWhenReused) {
  cam->SetPosition({0, 0, 1000});
  SceneObject* first = Segment("guan", 1050);
  w.Step();
  SceneObject* laid = first->GetBehaviour<Tunnle>()->P.Get();
  ASSERT_NE(laid, nullptr);
  w.Step();
  // The laid segment stands at 1050 + 1180 = 2230, so this is 301 past it, just over the limit.
  cam->SetPosition({0, 0, 2230 + 301});
  w.Step(2);
  EXPECT_TRUE(laid->IsLive());  // back in the pool, not destroyed
  EXPECT_FALSE(laid->ActiveSelf());
  // A count left at 1 would mark the segment as having laid already when it comes out again.
  EXPECT_EQ(laid->GetBehaviour<Tunnle>()->count执行次数, 0);
  SceneObject* again = GamePool::Guan管道(gk);
  EXPECT_EQ(again, laid);
}

TEST_F(TunnelTest, SceneryTakesOneRandomMaterialPerKind) {
  SceneObject* scenery = SceneObject::Create("Scenery");
  auto* con = scenery->AddBehaviour<TunnleCon>();
  for (int i = 0; i < 3; ++i) {
    SceneObject* g = scenery->AddChild("guan" + std::to_string(i));
    g->AddBehaviour<MeshRenderer>();
    con->guan.push_back(g);
    con->guan_m.push_back(std::make_shared<Material>("tube" + std::to_string(i)));
    con->FD_m.push_back(std::make_shared<Material>("wind" + std::to_string(i)));
  }
  SceneObject* wind = scenery->AddChild("wind");
  con->FD.push_back(wind->AddBehaviour<ParticleSystem>());
  // The wind's material goes to the renderer on this child, not to the particle system's own
  // object.
  wind->AddChild("glow")->AddBehaviour<MeshRenderer>();
  w.Step();
  ASSERT_GE(con->guan_ran, 0);
  ASSERT_LT(con->guan_ran, 3);
  for (auto& g : con->guan) EXPECT_EQ(g->GetBehaviour<Renderer>()->SharedMaterial(), con->guan_m[con->guan_ran]);
  EXPECT_EQ(wind->FindChild("glow")->GetBehaviour<Renderer>()->SharedMaterial(), con->FD_m[con->FD_ran]);
}

// With a material for each pair of picks, the tube wears the one of both (its wall carries the wind's streaks).
TEST_F(TunnelTest, SceneryWithStreakedWallsDressesTheTubeInThePairOfBothPicks) {
  SceneObject* scenery = SceneObject::Create("Scenery");
  auto* con = scenery->AddBehaviour<TunnleCon>();
  SceneObject* g = scenery->AddChild("guan");
  g->AddBehaviour<MeshRenderer>();
  con->guan.push_back(g);
  for (int i = 0; i < 3; ++i) con->guan_m.push_back(std::make_shared<Material>("tube" + std::to_string(i)));
  for (int i = 0; i < 2; ++i) con->FD_m.push_back(std::make_shared<Material>("wind" + std::to_string(i)));
  for (int i = 0; i < 6; ++i) con->guanFD_m.push_back(std::make_shared<Material>("pair" + std::to_string(i)));
  w.Step();
  // Pairs are ordered by tube, then by wind, with 2 winds to a tube: tube 2 with wind 1 is 2 * 2 +
  // 1 = 5, the last of the six.
  const size_t pick = static_cast<size_t>(con->guan_ran) * 2 + static_cast<size_t>(con->FD_ran);
  ASSERT_LT(pick, 6u);
  EXPECT_EQ(con->TubeMaterial(), con->guanFD_m[pick]);
  EXPECT_EQ(g->GetBehaviour<Renderer>()->SharedMaterial(), con->guanFD_m[pick]);
  con->guanFD_m.pop_back();  // a list that does not pair them all is not used
  // TubeMaterial looks at the list anew when called: five entries for 3 * 2 pairs make it fall
  // back to the plain tube.
  EXPECT_EQ(con->TubeMaterial(), con->guan_m[static_cast<size_t>(con->guan_ran)]);
}

TEST_F(TunnelTest, PickupDriftsAndGoesOnContactOrAtTheEnd) {
  SceneObject* pickup = SceneObject::Create("Jiasu");
  pickup->SetPosition({0, -28, 500});
  pickup->AddBehaviour<Jiasu_Daoju>();
  w.Step();
  // From -28, one frame lifts it by 2.5.
  EXPECT_NEAR(pickup->Position().y, -25.5f, 1e-4);
  Handle<SceneObject> h(pickup);
  pickup->GetBehaviour<Jiasu_Daoju>()->OnTriggerEnter(ColliderOf(Tagged("Ball", "Jiasu")));
  w.Step();
  EXPECT_TRUE(h);  // only racers take it
  pickup->GetBehaviour<Jiasu_Daoju>()->OnTriggerEnter(ColliderOf(Tagged("Racer", "GameA")));
  w.Step();
  EXPECT_FALSE(h);
  // Carried by a part of the pickup, it takes the whole pickup with it.
  for (GameCondition end : {GameCondition::GameWin, GameCondition::GameOver}) {
    // The round before left the race ended, which would take a new pickup away at once.
    gk->Gc = GameCondition::Game;
    SceneObject* q = SceneObject::Create("Jiasu");
    q->AddChild("Item")->AddBehaviour<Jiasu_Daoju>();
    // The handle is on the root while the behaviour sits on its child, so it tells whether the
    // whole pickup went.
    Handle<SceneObject> hq(q);
    w.Step(2);
    EXPECT_TRUE(hq);
    gk->Gc = end;
    w.Step();
    EXPECT_FALSE(hq);
  }
  gk->Gc = GameCondition::Game;
  SceneObject* r = SceneObject::Create("Jiasu");
  Handle<SceneObject> hr(r);
  r->AddChild("Item")->AddBehaviour<Jiasu_Daoju>()->OnTriggerEnter(ColliderOf(Tagged("Racer", "GameP")));
  w.Step();
  EXPECT_FALSE(hr);
}

TEST_F(TunnelTest, CameraFollowsBehindAndTurnsSlowly) {
  SceneObject* racer = SceneObject::Create("Player");
  racer->SetPosition({0, -27, 400});
  racer->SetRotation(Quat::Euler(0, 0, 90));
  auto* follow = cam->AddBehaviour<CameraFollow>();
  follow->Player = racer;
  w.Step();
  // 80 behind the racer's 400, and on the tunnel's axis instead of at the racer's height of -27.
  EXPECT_EQ(cam->Position(), (Vec3{0, 0, 320}));
  // One frame turns the camera by about a hundredth of the 90 degrees between it and the racer.
  EXPECT_NEAR(Quat::Angle(cam->Rotation(), Quat::Identity()), 0.9f, 0.05f);
}

TEST_F(TunnelTest, CrashFadesToGreyIn50FramesAndAReviveBringsColourBack) {
  SceneObject* racer = SceneObject::Create("Player");
  auto* p = racer->AddBehaviour<Player>();
  SceneObject* eye = racer->AddChild("Camera");
  auto* cc = eye->AddBehaviour<ColorCorrection>(1.f);
  eye->AddBehaviour<CameraColor>();
  gk->Gc = GameCondition::Resuscitate;
  w.Step();
  EXPECT_EQ(cc->Saturation(), 1.f);
  p->Hp = 0;
  w.Step(49);
  EXPECT_GT(cc->Saturation(), 0.f);
  w.Step();
  // Compared exactly: 50 steps of 0.02 summed as floats could end beside 0, so the fade has to
  // land on it.
  EXPECT_EQ(cc->Saturation(), 0.f);
  w.Step(30);  // the revive offer stays grey
  EXPECT_EQ(cc->Saturation(), 0.f);
  p->Hp = 3;
  w.Step(49);
  EXPECT_LT(cc->Saturation(), 1.f);
  w.Step();
  EXPECT_EQ(cc->Saturation(), 1.f);
  // Only a count of exactly 0 greys the picture.
  p->Hp = -1;
  w.Step(10);
  EXPECT_EQ(cc->Saturation(), 1.f);
}

}  // namespace
}  // namespace racers_test
