// Particle emission and simulation, the playback state of nested systems, and the particles System.
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Moves particle effects through time: a step ages the live particles, then cuts the time that
// remains into windows of the emission cycle and emits what falls inside them. ParticleSimulation
// drives Step once per frame for the systems registered by OnEnable, while Simulate drives it in
// small chunks. Playback calls reach nested systems through WalkSystems and change state_, which
// decides how much of a step runs. time_, rateCarry_ and the delay fields carry the cycle from one
// step to the next.
constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 0.01f;  // a zero-length cycle would loop forever within one frame
// Limits both Reserve and EmitOne, however large maxParticles is set.
constexpr int kCapacityCap = 100000;

// Scratch list for walking a hierarchy without allocating once warm. Calls may nest: each works on its own
// tail of the list and trims it back when done.
std::vector<ParticleSystem*>& HierarchyScratch() {
  thread_local std::vector<ParticleSystem*> scratch;
  return scratch;
}

// Calls f on this system alone, or on all those found in its hierarchy. The const_cast lets const
// queries such as IsAlive share the walk with calls that change state.
template <class F>
void WalkSystems(const ParticleSystem* self, bool withChildren, bool includeInactive, F&& f) {
  if (!withChildren || !self->Object()) {
    f(const_cast<ParticleSystem*>(self));
    return;
  }
  auto& list = HierarchyScratch();
  size_t begin = list.size();
  self->Object()->GetBehavioursInChildren<ParticleSystem>(list, includeInactive);
  size_t end = list.size();
  // Goes by index, because a nested walk inside f may grow the list and move its storage.
  for (size_t i = begin; i < end; ++i) f(list[i]);
  list.resize(begin);
}

// A uniform height z with a uniform angle spreads directions evenly over the sphere; two uniform
// angles would crowd them at the poles.
Vec3 RandomUnitVector(RandomSource& rng) {
  float z = rng.Range(-1.f, 1.f);
  float phi = rng.Range(0.f, 2.f * kPi);
  float r = std::sqrt(std::max(0.f, 1.f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

// Used while no engine is current. The fixed seed makes such runs repeat.
RandomSource& FallbackRng() {
  static RandomSource rng(0x5EED0F1Cull);
  return rng;
}

}  // namespace

// ---- playback ----

template <class F>
void ParticleSystem::ForHierarchy(bool withChildren, F&& f) {
  WalkSystems(this, withChildren, true, std::forward<F>(f));
}

void ParticleSystem::ReserveStorage(bool withChildren) {
  WalkSystems(this, withChildren, true, [](ParticleSystem* ps) { ps->Reserve(); });
}

void ParticleSystem::Play(bool withChildren) {
  ForHierarchy(withChildren, [](ParticleSystem* ps) { ps->PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior how) {
  ForHierarchy(withChildren, [how](ParticleSystem* ps) { ps->StopSelf(how); });
}

void ParticleSystem::Pause(bool withChildren) {
  ForHierarchy(withChildren, [](ParticleSystem* ps) { ps->PauseSelf(); });
}

void ParticleSystem::Clear(bool withChildren) {
  ForHierarchy(withChildren, [](ParticleSystem* ps) { ps->ClearSelf(); });
}

void ParticleSystem::Restart(bool withChildren) {
  Stop(withChildren, ParticleStopBehavior::StopEmittingAndClear);
  Play(withChildren);
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  ForHierarchy(withChildren, [seconds, restart](ParticleSystem* ps) {
    if (restart) {
      ps->ClearSelf();
      ps->ResetPlayback();
      ps->state_ = State::Playing;
    } else if (ps->state_ == State::Stopped) {
      ps->ResetPlayback();
      ps->state_ = State::Playing;
    } else {
      // A paused system must be set playing too, since Step returns at once while paused.
      ps->state_ = State::Playing;
    }
    ps->Reserve();
    // Small steps keep the motion close to that of normal frames: 0.04 s runs as two steps of 1/60
    // s and one of about 0.007 s.
    constexpr float kChunk = 1.f / 60.f;
    float left = seconds;
    while (left > 0) {
      float dt = std::min(left, kChunk);
      ps->Step(dt);
      left -= dt;
    }
    // A system that finished its cycle and lost its last particle is already Stopped, and stays
    // so.
    if (ps->state_ == State::Playing) ps->state_ = State::Paused;
  });
}

void ParticleSystem::PlaySelf() {
  if (state_ == State::Playing) return;
  // Only a stopped system starts afresh; a paused one keeps its time, carry and remaining delay.
  if (state_ == State::Stopped) ResetPlayback();
  Reserve();
  state_ = State::Playing;
}

void ParticleSystem::StopSelf(ParticleStopBehavior how) {
  // Without the clear, live particles remain, and Step goes on ageing them in the stopped state
  // until they die.
  state_ = State::Stopped;
  ResetPlayback();
  if (how == ParticleStopBehavior::StopEmittingAndClear) ClearSelf();
}

void ParticleSystem::PauseSelf() { state_ = State::Paused; }

void ParticleSystem::ResetPlayback() {
  time_ = 0;
  rateCarry_ = 0;
  finishedCycle_ = false;
  delayLeft_ = 0;
  // The next start draws a new delay.
  delayPending_ = true;
}

void ParticleSystem::SetTime(float t) {
  if (!std::isfinite(t)) t = 0;
  float d = std::max(main.duration, kMinDuration);
  time_ = std::clamp(t, 0.f, d);
  // Setting a non-looping system to its end counts as finished, so it emits no more; setting it
  // earlier lets it emit again.
  finishedCycle_ = !main.loop && time_ >= d;
  rateCarry_ = 0;
}

// Reserves what can be alive at once: everything emitted within one maximum lifetime (the rate's share plus
// the bursts of every cycle that lifetime can span), capped by the capacity. A pooled effect then costs what it
// can actually hold, and never grows once playing.
void ParticleSystem::Reserve() {
  const double life = std::max(0.f, main.startLifetime.Max());
  const double duration = std::max(main.duration, kMinDuration);
  double bound = 1;
  if (emission.enabled) {
    double rate = std::isfinite(emission.rateOverTime) ? std::max(0.f, emission.rateOverTime) : 0.0;
    // With the default settings this is 1 + 10 * 5 + 1 = 52 particles, well under the capacity of
    // 1000.
    bound += rate * life + 1;
    double perCycle = 0;
    for (const ParticleBurst& b : emission.bursts) perCycle += std::max(0, b.count) * std::max(1, b.cycles);
    // A lifetime of 5 s over a 2 s cycle can touch ceil(2.5) + 1 = 4 cycles, so four rounds of
    // bursts are counted.
    bound += perCycle * (std::ceil(life / duration) + 1);
  }
  int cap = std::clamp(main.maxParticles, 0, kCapacityCap);
  // The minimum is taken in double, so a huge bound is cut down before it is converted to an
  // integer.
  size_t want = static_cast<size_t>(std::min<double>(cap, bound));
  if (particles_.capacity() < want) particles_.reserve(want);
}

// Also true during the start delay.
bool ParticleSystem::IsEmitting() const { return state_ == State::Playing && !finishedCycle_; }

bool ParticleSystem::IsAlive(bool withChildren) const {
  bool alive = false;
  WalkSystems(this, withChildren, true, [&alive](ParticleSystem* ps) {
    // A finished system no longer counts by its state, only by the particles it still holds.
    if (!ps->particles_.empty() || (ps->state_ != State::Stopped && !ps->finishedCycle_)) alive = true;
  });
  return alive;
}

void ParticleSystem::Emit(int count) {
  if (Engine* e = Engine::Current(); e && e->Config().unseen) return;  // no one would see the puff
  Reserve();
  // Emits outside the cycle, leaving time_ and rateCarry_ alone; particles beyond the capacity are
  // dropped by EmitOne.
  for (int i = 0; i < count; ++i) EmitOne(0);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (main.simulationSpace == ParticleSpace::World || !Object()) return p.position;
  return Object()->TransformPoint(p.position);
}

RandomSource& ParticleSystem::Rng() {
  // The fallback is not stored in rng_, so the engine's source is taken up as soon as there is an
  // engine.
  if (!rng_)
    if (Engine* e = Engine::Current()) rng_ = &e->GetSystem<ParticleSimulation>().Rng();
  return rng_ ? *rng_ : FallbackRng();
}

// ---- simulation ----

void ParticleSystem::Step(float dt) {
  // Written as !(dt > 0) so that NaN is refused too.
  if (!(dt > 0) || state_ == State::Paused) return;
  // Ageing comes before emission, because new particles are already given their age within this
  // step and would otherwise be aged twice. It also comes before the stopped check, so leftovers
  // die out.
  AgeParticles(dt);
  if (state_ == State::Stopped) return;

  float left = dt;
  if (delayPending_) {
    delayPending_ = false;
    delayLeft_ = std::max(0.f, main.startDelay.Sample(Rng()));
  }
  // Only the part of the step after the delay reaches the cycle: a delay of 0.04 s leaves 0.06 s
  // of a 0.1 s step.
  if (delayLeft_ > 0) {
    float used = std::min(delayLeft_, left);
    delayLeft_ -= used;
    left -= used;
  }
  const float duration = std::max(main.duration, kMinDuration);
  if (time_ > duration) time_ = duration;  // the duration was shortened while playing
  // One step may cross several cycles. With a looping duration of 1, time_ = 0.9 and dt = 0.3, the
  // first window is 0.9 to 1 with 0.2 s of extra age, and the second is 0 to 0.2.
  while (left > 0 && !finishedCycle_) {
    float to = time_ + left;
    if (to < duration) {
      EmitWindow(time_, to, false, 0);
      time_ = to;
      left = 0;
      break;
    }
    left -= duration - time_;
    // Particles emitted up to the end of the cycle have also lived through the rest of this step.
    EmitWindow(time_, duration, !main.loop, std::max(0.f, left));
    if (main.loop) {
      time_ = 0;
    } else {
      time_ = duration;
      finishedCycle_ = true;
    }
  }
  // A finished system stays Playing until its last particle is gone; only then does it stop, ready
  // for Play to start over.
  if (finishedCycle_ && particles_.empty()) {
    state_ = State::Stopped;
    time_ = 0;
    finishedCycle_ = false;
  }
}

void ParticleSystem::AgeParticles(float dt) {
  if (particles_.empty()) return;
  const Vec3 dv = GravityInSpace() * dt;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.remainingLife -= dt;
    if (p.remainingLife <= 0) {
      // The last particle fills the gap, so removal is cheap but the order is not kept. i stays
      // put, because the moved particle has not been aged yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity is updated before position; EmitOne uses the same order for a particle's first
    // partial step.
    p.velocity += dv;
    p.position += p.velocity * dt;
    Recolor(p);
    ++i;
  }
}

void ParticleSystem::EmitWindow(float from, float to, bool closedEnd, float windowEndAge) {
  if (!emission.enabled || to < from) return;
  const float rate = emission.rateOverTime;
  if (rate > 0 && std::isfinite(rate)) {
    // The carry crosses each whole number at a known moment; a particle emitted then has aged since.
    float total = rateCarry_ + rate * (to - from);
    // With a rate of 10, a carry of 0.5 and a window from 0 to 0.2, total is 2.5: two particles,
    // born at 0.05 and 0.15, and 0.5 carried on.
    int n = static_cast<int>(std::floor(total));
    for (int j = 1; j <= n; ++j) {
      float at = from + (static_cast<float>(j) - rateCarry_) / rate;
      EmitOne(std::max(0.f, to - at) + windowEndAge);
    }
    rateCarry_ = total - static_cast<float>(n);
  }
  for (const ParticleBurst& b : emission.bursts) {
    int cycles = std::max(1, b.cycles);
    for (int c = 0; c < cycles; ++c) {
      float at = b.time + static_cast<float>(c) * std::max(0.f, b.interval);
      // The window includes its start but not its end, so a burst on the border of two steps fires
      // once. The last window of a non-looping system has no successor and includes its end.
      if (at >= from && (at < to || (closedEnd && at <= to)))
        for (int k = 0; k < b.count; ++k) EmitOne(to - at + windowEndAge);
    }
  }
}

void ParticleSystem::EmitOne(float age) {
  // When full, the new particle is dropped and no old one makes way.
  if (static_cast<int>(particles_.size()) >= std::min(main.maxParticles, kCapacityCap)) return;
  RandomSource& rng = Rng();
  Particle p;
  p.lifetime = std::max(0.f, main.startLifetime.Sample(rng));
  float speed = main.startSpeed.Sample(rng);
  p.size = main.startSize.Sample(rng);
  p.startColor = main.startColor;

  Vec3 pos{}, dir = Vec3::Forward();
  if (shape.enabled) {
    switch (shape.type) {
      case ParticleShapeType::Sphere: {
        dir = RandomUnitVector(rng);
        // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw
        // of 0.125 lands at half the radius.
        float r = shape.emitFromSurface ? shape.radius : shape.radius * std::cbrt(rng.Value());
        pos = dir * r;
        break;
      }
      case ParticleShapeType::Cone: {
        float phi = rng.Range(0.f, 2.f * kPi);
        // The square root spreads points evenly over the disc. The same f scales the tilt, so a
        // particle at the centre flies straight and one at the rim leans by the full angle.
        float f = std::sqrt(rng.Value());
        float a = std::clamp(shape.angle, 0.f, 90.f) * kDeg2Rad * f;
        pos = Vec3{std::cos(phi), std::sin(phi), 0} * (shape.radius * f);
        dir = {std::cos(phi) * std::sin(a), std::sin(phi) * std::sin(a), std::cos(a)};
        break;
      }
      // Direction stays at Forward, as it does for None.
      case ParticleShapeType::Box:
        pos = {rng.Range(-0.5f, 0.5f) * shape.boxSize.x, rng.Range(-0.5f, 0.5f) * shape.boxSize.y,
               rng.Range(-0.5f, 0.5f) * shape.boxSize.z};
        break;
      case ParticleShapeType::None:
        break;
    }
  }
  p.velocity = dir * speed;
  p.position = pos;
  // World particles are placed once, at birth, and do not follow the object afterwards; local ones
  // keep object coordinates.
  if (main.simulationSpace == ParticleSpace::World && Object()) {
    p.position = Object()->TransformPoint(pos);
    p.velocity = Object()->TransformDirection(p.velocity);
  }
  // This also keeps out particles with a lifetime of zero.
  if (age >= p.lifetime) return;  // born and gone within this step
  if (age > 0) {
    p.velocity += GravityInSpace() * age;
    p.position += p.velocity * age;
  }
  p.remainingLife = p.lifetime - age;
  Recolor(p);
  particles_.push_back(p);
}

void ParticleSystem::Recolor(Particle& p) const {
  // Tints from startColor each time, so the tint does not build up from step to step.
  p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(p.AgeFraction())
                                      : p.startColor;
}

Vec3 ParticleSystem::GravityInSpace() const {
  if (main.gravityModifier == 0) return {};
  Vec3 g{0, -kGravity * main.gravityModifier, 0};
  // Gravity points down in the world, so for local particles it is turned back by the object's
  // rotation.
  if (main.simulationSpace == ParticleSpace::Local && Object()) g = Object()->Rotation().Inverse() * g;
  return g;
}

// ---- lifecycle ----

void ParticleSystem::OnEnable() {
  if (Engine* e = Engine::Current()) e->GetSystem<ParticleSimulation>().Add(this);
  if (main.playOnAwake) {
    // Enabling again, as a pool does, starts from an empty system at time 0.
    StopSelf(ParticleStopBehavior::StopEmittingAndClear);
    PlaySelf();
  }
}

void ParticleSystem::OnDisable() {
  if (Engine* e = Engine::Current())
    if (auto* sim = e->FindSystem<ParticleSimulation>()) sim->Remove(this);
}

// ---- the particles System ----

ParticleSimulation::ParticleSimulation() {
  // The same engine seed gives the same effects, from a sequence separate from the game's.
  if (Engine* e = Engine::Current()) rng_.Seed(e->Config().seed ^ 0x9A27C1E5u);
}

void ParticleSimulation::LateUpdate() {
  float dt = Time::DeltaTime();
  if (!(dt > 0)) return;
  // Particles are only ever drawn: a run that shows nothing does not age them (the game reads none of them).
  if (Engine* e = Engine::Current(); e && e->Config().unseen) return;
  for (size_t i = 0; i < active_.size(); ++i) {
    ParticleSystem* ps = active_[i];
    if (ps && ps->IsActiveAndEnabled()) ps->Step(dt);
  }
}

float ParticleEffectLength(const ParticleSystem& root, bool includeInactive) {
  float length = 0;
  bool loops = false;
  WalkSystems(&root, true, includeInactive, [&](ParticleSystem* ps) {
    // Tested before the loop flag, so a looping system with emission off does not make the effect
    // endless.
    if (loops || !ps->emission.enabled) return;
    if (ps->main.loop) {
      loops = true;
      return;
    }
    // The last particle may be born at the end of the cycle: a delay of 0.5, a duration of 1 and a
    // lifetime of 2 give 3.5 s.
    length = std::max(length, ps->main.startDelay.Max() + ps->main.startLifetime.Max() + ps->main.duration);
  });
  return loops ? -1.f : length;
}

}  // namespace engine
