// Draws the engine's world models: meshes through each camera by depth with light and fog, particles, trails,
// world-space canvases; and the screen-space canvases over the corrected image.
#pragma once
#include <string>

#include "engine/sdl/Batch2D.h"
#include "engine/sdl/GlUtil.h"
#include "engine/sdl/TextCache.h"

namespace engine {
class Engine;
}

namespace engine::gl {

class WorldPainter {
 public:
  WorldPainter(TextureCache& textures, TextCache& text, Batch2D& batch)
      : textures_(textures), text_(text), batch_(batch) {}
  ~WorldPainter();
  bool Init(std::string& error);
  // Returns the saturation of the colour correction to apply (1: none).
  float DrawWorld(Engine& engine, int width, int height);
  void DrawScreenOverlay(Engine& engine, int width, int height);
  int DrawCalls() const { return drawCalls_; }

 private:
  TextureCache& textures_;
  TextCache& text_;
  Batch2D& batch_;
  int drawCalls_ = 0;
};

}  // namespace engine::gl
