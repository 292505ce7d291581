// The OpenGL 3.3 renderer: draws what the engine's models hold straight into the window's back buffer (the
// world through each camera by depth with its colour correction, then the screen-space interface and the
// dialogs). Screenshots read the frame just drawn, or a copy of the last one when asked to keep it. It expects
// the platform to have made a 3.3 core context current before Init.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/gl/Batch2D.h"
#include "engine/render/gl/DialogView.h"
#include "engine/render/gl/GlUtil.h"
#include "engine/render/gl/ProgramCache.h"
#include "engine/render/gl/TextCache.h"

namespace engine::gl {

class WorldPainter;

class GlRenderer : public RenderDevice {
 public:
  GlRenderer(TextRasterizer& text, DriverLookup lookup);
  ~GlRenderer() override;
  const char* Name() const override { return "gl"; }
  bool Init(std::string& error) override;
  std::string DeviceDescription() const override;
  void Draw(Engine& engine, int width, int height) override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  void KeepLastFrame(bool keep) override {
    keepLastFrame_ = keep;
    if (!keep) kept_.Release();
  }
  bool DialogShown() const override { return hasDialog_; }
  int DialogButtonAt(float x, float y) const override;
  // Draw calls of the last frame (batching figures).
  int DrawCalls() const { return drawCalls_; }

 private:
  void Saturate(GLuint source, float saturation);
  void Desaturate(int x, int y, int w, int h, float saturation);
  void DrawNotice(Engine& engine);
  void DrawDialogs(Engine& engine);

  TextureCache textures_;
  DriverLookup lookup_;
  TextCache text_;
  ProgramCache programs_;
  Batch2D batch_;
  Frame temp_;  // the part of the frame a colour correction reads
  int framesSinceCorrection_ = 0;
  bool drawn_ = false, keepLastFrame_ = true;
  Frame kept_;  // a copy of the last frame, when kept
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
