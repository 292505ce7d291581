// The physics world on the collision library's narrowphase (no dynamics). Each fixed step it places the
// colliders that moved, tests the pairs that involve a moved collider, sweeps fast movers over the distance they
// travelled, and reports the pairs that began to touch. Pairs of unmoved colliders keep their previous state, so
// a course full of static pieces costs next to nothing per step. The colliders that stay put lie in buckets along
// the course; those that moved lately in a bounding-volume tree per layer, so a ray walks only the layers its
// mask selects.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderTrees.h"
#include "engine/physics/CourseBuckets.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {

SceneObject* RaycastHit::Object() const { return collider ? collider->Object() : nullptr; }

namespace {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }

// Shapes thinner than this would degenerate in the narrowphase.
constexpr float kMinExtent = 1e-4f;
// Rays longer than this lose precision; nothing in a course is that far away.
constexpr float kMaxRayLength = 1e6f;
// How far past the best hit so far (relative to its distance) a nearest-hit ray still takes candidates.
constexpr float kRayTieSlack = 1e-4f;
// Stands for an infinite inverse ray direction: finite, so that a box face through the origin gives 0, not NaN.
constexpr float kLargeInverse = 1e18f;
// Tree boxes are this much larger than their shapes, so that touching shapes always pair up.
constexpr float kAabbMargin = 0.02f;
// How many steps a collider's tree box must stay as it is before it joins the settled colliders' tree.
constexpr std::uint64_t kSettleSteps = 8;
using shapes::BoxView;
using shapes::Quad;
using shapes::ShapeHit;
using shapes::Verdict;

struct Placement {
  Vec3 pos{};
  Quat rot{};
  Vec3 scale{1, 1, 1};
  bool operator==(const Placement&) const = default;
};

Placement PlacementOf(const SceneObject* o) { return {o->Position(), o->Rotation(), o->LossyScale()}; }

// Bit for bit, so that a rotation counts as unchanged only where recomputing would give the very same figures.
bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

Vec3 AbsVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

std::uint64_t PairKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}
int KeyFirst(std::uint64_t k) { return static_cast<int>(k >> 32); }
int KeySecond(std::uint64_t k) { return static_cast<int>(k & 0xFFFFFFFFu); }

void SortUnique(std::vector<std::uint64_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

// The world watches the placement of every object that carries one of its colliders: a moved object queues its
// colliders, and a query re-places only the queued ones instead of checking every collider of the course.
struct PhysicsWorld::Impl final : SceneObject::PlacementWatcher, ColliderTrees::BoxSource {
  static constexpr std::uint64_t kNeverFound = ~std::uint64_t{0};

  // What a step reads of every mover comes first, the rest after it.
  struct Proxy {
    ColliderBase* owner = nullptr;  // null: free slot
    Collider* c3 = nullptr;
    Collider2D* c2 = nullptr;
    SceneObject* watched = nullptr;  // the object whose placement this proxy follows
    SceneObject* bodyRoot = nullptr;
    btDbvtNode* leaf = nullptr;  // in the moving tree of its layer, trees[tree]
    const SceneObject* syncedObj = nullptr;
    std::uint64_t syncedVersion = 0;  // the object's transform version at that time
    std::uint64_t placedStep = 0;  // the step that last placed it
    bool fresh = true;        // added since the last step: nothing to sweep from
    bool shapeDirty = true;   // parameters changed: rebuild before the next placement
    bool changedSinceStep = true;
    bool moved = false;
    bool swept = false;       // moved far enough this step to be tested along its path
    bool padded = false;
    bool listed = false;         // in movingSlots
    bool relayered = false;      // its object changed layer since it was last placed
    bool queued = false;             // in dirtySlots
    bool touched = false;            // in touchedSlots
    int tree = 0;
    int filedLayer = 0;            // the layer it was filed under, moving or settled
    btVector3 padLo{0, 0, 0}, padHi{0, 0, 0};  // the tree box last given: the path of that step
    btVector3 negExtent{0, 0, 0}, extent{0, 0, 0};  // the shape's box about its centre, as last turned
    Vec3 center{};            // world centre of the shape as placed
    Vec3 stepCenter{};        // world centre at the last fixed step: where a sweep starts
    float minHalfWidth = 0;   // the shape's smallest half-width: movements below it need no sweep
    Placement synced;         // the placement the shape was last built and placed from
    Placement step;           // the placement at the last fixed step
    // The placed 3D shape in world terms, for exact ray tests.
    Quat rotation{};
    std::unique_ptr<btCollisionObject> obj;
    std::unique_ptr<btConvexShape> shape;
    std::uint32_t gen = 0;
    // The hierarchy version bodyRoot was found at: while it stays, no parent on the way up changed.
    std::uint64_t bodyRootAt = kNeverFound;
    Vec3 halfExtents{};     // box
    Vec3 coreExtents{};     // box: the half extents inside the rounding margin
    CourseBuckets::Filing filing;  // where the settled one lies in the buckets
    std::uint64_t order = 0;     // when the shape object was made: pair tests take the older one first
    float radius = 0;       // sphere, capsule
    float halfSegment = 0;  // capsule: half the distance between its cap centres
    int axis = 1;           // capsule
    int nextOnObject = -1;           // the next proxy on the same object (the object keeps the first)
    // A collider on a child of an object that carries colliders too (a racer's bump boxes) is placed from that
    // object's placement and its own local one: its leader, a proxy on the parent, queues it whenever the
    // parent moves, so the child object's own world placement is never worked out for the physics.
    int leader = -1;
    int firstFollower = -1;
    int nextFollower = -1;
    Quad quad{};
  };


  struct Enter {
    int a, b;
    std::uint32_t ga, gb;
  };

  // A pair touches when any closest point lies at or inside contact.
  struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (cp.getDistance() <= 0) touching = true;
      return 0;
    }
  };

  struct RayHit {
    float distance;
    int slot;
    Vec3 normal;
  };

  // The nearest hit, and among hits at the very same distance (pieces sharing a face) the lowest slot, so that
  // the answer never depends on the order in which the trees hand out their candidates.
  static bool Before(const RayHit& a, const RayHit& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.slot < b.slot);
  }

  bool RayShape(const Proxy& p, Vec3 o, Vec3 d, float maxT, ShapeHit& h) const {
    switch (p.c3->Kind()) {
      case Collider::ShapeKind::Sphere: return shapes::RaySphere(o, d, p.center, p.radius, maxT, h);
      case Collider::ShapeKind::Box: return shapes::RayBox(o, d, p.center, p.rotation, p.halfExtents, maxT, h);
      case Collider::ShapeKind::Capsule: {
        Vec3 local{p.axis == 0 ? 1.f : 0.f, p.axis == 1 ? 1.f : 0.f, p.axis == 2 ? 1.f : 0.f};
        return shapes::RayCapsule(o, d, p.center, p.rotation * local, p.halfSegment, p.radius, maxT, h);
      }
    }
    return false;
  }

  // Declaration order is construction order: the collision world needs the others. The world serves the pair
  // tests only; its broadphase stays empty, the trees below hold the colliders.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  ColliderTrees trees{*this};  // the colliders whose box changed lately, a tree per layer
  CourseBuckets buckets;   // the settled ones, along the course
  std::vector<int> movingSlots;   // the colliders in a moving tree (and some that left it)
  // A mover as the step's pairing reads it, copied out of its proxy and tree leaf.
  struct Mover {
    int group;
    int slot;
    bool moved;
    const SceneObject* obj;   // pairs within one object or one body are never tested
    const SceneObject* body;
    shapes::Aabb box;
  };
  // The movers of one body (or a mover of none): the box around theirs, its ends along the course, and their
  // range in `grouped`.
  struct Group {
    float lo, hi;
    int begin, end;
    bool moved;
    const SceneObject* body;
    shapes::Aabb box;
  };
  std::vector<Mover> movers, grouped;
  std::vector<Group> groups;
  std::uint64_t steps = 0;
  std::uint64_t madeObjects = 0;

  PhysicsWorld* self = nullptr;
  std::vector<Proxy> proxies;

  std::vector<int> freeSlots;
  std::vector<int> heldSlots;  // freed while contacts were being delivered: reused after delivery
  std::size_t registered = 0;
  std::unordered_map<const SceneObject*, PhysicsBody*> bodies;

  // Pairs (sorted keys) that overlap at their current placement, and that touched during the step (overlap
  // or sweep), for this and the previous step.
  std::vector<std::uint64_t> prevOverlap, prevTouch, curOverlap, curTouch, sweptTouch, entered;
  std::vector<Enter> enters;
  std::vector<Handle<Behaviour>> receivers;
  std::vector<int> slots2D;
  std::vector<RayHit> rayHits;
  std::vector<int> dirtySlots;    // proxies whose object moved (or whose shape changed) since they were placed
  std::uint32_t queuedLayers = 0;  // every layer a queued collider is on (and maybe some more)
  std::vector<int> touchedSlots;  // proxies added, re-placed or reshaped since the last step: the step's movers
  std::size_t registered2D = 0;
  bool delivering = false;
  std::size_t sweeps = 0;

  Impl() {
    dirtySlots.reserve(256);
    movingSlots.reserve(256);
    movers.reserve(256);
    grouped.reserve(256);
    groups.reserve(256);
    touchedSlots.reserve(256);
    // The pair lists swap every step, so each would grow twice at every new high; a race never comes near this.
    for (auto* v : {&prevOverlap, &prevTouch, &curOverlap, &curTouch, &sweptTouch, &entered}) v->reserve(1024);
    enters.reserve(256);
    rayHits.reserve(64);
  }

  ~Impl() {
    for (Proxy& p : proxies) {
      if (p.owner && p.watched && p.watched->GetPlacementWatcher() == this) p.watched->SetPlacementWatcher(nullptr);
      if (p.owner) {
        p.owner->world_ = nullptr;
        p.owner->slot_ = -1;
      }
    }
    for (auto& [obj, body] : bodies) body->world_ = nullptr;
  }

  bool Live(int slot, std::uint32_t gen) const {
    return slot >= 0 && static_cast<size_t>(slot) < proxies.size() && proxies[slot].owner &&
           proxies[slot].gen == gen && !proxies[slot].owner->IsDestroyed();
  }

  // Pairs that are never reported: a collider with itself, colliders of one object or one body, 2D with 3D.
  bool Excluded(int a, int b) const {
    if (a == b || a < 0 || b < 0) return true;
    const Proxy& pa = proxies[a];
    const Proxy& pb = proxies[b];
    if (!pa.owner || !pb.owner) return true;
    if ((pa.c2 != nullptr) != (pb.c2 != nullptr)) return true;
    if (pa.owner->Object() == pb.owner->Object()) return true;
    return pa.bodyRoot && pa.bodyRoot == pb.bodyRoot;
  }

  SceneObject* FindBodyRoot(SceneObject* o) const {
    if (bodies.empty()) return nullptr;
    for (; o; o = o->Parent())
      if (bodies.count(o)) return o;
    return nullptr;
  }

  void FindBodyRootOf(Proxy& p) {
    p.bodyRoot = FindBodyRoot(p.owner->Object());
    p.bodyRootAt = SceneObject::HierarchyVersion();
  }

  void RefreshBodies() {
    for (Proxy& p : proxies)
      if (p.owner) FindBodyRootOf(p);
  }

  // Builds the convex shape for a placement, sized by the world scale.
  void BuildShape(Proxy& p, const Placement& pl) {
    Collider* c = p.c3;
    Vec3 s = AbsVec(pl.scale);
    std::unique_ptr<btConvexShape> shape;
    switch (c->Kind()) {
      case Collider::ShapeKind::Sphere: {
        float r = std::max(static_cast<SphereCollider*>(c)->Radius() * std::max({s.x, s.y, s.z}), kMinExtent);
        shape = std::make_unique<btSphereShape>(r);
        p.minHalfWidth = p.radius = r;
        break;
      }
      case Collider::ShapeKind::Capsule: {
        auto* cap = static_cast<CapsuleCollider*>(c);
        int d = cap->Direction();
        float axial = d == 0 ? s.x : d == 1 ? s.y : s.z;
        float radial = d == 0 ? std::max(s.y, s.z) : d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = std::max(cap->Radius() * radial, kMinExtent);
        float cyl = std::max(cap->Height() * axial - 2 * r, 0.f);
        if (d == 0) shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (d == 1) shape = std::make_unique<btCapsuleShape>(r, cyl);
        else shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        p.minHalfWidth = p.radius = r;
        p.halfSegment = cyl * 0.5f;
        p.axis = d;
        break;
      }
      case Collider::ShapeKind::Box: {
        Vec3 h = Vec3::Scale(static_cast<BoxCollider*>(c)->Size(), s) * 0.5f;
        h = {std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)};
        auto box = std::make_unique<btBoxShape>(ToBt(h));
        // The box keeps its full extents; the rounding margin must not exceed a thin box.
        box->setMargin(std::min(box->getMargin(), std::min({h.x, h.y, h.z}) * 0.5f));
        p.minHalfWidth = std::min({h.x, h.y, h.z});
        p.halfExtents = h;
        const btVector3& core = box->getImplicitShapeDimensions();
        p.coreExtents = {core.x(), core.y(), core.z()};
        shape = std::move(box);
        break;
      }
    }
    p.shape = std::move(shape);
  }

  void Place3D(Proxy& p, const Placement& pl, bool rebuild) {
    p.center = pl.pos + pl.rot * Vec3::Scale(pl.scale, p.c3->Center());
    // Most movers slide without turning: the very same rotation gives the very same basis and shape extent,
    // kept from the last placement instead of worked out from the quaternion again.
    const bool sameTurn = p.obj && !rebuild && SameBits(pl.rot, p.synced.rot);
    btTransform t;
    if (sameTurn) {
      t.setBasis(p.obj->getWorldTransform().getBasis());
      t.setOrigin(ToBt(p.center));
    } else {
      p.rotation = pl.rot.Normalized();
      t = btTransform(ToBt(p.rotation), ToBt(p.center));
    }
    if (!p.obj) {
      BuildShape(p, pl);
      p.obj = std::make_unique<btCollisionObject>();
      p.obj->setCollisionShape(p.shape.get());
      p.obj->setWorldTransform(t);
      p.order = ++madeObjects;
    } else {
      // A new size (a pulsing pickup) swaps the shape in place: the tree box below follows it, and pairs are
      // tested against the shapes themselves.
      if (rebuild) {
        std::unique_ptr<btConvexShape> old = std::move(p.shape);
        BuildShape(p, pl);
        p.obj->setCollisionShape(p.shape.get());
      }
      p.obj->setWorldTransform(t);
    }
    // The tree box covers the whole path since the last step, so the pair query already meets every piece a
    // sweep could meet and sweeps need no query of their own.
    // The shape's box is its placement's origin plus or minus an extent that only the turn decides, so one shape
    // query at the origin serves both ends of the path, with the very sums a query at each end would make.
    btVector3 lo, hi;
    {
      if (!sameTurn) p.shape->getAabb(btTransform(t.getBasis(), btVector3(0, 0, 0)), p.negExtent, p.extent);
      const btVector3& negExtent = p.negExtent;
      const btVector3& extent = p.extent;
      lo = t.getOrigin() + negExtent;
      hi = t.getOrigin() + extent;
      if (!p.fresh) {
        const btVector3 from = ToBt(p.stepCenter);
        lo.setMin(from + negExtent);
        hi.setMax(from + extent);
      }
    }
    const btVector3 margin(kAabbMargin, kAabbMargin, kAabbMargin);
    lo -= margin;
    hi += margin;
    // A path inside the box last given keeps that box (a piece turning in place, a move back): the box is only
    // ever larger than the path, never smaller. Boxes change by a refit, cheap enough that reaching ahead of
    // the motion would cost the pair tests and rays more than it saves.
    const bool fits = p.padded && !rebuild && lo.x() >= p.padLo.x() && lo.y() >= p.padLo.y() &&
                      lo.z() >= p.padLo.z() && hi.x() <= p.padHi.x() && hi.y() <= p.padHi.y() && hi.z() <= p.padHi.z();
    p.placedStep = steps;
    if (fits && (p.leaf || p.filing.Filed())) {
      // Every collider that moves is in a moving tree when the step pairs them up.
      if (!p.leaf) FileMoving(p, p.filedLayer, btDbvtVolume::FromMM(p.padLo, p.padHi));
      return;
    }
    p.padLo = lo;
    p.padHi = hi;
    p.padded = true;
    // From the values at hand: a read back from the proxy just written would wait for the writes to land.
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    if (p.leaf) {
      trees.MarkStale(p.tree);
    } else {
      FileMoving(p, p.c3->Object()->Layer(), box);
    }
  }

  int SlotOf(const Proxy& p) const { return static_cast<int>(&p - proxies.data()); }
  btDbvtVolume BoxOf(int slot) const override {
    const Proxy& p = proxies[static_cast<size_t>(slot)];
    return btDbvtVolume::FromMM(p.padLo, p.padHi);
  }
  // The box it was last filed with (its tree leaf's, when it has one).
  static shapes::Aabb PaddedBox(const Proxy& p) {
    return {{p.padLo.x(), p.padLo.y(), p.padLo.z()}, {p.padHi.x(), p.padHi.y(), p.padHi.z()}};
  }

  // Into the moving tree of `layer`, from wherever it was.
  void FileMoving(Proxy& p, int layer, btDbvtVolume box) {
    Unfile(p);
    const int slot = SlotOf(p);
    p.tree = ColliderTrees::TreeOf(layer);
    p.filedLayer = layer;
    p.leaf = trees.File(slot, p.tree, box);
    if (!p.listed) {
      p.listed = true;
      movingSlots.push_back(slot);
    }
  }

  // Into the buckets, under `layer`, from wherever it was.
  void FileSettled(Proxy& p, int layer, btDbvtVolume box) {
    Unfile(p);
    p.filedLayer = layer;
    p.filing = buckets.File(SlotOf(p), Layers::Mask(layer), ColliderTrees::BoxOf(box));
  }

  void Unfile(Proxy& p) {
    if (p.leaf) {
      trees.Unfile(p.leaf, p.tree);
      p.leaf = nullptr;
    }
    buckets.Unfile(SlotOf(p), p.filing);
  }

  // The buckets take a new layout: every settled collider is filed again.
  void LayOutBuckets(int axis, float length) {
    std::vector<int> settled;
    for (Proxy& p : proxies)
      if (p.owner && p.filing.Filed()) {
        settled.push_back(SlotOf(p));
        buckets.Unfile(SlotOf(p), p.filing);
      }
    buckets.Layout(axis, length);
    for (int slot : settled) {
      Proxy& p = proxies[static_cast<size_t>(slot)];
      p.filing = buckets.File(slot, Layers::Mask(p.filedLayer), PaddedBox(p));
    }
  }

  // Colliders whose box stayed as it was for a while go over to the buckets.
  void Settle() {
    size_t keep = 0;
    for (size_t i = 0; i < movingSlots.size(); ++i) {
      const int slot = movingSlots[i];
      Proxy& p = proxies[static_cast<size_t>(slot)];
      if (p.leaf) {
        if (steps - p.placedStep < kSettleSteps) {
          movingSlots[keep++] = slot;
          continue;
        }
        FileSettled(p, p.filedLayer, btDbvtVolume::FromMM(p.padLo, p.padHi));
      }
      p.listed = false;
    }
    movingSlots.resize(keep);
    trees.Maintain();
  }

  BoxView ViewOf(const Proxy& p) const {
    BoxView v;
    v.c = p.center;
    for (int i = 0; i < 3; ++i) v.axis[i] = shapes::AxisOf(p.rotation, i);
    v.full = p.halfExtents;
    v.core = p.coreExtents;
    return v;
  }

  // Whether a pair clearly touches or clearly keeps apart at its current placement; two capsules, and pairs near
  // the boundary, go to the library.
  Verdict Classify(const Proxy& a, const Proxy& b) const {
    using K = Collider::ShapeKind;
    const K ka = a.c3->Kind(), kb = b.c3->Kind();
    if (ka == K::Sphere && kb == K::Sphere)
      return shapes::ByGap(Vec3::Distance(a.center, b.center) - (a.radius + b.radius));
    if (ka == K::Sphere && kb == K::Box) return shapes::SphereBox(a.center, a.radius, ViewOf(b));
    if (ka == K::Box && kb == K::Sphere) return shapes::SphereBox(b.center, b.radius, ViewOf(a));
    if (ka == K::Box && kb == K::Box) return shapes::BoxBox(ViewOf(a), ViewOf(b));
    if (ka == K::Capsule && kb != K::Capsule) return CapsuleAgainst(a, b);
    if (kb == K::Capsule && ka != K::Capsule) return CapsuleAgainst(b, a);
    return Verdict::Ask;
  }

  Verdict CapsuleAgainst(const Proxy& cap, const Proxy& o) const {
    const Vec3 half = shapes::AxisOf(cap.rotation, cap.axis) * cap.halfSegment;
    const Vec3 p0 = cap.center - half, p1 = cap.center + half;
    if (o.c3->Kind() == Collider::ShapeKind::Sphere)
      return shapes::CapsuleSphere(p0, p1, cap.radius, o.center, o.radius);
    return shapes::CapsuleBox(p0, p1, cap.radius, ViewOf(o));
  }

  // A sphere around the shape, for ruling out sweeps that pass far from each other.
  static float BoundingRadius(const Proxy& p) {
    switch (p.c3->Kind()) {
      case Collider::ShapeKind::Sphere: return p.radius;
      case Collider::ShapeKind::Capsule: return p.halfSegment + p.radius;
      case Collider::ShapeKind::Box: return p.halfExtents.Length();
    }
    return std::numeric_limits<float>::infinity();
  }

  // Two shapes sliding along their paths cannot meet when their bounding spheres stay clearly apart all along.
  bool PathsClearlyApart(const Proxy& a, const Proxy& b) const {
    const Vec3 fromA = a.swept ? a.stepCenter : a.center, fromB = b.swept ? b.stepCenter : b.center;
    const Vec3 d0 = fromA - fromB;
    const Vec3 v = (a.center - fromA) - (b.center - fromB);
    const float vv = Vec3::Dot(v, v);
    const float t = vv > 0 ? std::clamp(-Vec3::Dot(d0, v) / vv, 0.f, 1.f) : 0.f;
    return (d0 + v * t).Length() > BoundingRadius(a) + BoundingRadius(b) + shapes::kClearCut;
  }

  // Whether two shapes meet while moving from where the last step left them to where they are now.
  bool MeetAlongPaths(const Proxy& a, const Proxy& b) const {
    auto path = [](const Proxy& p, btTransform& from, btTransform& to) {
      to = p.obj->getWorldTransform();
      from = to;
      if (p.swept) from.setOrigin(ToBt(p.stepCenter));
    };
    btTransform fromA, toA, fromB, toB;
    path(a, fromA, toA);
    path(b, fromB, toB);
    btVoronoiSimplexSolver simplex;
    btGjkConvexCast cast(a.shape.get(), b.shape.get(), &simplex);
    btConvexCast::CastResult result;
    return cast.calcTimeOfImpact(fromA, toA, fromB, toB, result);
  }

  void Place2D(Proxy& p, const Placement& pl) {
    auto* box = static_cast<BoxCollider2D*>(p.c2);
    Vec2 c = box->Center(), h = box->Size() * 0.5f;
    const Vec2 corners[4] = {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y},
                             {c.x - h.x, c.y + h.y}};
    Quad& q = p.quad;
    q.lo = {1e30f, 1e30f};
    q.hi = {-1e30f, -1e30f};
    for (int i = 0; i < 4; ++i) {
      Vec3 w = pl.pos + pl.rot * Vec3::Scale(pl.scale, Vec3(corners[i]));
      q.c[i] = w.XY();
      q.lo = {std::min(q.lo.x, w.x), std::min(q.lo.y, w.y)};
      q.hi = {std::max(q.hi.x, w.x), std::max(q.hi.y, w.y)};
    }
    p.center = pl.pos;
  }

  // Places the collider from its object's current world transform when that changed.
  void Sync(Proxy& p) {
    const SceneObject* o = p.owner->Object();
    if (p.relayered) {
      p.relayered = false;
      if (o->Layer() != p.filedLayer) {
        if (p.leaf) FileMoving(p, o->Layer(), btDbvtVolume::FromMM(p.padLo, p.padHi));
        else if (p.filing.Filed()) FileSettled(p, o->Layer(), btDbvtVolume::FromMM(p.padLo, p.padHi));
      }
    }
    Placement now;
    if (p.leader >= 0 && o->Parent() == proxies[static_cast<size_t>(p.leader)].watched) {
      // From the parent's placement and the object's own, by the very sums the object's world placement
      // would take: the same figures, without working out the child's.
      const SceneObject* parent = o->Parent();
      now = {parent->WorldMatrix().MultiplyPoint(o->LocalPosition()), parent->Rotation() * o->LocalRotation(),
             Vec3::Scale(o->LocalScale(), parent->LossyScale())};
      p.syncedObj = nullptr;  // the version below was not kept up
    } else {
      if (p.leader >= 0) Unfollow(SlotOf(p));
      // Unchanged transform version: nothing on the way to the root moved, so the placement is the same.
      const std::uint64_t version = o->TransformVersion();
      if (!p.shapeDirty && (p.obj || p.c2) && o == p.syncedObj && version == p.syncedVersion) return;
      p.syncedObj = o;
      p.syncedVersion = version;
      now = PlacementOf(o);
      // A 3D collider whose parent carries colliders follows one of them from here on.
      const SceneObject* parent = o->Parent();
      if (p.c3 && parent && parent->GetPlacementWatcher() == this)
        Follow(SlotOf(p), parent->PlacementWatchCookie());
    }
    if (!p.shapeDirty && now == p.synced && (p.obj || p.c2)) return;
    if (p.c3) Place3D(p, now, p.shapeDirty || !(now.scale == p.synced.scale));
    else Place2D(p, now);
    p.synced = now;
    p.shapeDirty = false;
    Touch(p);
  }

  void Touch(Proxy& p) {
    if (p.touched) return;
    p.touched = true;
    touchedSlots.push_back(static_cast<int>(&p - proxies.data()));
  }

  void SyncAll() {
    for (Proxy& p : proxies)
      if (p.owner) Sync(p);
    ClearQueue();
  }

  void Queue(int slot, int layer) {
    queuedLayers |= Layers::Mask(layer);
    Proxy& p = proxies[static_cast<size_t>(slot)];
    if (p.queued) return;
    p.queued = true;
    dirtySlots.push_back(slot);
  }

  void ClearQueue() {
    for (int s : dirtySlots) proxies[static_cast<size_t>(s)].queued = false;
    dirtySlots.clear();
    queuedLayers = 0;
  }

  // Places the colliders whose objects moved since they were last placed, of those a ray with this layer mask
  // can meet; the others wait in the queue (racers move all frame, their rays look for obstacles only).
  void SyncQueued(std::uint32_t mask, bool all = false) {
    // Most rays come while only colliders on other layers wait (racers looking out for obstacles).
    if (!all && (queuedLayers & mask) == 0) return;
    size_t keep = 0;
    for (size_t i = 0; i < dirtySlots.size(); ++i) {
      const int slot = dirtySlots[i];
      Proxy& p = proxies[static_cast<size_t>(slot)];
      // Placing one waits mostly on memory (its proxy, its object's placement): the next ones are asked for
      // ahead, so that their reads overlap this one's work.
      if (i + 2 < dirtySlots.size()) __builtin_prefetch(&proxies[static_cast<size_t>(dirtySlots[i + 2])]);
      if (i + 1 < dirtySlots.size())
        if (const SceneObject* next = proxies[static_cast<size_t>(dirtySlots[i + 1])].watched) next->Prefetch();
      if (!all && p.owner && (!p.c3 || (Layers::Mask(p.owner->Object()->Layer()) & mask) == 0)) {
        dirtySlots[keep++] = slot;
        continue;
      }
      p.queued = false;
      if (p.owner) Sync(p);
    }
    dirtySlots.resize(keep);
    // Those left are on layers outside the mask.
    queuedLayers = all ? 0 : queuedLayers & ~mask;
  }

  void PlacementChanged(SceneObject& o, int cookie) override {
    for (int s = cookie; s >= 0; s = proxies[static_cast<size_t>(s)].nextOnObject) {
      Queue(s, o.Layer());
      QueueFollowers(s);
    }
  }

  // The followers of a queued leader, and theirs: their objects hear nothing of their parents' moves.
  void QueueFollowers(int leader) {
    for (int f = proxies[static_cast<size_t>(leader)].firstFollower; f >= 0;
         f = proxies[static_cast<size_t>(f)].nextFollower) {
      Queue(f, proxies[static_cast<size_t>(f)].watched->Layer());
      QueueFollowers(f);
    }
  }

  void Follow(int slot, int leader) {
    Proxy& p = proxies[static_cast<size_t>(slot)];
    Proxy& l = proxies[static_cast<size_t>(leader)];
    p.leader = leader;
    p.nextFollower = l.firstFollower;
    l.firstFollower = slot;
  }

  void Unfollow(int slot) {
    Proxy& p = proxies[static_cast<size_t>(slot)];
    if (p.leader < 0) return;
    for (int* link = &proxies[static_cast<size_t>(p.leader)].firstFollower; *link >= 0;
         link = &proxies[static_cast<size_t>(*link)].nextFollower)
      if (*link == slot) {
        *link = p.nextFollower;
        break;
      }
    p.leader = -1;
    p.nextFollower = -1;
  }

  // A leader that goes lets its followers go too; each is placed anew, the usual way, and so hears of its
  // parent's moves again.
  void DropFollowers(int leader) {
    Proxy& l = proxies[static_cast<size_t>(leader)];
    for (int f = l.firstFollower; f >= 0;) {
      Proxy& p = proxies[static_cast<size_t>(f)];
      const int next = p.nextFollower;
      p.leader = -1;
      p.nextFollower = -1;
      p.syncedObj = nullptr;
      Queue(f, p.watched->Layer());
      f = next;
    }
    l.firstFollower = -1;
  }

  // A queued collider is filed under its new layer when it is next placed, by a step or a ray on that layer.
  void LayerChanged(SceneObject& o, int cookie) override {
    for (int s = cookie; s >= 0; s = proxies[static_cast<size_t>(s)].nextOnObject)
      proxies[static_cast<size_t>(s)].relayered = true;
    PlacementChanged(o, cookie);
  }

  // Chains the proxy onto its object's watch list.
  void Watch(int slot, SceneObject* o) {
    Proxy& p = proxies[static_cast<size_t>(slot)];
    p.watched = o;
    p.nextOnObject = o->GetPlacementWatcher() == this ? o->PlacementWatchCookie() : -1;
    o->SetPlacementWatcher(this, slot);
  }

  void Unwatch(int slot) {
    Proxy& p = proxies[static_cast<size_t>(slot)];
    SceneObject* o = p.watched;
    const int next = p.nextOnObject;
    p.watched = nullptr;
    p.nextOnObject = -1;
    if (!o || o->GetPlacementWatcher() != this) return;
    const int head = o->PlacementWatchCookie();
    if (head == slot) {
      o->SetPlacementWatcher(next >= 0 ? this : nullptr, next);
      return;
    }
    for (int s = head; s >= 0; s = proxies[static_cast<size_t>(s)].nextOnObject)
      if (proxies[static_cast<size_t>(s)].nextOnObject == slot) {
        proxies[static_cast<size_t>(s)].nextOnObject = next;
        return;
      }
  }

  void Add(ColliderBase* c) {
    if (c->world_) return;
    int slot;
    if (!freeSlots.empty()) {
      slot = freeSlots.back();
      freeSlots.pop_back();
    } else {
      slot = static_cast<int>(proxies.size());
      proxies.emplace_back();
      // Every slot may come free at once (a course torn down in one frame): the free lists grow with the
      // slots here rather than in the frames that destroy.
      freeSlots.reserve(proxies.capacity());
      heldSlots.reserve(proxies.capacity());
    }
    Proxy& p = proxies[slot];
    p.owner = c;
    p.c3 = dynamic_cast<Collider*>(c);
    p.c2 = p.c3 ? nullptr : dynamic_cast<Collider2D*>(c);
    if (p.c2) ++registered2D;
    p.fresh = true;
    p.shapeDirty = true;
    p.changedSinceStep = true;
    Touch(p);
    FindBodyRootOf(p);
    c->world_ = self;
    c->slot_ = slot;
    ++registered;
    Watch(slot, c->Object());
    Sync(p);
  }

  static void Purge(std::vector<std::uint64_t>& v, int slot) {
    v.erase(std::remove_if(v.begin(), v.end(),
                           [slot](std::uint64_t k) { return KeyFirst(k) == slot || KeySecond(k) == slot; }),
            v.end());
  }

  void Remove(ColliderBase* c) {
    int slot = c->slot_;
    c->world_ = nullptr;
    c->slot_ = -1;
    if (slot < 0 || static_cast<size_t>(slot) >= proxies.size() || proxies[slot].owner != c) return;
    DropFollowers(slot);
    Unfollow(slot);
    Unwatch(slot);
    Proxy& p = proxies[slot];
    Unfile(p);
    if (p.c2) --registered2D;
    p.obj.reset();
    p.shape.reset();
    p.owner = nullptr;
    p.c3 = nullptr;
    p.c2 = nullptr;
    p.bodyRoot = nullptr;
    p.bodyRootAt = kNeverFound;
    p.synced = {};
    p.padded = false;
    p.syncedObj = nullptr;
    ++p.gen;
    --registered;
    // A collider that comes back must meet its neighbours anew.
    Purge(prevOverlap, slot);
    Purge(prevTouch, slot);
    (delivering ? heldSlots : freeSlots).push_back(slot);
  }

  void Step() {
    sweeps = 0;
    slots2D.clear();
    // Only colliders placed anew since the last step can have moved: the rest keep their pairs as they were.
    // Every move queues its colliders, so once the queue is placed the touched ones are all up to date.
    SyncQueued(0, true);
    for (size_t i = 0; i < touchedSlots.size(); ++i) {
      Proxy& p = proxies[static_cast<size_t>(touchedSlots[i])];
      if (!p.owner) continue;
      p.moved = p.fresh || p.changedSinceStep || !(p.synced == p.step);
      // Within half its own width a shape cannot step over anything unseen.
      p.swept = p.c3 && p.moved && !p.fresh && Vec3::Distance(p.center, p.stepCenter) > p.minHalfWidth * 0.5f;
      if (p.swept) ++sweeps;
      // It follows a moved collider that changed parents; while no object anywhere did, the one found holds.
      if (p.moved && !p.fresh && p.bodyRootAt != SceneObject::HierarchyVersion()) FindBodyRootOf(p);
    }
    if (registered2D > 0)
      for (Proxy& p : proxies)
        if (p.owner && p.c2) slots2D.push_back(static_cast<int>(&p - proxies.data()));
    sweptTouch.clear();

    curOverlap.clear();
    for (std::uint64_t k : prevOverlap)
      if (!proxies[KeyFirst(k)].moved && !proxies[KeySecond(k)].moved) curOverlap.push_back(k);

    // Every moved collider is in a moving tree: those against the settled ones in the buckets and against each
    // other give every pair that can have changed.
    auto test = [&](int a, int b) {
      if (proxies[static_cast<size_t>(a)].moved || proxies[static_cast<size_t>(b)].moved) TestPair(a, b);
    };
    PairMoved(test);

    for (size_t i = 0; i < slots2D.size(); ++i)
      for (size_t j = i + 1; j < slots2D.size(); ++j) {
        int a = slots2D[i], b = slots2D[j];
        if (!proxies[a].moved && !proxies[b].moved) continue;
        if (Excluded(a, b)) continue;
        if (shapes::QuadsOverlap(proxies[a].quad, proxies[b].quad)) curOverlap.push_back(PairKey(a, b));
      }

    curTouch.assign(curOverlap.begin(), curOverlap.end());
    curTouch.insert(curTouch.end(), sweptTouch.begin(), sweptTouch.end());

    SortUnique(curOverlap);
    SortUnique(curTouch);
    entered.clear();
    std::set_difference(curTouch.begin(), curTouch.end(), prevTouch.begin(), prevTouch.end(),
                        std::back_inserter(entered));
    std::swap(prevOverlap, curOverlap);
    std::swap(prevTouch, curTouch);

    for (int slot : touchedSlots) {
      Proxy& p = proxies[static_cast<size_t>(slot)];
      p.touched = false;
      if (!p.owner) continue;
      p.fresh = false;
      p.changedSinceStep = false;
      p.moved = false;
      p.swept = false;
      p.step = p.synced;
      p.stepCenter = p.center;
    }
    touchedSlots.clear();
    ++steps;
    Settle();

    enters.clear();
    for (std::uint64_t k : entered) {
      int a = KeyFirst(k), b = KeySecond(k);
      enters.push_back({a, b, proxies[a].gen, proxies[b].gen});
    }
    Deliver();
  }

  // The movers against the settled colliders and against each other: every pair whose tree boxes overlap and
  // of which one moved goes to `f`. A racer's colliders all move together and all overlap one another, so the
  // movers are taken a body at a time: the box around a body's colliders asks the buckets once, and bodies sorted
  // along the course are swept against each other; only where two such boxes overlap are their colliders'
  // own boxes compared.
  template <class F>
  void PairMoved(F&& f) {
    movers.clear();
    groups.clear();
    const int axis = buckets.Axis();
    for (int slot : movingSlots) {
      const Proxy& p = proxies[static_cast<size_t>(slot)];
      if (!p.leaf) continue;
      // A body's colliders mostly come one after another.
      int g = -1;
      if (p.bodyRoot) {
        if (!groups.empty() && groups.back().body == p.bodyRoot) g = static_cast<int>(groups.size()) - 1;
        else
          for (size_t i = 0; i < groups.size() && g < 0; ++i)
            if (groups[i].body == p.bodyRoot) g = static_cast<int>(i);
      }
      // The leaf's box, as the proxy keeps it: the tree's node need not be read.
      const shapes::Aabb v = PaddedBox(p);
      if (g < 0) {
        g = static_cast<int>(groups.size());
        groups.push_back({shapes::Axis(v.lo, axis), shapes::Axis(v.hi, axis), 0, 0, false, p.bodyRoot, v});
      } else {
        Group& gr = groups[static_cast<size_t>(g)];
        gr.box.lo = {std::min(gr.box.lo.x, v.lo.x), std::min(gr.box.lo.y, v.lo.y), std::min(gr.box.lo.z, v.lo.z)};
        gr.box.hi = {std::max(gr.box.hi.x, v.hi.x), std::max(gr.box.hi.y, v.hi.y), std::max(gr.box.hi.z, v.hi.z)};
        gr.lo = shapes::Axis(gr.box.lo, axis);
        gr.hi = shapes::Axis(gr.box.hi, axis);
      }
      Group& gr = groups[static_cast<size_t>(g)];
      ++gr.end;
      gr.moved = gr.moved || p.moved;
      movers.push_back({g, slot, p.moved, p.watched, p.bodyRoot, v});
    }
    // Each group's movers side by side: `begin` and `end` become their range in `grouped`.
    int at = 0;
    for (Group& gr : groups) {
      gr.begin = at;
      at += gr.end;
      gr.end = gr.begin;
    }
    grouped.resize(movers.size());
    for (const Mover& m : movers) grouped[static_cast<size_t>(groups[static_cast<size_t>(m.group)].end++)] = m;

    for (const Group& gr : groups) {
      if (!gr.moved) continue;
      buckets.Overlap(gr.box, Layers::kEverything, [&](int other, const shapes::Aabb& box) {
        for (int i = gr.begin; i < gr.end; ++i) {
          const Mover& m = grouped[static_cast<size_t>(i)];
          if (m.moved && shapes::Overlaps(m.box, box)) f(m.slot, other);
        }
      });
    }

    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.lo < b.lo; });
    for (size_t i = 0; i < groups.size(); ++i) {
      const Group& ga = groups[i];
      for (size_t j = i + 1; j < groups.size() && groups[j].lo <= ga.hi; ++j) {
        const Group& gb = groups[j];
        if ((!ga.moved && !gb.moved) || !shapes::Overlaps(ga.box, gb.box)) continue;
        for (int x = ga.begin; x < ga.end; ++x)
          for (int y = gb.begin; y < gb.end; ++y) {
            const Mover& a = grouped[static_cast<size_t>(x)];
            const Mover& b = grouped[static_cast<size_t>(y)];
            // What the pair test would turn down at once: two that kept still, one object, one body.
            if ((!a.moved && !b.moved) || a.obj == b.obj || (a.body && a.body == b.body)) continue;
            if (shapes::Overlaps(a.box, b.box)) f(a.slot, b.slot);
          }
      }
    }
  }

  // Tests a pair whose tree boxes overlap, the older shape object first.
  void TestPair(int a, int b) {
    if (Excluded(a, b)) return;
    if (proxies[a].order > proxies[b].order) std::swap(a, b);
    const Proxy& pa = proxies[a];
    const Proxy& pb = proxies[b];
    bool touching;
    switch (Classify(pa, pb)) {
      case Verdict::Touching: touching = true; break;
      case Verdict::Apart: touching = false; break;
      default: {
        TouchCallback cb;
        world.contactPairTest(pa.obj.get(), pb.obj.get(), cb);
        touching = cb.touching;
      }
    }
    if (touching) curOverlap.push_back(PairKey(a, b));
    else if ((pa.swept || pb.swept) && !PathsClearlyApart(pa, pb) && MeetAlongPaths(pa, pb))
      sweptTouch.push_back(PairKey(a, b));
  }

  void Deliver() {
    delivering = true;
    for (const Enter& e : enters) {
      DeliverSide(e.a, e.ga, e.b, e.gb);
      DeliverSide(e.b, e.gb, e.a, e.ga);
    }
    delivering = false;
    freeSlots.insert(freeSlots.end(), heldSlots.begin(), heldSlots.end());
    heldSlots.clear();
  }

  // Tells the collider's object, and the root of its body when that is another object, that `other` touched
  // it; each receiver learns which of its own colliders it was.
  void DeliverSide(int slot, std::uint32_t gen, int other, std::uint32_t otherGen) {
    if (!Live(slot, gen) || !Live(other, otherGen)) return;
    SceneObject* obj = proxies[slot].owner->Object();
    DeliverTo(obj, slot, gen, other, otherGen);
    if (!Live(slot, gen) || !Live(other, otherGen)) return;
    SceneObject* root = proxies[slot].bodyRoot;
    if (root && root != obj && !root->IsDestroyed()) DeliverTo(root, slot, gen, other, otherGen);
  }

  void DeliverTo(SceneObject* obj, int slot, std::uint32_t gen, int other, std::uint32_t otherGen) {
    // Callbacks may add or destroy behaviours: take the list first and check each before its call.
    receivers.clear();
    for (size_t i = 0; i < obj->BehaviourCount(); ++i) receivers.emplace_back(obj->BehaviourAt(i));
    Engine& eng = Engine::Get();
    for (size_t i = 0; i < receivers.size(); ++i) {
      Behaviour* b = receivers[i].Get();
      if (!b || !b->IsAwake() || !b->IsActiveAndEnabled()) continue;
      // A collider switched off or destroyed by an earlier receiver takes its contact with it.
      if (!Live(slot, gen) || !Live(other, otherGen)) return;
      const Proxy& own = proxies[slot];
      const Proxy& o = proxies[other];
      if (o.c3) {
        Collider* mine = own.c3;
        Collider* c = o.c3;
        eng.Guard(b, "OnTriggerEnter", [&] { b->OnTriggerContact(mine, c); });
      } else {
        Collider2D* mine = own.c2;
        Collider2D* c = o.c2;
        eng.Guard(b, "OnTriggerEnter2D", [&] { b->OnTriggerContact2D(mine, c); });
      }
    }
    receivers.clear();
  }

  void Cast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask, bool all) {
    rayHits.clear();
    Vec3 dir = direction.Normalized();
    if (dir.SqrLength() == 0 || !(maxDistance > 0)) return;
    float length = std::min(maxDistance, kMaxRayLength);
    SyncQueued(mask);
    auto inverse = [](float d) { return d == 0 ? kLargeInverse : 1.f / d; };
    const Vec3 inv{inverse(dir.x), inverse(dir.y), inverse(dir.z)};
    // For the nearest hit the ray is cut a hair beyond the best hit so far, which prunes the rest of the walk;
    // a candidate tied with it still comes up and the exact comparison decides.
    float reach = length;
    auto visit = [&](int slot) {
      const Proxy& p = proxies[static_cast<size_t>(slot)];
      // The broadphase holds the layer the collider had when last placed; a queued move to another layer waits.
      if (!p.c3 || (Layers::Mask(p.c3->Object()->Layer()) & mask) == 0) return;
      ShapeHit h;
      if (!RayShape(p, origin, dir, reach, h)) return;
      const RayHit found{h.t, slot, h.normal};
      if (all) {
        rayHits.push_back(found);
      } else if (rayHits.empty() || Before(found, rayHits[0])) {
        if (rayHits.empty()) rayHits.push_back(found);
        else rayHits[0] = found;
        reach = std::min(length, h.t + kRayTieSlack * std::max(1.f, h.t));
      }
    };
    // The settled pieces first, nearest bucket first: a hit there cuts the walk through the movers' trees.
    buckets.Ray(origin, dir, inv, reach, mask, visit);
    trees.Walk(
        ColliderTrees::TreesOf(mask),
        [&](const btDbvtVolume& v) { return ColliderTrees::RayMeetsVolume(origin, inv, v, reach); }, visit,
        // The nearer child first, so that its hits cut the ray before the farther one is walked.
        [&](const btDbvtNode* c0, const btDbvtNode* c1) {
          return Vec3::Dot(dir, ColliderTrees::Centre(c0->volume)) < Vec3::Dot(dir, ColliderTrees::Centre(c1->volume));
        });
    std::sort(rayHits.begin(), rayHits.end(), Before);
  }

  void Overlap(Vec3 lo, Vec3 hi, std::uint32_t mask, std::vector<Collider*>& out) {
    out.clear();
    SyncQueued(mask);
    const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
    auto visit = [&](int slot) {
      const Proxy& p = proxies[static_cast<size_t>(slot)];
      if (p.c3 && (Layers::Mask(p.c3->Object()->Layer()) & mask) != 0) out.push_back(p.c3);
    };
    buckets.Overlap(ColliderTrees::BoxOf(box), mask, [&](int slot, const shapes::Aabb&) { visit(slot); });
    trees.Walk(
        ColliderTrees::TreesOf(mask), [&](const btDbvtVolume& v) { return Intersect(v, box); }, visit,
        [](const btDbvtNode*, const btDbvtNode*) { return false; });
  }

  RaycastHit MakeHit(Vec3 origin, Vec3 direction, const RayHit& h) const {
    RaycastHit r;
    r.distance = h.distance;
    r.point = origin + direction.Normalized() * h.distance;
    r.normal = h.normal.Normalized();
    r.collider = proxies[h.slot].c3;
    return r;
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->self = this;
  colliders_.OnDestroyed([this](ColliderBase& c) { Remove(&c); });
  bodies_.OnDestroyed([this](PhysicsBody& b) { RemoveBody(&b); });
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep() { impl_->Step(); }

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask) {
  impl_->Cast(origin, direction, maxDistance, layerMask, false);
  if (impl_->rayHits.empty()) return false;
  hit = impl_->MakeHit(origin, direction, impl_->rayHits.front());
  return true;
}

void PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance,
                              std::uint32_t layerMask) {
  out.clear();
  impl_->Cast(origin, direction, maxDistance, layerMask, true);
  for (auto& h : impl_->rayHits) out.push_back(impl_->MakeHit(origin, direction, h));
}

void PhysicsWorld::OverlapBox(Vec3 lo, Vec3 hi, std::uint32_t layerMask, std::vector<Collider*>& out) {
  impl_->Overlap(lo, hi, layerMask, out);
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

void PhysicsWorld::SetCourseAxis(int axis, float bucketLength) { impl_->LayOutBuckets(axis, bucketLength); }

std::size_t PhysicsWorld::ColliderCount() const { return impl_->registered; }
std::size_t PhysicsWorld::TouchingPairCount() const { return impl_->prevTouch.size(); }
std::size_t PhysicsWorld::SweepsLastStep() const { return impl_->sweeps; }

void PhysicsWorld::Add(ColliderBase* c) {
  if (!c->Object() || c->IsDestroyed()) return;
  impl_->Add(c);
  if (c->world_ == this) colliders_.Add(*c);
}

void PhysicsWorld::Remove(ColliderBase* c) {
  colliders_.Remove(*c);
  impl_->Remove(c);
}

void PhysicsWorld::ShapeChanged(ColliderBase* c) {
  if (c->world_ != this) return;
  auto& p = impl_->proxies[c->slot_];
  p.shapeDirty = true;
  p.changedSinceStep = true;
  impl_->Queue(c->slot_, c->Object()->Layer());
}

void PhysicsWorld::AddBody(PhysicsBody* b) {
  if (b->world_ || !b->Object()) return;
  b->world_ = this;
  bodies_.Add(*b);
  impl_->bodies[b->Object()] = b;
  impl_->RefreshBodies();
}

void PhysicsWorld::RemoveBody(PhysicsBody* b) {
  if (b->world_ != this) return;
  b->world_ = nullptr;
  bodies_.Remove(*b);
  auto it = impl_->bodies.find(b->Object());
  if (it != impl_->bodies.end() && it->second == b) impl_->bodies.erase(it);
  impl_->RefreshBodies();
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  Engine* e = Engine::Current();
  if (!e) return false;
  return e->GetSystem<PhysicsWorld>().Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask) {
  std::vector<RaycastHit> out;
  if (Engine* e = Engine::Current())
    e->GetSystem<PhysicsWorld>().RaycastAll(origin, direction, out, maxDistance, layerMask);
  return out;
}

void Physics::SyncTransforms() {
  if (Engine* e = Engine::Current()) e->GetSystem<PhysicsWorld>().SyncTransforms();
}

}  // namespace engine
