// Cameras: projection conventions, world-to-screen round trips through rays, viewport rectangles, and the
// depth-ordered list of enabled cameras with the main camera found by its tag.
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Removes from d its part along the ray and measures what is left. This holds only for a unit
// direction, and it measures to the whole line, so a point behind the origin also counts as near.
float DistanceToRay(const Ray& r, Vec3 p) {
  Vec3 d = p - r.origin;
  return (d - r.direction * Vec3::Dot(d, r.direction)).Length();
}

class CameraTest : public ::testing::Test {
 protected:
  TestWorld w;
  // Loads a scene holding one object with a camera. The builder lambda fills cam through its
  // reference capture, so the pointer is set only once LoadScene has run it.
  Camera* MakeCamera(const char* name, Vec3 pos, Quat rot) {
    Camera* cam = nullptr;
    w.LoadScene(name, [&](Scene& s) {
      SceneObject* o = s.CreateObject(name);
      o->SetPosition(pos);
      o->SetRotation(rot);
      cam = o->AddBehaviour<Camera>();
    });
    return cam;
  }
};

}  // namespace

TEST_F(CameraTest, PointsAheadMapToTheCentreAndRightAndUpKeepTheirSides) {
  Camera* cam = MakeCamera("cam", {0, 0, -80}, Quat::Identity());
  const float W = static_cast<float>(Device::ScreenWidth()), H = static_cast<float>(Device::ScreenHeight());
  // The third component is the distance ahead of the camera in world units: from z = -80 to z = 20
  // is 100.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 20}), {W / 2, H / 2, 100}, 1e-2f);
  Vec3 right = cam->WorldToScreenPoint({5, 0, 20});
  Vec3 up = cam->WorldToScreenPoint({0, 5, 20});
  EXPECT_GT(right.x, W / 2);
  EXPECT_GT(up.y, H / 2);  // bottom-left origin
  // Twenty units behind the camera at z = -80, so the depth is negative; its sign tells a point
  // behind from one ahead.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -100}).z, 0.f);  // behind the camera
  // Clip depth runs from -1 on the near plane to +1 on the far plane.
  Mat4 vp = cam->ViewProjectionMatrix();
  // The unrotated camera looks along +z, so each plane lies at the camera's own z plus its clip
  // distance.
  EXPECT_NEAR(vp.MultiplyPoint({0, 0, -80 + cam->NearClip()}).z, -1.f, 1e-3f);
  EXPECT_NEAR(vp.MultiplyPoint({0, 0, -80 + cam->FarClip()}).z, 1.f, 1e-3f);
}

TEST_F(CameraTest, WorldToScreenToRayPassesThroughThePoint) {
  Camera* cam = MakeCamera("cam", {3, -20, -80}, Quat::Euler(10, 25, 40));
  const Vec3 points[] = {{0, 0, 0}, {10, 5, 30}, {-12, -20, 5}, {4, -25, 100}};
  for (bool ortho : {false, true}) {
    cam->SetOrthographic(ortho);
    cam->SetOrthographicSize(30);
    for (Vec3 p : points) {
      SCOPED_TRACE(testing::Message() << (ortho ? "ortho " : "persp ") << p.x << "," << p.y << "," << p.z);
      Vec3 s = cam->WorldToScreenPoint(p);
      // The round trip below is meant for points ahead of the camera, so a point behind it ends
      // the test here.
      ASSERT_GT(s.z, 0.f);
      ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-2f);
      // Only x and y go in. With the depth dropped, the point can be found somewhere along the ray
      // but not at a known distance.
      Ray r = cam->ScreenPointToRay({s.x, s.y});
      EXPECT_NEAR(r.direction.Length(), 1.f, 1e-4f);
      EXPECT_LT(DistanceToRay(r, p), 2e-2f);
      // DistanceToRay accepts points on either side of the origin, so this makes sure the ray runs
      // towards the point.
      EXPECT_GT(Vec3::Dot(p - r.origin, r.direction), 0.f);
      // Orthographic rays are parallel to the view direction wherever they start on the screen,
      // while perspective rays fan out.
      if (ortho) ExpectNear(r.direction, cam->Object()->Forward(), 1e-4f);
    }
  }
}

TEST_F(CameraTest, OrthographicSizeIsTheHalfHeightAndTheViewportPlacesThePicture) {
  Camera* cam = MakeCamera("cam", {0, 0, -10}, Quat::Identity());
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(6.4f);
  const float W = static_cast<float>(Device::ScreenWidth()), H = static_cast<float>(Device::ScreenHeight());
  // A point 6.4 above the view axis sits exactly on the top edge; the next line does the same for
  // the right edge, where the half width is 6.4 * W / H.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 6.4f, 0}).y, H, 1e-2f);
  EXPECT_NEAR(cam->WorldToScreenPoint({6.4f * W / H, 0, 0}).x, W, 1e-2f);
  // The left half of the screen: the centre of the view is a quarter across.
  cam->SetRect({0, 0, 0.5f, 1});
  // The aspect follows the camera's rectangle, not the screen: half the width over the full
  // height.
  EXPECT_NEAR(cam->Aspect(), W * 0.5f / H, 1e-5f);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).x, W / 4, 1e-2f);
  // Viewport coordinates are relative to the rectangle, so the centre stays at 0.5 though its
  // pixel moved to W / 4.
  EXPECT_NEAR(cam->WorldToViewport({0, 0, 0}).x, 0.5f, 1e-5f);
  // A rectangle reaching off the screen is clipped to it.
  cam->SetRect({0.75f, -0.5f, 1, 1});
  // From x = 0.75 a width of 1 would reach 1.75; cut at 1, it leaves 0.25. Vertically, -0.5 to 0.5
  // is cut at 0, which leaves a height of 0.5.
  EXPECT_FLOAT_EQ(cam->Rect().w, 0.25f);
  EXPECT_FLOAT_EQ(cam->Rect().y, 0.f);
  EXPECT_FLOAT_EQ(cam->Rect().h, 0.5f);
}

TEST_F(CameraTest, BadSettingsAreRefusedWithAWarning) {
  Camera* cam = MakeCamera("cam", {}, Quat::Identity());
  testing_support::LogCapture log;
  cam->SetClipPlanes(5, 1);
  cam->SetOrthographicSize(0);
  cam->SetFieldOfView(0);
  // A near plane beyond the far plane is refused as a pair: neither value is taken over.
  EXPECT_FLOAT_EQ(cam->NearClip(), 0.3f);
  EXPECT_FLOAT_EQ(cam->FarClip(), 1000.f);
  EXPECT_FLOAT_EQ(cam->OrthographicSize(), 5.f);
  // Unlike the other two settings, a field of view of 0 does not leave the old value but ends at
  // 1. It still warns, which makes three warnings.
  EXPECT_FLOAT_EQ(cam->FieldOfView(), 1.f);
  EXPECT_EQ(log.Count("Camera:"), 3);
}

TEST(CameraList, SortedByDepthWithTheMainCameraFoundByTag) {
  TestWorld w;
  Camera *ui = nullptr, *main = nullptr, *popup = nullptr;
  w.LoadScene("s", [&](Scene& s) {
    ui = s.CreateObject("UICamera")->AddBehaviour<Camera>();
    ui->SetDepth(2);
    SceneObject* m = s.CreateObject("PlayerCamera");
    m->SetTag("MainCamera");
    main = m->AddBehaviour<Camera>();
    main->SetDepth(-1);
    popup = s.CreateObject("Popup")->AddBehaviour<Camera>();
    popup->SetDepth(2);
  });
  // The two cameras at depth 2 tie, and the one created first comes first.
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{main, ui, popup}));
  EXPECT_EQ(Camera::Main(), main);

  popup->SetDepth(0);
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{main, popup, ui}));
  main->SetEnabled(false);
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{popup, ui}));
  // With the tagged camera disabled there is no main camera; the other enabled cameras do not
  // stand in for it.
  EXPECT_EQ(Camera::Main(), nullptr);
  main->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), main);
  // Deactivating the object takes its camera off the list, just as disabling the camera itself
  // does.
  ui->Object()->SetActive(false);
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{main, popup}));
  Destroy(popup->Object());
  w.Step();
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{main}));
}
