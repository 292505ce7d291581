// Trail point recording and expiry, and the trails System.
#include "engine/fx/TrailRenderer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Time.h"

namespace engine {

Vec3 TrailRenderer::Head() const { return Object() ? Object()->Position() : Vec3{}; }

float TrailRenderer::AgeFraction(const TrailPoint& p) const {
  if (!(time > 0)) return 1.f;
  return mathf::Clamp01(static_cast<float>((now_ - p.time) / time));
}

void TrailRenderer::Sample(double now) {
  now_ = now;
  // Expire from the oldest end; the survivors move down in place.
  size_t drop = 0;
  while (drop < points_.size() && now - points_[drop].time >= time) ++drop;
  if (drop > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
  if (!emitting || !(time > 0) || !Object()) return;
  Vec3 pos = Object()->Position();
  float minDist = std::max(0.f, minVertexDistance);
  if (points_.empty() || (pos - points_.back().position).SqrLength() >= minDist * minDist)
    points_.push_back({pos, now});
}

void TrailRenderer::OnEnable() {
  if (Engine* e = Engine::Current()) e->GetSystem<TrailSystem>().Add(this);
}

void TrailRenderer::OnDisable() {
  if (Engine* e = Engine::Current())
    if (auto* sys = e->FindSystem<TrailSystem>()) sys->Remove(this);
}

void TrailSystem::LateUpdate() {
  // Trail points are only ever drawn: a run that shows nothing keeps none.
  if (Engine* e = Engine::Current(); e && e->Config().unseen) return;
  double now = Time::TimeSinceStart();
  for (size_t i = 0; i < active_.size(); ++i) {
    TrailRenderer* t = active_[i];
    if (t && t->IsActiveAndEnabled()) t->Sample(now);
  }
}

}  // namespace engine
