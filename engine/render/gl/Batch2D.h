// The 2D batcher of the OpenGL renderer: textured, tinted triangles in pixel space (origin bottom-left),
// flushed whenever the texture changes. Interface images, text, dialogs and particles all go through it.
#pragma once
#include "engine/render/gl/GlEntries.h"

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine::gl {

struct Vertex2D {
  float x, y, u, v, r, g, b, a;
};

class ProgramCache;

class Batch2D {
 public:
  ~Batch2D();
  bool Init(ProgramCache& programs, std::string& error);
  // Starts a batch in a w x h pixel target; `mvp` maps pixels when given (world-space drawing).
  void Begin(int w, int h);
  void BeginWithMatrix(const Mat4& viewProjection);
  void Triangle(GLuint tex, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);
  // Corners counter-clockwise from bottom-left, with their uvs.
  void Quad(GLuint tex, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color c, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 0},
            Vec2 uv2 = {1, 1}, Vec2 uv3 = {0, 1});
  void Rect(GLuint tex, float x, float y, float w, float h, Color c, bool flipV = false);
  void Flush();
  void SetAdditive(bool additive);
  // The program, its matrix and texture uniforms: 3D effects vertices (position x, y, z first) share it.
  GLuint Program() const { return program_; }
  GLint MatrixUniform() const { return uMvp_; }
  GLint TextureUniform() const { return uTex_; }

 private:
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint uMvp_ = -1, uTex_ = -1;
  GLuint tex_ = 0;
  bool additive_ = false;
  size_t capacity_ = 0;  // bytes of the vertex buffer's storage
  std::vector<Vertex2D> verts_;
};

}  // namespace engine::gl
