// The render world: registration of cameras, renderers and lights, and the per-camera gathering of draws.
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/render/ColorCorrection.h"

namespace engine {

namespace {
struct Plane {
  float a, b, c, d;
};

// The six planes of the view volume from a view-projection matrix; inside is where every plane is >= 0.
void FrustumPlanes(const Mat4& m, Plane out[6]) {
  auto row = [&](int i) { return Plane{m.m[i], m.m[4 + i], m.m[8 + i], m.m[12 + i]}; };
  Plane r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto add = [](Plane p, Plane q, float s) { return Plane{p.a + s * q.a, p.b + s * q.b, p.c + s * q.c, p.d + s * q.d}; };
  out[0] = add(r3, r0, 1);
  out[1] = add(r3, r0, -1);
  out[2] = add(r3, r1, 1);
  out[3] = add(r3, r1, -1);
  out[4] = add(r3, r2, 1);
  out[5] = add(r3, r2, -1);
}

bool Touches(const Plane planes[6], const Bounds& b) {
  for (int i = 0; i < 6; ++i) {
    const Plane& p = planes[i];
    float dist = p.a * b.center.x + p.b * b.center.y + p.c * b.center.z + p.d;
    float reach = std::fabs(p.a) * b.extents.x + std::fabs(p.b) * b.extents.y + std::fabs(p.c) * b.extents.z;
    if (dist + reach < 0) return false;
  }
  return true;
}
}  // namespace

float RenderSettings::FogVisibility(float distance) const {
  if (!fog) return 1.f;
  if (fogEndDistance <= fogStartDistance) return distance < fogEndDistance ? 1.f : 0.f;
  return mathf::Clamp01((fogEndDistance - distance) / (fogEndDistance - fogStartDistance));
}

RenderWorld::RenderWorld() : defaultMaterial_("Default", Color::White()) {
  // One destroyed while listed (normally OnDisable has taken it out already) leaves the draw lists too.
  renderers_.OnDestroyed([this](Renderer& r) { RemoveRenderer(&r); });
}

RenderWorld& RenderWorld::Get() { return Engine::Get().GetSystem<RenderWorld>(); }

RenderWorld* RenderWorld::Find() {
  Engine* e = Engine::Current();
  return e ? e->FindSystem<RenderWorld>() : nullptr;
}

// Nothing here: whoever draws or reads a draw list gathers (GatherIfStale), so headless frames skip it.
void RenderWorld::Render() {}

void RenderWorld::GatherIfStale() {
  Engine* e = Engine::Current();
  if (!e || gatheredFrame_ != e->TimeData().frameCount) Gather();
}

void RenderWorld::AddRenderer(Renderer* r) {
  if (renderers_.Add(*r)) r->sequence_ = nextSequence_++;
}

void RenderWorld::RemoveRenderer(Renderer* r) {
  if (!renderers_.Remove(*r)) return;
  // A renderer leaving after the gathering leaves the draw lists too, so none points at it.
  for (Camera* c : cameras_) {
    auto& items = c->items_;
    auto gone = std::remove_if(items.begin(), items.end(), [&](const DrawItem& d) { return d.renderer == r; });
    if (gone == items.end()) continue;
    items.erase(gone, items.end());
    BuildBatches(*c);
  }
}

void RenderWorld::AddCamera(Camera* c) {
  if (!cameras_.Add(*c)) return;
  c->sequence_ = nextSequence_++;
  camerasSorted_ = false;
}

void RenderWorld::RemoveCamera(Camera* c) { cameras_.Remove(*c); }

void RenderWorld::AddLight(Light* l) { lights_.Add(*l); }

void RenderWorld::RemoveLight(Light* l) { lights_.Remove(*l); }

const std::vector<Camera*>& RenderWorld::Cameras() {
  SortCameras();
  return cameras_.Items();
}

void RenderWorld::SortCameras() {
  if (camerasSorted_) return;
  // Few cameras: a stable insertion sort, without allocation.
  cameras_.Sort([](const Camera* a, const Camera* b) {
    return a->depth_ < b->depth_ || (a->depth_ == b->depth_ && a->sequence_ < b->sequence_);
  });
  camerasSorted_ = true;
}

void RenderWorld::Gather() {
  Engine* e = Engine::Current();
  gatheredFrame_ = e ? e->TimeData().frameCount : gatheredFrame_ + 1;
  SortCameras();
  if (cameras_.empty()) return;
  // Place every renderer once; each camera then only tests and sorts.
  for (Renderer* r : renderers_) {
    const Mesh* mesh = r->DrawMesh();
    if (!mesh || !r->Object()) continue;
    r->worldMatrix_ = r->Object()->WorldMatrix();
    r->worldBounds_ = mesh->GetBounds().Transformed(r->worldMatrix_);
  }
  for (Camera* c : cameras_) GatherCamera(*c);
}

void RenderWorld::GatherCamera(Camera& cam) {
  cam.items_.clear();
  cam.batches_.clear();
  // Room for every renderer at once, so that a view that takes in more than any before does not grow the
  // lists mid-race; they grow with the renderers instead, which are built with the course.
  if (cam.items_.capacity() < renderers_.size()) {
    const size_t room = std::max(renderers_.size(), 2 * cam.items_.capacity());
    cam.items_.reserve(room);
    cam.batches_.reserve(room);
  }
  cam.gatheredFrame_ = gatheredFrame_;
  const ColorCorrection* cc = cam.Object() ? cam.Object()->GetBehaviour<ColorCorrection>() : nullptr;
  cam.frameSaturation_ = cc && cc->IsActiveAndEnabled() ? cc->Saturation() : 1.f;
  if (cam.PixelWidth() <= 0 || cam.PixelHeight() <= 0) return;

  Plane planes[6];
  FrustumPlanes(cam.ViewProjectionMatrix(), planes);
  const Vec3 eye = cam.Object() ? cam.Object()->Position() : Vec3{};
  const Vec3 fwd = cam.Object() ? cam.Object()->Forward() : Vec3::Forward();
  const std::uint32_t mask = cam.cullingMask_;

  for (Renderer* r : renderers_) {
    const Mesh* mesh = r->DrawMesh();
    if (!mesh || mesh->indices.empty() || !r->Object()) continue;
    const int layer = r->Object()->Layer();
    if ((mask & Layers::Mask(layer)) == 0) continue;
    if (!Touches(planes, r->worldBounds_)) continue;
    const Material* mat = r->DrawMaterial();
    if (!mat) mat = &defaultMaterial_;
    DrawItem d;
    d.renderer = r;
    d.mesh = mesh;
    d.material = mat;
    d.world = r->worldMatrix_;
    d.distance = Vec3::Dot(r->worldBounds_.center - eye, fwd);
    d.queue = mat->RenderQueue();
    d.layer = layer;
    cam.items_.push_back(d);
  }

  std::sort(cam.items_.begin(), cam.items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue > Material::kQueueLastOpaque) {
      if (a.distance != b.distance) return a.distance > b.distance;  // back to front
      if (a.material->Id() != b.material->Id()) return a.material->Id() < b.material->Id();
    } else {
      if (a.material->Id() != b.material->Id()) return a.material->Id() < b.material->Id();
      if (a.distance != b.distance) return a.distance < b.distance;  // front to back
    }
    return a.renderer->sequence_ < b.renderer->sequence_;
  });

  BuildBatches(cam);
}

void RenderWorld::BuildBatches(Camera& cam) {
  cam.batches_.clear();
  for (std::uint32_t i = 0; i < cam.items_.size(); ++i) {
    const Material* m = cam.items_[i].material;
    if (cam.batches_.empty() || cam.batches_.back().material != m)
      cam.batches_.push_back({m, i, 1});
    else
      ++cam.batches_.back().count;
  }
}

}  // namespace engine
