// The render device: the seam between the engine and a graphics API. It draws one frame of the engine's
// API-neutral models (the render world's cameras, meshes and effects, the interface's draw lists, the open
// dialogs) into the drawable of the window that owns it, and keeps the last frame readable for screenshots
// unless told that no one will read it once it is shown.
// The OpenGL renderer (engine/render/gl) implements it; a GLES, WebGL or Vulkan renderer would sit beside it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class TextRasterizer;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual const char* Name() const = 0;
  // Called once the platform has made the device's context current; false with a one-line reason.
  virtual bool Init(std::string& error) = 0;
  // What the graphics driver calls itself (the device description the game reports).
  virtual std::string DeviceDescription() const = 0;
  // Draws the engine's current state into a width x height drawable.
  virtual void Draw(Engine& engine, int width, int height) = 0;
  // The last drawn frame, RGBA, row 0 at the top; false before the first frame. Without a kept frame it is
  // readable only between Draw and the platform showing it.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  // Whether the last frame stays readable after it is shown (a copy each frame; on by default).
  virtual void KeepLastFrame(bool keep) = 0;
  // Whether the last frame showed a dialog, and which of its buttons lies under the drawable pixel (x, y)
  // (origin bottom-left): its index, or -1 over none. The platform routes pointer answers through these.
  virtual bool DialogShown() const = 0;
  virtual int DialogButtonAt(float x, float y) const = 0;
};

// How a platform creates the renderer for its window, handing it the platform's text rasteriser.
// The graphics driver's functions by name, as the platform's context offers them (null for one it lacks).
using DriverLookup = void* (*)(const char* name);
using RenderDeviceFactory = std::function<std::unique_ptr<RenderDevice>(TextRasterizer& text, DriverLookup lookup)>;

}  // namespace engine
