// The platform backend behind the engine: the window and its events, the clock that paces frames, and the
// devices that render and sound (the SDL platform draws through a render device, engine/render/RenderDevice.h).
// The headless backend (engine/platform/headless) has no window: every frame advances exactly 1/60 s as fast as
// possible. Nothing above engine/ knows which backend runs.
#pragma once
#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class Engine;
class InputState;
class TextRasterizer;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  // False when the backend could not start; `error` says why in one line.
  virtual bool Start(Engine& engine, std::string& error) = 0;
  virtual void Stop() {}
  // Window events into the input state; false once the player has asked to quit.
  virtual bool PollEvents(Engine& engine) = 0;
  // Seconds this frame lasts (headless: exactly 1/60).
  virtual double FrameDuration() = 0;
  virtual void Render(Engine& /*engine*/) {}
  // Paces the frame (the windowed runtime caps at 60 per second).
  virtual void EndFrame() {}
  virtual bool HasWindow() const { return false; }
  // A window whose frames advance exactly 1/60 s (WindowOptions::steady) runs a seed the same way every time;
  // the game then leaves the window's focus changes, which come from outside, out of the race.
  virtual bool SteadyWindow() const { return false; }
  virtual bool Capture(const std::string& /*pngPath*/, std::string& error) {
    error = "this backend renders nothing to capture";
    return false;
  }
};

std::unique_ptr<Backend> MakeHeadlessBackend(int width = 450, int height = 800);

struct WindowOptions {
  int width = 450, height = 800;
  bool fullscreen = false;
  // Every frame advances exactly 1/60 s whatever the clock says, so a seeded run replays frame for frame;
  // frames are then drawn as fast as the machine can, neither vsync nor the 60 per second cap waits.
  bool steady = false;
  bool mute = false;  // no audio device is opened: the game plays silently
  // Whether Capture may be called between frames (a copy of each frame is kept for it); a run that only takes
  // screenshots with F12 draws without one.
  bool keepLastFrame = true;
  std::string title = "Velmora Racer";
};
// The windowed backend: the SDL platform (SDL2, SDL2_mixer, SDL2_ttf) with the OpenGL 3.3 renderer, put
// together in engine/platform/window. A build without SDL gets a backend whose Start fails with a one-line reason.
std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options);
// The platform's text rasteriser over the system's fonts, for drawing text off screen (charts); null when
// the build has no window support or no font opens.
std::unique_ptr<TextRasterizer> MakeFontRasterizer();

}  // namespace engine
