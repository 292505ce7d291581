// The obstacle templates: 24 regular kinds, 2 solid obstacles and 2 long strips. An obstacle is a root
// (ZACollision, optionally a z scale that sets its pop-up distance) whose direct children are the pieces on
// the tube wall: wall sectors, blocks and spinning gates, each a "ZA" trigger on the obstacle layer.
#include <cmath>
#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshGen.h"
#include "engine/render/Renderer.h"
#include "game/racers/ZA.h"
#include "scenes/Art/Art.h"
#include "scenes/Templates/Templates.h"

namespace scenes {

namespace {

using namespace engine;
constexpr float kR = art::kTubeRadius;
constexpr float kPi = 3.14159265f;

enum class Pop { Near, Far };  // ZAAnimator (distance by parent scale) or ZAAnimator1 (780)

struct Piece {
  SceneObject* obj;
};

// Every piece: the renderer, the trigger and the obstacle behaviours.
SceneObject* Finish(SceneObject* o, ConstMeshRef mesh, Vec3 boxSize, Vec3 boxCenter, Pop pop, bool spin) {
  o->SetTag("ZA");
  o->SetLayer(kObstacleLayer);
  o->AddBehaviour<MeshRenderer>(std::move(mesh), art::Get().zaHidden);
  o->AddBehaviour<BoxCollider>(boxSize, boxCenter);
  o->AddBehaviour<ZA>();
  if (pop == Pop::Near)
    o->AddBehaviour<ZAAnimator>();
  else
    o->AddBehaviour<ZAAnimator1>();
  if (spin) o->AddBehaviour<ZARotation>();
  return o;
}

// A piece of the wall centred on `angle` (degrees, 0 at the bottom), `width` degrees wide (at most about 60
// so the box trigger follows the curve), `thick` deep towards the axis, `length` long in the root's space.
SceneObject* Sector(SceneObject& root, float angle, float width, float thick, float length, float z, Pop pop,
                    bool spin = false) {
  SceneObject* o = root.AddChild("ZA");
  o->SetLocalPosition({0, 0, z});
  o->SetLocalEulerAngles({0, 0, angle});
  float chord = 2.f * kR * std::sin(width * 0.5f * kPi / 180.f);
  Finish(o, MeshGen::SharedRingSector(kR, thick, -width * 0.5f, width * 0.5f, length, 12), {chord, thick, length},
         {0, -(kR - thick * 0.5f), 0}, pop, spin);
  // Spinning gates wear two white bars, so their turning shows at a glance.
  if (spin)
    for (float side : {-0.28f, 0.28f}) {
      SceneObject* bar = o->AddChild("Stripe");
      bar->SetLocalEulerAngles({0, 0, side * width});
      bar->AddBehaviour<MeshRenderer>(
          MeshGen::SharedRingSector(kR - thick + 0.35f, 0.7f, -width * 0.07f, width * 0.07f, length + 0.3f, 2),
          art::Get().gateStripe);
    }
  return o;
}

// A wide stretch of wall, split into pieces of at most 45 degrees so each box trigger follows the curve.
void Arc(SceneObject& root, float from, float to, float thick, float length, float z, Pop pop) {
  int n = std::max(1, static_cast<int>(std::ceil((to - from) / 45.f)));
  float w = (to - from) / static_cast<float>(n);
  for (int i = 0; i < n; ++i)
    Sector(root, from + w * (static_cast<float>(i) + 0.5f), w, thick, length, z, pop);
}

// A block standing on the wall at `angle`.
SceneObject* Block(SceneObject& root, float angle, Vec3 size, float z, Pop pop, bool spin = false) {
  SceneObject* o = root.AddChild("ZA");
  float a = angle * kPi / 180.f;
  float r = kR - size.y * 0.5f;
  o->SetLocalPosition({r * std::sin(a), -r * std::cos(a), z});
  o->SetLocalEulerAngles({0, 0, angle});
  return Finish(o, MeshGen::SharedBox(size), size, {}, pop, spin);
}

// The obstacle root: ZACollision, and the z scale that sets how early its pieces pop up.
void Root(SceneObject& root, float zScale = 1.f) {
  root.SetLocalScale({1, 1, zScale});
  root.AddBehaviour<ZACollision>();
}

using Build = void (*)(SceneObject&);

// The regular kinds. Kind 9 opens every new player's career, so it is the gentlest.
const Build kKinds[] = {
    /*0*/ [](SceneObject& r) { Root(r); Sector(r, -50, 60, 8, 16, 0, Pop::Near); Sector(r, 50, 60, 8, 16, 0, Pop::Near); },
    /*1*/ [](SceneObject& r) { Root(r); Sector(r, 0, 60, 8, 16, 0, Pop::Near); Sector(r, 180, 60, 8, 16, 0, Pop::Near); },
    /*2*/ [](SceneObject& r) { Root(r); Arc(r, -90, 90, 8, 14, 0, Pop::Far); },
    /*3*/ [](SceneObject& r) { Root(r); for (float a : {0.f, 120.f, 240.f}) Block(r, a, {9, 9, 9}, 0, Pop::Near); },
    /*4*/ [](SceneObject& r) { Root(r); Sector(r, 0, 60, 7, 12, 0, Pop::Near, true); Sector(r, 180, 60, 7, 12, 0, Pop::Near, true); },
    /*5*/ [](SceneObject& r) { Root(r, 10); Sector(r, 0, 45, 8, 3, 0, Pop::Near); },
    /*6*/ [](SceneObject& r) { Root(r); Arc(r, 45, 315, 8, 12, 0, Pop::Near); },
    /*7*/ [](SceneObject& r) { Root(r); for (float a : {45.f, 135.f, 225.f, 315.f}) Block(r, a, {8, 10, 8}, 0, Pop::Near); },
    /*8*/ [](SceneObject& r) { Root(r, 30); Sector(r, 0, 60, 7, 1, 0, Pop::Near, true); },
    /*9*/ [](SceneObject& r) { Root(r); Arc(r, -40, 40, 8, 14, 0, Pop::Near); },
    /*10*/ [](SceneObject& r) { Root(r); for (int i = 0; i < 6; ++i) Block(r, 60.f * static_cast<float>(i), {8, 8, 8}, 14.f * static_cast<float>(i) - 35.f, Pop::Far); },
    /*11*/ [](SceneObject& r) { Root(r, 50); Sector(r, 0, 30, 8, 1, 0, Pop::Near); },
    /*12*/ [](SceneObject& r) { Root(r); Sector(r, 0, 60, 7, 10, -20, Pop::Near, true); Sector(r, 180, 60, 7, 10, 20, Pop::Near, true); },
    /*13*/ [](SceneObject& r) { Root(r); for (int i = 0; i < 5; ++i) Block(r, -90.f + 45.f * static_cast<float>(i), {8, 9, 8}, 0, Pop::Near); },
    /*14*/ [](SceneObject& r) { Root(r); for (float a : {0.f, 120.f, 240.f}) Sector(r, a, 60, 8, 14, 0, Pop::Near); },
    /*15*/ [](SceneObject& r) { Root(r); for (float a : {0.f, 120.f, 240.f}) Sector(r, a, 40, 7, 10, 0, Pop::Near, true); },
    /*16*/ [](SceneObject& r) { Root(r, 10); Sector(r, 0, 45, 8, 3, 0, Pop::Near); Sector(r, 180, 45, 8, 3, 0, Pop::Near); },
    /*17*/ [](SceneObject& r) { Root(r); Arc(r, -60, 60, 8, 12, -40, Pop::Near); Arc(r, 120, 240, 8, 12, 40, Pop::Near); },
    /*18*/ [](SceneObject& r) { Root(r); Block(r, 0, {7, 15, 7}, 0, Pop::Far); Block(r, 180, {7, 15, 7}, 0, Pop::Far); },
    /*19*/ [](SceneObject& r) { Root(r); Sector(r, 0, 60, 8, 12, 0, Pop::Far, true); Sector(r, 90, 60, 8, 12, 25, Pop::Far, true); },
    /*20*/ [](SceneObject& r) { Root(r, 30); Arc(r, -45, 45, 8, 1, 0, Pop::Near); },
    /*21*/ [](SceneObject& r) { Root(r); for (int i = 0; i < 4; ++i) Sector(r, 90.f * static_cast<float>(i), 45, 8, 12, i % 2 ? 15.f : -15.f, Pop::Near); },
    /*22*/ [](SceneObject& r) { Root(r); for (float a : {-30.f, 0.f, 30.f}) Block(r, a, {14, 10, 6}, 0, Pop::Near); },
    /*23*/ [](SceneObject& r) { Root(r); Sector(r, 0, 45, 7, 12, 0, Pop::Near, true); Arc(r, 135, 225, 8, 12, 0, Pop::Near); },
};

// Solid obstacles: long wall works of about 1000 units, never turned, so their layout is fixed on the tube.
// Two half-tube walls one after the other: the racer crosses from one half to the other in the 120 between
// them, or threads the narrow corridor left at each side all the way.
void SolidSwitchback(SceneObject& r) {
  r.AddBehaviour<GTZA>();
  r.AddBehaviour<ZACollision>();
  Arc(r, -78, 78, 8, 440, 320, Pop::Far);
  Arc(r, 102, 258, 8, 440, 880, Pop::Far);
}

void SolidLanes(SceneObject& r) {
  r.AddBehaviour<GTZA>();
  r.AddBehaviour<ZACollision>();
  Arc(r, -60, 60, 8, 980, 600, Pop::Far);
  for (int i = 0; i < 5; ++i) Block(r, 180, {10, 10, 10}, 200.f + 200.f * static_cast<float>(i), Pop::Far);
}

// Long strips: a row of short wall pieces.
void StripSpiral(SceneObject& r) {
  r.AddBehaviour<ZACollision>();
  for (int i = 0; i < 20; ++i)
    Sector(r, 9.f * static_cast<float>(i) - 90.f, 40, 7, 50, 100.f + 50.f * static_cast<float>(i), Pop::Far);
}

void StripRails(SceneObject& r) {
  r.AddBehaviour<ZACollision>();
  for (int i = 0; i < 10; ++i) {
    float z = 150.f + 100.f * static_cast<float>(i);
    Sector(r, -55, 30, 7, 60, z, Pop::Far);
    Sector(r, 55, 30, 7, 60, z, Pop::Far);
  }
}

}  // namespace

ObstacleTemplates RegisterObstacles(Resources& res) {
  ObstacleTemplates t;
  int i = 0;
  for (Build b : kKinds) t.za.push_back(res.AddTemplate("ZA" + std::to_string(i++), b));
  t.gtza.push_back(res.AddTemplate("GTZA0", SolidSwitchback));
  t.gtza.push_back(res.AddTemplate("GTZA1", SolidLanes));
  t.gtct.push_back(res.AddTemplate("GTCT0", StripSpiral));
  t.gtct.push_back(res.AddTemplate("GTCT1", StripRails));
  return t;
}

}  // namespace scenes
