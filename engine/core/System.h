// Engine systems: the facilities (physics, tweens, animation, particles, interface, audio, rendering) that the
// frame loop drives at fixed points of each frame. A facility derives from System and is created on first use
// through Engine::GetSystem<T>(); the engine calls the hooks of all systems in ascending Order(). A system
// keeps the components it drives in a ComponentRegistry, which hears of the ones destroyed while listed.
#pragma once

namespace engine {

class System {
 public:
  virtual ~System() = default;
  // Lower runs first within each hook. Suggested bands: physics 0, tweens 100, animation 200, particles 300,
  // trails 400, interface 500, audio 600, rendering 900.
  virtual int Order() const { return 0; }
  virtual void BeginFrame() {}          // after input, before the fixed steps
  virtual void FixedStep() {}           // after the fixed-step callbacks of each fixed step
  virtual void LateUpdate() {}          // after routines: tweens, animators, particles, trails, layout
  virtual void Render() {}              // the rendering phase
  virtual void EndOfFrame() {}          // after destruction and scene switches
  virtual void OnSceneUnloaded(int /*sceneId*/) {}
};

}  // namespace engine
