// The render world's gathering: culling by layer mask and by the view, order by render queue, opaque draws
// grouped by material, transparent ones back to front, renderers joining and leaving with their enabled state,
// own material copies, the camera's colour-correction saturation, lights and fog.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/MeshGen.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class RenderWorldTest : public ::testing::Test {
 protected:
  TestWorld w;
  Scene* scene = nullptr;
  Camera* cam = nullptr;
  ConstMeshRef cube = MeshGen::SharedBox({1, 1, 1});

  void SetUp() override {
    scene = w.LoadScene("s", [&](Scene& s) {
      SceneObject* o = s.CreateObject("PlayerCamera");
      o->SetTag("MainCamera");
      o->SetPosition({0, 0, -10});
      cam = o->AddBehaviour<Camera>();
    });
  }
  MeshRenderer* Put(const char* name, Vec3 pos, MaterialRef mat, int layer = 0) {
    SceneObject* o = scene->CreateObject(name);
    o->SetPosition(pos);
    o->SetLayer(layer);
    return o->AddBehaviour<MeshRenderer>(cube, std::move(mat));
  }
  std::vector<std::string> Names(const Camera* c) const {
    std::vector<std::string> out;
    for (const DrawItem& d : c->DrawItems()) out.push_back(d.renderer->Object()->Name());
    return out;
  }
};

}  // namespace

TEST_F(RenderWorldTest, CamerasSeeOnlyTheLayersOfTheirMaskAndWhatIsInView) {
  auto mat = std::make_shared<Material>("m");
  Put("Ball", {0, 0, 5}, mat, 0);
  Put("Popup", {0, 0, 5}, mat, 10);
  Put("Behind", {0, 0, -30}, mat, 0);
  Put("FarOff", {0, 0, 5000}, mat, 0);
  Put("Aside", {400, 0, 5}, mat, 0);
  Camera* popupCam = nullptr;
  {
    SceneObject* o = scene->CreateObject("PopupCamera");
    o->SetPosition({0, 0, -10});
    popupCam = o->AddBehaviour<Camera>();
    popupCam->SetCullingMask(Layers::Mask(10));
    popupCam->SetDepth(10);
  }
  cam->SetCullingMask(Layers::kEverything & ~Layers::Mask(10));
  w.Step();
  EXPECT_EQ(Names(cam), (std::vector<std::string>{"Ball"}));
  EXPECT_EQ(Names(popupCam), (std::vector<std::string>{"Popup"}));
  EXPECT_EQ(cam->GatheredFrame(), w.E().TimeData().frameCount);

  // Layers are read every frame: moving an object to another layer moves it between cameras.
  Find("Ball")->SetLayer(10);
  w.Step();
  EXPECT_TRUE(cam->DrawItems().empty());
  EXPECT_EQ(Names(popupCam), (std::vector<std::string>{"Ball", "Popup"}));
}

TEST_F(RenderWorldTest, QueueThenMaterialFrontToBackThenTransparentBackToFront) {
  auto red = std::make_shared<Material>("red", Color::Red());
  auto blue = std::make_shared<Material>("blue", Color::Blue());
  auto glass = std::make_shared<Material>("glass", Color(1, 1, 1, 0.5f), true);
  auto overlay = std::make_shared<Material>("overlay");
  overlay->SetRenderQueue(3300);
  auto background = std::make_shared<Material>("background");
  background->SetRenderQueue(1000);  // drawn before the course
  Put("GlassNear", {0, 0, 2}, glass);
  Put("Red2", {0, 0, 20}, red);
  Put("Overlay", {0, 0, 1}, overlay);
  Put("Blue1", {1, 0, 4}, blue);
  Put("GlassFar", {0, 0, 40}, glass);
  Put("Red1", {-1, 0, 3}, red);
  Put("Sky", {0, 0, 90}, background);
  Put("Blue2", {0, 0, 30}, blue);
  w.Step();
  EXPECT_EQ(Names(cam), (std::vector<std::string>{"Sky", "Red1", "Red2", "Blue1", "Blue2", "GlassFar", "GlassNear",
                                                  "Overlay"}));
  const auto& b = cam->Batches();
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[1].material, red.get());
  EXPECT_EQ(b[1].first, 1u);
  EXPECT_EQ(b[1].count, 2u);
  EXPECT_EQ(b[3].material, glass.get());
  EXPECT_EQ(b[3].count, 2u);
  EXPECT_GT(cam->DrawItems()[5].distance, cam->DrawItems()[6].distance);
}

TEST_F(RenderWorldTest, DrawsFollowTheEnabledStateAndCarryTheWorldMatrix) {
  auto mat = std::make_shared<Material>("m");
  MeshRenderer* r = Put("Ball", {0, 0, 5}, mat);
  SceneObject* parent = scene->CreateObject("Rig");
  parent->SetPosition({0, 2, 0});
  r->Object()->SetParent(parent, false);
  w.Step();
  ASSERT_EQ(cam->DrawItems().size(), 1u);
  EXPECT_FLOAT_EQ(cam->DrawItems()[0].world.m[13], 2.f);
  EXPECT_EQ(cam->DrawItems()[0].mesh, cube.get());
  // Turned a quarter about z and stretched along x, the unit cube's world box is 1 wide and 3 tall.
  r->Object()->SetLocalScale({3, 1, 1});
  r->Object()->SetLocalEulerAngles({0, 0, 90});
  Bounds wb = r->WorldBounds();
  EXPECT_NEAR(wb.center.y, 2.f, 1e-4f);
  EXPECT_NEAR(wb.extents.x, 0.5f, 1e-4f);
  EXPECT_NEAR(wb.extents.y, 1.5f, 1e-4f);

  r->SetEnabled(false);
  w.Step();
  EXPECT_TRUE(cam->DrawItems().empty());
  r->SetEnabled(true);
  parent->SetActive(false);
  w.Step();
  EXPECT_TRUE(cam->DrawItems().empty());
  parent->SetActive(true);
  w.Step();
  EXPECT_EQ(cam->DrawItems().size(), 1u);

  // Without a mesh nothing is drawn; without a material the default one is used.
  r->SetSharedMaterial(nullptr);
  w.Step();
  ASSERT_EQ(cam->DrawItems().size(), 1u);
  EXPECT_EQ(cam->DrawItems()[0].material, &RenderWorld::Get().DefaultMaterial());
  r->SetMesh(nullptr);
  w.Step();
  EXPECT_TRUE(cam->DrawItems().empty());

  Destroy(parent);
  w.Step();
  EXPECT_TRUE(RenderWorld::Get().Renderers().empty());
}

TEST_F(RenderWorldTest, OwnMaterialCopyChangesOneRendererOnly) {
  auto shared = std::make_shared<Material>("tube", Color::Green());
  MeshRenderer* a = Put("A", {0, 0, 5}, shared);
  MeshRenderer* b = Put("B", {0, 0, 6}, shared);
  auto version = shared->Version();
  Material* own = a->GetMaterial();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(a->GetMaterial(), own);  // made once
  own->SetRenderQueue(3300);
  own->SetColor(Color::Red());
  EXPECT_EQ(shared->GetColor(), Color::Green());
  EXPECT_EQ(shared->Version(), version);
  EXPECT_NE(own->Id(), shared->Id());
  EXPECT_EQ(b->DrawMaterial(), shared.get());
  w.Step();
  ASSERT_EQ(cam->DrawItems().size(), 2u);
  EXPECT_EQ(cam->DrawItems()[0].renderer, b);
  EXPECT_EQ(cam->DrawItems()[1].queue, 3300);
  // Setting the shared material again drops the copy.
  a->SetSharedMaterial(shared);
  EXPECT_FALSE(a->HasOwnMaterial());
}

TEST_F(RenderWorldTest, GatheringRecordsTheCameraSaturation) {
  w.Step();
  EXPECT_FLOAT_EQ(cam->FrameSaturation(), 1.f);
  auto* cc = cam->Object()->AddBehaviour<ColorCorrection>(0.25f);
  w.Step();
  EXPECT_FLOAT_EQ(cam->FrameSaturation(), 0.25f);
  cc->SetEnabled(false);
  w.Step();
  EXPECT_FLOAT_EQ(cam->FrameSaturation(), 1.f);
}

TEST_F(RenderWorldTest, LightsAndRenderSettings) {
  RenderWorld& rw = RenderWorld::Get();
  EXPECT_EQ(rw.MainLight(), nullptr);
  SceneObject* sun = scene->CreateObject("Sun");
  sun->SetEulerAngles({90, 0, 0});
  Light* l = sun->AddBehaviour<Light>(Color::Yellow(), 1.2f);
  EXPECT_EQ(rw.MainLight(), l);
  Vec3 d = l->Direction();
  EXPECT_NEAR(d.y, -1.f, 1e-5f);  // pitched 90 degrees down
  l->SetEnabled(false);
  EXPECT_EQ(rw.MainLight(), nullptr);

  RenderSettings& rs = rw.Settings();
  EXPECT_FLOAT_EQ(rs.FogVisibility(1000), 1.f);  // fog off
  rs.fog = true;
  rs.fogStartDistance = 100;
  rs.fogEndDistance = 300;
  EXPECT_FLOAT_EQ(rs.FogVisibility(50), 1.f);
  EXPECT_FLOAT_EQ(rs.FogVisibility(200), 0.5f);
  EXPECT_FLOAT_EQ(rs.FogVisibility(400), 0.f);
}

TEST_F(RenderWorldTest, AGatheringCalledByTheBackendIsNotRepeatedInTheFrame) {
  auto mat = std::make_shared<Material>("m");
  Put("Ball", {0, 0, 5}, mat);
  Put("Other", {0, 0, 8}, mat);
  int id = w.E().AddFrameHook([&] {
    // A windowed backend gathers before it draws; the rendering phase then leaves its lists alone.
    RenderWorld::Get().Gather();
    EXPECT_EQ(cam->DrawItems().size(), 2u);
    Find("Ball")->SetPosition({0, 0, -100});
  });
  w.Step();
  w.E().RemoveFrameHook(id);
  EXPECT_EQ(cam->DrawItems().size(), 2u);
  w.Step();
  EXPECT_EQ(Names(cam), (std::vector<std::string>{"Other"}));

  // A renderer leaving after the gathering leaves the list, so nothing points at it; the rest stays.
  Find("Ball")->SetPosition({0, 0, 5});
  id = w.E().AddFrameHook([&] {
    RenderWorld::Get().Gather();
    Find("Other")->SetActive(false);
  });
  w.Step();
  w.E().RemoveFrameHook(id);
  EXPECT_EQ(Names(cam), (std::vector<std::string>{"Ball"}));
  ASSERT_EQ(cam->Batches().size(), 1u);
  EXPECT_EQ(cam->Batches()[0].count, 1u);
  Destroy(Find("Ball"));
  w.Step();  // destroyed at the end of the frame, after the gathering
  EXPECT_TRUE(cam->DrawItems().empty());
  EXPECT_TRUE(cam->Batches().empty());
}
