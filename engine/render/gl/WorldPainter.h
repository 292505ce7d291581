// Draws the engine's world models: meshes through each camera by depth with light and fog, particle systems
// as camera-facing quads, trails as ribbons, world-space canvases; and the screen-space canvases over the
// corrected image. GPU copies of meshes are made once and refreshed only when a mesh's version moves on.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/Batch2D.h"
#include "engine/render/gl/GlUtil.h"
#include "engine/render/gl/ProgramCache.h"
#include "engine/render/gl/TextCache.h"

namespace engine {
class Engine;
class Camera;
class Mesh;
}  // namespace engine

namespace engine::gl {

class CanvasPainter;

class WorldPainter {
 public:
  WorldPainter(TextureCache& textures, TextCache& text, Batch2D& batch, ProgramCache& programs);
  ~WorldPainter();
  bool Init(std::string& error);
  // Returns the saturation of the colour correction to apply (1: none).
  float DrawWorld(Engine& engine, int width, int height);
  void DrawScreenOverlay(Engine& engine, int width, int height);
  int DrawCalls() const { return drawCalls_; }
  // Applies a camera's colour correction to its part of the frame (x, y, w, h in pixels, saturation).
  std::function<void(int, int, int, int, float)> desaturate;

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint32_t version = 0;
    std::uint64_t serial = 0;
    GLsizei indexCount = 0;
    bool colours = false;  // carries vertex colours, not all white
    std::int64_t lastUsed = 0;
  };
  struct Vertex3D {
    float x, y, z, u, v, r, g, b, a;
  };
  const GpuMesh& Upload(const Mesh& mesh);
  void DrawCamera(Engine& engine, Camera& cam, int width, int height);
  void DrawEffects(Camera& cam, const Mat4& viewProj);
  void FlushEffects(const Mat4& viewProj, GLuint tex);
  void EvictMeshes();

  TextureCache& textures_;
  ProgramCache& programs_;
  TextCache& text_;
  Batch2D& batch_;
  struct MeshProgram {
    GLuint id = 0;
    bool failed = false;
    std::int64_t camera = -1;  // the camera whose values its uniforms hold
    struct {
      GLint model, viewProj, eye, forward, color, tex, lightDir, lightColor, ambient, fog, fogColor, fogLine, overlay,
          overlayTiling;
    } u{};
  };
  struct CameraUniforms {
    Mat4 viewProj{};
    Vec3 eye, forward, lightDir;
    Color lightColor, ambient;
    bool fog = false;
    Color fogColor;
    Vec2 fogLine;
  };
  static constexpr int kUnlitProgram = 1, kColourProgram = 2, kOverlayProgram = 4;
  bool MakeMeshProgram(int index, std::string& error);
  // Binds a mesh program (lit or unlit, with or without vertex colours or an overlay) set up for the current
  // camera.
  const MeshProgram* UseMeshProgram(int index);
  MeshProgram meshPrograms_[8];
  CameraUniforms cameraUniforms_;
  std::int64_t cameraStamp_ = 0;
  GLuint fxVao_ = 0, fxVbo_ = 0, disc_ = 0;
  GLuint meshSampler_ = 0;  // the meshes' texture filtering
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::vector<Vertex3D> fxVerts_;
  std::vector<std::uint8_t> scratch_;
  std::int64_t frame_ = 0;
  int drawCalls_ = 0;
  int coveredBottom_ = 0, coveredTop_ = 0;  // window rows the interface covers, this frame
  CanvasPainter* canvases_ = nullptr;
};

}  // namespace engine::gl
