// Cameras: projection, screen mapping, and the list of enabled cameras kept by the render world.
#include "engine/render/Camera.h"

#include <string>

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
struct V4 {
  float x, y, z, w;
};
V4 Mul(const Mat4& m, Vec3 p) {
  return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
          m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14],
          m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15]};
}
bool Finite(float v) { return std::isfinite(v); }
}  // namespace

// Out-of-range degrees are clamped, so 200 becomes 179, while NaN or infinity keeps the present
// angle. The limits keep the tangent of the half angle, which ScreenToWorldPoint uses, finite and
// above zero.
void Camera::SetFieldOfView(float deg) {
  if (!Finite(deg) || deg < 1.f || deg > 179.f) {
    Log::Warning("Camera: field of view " + std::to_string(deg) + " kept within 1 to 179 degrees");
    deg = Finite(deg) ? std::clamp(deg, 1.f, 179.f) : fieldOfView_;
  }
  fieldOfView_ = deg;
}

void Camera::SetOrthographicSize(float s) {
  if (!Finite(s) || s <= 0) {
    Log::Warning("Camera: orthographic size " + std::to_string(s) + " ignored (must be above 0)");
    return;
  }
  orthographicSize_ = s;
}

// Both planes change together or not at all, so 0 < near < far holds at all times. To move the
// range past the present far plane, pass both new values in one call.
void Camera::SetClipPlanes(float n, float f) {
  if (!Finite(n) || !Finite(f) || n <= 0 || f <= n) {
    Log::Warning("Camera: clip planes " + std::to_string(n) + ", " + std::to_string(f) +
                 " ignored (need 0 < near < far)");
    return;
  }
  near_ = n;
  far_ = f;
}

// An unchanged depth returns early and leaves the world alone. Otherwise the value is stored
// before the world is told, because the camera list is ordered by it.
void Camera::SetDepth(float d) {
  if (d == depth_) return;
  depth_ = d;
  if (RenderWorld* w = RenderWorld::Find()) w->CamerasMoved();
}

void Camera::SetRect(Viewport r) {
  // Clip to the screen as a camera rectangle outside [0, 1] would be.
  float x0 = mathf::Clamp01(r.x), y0 = mathf::Clamp01(r.y);
  // The far edges are clamped rather than the size, so the part off the screen is cut away: x =
  // -0.25 with w = 0.5 gives x = 0 and w = 0.25. A rectangle wholly outside ends with no width or
  // height.
  float x1 = mathf::Clamp01(r.x + r.w), y1 = mathf::Clamp01(r.y + r.h);
  rect_ = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

float Camera::PixelX() const { return rect_.x * static_cast<float>(Device::ScreenWidth()); }
float Camera::PixelY() const { return rect_.y * static_cast<float>(Device::ScreenHeight()); }
float Camera::PixelWidth() const { return rect_.w * static_cast<float>(Device::ScreenWidth()); }
float Camera::PixelHeight() const { return rect_.h * static_cast<float>(Device::ScreenHeight()); }
float Camera::Aspect() const {
  float h = PixelHeight();
  // A rectangle of no height gives 1, which avoids a division by zero in the projection.
  return h > 0 ? PixelWidth() / h : 1.f;
}

// The rotation part holds the camera's axes as rows, and the last column moves the eye to the
// origin. Row 2 is negated: for an unrotated camera at (0, 0, -10), the world origin lands at view
// z = -10, which is 10 units in front. Without an object the camera sits at the origin, unrotated.
Mat4 Camera::ViewMatrix() const {
  Vec3 p = Object() ? Object()->Position() : Vec3{};
  Quat q = Object() ? Object()->Rotation() : Quat::Identity();
  Vec3 r = q * Vec3::Right(), u = q * Vec3::Up(), f = q * Vec3::Forward();
  Mat4 v;
  v.m[0] = r.x; v.m[4] = r.y; v.m[8] = r.z; v.m[12] = -Vec3::Dot(r, p);
  v.m[1] = u.x; v.m[5] = u.y; v.m[9] = u.z; v.m[13] = -Vec3::Dot(u, p);
  v.m[2] = -f.x; v.m[6] = -f.y; v.m[10] = -f.z; v.m[14] = Vec3::Dot(f, p);
  v.m[3] = 0; v.m[7] = 0; v.m[11] = 0; v.m[15] = 1;
  return v;
}

Mat4 Camera::ProjectionMatrix() const {
  return orthographic_ ? Mat4::Orthographic(orthographicSize_, Aspect(), near_, far_)
                       : Mat4::Perspective(fieldOfView_, Aspect(), near_, far_);
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
  V4 c = Mul(ViewProjectionMatrix(), world);
  float w = c.w;
  // A point level with the eye has a w near zero in perspective; the small stand-off keeps its
  // sign and makes the division finite.
  if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
  Vec3 camPos = Object() ? Object()->Position() : Vec3{};
  Vec3 fwd = Object() ? Object()->Forward() : Vec3::Forward();
  // The z returned is a distance along the view direction, not clip depth, so the result of
  // WorldToScreenPoint can be passed to ScreenToWorldPoint.
  return {(c.x / w) * 0.5f + 0.5f, (c.y / w) * 0.5f + 0.5f, Vec3::Dot(world - camPos, fwd)};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewport(world);
  return {PixelX() + v.x * PixelWidth(), PixelY() + v.y * PixelHeight(), v.z};
}

// Pixels become -1..1 across the camera's rectangle, then scale by the half size of the view at
// the given distance. With a 60 degree view, a full 800 by 600 screen and z = 10, the half height
// is about 5.77 and the half width 7.70, so pixel x = 600 gives nx = 0.5 and lies about 3.85 to
// the right.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float pw = PixelWidth(), ph = PixelHeight();
  float nx = pw > 0 ? (screen.x - PixelX()) / pw * 2.f - 1.f : 0.f;
  float ny = ph > 0 ? (screen.y - PixelY()) / ph * 2.f - 1.f : 0.f;
  float halfH = orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * kDeg2Rad * 0.5f) * screen.z;
  float halfW = halfH * Aspect();
  Quat q = Object() ? Object()->Rotation() : Quat::Identity();
  Vec3 p = Object() ? Object()->Position() : Vec3{};
  return p + (q * Vec3::Right()) * (nx * halfW) + (q * Vec3::Up()) * (ny * halfH) + (q * Vec3::Forward()) * screen.z;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec3 onNear = ScreenToWorldPoint({screen.x, screen.y, near_});
  if (orthographic_) return {onNear, Object() ? Object()->Forward() : Vec3::Forward()};
  Vec3 eye = Object() ? Object()->Position() : Vec3{};
  // The origin is on the near plane, so distances along the ray count from there and not from the
  // eye. The near distance is above zero, which keeps the difference from vanishing.
  return {onNear, (onNear - eye).Normalized()};
}

const std::vector<Camera*>& Camera::AllCameras() {
  static const std::vector<Camera*> none;
  RenderWorld* w = RenderWorld::Find();
  return w ? w->Cameras() : none;
}

Camera* Camera::Main() {
  for (Camera* c : AllCameras())
    if (c->Object() && c->Object()->CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<DrawItem>& Camera::DrawItems() const {
  // Gathering must come before the return, or the caller could read an earlier frame's list. The
  // reference is to the camera's own vector, whose contents a later gathering replaces.
  if (RenderWorld* w = RenderWorld::Find()) w->GatherIfStale();
  return items_;
}

const std::vector<DrawBatch>& Camera::Batches() const {
  if (RenderWorld* w = RenderWorld::Find()) w->GatherIfStale();
  return batches_;
}

float Camera::FrameSaturation() const {
  if (RenderWorld* w = RenderWorld::Find()) w->GatherIfStale();
  return frameSaturation_;
}

void Camera::OnEnable() { RenderWorld::Get().AddCamera(this); }

void Camera::OnDisable() {
  if (RenderWorld* w = RenderWorld::Find()) w->RemoveCamera(this);
}

}  // namespace engine
