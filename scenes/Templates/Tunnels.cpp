// The tunnel: the pool's segments "Guan" (a ringed tube) and "FD" (wind streaks rushing past), and one
// scenery template per colour family. A segment at z covers the tube from z - 1180 to z, plus a short lead a
// hair outside the wall so the far end never shows an opening while the next segment is not laid yet.
#include <cmath>
#include <memory>
#include <string>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/MeshGen.h"
#include "engine/render/Renderer.h"
#include "game/racers/Tunnle.h"
#include "scenes/Art/Art.h"
#include "scenes/Art/SceneryTint.h"
#include "scenes/Templates/Templates.h"

namespace scenes {

namespace {

using namespace engine;
constexpr float kL = art::kSegmentLength;
constexpr float kR = art::kTubeRadius;

// The lead is drawn only while nothing covers it: once the segment has laid its successor, whose wall lies
// just inside the lead's, every pixel of the lead would be drawn and then drawn over.
class LeadCover : public Behaviour {
 public:
  void LateUpdate() override {
    SceneObject* seg = Object()->Parent();
    auto* t = seg ? seg->GetBehaviour<Tunnle>() : nullptr;
    auto* r = Object()->GetBehaviour<MeshRenderer>();
    if (!t || !r) return;
    SceneObject* next = t->P.Get();
    // The successor handle may outlive the laying: a pooled segment goes back and may be laid elsewhere.
    const bool covered = t->count执行次数 == 1 && next && next->ActiveInHierarchy() &&
                         std::fabs(next->Position().z - seg->Position().z - kL) < 1.f;
    if (r->Enabled() == covered) r->SetEnabled(!covered);
  }
};

// The tube of one "guan" segment under `seg` (the segment's own object carries Tunnle), in a material that
// carries the wind's streaks over its pattern.
MeshRenderer* GuanBody(SceneObject& seg, const MaterialRef& m) {
  constexpr Vec2 tiles = art::kWallTiles;
  SceneObject* tube = seg.AddChild("Tube");
  tube->SetLocalPosition({0, 0, -kL});
  auto* r = tube->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(kR, kL, 36, true, tiles), m);
  SceneObject* lead = seg.AddChild("Lead");
  lead->AddBehaviour<MeshRenderer>(MeshGen::SharedTube(kR + 0.3f, 300, 36, true, {tiles.x, 10}), m);
  lead->AddBehaviour<LeadCover>();
  return r;
}

// The wind of one "FD" segment: specks rushing past. Its streaks lie on the tube's wall (see GuanBody): a
// sleeve of their own would be drawn over the whole picture again. The segment object stands turned by
// (90, 0, 0), so its local y runs along the course; the wind sits on a child turned back to the world's axes.
ParticleSystem* FdBody(SceneObject& seg) {
  SceneObject* s = seg.AddChild("Wind");
  s->SetLocalPosition({0, -kL, 0});
  s->SetLocalEulerAngles({-90, 0, 0});
  auto* ps = s->AddBehaviour<ParticleSystem>();
  ps->main.duration = 2;
  ps->main.loop = true;
  ps->main.startLifetime = 1.2f;
  ps->main.startSpeed = MinMaxFloat::Between(-260, -180);
  ps->main.startSize = MinMaxFloat::Between(0.4f, 0.9f);
  ps->main.startColor = Color(1, 1, 1, 0.55f);
  ps->main.maxParticles = 40;
  ps->emission.rateOverTime = 24;
  ps->shape.type = ParticleShapeType::Box;
  ps->shape.boxSize = {2 * kR - 8, 2 * kR - 8, kL};
  return ps;
}

void GuanSegment(SceneObject& root) {
  root.AddBehaviour<Tunnle>();
  auto* r = GuanBody(root, art::Get().sceneries[0].guanFd[0]);
  (void)r;
  root.AddBehaviour<SceneryTint>();
}

void FdSegment(SceneObject& root) {
  root.AddBehaviour<Tunnle>();
  FdBody(root);
  root.AddBehaviour<SceneryTint>()->wind = true;
}

// A scenery: the first tube segment and wind segment, which chain themselves on, and a piece behind the
// start that covers the camera until it is left behind.
void Scenery(SceneObject& root, int index) {
  const art::Scenery& s = art::Get().sceneries[static_cast<size_t>(index)];
  auto* con = root.AddBehaviour<TunnleCon>();
  con->guan_m = s.guan;
  con->guanFD_m = s.guanFd;
  con->FD_m = s.fd;
  root.AddBehaviour<SceneryLink>();

  SceneObject* back = root.AddChild("Back");
  back->AddBehaviour<Tunnle>();
  MeshRenderer* backTube = GuanBody(*back, s.guanFd[0]);
  // The first segment laid below always covers the back piece's lead.
  back->FindChild("Lead")->SetActive(false);
  SceneObject* guan = root.AddChild("guan");
  guan->SetLocalPosition({0, 0, kL});
  guan->AddBehaviour<Tunnle>();
  MeshRenderer* tube = GuanBody(*guan, s.guanFd[0]);
  for (MeshRenderer* r : {backTube, tube}) {
    con->guan.push_back(r->Object());
    con->guan.push_back(r->Object()->Parent()->FindChild("Lead"));
  }
  SceneObject* fd = root.AddChild("FD");
  fd->SetLocalPosition({0, 0, kL});
  fd->SetLocalEulerAngles({90, 0, 0});
  fd->AddBehaviour<Tunnle>();
  con->FD.push_back(FdBody(*fd));
}

}  // namespace

TunnelTemplates RegisterTunnels(Resources& res) {
  TunnelTemplates t;
  for (size_t i = 0; i < art::Get().sceneries.size(); ++i) {
    int idx = static_cast<int>(i);
    t.sceneries.push_back(res.AddTemplate("Tunnles" + std::to_string(i), [idx](SceneObject& r) { Scenery(r, idx); }));
  }
  t.guan = res.AddTemplate("Guan", GuanSegment);
  t.fd = res.AddTemplate("FD", FdSegment);
  return t;
}

}  // namespace scenes
