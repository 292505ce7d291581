// Particle systems: a behaviour that emits and simulates camera-facing particles, with the main settings
// (duration, loop, start delay, lifetime, speed, size, colour, gravity, capacity, simulation space, play on
// awake), an emission module (rate over time and timed bursts), a simple emitter shape and colour over
// lifetime. Systems nested under one another form one effect: Play, Stop and Clear with children reach them
// all. ParticleSimulation (a System, Order 300) advances every playing system in scaled time after the frame's
// updates. Particles live in an array reserved, when a system starts playing, for as many as can be alive at
// once (capped by the capacity), so emission allocates nothing.
// Limitations: no collisions, no sub-emitters, no size or velocity over lifetime; the renderer owns textures.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/System.h"
#include "engine/fx/Gradient.h"
#include "engine/math/Math.h"
#include "engine/random/Random.h"

namespace engine {

// A value that is either a constant or drawn uniformly between two constants.
struct MinMaxFloat {
  float min = 0, max = 0;
  bool random = false;
  constexpr MinMaxFloat() = default;
  constexpr MinMaxFloat(float constant) : min(constant), max(constant) {}  // NOLINT: a constant reads as one
  static constexpr MinMaxFloat Between(float a, float b) {
    MinMaxFloat v;
    v.min = a < b ? a : b;
    v.max = a < b ? b : a;
    v.random = true;
    return v;
  }
  float Max() const { return random ? max : min; }
  float Sample(RandomSource& rng) const { return random ? rng.Range(min, max) : min; }
};

enum class ParticleSpace { Local, World };

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

enum class ParticleShapeType { None, Sphere, Cone, Box };

// One live particle. Positions are in the system's simulation space (object-local or world).
struct Particle {
  Vec3 position;
  Vec3 velocity;
  float size = 1;
  Color startColor;
  Color color;          // startColor tinted by colour over lifetime at the current age
  float remainingLife = 0;
  float lifetime = 0;   // total
  float AgeFraction() const { return lifetime > 0 ? 1.f - remainingLife / lifetime : 1.f; }
};

struct ParticleBurst {
  float time = 0;       // seconds into the cycle
  int count = 1;
  int cycles = 1;       // how many times the burst repeats within a cycle
  float interval = 0.01f;
};

class ParticleSystem : public Behaviour {
 public:
  struct MainModule {
    float duration = 5;
    bool loop = true;
    MinMaxFloat startDelay = 0.f;
    MinMaxFloat startLifetime = 5.f;
    MinMaxFloat startSpeed = 5.f;
    MinMaxFloat startSize = 1.f;
    Color startColor = Color::White();
    float gravityModifier = 0;
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    bool playOnAwake = true;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1;
    float angle = 25;            // cone half-angle in degrees; the cone opens along local +z
    Vec3 boxSize{1, 1, 1};
    bool emitFromSurface = false;  // sphere: on the surface rather than inside
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;

  // Starts (or resumes, when paused) this system and, with children, the systems below it. A playing system
  // goes on unchanged; a stopped one starts from time 0 after its start delay.
  void Play(bool withChildren = true);
  // Stops emitting; StopEmittingAndClear also removes the live particles. The time goes back to 0.
  void Stop(bool withChildren = true, ParticleStopBehavior how = ParticleStopBehavior::StopEmitting);
  // Freezes emission and particles where they are; Play resumes.
  void Pause(bool withChildren = true);
  // Removes every live particle; the playing state is kept.
  void Clear(bool withChildren = true);
  // Stops and clears, then plays from time 0.
  void Restart(bool withChildren = true);
  // Fast-forwards by `seconds` (from time 0 when restart) and leaves the system paused, as an editor preview
  // would; Play carries on from there.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);

  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsPaused() const { return state_ == State::Paused; }
  bool IsStopped() const { return state_ == State::Stopped; }
  // Still emitting or within its duration, or still holding live particles (with children: any of them).
  bool IsAlive(bool withChildren = true) const;
  bool IsEmitting() const;
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Playback position within the current cycle, 0..duration (the start delay does not count).
  float Time() const { return time_; }
  void SetTime(float t);
  // Emits `count` particles at once, also while stopped (the game's one-off puffs).
  void Emit(int count);
  // Takes now the storage that playing takes (what can be alive at once), for this system and, with children,
  // every system below it, shown or not: an effect first shown mid-race then plays without allocating.
  void ReserveStorage(bool withChildren = true);

  const std::vector<Particle>& Particles() const { return particles_; }
  // A particle's position in world space, whatever the simulation space.
  Vec3 WorldPosition(const Particle& p) const;

  // Advances by dt seconds; the particles System calls this once per frame for every active system.
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  void PlaySelf();
  void StopSelf(ParticleStopBehavior how);
  void PauseSelf();
  void ClearSelf() { particles_.clear(); }
  void ResetPlayback();
  void Reserve();
  void AgeParticles(float dt);
  void EmitWindow(float from, float to, bool closedEnd, float windowEndAge);
  void EmitOne(float age);
  void Recolor(Particle& p) const;
  Vec3 GravityInSpace() const;
  RandomSource& Rng();
  template <class F>
  void ForHierarchy(bool withChildren, F&& f);

  std::vector<Particle> particles_;
  State state_ = State::Stopped;
  float time_ = 0;
  float delayLeft_ = 0;
  bool delayPending_ = true;     // the start delay is drawn at the first step, after settings are final
  float rateCarry_ = 0;
  bool finishedCycle_ = false;  // a non-looping system has run its duration
  RandomSource* rng_ = nullptr;  // the particles System's source, found once
  friend class ParticleSimulation;
};

// The particles System: steps the active systems once per frame in scaled time (Order 300). It draws its own
// random numbers, seeded from the engine's seed, so effects never disturb the game's random sequence.
class ParticleSimulation : public System {
 public:
  ParticleSimulation();
  int Order() const override { return 300; }
  void LateUpdate() override;

  void Add(ParticleSystem* ps) { active_.Add(*ps); }
  void Remove(ParticleSystem* ps) { active_.Remove(*ps); }
  size_t ActiveCount() const { return active_.size(); }
  // What a renderer draws this frame.
  const std::vector<ParticleSystem*>& Active() const { return active_.Items(); }
  RandomSource& Rng() { return rng_; }

 private:
  ComponentRegistry<ParticleSystem> active_{RegistryOrder::Kept, 256};
  RandomSource rng_;
};

// The seconds an effect lasts for the object pool: over the system and its nested systems (active ones unless
// includeInactive), skipping those whose emission is off, the largest start delay + start lifetime + duration
// (maxima of random ranges); -1 when one of them loops; 0 when none counts.
float ParticleEffectLength(const ParticleSystem& root, bool includeInactive = false);

}  // namespace engine
