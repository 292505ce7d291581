// Draws the interface: screen-space canvases in sort order over the world, and world-space canvases (labels
// over racers) through the camera that sees them.
#pragma once
#include "engine/sdl/Batch2D.h"
#include "engine/sdl/GlUtil.h"
#include "engine/sdl/TextCache.h"

namespace engine {
class Engine;
class Camera;
}  // namespace engine

namespace engine::gl {

class CanvasPainter {
 public:
  CanvasPainter(TextureCache& textures, TextCache& text, Batch2D& batch)
      : textures_(textures), text_(text), batch_(batch) {}
  // Each returns the number of draw calls made.
  int DrawScreenCanvases(Engine& engine, int width, int height);
  int DrawWorldCanvases(Engine& engine, Camera& camera);

 private:
  TextureCache& textures_;
  TextCache& text_;
  Batch2D& batch_;
};

}  // namespace engine::gl
