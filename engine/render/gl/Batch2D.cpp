// 2D batching: one dynamic vertex buffer, one program, a draw per texture run. The program also draws the
// world's particles and trails (their vertices carry a depth), so the renderer links one program fewer.
#include "engine/render/gl/Batch2D.h"

#include <algorithm>

#include "engine/render/gl/GlUtil.h"
#include "engine/render/gl/ProgramCache.h"

namespace engine::gl {

namespace {
const char* kVs = R"(#version 330 core
layout(location=0) in vec3 aPos; layout(location=1) in vec2 aUv; layout(location=2) in vec4 aColor;
uniform mat4 uMvp; out vec2 vUv; out vec4 vColor;
void main(){ vUv=aUv; vColor=aColor; gl_Position=uMvp*vec4(aPos,1.0); })";
const char* kFs = R"(#version 330 core
in vec2 vUv; in vec4 vColor; uniform sampler2D uTex; out vec4 oColor;
void main(){ oColor=texture(uTex,vUv)*vColor; })";
}  // namespace

Batch2D::~Batch2D() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

bool Batch2D::Init(ProgramCache& programs, std::string& error) {
  program_ = programs.Link(kVs, kFs, error);
  if (!program_) return false;
  uMvp_ = glGetUniformLocation(program_, "uMvp");
  uTex_ = glGetUniformLocation(program_, "uTex");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(16));
  glBindVertexArray(0);
  verts_.reserve(6 * 4096);
  return true;
}

void Batch2D::Begin(int w, int h) {
  Mat4 m{};
  // Pixels (bottom-left origin) to clip space.
  m.m[0] = 2.0f / static_cast<float>(w);
  m.m[5] = 2.0f / static_cast<float>(h);
  m.m[10] = 1;
  m.m[12] = -1;
  m.m[13] = -1;
  m.m[15] = 1;
  BeginWithMatrix(m);
}

void Batch2D::BeginWithMatrix(const Mat4& vp) {
  verts_.clear();
  tex_ = 0;
  glUseProgram(program_);
  glUniformMatrix4fv(uMvp_, 1, GL_FALSE, vp.m);
  glUniform1i(uTex_, 0);
}

void Batch2D::SetAdditive(bool additive) {
  if (additive == additive_) return;
  Flush();
  additive_ = additive;
}

void Batch2D::Triangle(GLuint tex, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
  if (tex != tex_) {
    Flush();
    tex_ = tex;
  }
  verts_.push_back(a);
  verts_.push_back(b);
  verts_.push_back(c);
}

void Batch2D::Quad(GLuint tex, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color c, Vec2 uv0, Vec2 uv1, Vec2 uv2,
                   Vec2 uv3) {
  Vertex2D v0{p0.x, p0.y, uv0.x, uv0.y, c.r, c.g, c.b, c.a};
  Vertex2D v1{p1.x, p1.y, uv1.x, uv1.y, c.r, c.g, c.b, c.a};
  Vertex2D v2{p2.x, p2.y, uv2.x, uv2.y, c.r, c.g, c.b, c.a};
  Vertex2D v3{p3.x, p3.y, uv3.x, uv3.y, c.r, c.g, c.b, c.a};
  Triangle(tex, v0, v1, v2);
  Triangle(tex, v0, v2, v3);
}

void Batch2D::Rect(GLuint tex, float x, float y, float w, float h, Color c, bool flipV) {
  float v0 = flipV ? 1.f : 0.f, v1 = flipV ? 0.f : 1.f;
  Quad(tex, {x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, c, {0, v0}, {1, v0}, {1, v1}, {0, v1});
}

void Batch2D::Flush() {
  if (verts_.empty()) return;
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The buffer's storage is made once and grown only when a batch outgrows it; each flush writes just its own
  // vertices, so the driver does not make (and keep for the frames in flight) a new store per flush.
  const size_t bytes = verts_.size() * sizeof(Vertex2D);
  if (bytes > capacity_) {
    capacity_ = std::max<size_t>(capacity_ * 2, 64 * 1024);
    while (capacity_ < bytes) capacity_ *= 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts_.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glEnable(GL_BLEND);
  if (additive_)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size()));
  glBindVertexArray(0);
  verts_.clear();
}

}  // namespace engine::gl
