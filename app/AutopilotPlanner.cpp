// The autopilot's planner: the pieces of the course as spans of wall angle and course position, and the lane
// that costs least over the window ahead of the racer.
#include "app/AutopilotPlanner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/racers/Player.h"

namespace app {

namespace {
constexpr float kPi = 3.14159265f;

// The half extents of a collider's shape in its object's space, its centre aside.
engine::Vec3 HalfExtents(const engine::Collider& c) {
  // The kind tells the shape at once: this runs for every piece of the course several times a second.
  using Kind = engine::Collider::ShapeKind;
  if (c.Kind() == Kind::Box) return static_cast<const engine::BoxCollider&>(c).Size() * 0.5f;
  if (c.Kind() == Kind::Sphere) {
    const float r = static_cast<const engine::SphereCollider&>(c).Radius();
    return {r, r, r};
  }
  const auto& cap = static_cast<const engine::CapsuleCollider&>(c);
  const float r = cap.Radius(), hh = std::max(r, cap.Height() * 0.5f);
  engine::Vec3 h{r, r, r};
  if (cap.Direction() == 0) h.x = hh;
  if (cap.Direction() == 1) h.y = hh;
  if (cap.Direction() == 2) h.z = hh;
  return h;
}
}  // namespace

float LanePlanner::WallAngle(float x, float y) { return std::atan2(x, -y) * 180.f / kPi; }

float LanePlanner::Wrap(float a) {
  while (a > 180.f) a -= 360.f;
  while (a < -180.f) a += 360.f;
  return a;
}

// Half the diagonal of the collider's shape in world units: no part of it lies farther from its centre.
float LanePlanner::Reach(const engine::Collider& c) {
  const engine::Vec3 h = HalfExtents(c);
  const engine::Vec3 s = c.Object()->LossyScale();
  return engine::Vec3{h.x * std::fabs(s.x), h.y * std::fabs(s.y), h.z * std::fabs(s.z)}.Length();
}

bool LanePlanner::PieceOf(const engine::Collider& c, Piece& out) {
  const engine::SceneObject* o = c.Object();
  if (!o || !o->ActiveInHierarchy() || !c.Enabled()) return false;
  const engine::Mat4 m = o->WorldMatrix();
  const engine::Vec3 h = HalfExtents(c);
  engine::Vec3 pts[8];
  for (int i = 0; i < 8; ++i)
    pts[i] = m.MultiplyPoint(c.Center() + engine::Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  const float ref = WallAngle(pts[0].x, pts[0].y);
  float lo = 0, hi = 0, zNear = pts[0].z, zFar = pts[0].z;
  for (const engine::Vec3& p : pts) {
    float d = Wrap(WallAngle(p.x, p.y) - ref);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
    zNear = std::min(zNear, p.z);
    zFar = std::max(zFar, p.z);
  }
  // A piece spanning the axis (a bar across the tube) covers every angle its corners sweep through.
  out.lo = ref + lo;
  out.hi = ref + hi;
  out.z = zNear;
  out.zFar = zFar;
  return true;
}

void LanePlanner::Collect(const engine::SceneObject* o, std::vector<engine::Handle<engine::Collider>>& out) {
  if (!o->ActiveInHierarchy()) return;
  for (size_t i = 0; i < o->BehaviourCount(); ++i)
    if (auto* c = dynamic_cast<engine::Collider*>(o->BehaviourAt(i)))
      if (o->CompareTag("ZA") || o->CompareTag("Jiasu")) out.emplace_back(c);
  for (size_t i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), out);
}

void LanePlanner::Reset() {
  colliders_.clear();
  byAddress_.clear();
  ahead_.clear();
  lane_ = 0;
  haveLane_ = false;
}

bool LanePlanner::ReadCourse(const std::vector<engine::Scene*>& scenes) {
  if (!colliders_.empty()) return false;
  for (engine::Scene* s : scenes)
    for (size_t i = 0; i < s->RootCount(); ++i) Collect(s->Root(i), colliders_);
  return true;
}

void LanePlanner::NotePickup(engine::SceneObject* pickup, bool goFor) {
  lastPickup_ = engine::Handle<engine::SceneObject>(pickup);
  // A look at this pickup in an earlier turn ends here, as it would have with a destroyed one.
  std::erase_if(colliders_, [pickup](const engine::Handle<engine::Collider>& h) {
    const engine::Collider* c = h.Get();
    return c && c->Object() && (c->Object() == pickup || c->Object()->IsChildOf(pickup));
  });
  if (goFor) Collect(pickup, colliders_);
}

void LanePlanner::Prepare(engine::PhysicsWorld& world, bool changed) {
  // Room for every piece at once and for the pickups to come, so that no list grows mid-race.
  if (colliders_.capacity() < colliders_.size() + 64) colliders_.reserve(colliders_.size() + 256);
  const size_t room = colliders_.capacity();
  ahead_.reserve(room);
  byAddress_.reserve(room);
  nearOrder_.reserve(room);
  if (!changed) return;
  Index();
  // Whatever else lies on those layers may come up too.
  near_.reserve(std::max(room, world.ColliderCount() + 256));
}

void LanePlanner::Index() {
  byAddress_.clear();
  layers_ = 0;
  for (std::uint32_t i = 0; i < colliders_.size(); ++i)
    if (const engine::Collider* c = colliders_[i].Get()) {
      byAddress_.emplace_back(c, i);
      if (c->Object()) layers_ |= engine::Layers::Mask(c->Object()->Layer());
    }
  std::sort(byAddress_.begin(), byAddress_.end());
}

bool LanePlanner::ObstacleAhead(const Player& p) const {
  const float z = p.Object()->Position().z;
  for (const auto& h : colliders_) {
    const engine::Collider* c = h.Get();
    Piece piece;
    if (c && c->Object()->CompareTag("ZA") && PieceOf(*c, piece) && piece.z - z > 100.f && piece.z - z < 200.f)
      return true;
  }
  return false;
}

float LanePlanner::ChooseLane(engine::PhysicsWorld& world, const Player& p, float racerAngle) {
  const engine::Vec3 pos = p.Object()->Position();
  const float look = std::max(160.f, (p.MoveSpeed + 1.f) * 36.f);
  ahead_.clear();
  // Only pieces that reach into the window below can count, and the physics world knows where every one is:
  // ask it for those (with room to spare), then look at them in the order they were collected, as a look
  // at every piece would (the costs below are sums).
  constexpr float kWide = 1e4f, kSpare = 2.f;
  world.OverlapBox({-kWide, -kWide, pos.z - 7.f - kSpare}, {kWide, kWide, pos.z + look + 1.f + kSpare}, layers_,
                   near_);
  nearOrder_.clear();
  for (const engine::Collider* c : near_) {
    auto it = std::lower_bound(byAddress_.begin(), byAddress_.end(),
                               std::pair<const engine::Collider*, std::uint32_t>{c, 0});
    if (it != byAddress_.end() && it->first == c) nearOrder_.push_back(it->second);
  }
  std::sort(nearOrder_.begin(), nearOrder_.end());
  for (std::uint32_t index : nearOrder_) {
    engine::Collider* c = index < colliders_.size() ? colliders_[index].Get() : nullptr;
    if (!c) continue;
    // A piece that lies wholly outside the window, judged by its centre and its reach (half its diagonal,
    // scaled), is not worth its eight corners; long wall pieces reach far from their centres.
    if (const engine::SceneObject* o = c->Object()) {
      const float cz = o->TransformPoint(c->Center()).z - pos.z;
      // A centre inside the window keeps the piece whatever its reach.
      if (!(cz >= -7.f && cz <= look + 1.f)) {
        const float reach = Reach(*c);
        if (cz + reach < -7.f || cz - reach > look + 1.f) continue;
      }
    }
    Piece piece;
    if (!PieceOf(*c, piece)) continue;
    // A long wall piece counts until its far end is behind, as near as the racer is to it.
    float dz = piece.z - pos.z;
    if (piece.zFar - pos.z < -6.f || dz > look) continue;
    piece.pickup = c->Object()->CompareTag("Jiasu");
    ahead_.push_back(piece);
    // Keep z in the relative form from here on.
    ahead_.back().z = std::max(dz, 0.f);
  }
  // The ball is about 3 units wide on a wall 27 units from the axis: keep 9 degrees of clearance.
  const float margin = 9.f;
  float best = 1e9f, bestA = racerAngle;
  for (int step = -36; step < 36; ++step) {
    const float a = static_cast<float>(step) * 5.f;
    float cost = 0.0025f * std::fabs(Wrap(a - racerAngle));
    for (const Piece& pc : ahead_) {
      const float w = 1.5f - pc.z / look;
      const float mid = (pc.lo + pc.hi) * 0.5f, half = (pc.hi - pc.lo) * 0.5f;
      const float d = std::fabs(Wrap(a - mid)) - half;
      if (pc.pickup) {
        if (d < 4.f) cost -= 0.25f * w;
      } else if (d < margin) {
        cost += w * (1.f + (margin - d) / margin);
      }
    }
    if (haveLane_ && std::fabs(Wrap(a - lane_)) < 2.5f) cost -= 0.05f;  // hysteresis
    if (cost < best) {
      best = cost;
      bestA = a;
    }
  }
  lane_ = bestA;
  haveLane_ = true;
  return bestA;
}

}  // namespace app
