// The windowed renderer: draws what the engine's models hold into an offscreen frame (the world through each
// camera by depth, then the colour correction, then the screen-space interface and the dialogs) and shows it.
// The last frame stays readable for screenshots.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/Batch2D.h"
#include "engine/sdl/DialogView.h"
#include "engine/sdl/GlUtil.h"
#include "engine/sdl/TextCache.h"

namespace engine {
class Engine;
}

namespace engine::gl {

class WorldPainter;

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  bool Init(std::string& error);
  void Draw(Engine& engine, int width, int height);
  // The last drawn frame, RGBA, row 0 at the top.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  TextCache& Text() { return text_; }
  const DialogLayout* TopDialogLayout() const { return hasDialog_ ? &dialog_ : nullptr; }
  // Draw calls of the last frame (batching figures).
  int DrawCalls() const { return drawCalls_; }

 private:
  void Saturate(GLuint source, float saturation);
  void PostPass(float saturation);
  void Desaturate(int x, int y, int w, int h, float saturation);
  void DrawNotice(Engine& engine);
  void DrawDialogs(Engine& engine);
  void Present();

  TextureCache textures_;
  TextCache text_;
  Batch2D batch_;
  Frame scene_, final_, temp_;
  GLuint postProgram_ = 0, emptyVao_ = 0;
  GLint uSat_ = -1, uSrc_ = -1;
  GLuint rounded_ = 0;
  std::unique_ptr<WorldPainter> world_;
  DialogLayout dialog_;
  bool hasDialog_ = false;
  int width_ = 0, height_ = 0;
  int drawCalls_ = 0;
};

}  // namespace engine::gl
