// Draws the interface: screen-space canvases in drawing order over the world, and world-space canvases
// (labels over racers) projected through each camera that sees their layer. Text is measured and drawn with
// the real font while a window runs.
#pragma once
#include <memory>
#include <vector>

#include "engine/render/gl/Batch2D.h"
#include "engine/render/gl/GlUtil.h"
#include "engine/render/gl/TextCache.h"
#include "engine/ui/UISystem.h"

namespace engine {
class Engine;
class Camera;
}  // namespace engine

namespace engine::gl {

class CanvasPainter {
 public:
  CanvasPainter(TextureCache& textures, TextCache& text, Batch2D& batch);
  ~CanvasPainter();
  // Each returns the number of draw calls made.
  int DrawScreenCanvases(Engine& engine, int width, int height);
  int DrawWorldCanvases(Engine& engine, Camera& camera);
  // The window rows that the screen canvases about to be drawn cover with opaque pictures across the whole
  // width: `bottom` rows from the bottom edge and `top` from the top (a banner's strip). The world under them
  // would be drawn over, so it need not be drawn.
  void CoveredRows(Engine& engine, int width, int height, int& bottom, int& top);

 private:
  void DrawItem(const UISystem::DrawItem& item, const Vec2 corners[4], const std::vector<UISystem::DrawItem>& list);
  void DrawImage(const UISystem::DrawItem& item, const Vec2 corners[4]);
  void DrawText(const UISystem::DrawItem& item, const Vec2 corners[4]);
  void SetClip(const UISystem::DrawItem& item, const std::vector<UISystem::DrawItem>& list);

  TextureCache& textures_;
  TextCache& text_;
  Batch2D& batch_;
  bool OpaqueTexture(const std::shared_ptr<Texture>& t);
  struct Opacity {
    std::weak_ptr<Texture> texture;
    std::uint32_t version = 0;
    bool opaque = false;
  };
  std::vector<Opacity> opacity_;
  UIMesh mesh_;
  int clip_ = -2;
  int calls_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine::gl
