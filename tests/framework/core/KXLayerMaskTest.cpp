// Layer masks: the layer table read from the project's layer names, pop-up layers handed out as the highest in
// use plus one, the canvas camera limited to its scene's layer, the z push of later pop-ups, the nine-layer
// limit, and the layers of objects created in known and unknown scenes.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "framework/core/KXLayerMask.h"
#include "framework/core/KXLog.h"
#include "framework/ui/KXScreenFit.h"
#include "tests/support/TestWorld.h"

using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

class KXLayerMaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A project's layer table: the members' names in user layers of its choosing.
    for (const auto& [member, name] : KXEnumTraits<GameLayerMaskType>::kEntries)
      engine::Layers::SetName(18 + static_cast<int>(member), std::string(name));
    KXLog::SetEnabled(true);
    w.LoadScene("main", [](engine::Scene& s) { s.CreateObject("Kernel"); });
  }
  void TearDown() override { KXLog::SetEnabled(false); }

  int Layer(const char* name) { return engine::Layers::FromName(name); }

  // A pop-up scene: a canvas with a panel, a label and its camera.
  engine::Scene* OpenPopup(const std::string& name, bool changeZ = true, int cameras = 1) {
    w.E().Scenes().Register(name, [cameras](engine::Scene& s) {
      engine::SceneObject* canvas = s.CreateObject("Canvas");
      canvas->AddBehaviour<engine::UIRect>();
      canvas->AddBehaviour<engine::Canvas>();
      canvas->AddChild("Panel")->AddChild("Label");
      for (int i = 0; i < cameras; ++i) canvas->AddChild("Camera" + std::to_string(i))->AddBehaviour<engine::Camera>();
    });
    w.E().Scenes().Load(name, engine::LoadMode::Additive);
    engine::Scene* s = w.E().Scenes().FindLoaded(name);
    KXLayerMask::SetPopupSceneLayer(s, changeZ);
    return s;
  }
  GameLayerMaskType MemberOf(engine::Scene* s) {
    GameLayerMaskType m{};
    EXPECT_TRUE(KXLayerMask::TryGetSceneLayer(s, m));
    return m;
  }

  TestWorld w;
};

}  // namespace

TEST_F(KXLayerMaskTest, TheLayerTableNamesEveryMemberInTheUserLayers) {
  const auto d = KXLayerMask::getDictionary();
  ASSERT_EQ(d.size(), 12u);
  for (const auto& [member, layer] : d) {
    EXPECT_GE(layer, 8);
    EXPECT_EQ(engine::Layers::Name(layer), KXEnum::EnumToString(member));
  }
  EXPECT_TRUE(KXLayerMask::hasLayerMask("POPUP1"));
  EXPECT_FALSE(KXLayerMask::hasLayerMask("popup1"));  // the exact spelling only
  EXPECT_FALSE(KXLayerMask::hasLayerMask("POPUP10"));
  EXPECT_EQ(KXLayerMask::getLayerMask("popup1"), Layer("POPUP1"));  // parsing ignores case
  EXPECT_EQ(KXLayerMask::getLayerMask(GameLayerMaskType::SELFAD), Layer("SELFAD"));
  EXPECT_THROW(KXLayerMask::getLayerMask("nothing"), KXEnumError);
}

TEST_F(KXLayerMaskTest, PopupsTakeTheNextLayerTheirCameraSeesOnlyThatLayerAndLaterOnesLieInFront) {
  engine::Scene* first = OpenPopup("shopPopup");
  EXPECT_EQ(MemberOf(first), GameLayerMaskType::POPUP1);
  engine::SceneObject* canvas = first->Root(0);
  auto* cam = canvas->FindChild("Camera0")->GetBehaviour<engine::Camera>();
  EXPECT_EQ(cam->CullingMask(), engine::Layers::Mask(Layer("POPUP1")));
  EXPECT_EQ(cam->Depth(), static_cast<float>(Layer("POPUP1")));
  EXPECT_EQ(canvas->FindChild("Panel/Label")->Layer(), Layer("POPUP1"));
  EXPECT_EQ(canvas->FindChild("Panel")->LocalPosition().z, -1000);
  EXPECT_EQ(canvas->FindChild("Camera0")->LocalPosition().z, 0);  // the camera is not pushed

  engine::Scene* second = OpenPopup("second");
  engine::Scene* third = OpenPopup("third");
  EXPECT_EQ(MemberOf(second), GameLayerMaskType::POPUP2);
  EXPECT_EQ(MemberOf(third), GameLayerMaskType::POPUP3);
  EXPECT_EQ(second->Root(0)->FindChild("Panel")->LocalPosition().z, -2000);
  EXPECT_EQ(third->Root(0)->FindChild("Panel")->LocalPosition().z, -3000);

  // The highest in use plus one, not the lowest free: POPUP2 goes, the next still gets POPUP4.
  w.E().Scenes().Unload(second);
  engine::Scene* fourth = OpenPopup("fourth");
  EXPECT_EQ(MemberOf(fourth), GameLayerMaskType::POPUP4);
  // Unloaded scenes are forgotten: with only POPUP1 left, the next is POPUP2 again.
  w.E().Scenes().Unload(third);
  w.E().Scenes().Unload(fourth);
  EXPECT_EQ(MemberOf(OpenPopup("fifth")), GameLayerMaskType::POPUP2);

  // A second assignment for one scene changes nothing.
  LogCapture log;
  KXLayerMask::SetPopupSceneLayer(first, true);
  EXPECT_EQ(MemberOf(first), GameLayerMaskType::POPUP1);
  EXPECT_EQ(canvas->FindChild("Panel")->LocalPosition().z, -1000);
  EXPECT_TRUE(log.Contains("以及存在场景索引值"));
}

TEST_F(KXLayerMaskTest, WithAllNinePopupLayersInUseAFurtherPopupKeepsItsLayers) {
  for (int i = 1; i <= 9; ++i) OpenPopup("p" + std::to_string(i), false);
  LogCapture log;
  engine::Scene* tenth = OpenPopup("p10");
  GameLayerMaskType m{};
  EXPECT_FALSE(KXLayerMask::TryGetSceneLayer(tenth, m));
  EXPECT_EQ(tenth->Root(0)->FindChild("Panel")->Layer(), 0);
  EXPECT_EQ(tenth->Root(0)->FindChild("Camera0")->GetBehaviour<engine::Camera>()->CullingMask(),
            engine::Layers::kEverything);
  EXPECT_TRUE(log.Contains("用完9个POPUP值了"));
}

TEST_F(KXLayerMaskTest, ACanvasWithoutACameraOrWithTwoIsReportedAndStillGetsItsLayer) {
  LogCapture log;
  engine::Scene* none = OpenPopup("none", true, 0);
  EXPECT_TRUE(log.Contains("一个画布下面需要存在一个摄像机，不知如何处理"));
  EXPECT_EQ(none->Root(0)->FindChild("Panel")->Layer(), Layer("POPUP1"));
  EXPECT_EQ(none->Root(0)->FindChild("Panel")->LocalPosition().z, -1000);
  engine::Scene* two = OpenPopup("two", false, 2);
  EXPECT_TRUE(log.Contains("一个画布下面不能存在多个摄像机，不知如何处理"));
  EXPECT_EQ(two->Root(0)->FindChild("Camera0")->GetBehaviour<engine::Camera>()->CullingMask(),
            engine::Layers::Mask(Layer("POPUP2")));
}

TEST_F(KXLayerMaskTest, ObjectsCreatedLaterJoinTheirScenesLayer) {
  engine::Scene* main = w.E().Scenes().FindLoaded("main");
  engine::SceneObject* made = main->CreateObject("Made");
  made->AddChild("Child");
  KXLayerMask::SetGameObjectLayerForCreateGameObject(made);
  EXPECT_EQ(made->Layer(), Layer("main"));
  EXPECT_EQ(made->FindChild("Child")->Layer(), Layer("main"));

  engine::Scene* popup = OpenPopup("popup");
  engine::SceneObject* late = popup->CreateObject("Late");
  KXLayerMask::SetGameObjectLayerForCreateGameObject(late, popup);
  EXPECT_EQ(late->Layer(), Layer("POPUP1"));

  // An unknown scene without a pop-up layer: reported, the object keeps its layer.
  w.E().Scenes().Register("elsewhere", [](engine::Scene& s) { s.CreateObject("Root"); });
  w.E().Scenes().Load("elsewhere", engine::LoadMode::Additive);
  engine::Scene* elsewhere = w.E().Scenes().FindLoaded("elsewhere");
  engine::SceneObject* stray = elsewhere->CreateObject("Stray");
  stray->SetLayer(3);
  LogCapture log;
  KXLayerMask::SetGameObjectLayerForCreateGameObject(stray);
  EXPECT_EQ(stray->Layer(), 3);
  EXPECT_TRUE(log.Contains("不存在的场景索引"));

  // The extension: a child takes its parent's layer, and so do its own children.
  engine::SceneObject* child = late->AddChild("Child");
  child->AddChild("Grandchild")->SetLayer(1);
  child->SetLayer(2);
  __KXLayerMaskGObExtension::kxexSetLayer把父Layer赋给本对象及其子孙(child);
  EXPECT_EQ(child->FindChild("Grandchild")->Layer(), Layer("POPUP1"));
}

TEST_F(KXLayerMaskTest, APopupSceneTakesItsLayerWhenItsSetupStarts) {
  w.E().Scenes().Register("dialog", [](engine::Scene& s) {
    engine::SceneObject* canvas = s.CreateObject("Canvas");
    canvas->AddBehaviour<engine::UIRect>();
    canvas->AddBehaviour<engine::Canvas>();
    canvas->AddChild("Panel");
    canvas->AddChild("Camera")->AddBehaviour<engine::Camera>();
    canvas->AddBehaviour<KXPopupSetup>()->mIsChangeZ = true;
  });
  w.E().Scenes().Load("dialog", engine::LoadMode::Additive);
  engine::Scene* dialog = w.E().Scenes().FindLoaded("dialog");
  GameLayerMaskType m{};
  EXPECT_FALSE(KXLayerMask::TryGetSceneLayer(dialog, m));  // not before it starts
  w.Step();
  EXPECT_EQ(MemberOf(dialog), GameLayerMaskType::POPUP1);
  EXPECT_EQ(dialog->Root(0)->FindChild("Panel")->LocalPosition().z, -1000);
}
