// World drawing: cameras by depth, lit and fogged meshes in render-queue order, particles and trails.
#include "engine/render/gl/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/CanvasPainter.h"

namespace engine::gl {

namespace {
// Diffuse light is worked out per vertex: the tube walls, balls and blocks are smooth or flat enough that it
// matches light per pixel to within a few levels of 255, and a lit pixel costs the software rasteriser about a
// fifth less without the normalisation.
// Fog goes by the depth along the camera's view rather than the distance from the eye: one value to carry to
// each pixel instead of three and no square root there. The two differ only off the middle of the view, which
// in the tube is its near wall, short of where the fog starts.
const char* kMeshVsBody = R"(
layout(location=0) in vec3 aPos; layout(location=1) in vec3 aNormal; layout(location=2) in vec2 aUv;
layout(location=3) in vec4 aColor;
uniform mat4 uModel; uniform mat4 uViewProj; uniform vec3 uEye; uniform vec3 uForward;
uniform vec3 uLightDir; uniform vec3 uLightColor; uniform vec3 uAmbient;
out vec3 vLight; out vec2 vUv; out float vDepth;
#ifdef VERTEX_COLOR
out vec4 vColor;
#endif
void main(){ vec4 w=uModel*vec4(aPos,1.0); vDepth=dot(w.xyz-uEye,uForward); vUv=aUv;
#ifndef UNLIT
  vLight=uAmbient+uLightColor*max(dot(normalize(mat3(uModel)*aNormal),-uLightDir),0.0);
#endif
#ifdef VERTEX_COLOR
  vColor=aColor;
#endif
  gl_Position=uViewProj*w; })";
// Lit and unlit materials get programs of their own: the software rasteriser runs both sides of a branch on
// a uniform, so one program with a switch would light every streak and every lit wall would pay for the test.
// Likewise meshes with vertex colours (the others, nearly all, skip four values per pixel) and materials with
// an overlay (the tube walls that carry the wind's streaks: one more read per pixel instead of a blended pass).
const char* kMeshFsBody = R"(
in vec3 vLight; in vec2 vUv; in float vDepth;
#ifdef VERTEX_COLOR
in vec4 vColor;
#endif
uniform vec4 uColor; uniform sampler2D uTex; uniform int uFog; uniform vec3 uFogColor; uniform vec2 uFogLine;
#ifdef OVERLAY
uniform sampler2D uOverlay; uniform vec2 uOverlayTiling;
#endif
out vec4 oColor;
void main(){ vec4 base=texture(uTex,vUv)*uColor;
#ifdef VERTEX_COLOR
  base*=vColor;
#endif
  vec3 c=base.rgb;
#ifndef UNLIT
  c=base.rgb*vLight;
#endif
#ifdef OVERLAY
  vec4 o=texture(uOverlay,vUv*uOverlayTiling); c=mix(c,o.rgb,o.a);
#endif
  if(uFog==1){ float v=clamp(vDepth*uFogLine.x+uFogLine.y,0.0,1.0); c=mix(uFogColor,c,v); }
  oColor=vec4(c,base.a); })";
GLuint MakeDisc() {
  const int n = 32;
  std::vector<std::uint8_t> px(n * n * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      float a = std::clamp((1.f - std::sqrt(dx * dx + dy * dy)) * 2.5f, 0.f, 1.f);
      px[(y * n + x) * 4 + 3] = static_cast<std::uint8_t>(a * 255.f);
    }
  return MakeClampedTexture(n, n, px.data());
}

bool LayerVisible(const Camera& cam, const SceneObject* o) {
  return o && (cam.CullingMask() & (1u << static_cast<unsigned>(o->Layer()))) != 0;
}
}  // namespace

WorldPainter::WorldPainter(TextureCache& textures, TextCache& text, Batch2D& batch, ProgramCache& programs)
    : textures_(textures), programs_(programs), text_(text), batch_(batch) {}

WorldPainter::~WorldPainter() {
  delete canvases_;
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (const MeshProgram& p : meshPrograms_)
    if (p.id) glDeleteProgram(p.id);
  if (fxVao_) glDeleteVertexArrays(1, &fxVao_);
  if (fxVbo_) glDeleteBuffers(1, &fxVbo_);
  if (disc_) glDeleteTextures(1, &disc_);
  if (meshSampler_) glDeleteSamplers(1, &meshSampler_);
}

bool WorldPainter::MakeMeshProgram(int index, std::string& error) {
  std::string defines = "#version 330 core\n";
  if (index & kUnlitProgram) defines += "#define UNLIT\n";
  if (index & kColourProgram) defines += "#define VERTEX_COLOR\n";
  if (index & kOverlayProgram) defines += "#define OVERLAY\n";
  MeshProgram& p = meshPrograms_[index];
  p.id = programs_.Link((defines + kMeshVsBody).c_str(), (defines + kMeshFsBody).c_str(), error);
  if (!p.id) return false;
  auto U = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  p.u = {U("uModel"), U("uViewProj"), U("uEye"), U("uForward"), U("uColor"), U("uTex"), U("uLightDir"),
         U("uLightColor"), U("uAmbient"), U("uFog"), U("uFogColor"), U("uFogLine"), U("uOverlay"),
         U("uOverlayTiling")};
  p.camera = -1;
  return true;
}

const WorldPainter::MeshProgram* WorldPainter::UseMeshProgram(int index) {
  MeshProgram& p = meshPrograms_[index];
  std::string error;
  // The vertex-colour programs are built on first use: most scenes never need them.
  if (!p.id && (p.failed || !MakeMeshProgram(index, error))) {
    p.failed = true;
    return nullptr;
  }
  glUseProgram(p.id);
  if (p.camera != cameraStamp_) {
    p.camera = cameraStamp_;
    const CameraUniforms& c = cameraUniforms_;
    glUniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, c.viewProj.m);
    glUniform3f(p.u.eye, c.eye.x, c.eye.y, c.eye.z);
    glUniform3f(p.u.forward, c.forward.x, c.forward.y, c.forward.z);
    glUniform3f(p.u.lightDir, c.lightDir.x, c.lightDir.y, c.lightDir.z);
    glUniform3f(p.u.lightColor, c.lightColor.r, c.lightColor.g, c.lightColor.b);
    glUniform3f(p.u.ambient, c.ambient.r, c.ambient.g, c.ambient.b);
    glUniform1i(p.u.fog, c.fog ? 1 : 0);
    glUniform3f(p.u.fogColor, c.fogColor.r, c.fogColor.g, c.fogColor.b);
    glUniform2f(p.u.fogLine, c.fogLine.x, c.fogLine.y);
    glUniform1i(p.u.tex, 0);
    if (p.u.overlay >= 0) glUniform1i(p.u.overlay, 1);
  }
  return &p;
}

bool WorldPainter::Init(std::string& error) {
  for (int index : {0, kUnlitProgram})
    if (!MakeMeshProgram(index, error)) return false;
  glGenVertexArrays(1, &fxVao_);
  glGenBuffers(1, &fxVbo_);
  glBindVertexArray(fxVao_);
  glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex3D), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex3D), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex3D), reinterpret_cast<void*>(20));
  glBindVertexArray(0);
  disc_ = MakeDisc();
  // The meshes' textures are sampled from the nearer mipmap level only: one bilinear read per pixel instead of
  // two levels blended takes 8% off the software rasteriser's lit pixels and 4% off the streaks', for a change
  // of a few levels of 255 where the level steps. The interface keeps blending the two levels.
  glGenSamplers(1, &meshSampler_);
  glSamplerParameteri(meshSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glSamplerParameteri(meshSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(meshSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(meshSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  fxVerts_.reserve(6 * 4096);
  canvases_ = new CanvasPainter(textures_, text_, batch_);
  return true;
}

const WorldPainter::GpuMesh& WorldPainter::Upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[&mesh];
  g.lastUsed = frame_;
  if (g.vao && g.version == mesh.Version() && g.serial == mesh.Serial()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  const size_t n = mesh.positions.size();
  const bool hasN = mesh.normals.size() == n, hasUv = mesh.uvs.size() == n, hasC = mesh.colors.size() == n;
  // Colours that are all white change nothing (the generated shapes carry them): such a mesh is drawn by the
  // programs without vertex colours, which carry four values fewer to each pixel.
  const bool tinted =
      hasC && std::any_of(mesh.colors.begin(), mesh.colors.end(), [](const Color& c) { return c != Color::White(); });
  std::vector<float> data(n * 12);
  for (size_t i = 0; i < n; ++i) {
    float* d = &data[i * 12];
    d[0] = mesh.positions[i].x, d[1] = mesh.positions[i].y, d[2] = mesh.positions[i].z;
    Vec3 nn = hasN ? mesh.normals[i] : Vec3{0, 1, 0};
    d[3] = nn.x, d[4] = nn.y, d[5] = nn.z;
    Vec2 uv = hasUv ? mesh.uvs[i] : Vec2{0, 0};
    d[6] = uv.x, d[7] = uv.y;
    Color c = hasC ? mesh.colors[i] : Color::White();
    d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  g.colours = tinted;
  g.version = mesh.Version();
  g.serial = mesh.Serial();
  return g;
}

void WorldPainter::EvictMeshes() {
  // Meshes unused for ten seconds give their GPU copies back (their owners may be gone).
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > 600) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

float WorldPainter::DrawWorld(Engine& engine, int width, int height) {
  drawCalls_ = 0;
  ++frame_;
  RenderWorld& rw = RenderWorld::Get();
  rw.Gather();
  coveredBottom_ = coveredTop_ = 0;
  if (canvases_) canvases_->CoveredRows(engine, width, height, coveredBottom_, coveredTop_);
  for (Camera* cam : Camera::AllCameras()) {
    DrawCamera(engine, *cam, width, height);
    // Each camera's correction covers what it drew, as an effect on that camera would.
    if (cam->FrameSaturation() < 1.f && desaturate)
      desaturate(static_cast<int>(cam->PixelX()), static_cast<int>(cam->PixelY()),
                 static_cast<int>(cam->PixelWidth()), static_cast<int>(cam->PixelHeight()), cam->FrameSaturation());
  }
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  if (frame_ % 120 == 0) EvictMeshes();
  return 1.0f;
}

void WorldPainter::DrawCamera(Engine& engine, Camera& cam, int width, int height) {
  (void)width;
  const int px = static_cast<int>(cam.PixelX()), py = static_cast<int>(cam.PixelY());
  const int pw = static_cast<int>(cam.PixelWidth()), ph = static_cast<int>(cam.PixelHeight());
  glViewport(px, py, pw, ph);
  glEnable(GL_SCISSOR_TEST);
  glScissor(px, py, pw, ph);
  if (cam.GetClearMode() == Camera::ClearMode::ColourAndDepth) {
    Color bg = cam.BackgroundColor();
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.GetClearMode() == Camera::ClearMode::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // Rows the interface will cover with opaque pictures (a banner's strip) are left out of the drawing.
  const int y0 = std::max(py, coveredBottom_), y1 = std::min(py + ph, height - coveredTop_);
  if (y0 > py || y1 < py + ph) glScissor(px, y0, pw, std::max(0, y1 - y0));
  const Mat4 vp = cam.ViewProjectionMatrix();
  const RenderSettings& rs = RenderWorld::Get().Settings();
  const Light* light = RenderWorld::Get().MainLight();
  Vec3 ld = light ? light->Direction() : Vec3{0.3f, -1.f, 0.4f};
  float len = std::sqrt(ld.x * ld.x + ld.y * ld.y + ld.z * ld.z);
  if (len > 0) ld = {ld.x / len, ld.y / len, ld.z / len};
  Color lc = light ? light->GetColor() : Color::White();
  float li = light ? light->Intensity() : 1.f;
  Vec3 eye = cam.Object() ? cam.Object()->Position() : Vec3{};
  Vec3 forward = cam.Object() ? cam.Object()->Forward() : Vec3::Forward();
  // Fog visibility as a line in the depth, (end - d) / (end - start) = d * -k + end * k: a multiply per
  // pixel instead of a division.
  const float fogK = 1.f / std::max(rs.fogEndDistance - rs.fogStartDistance, 0.001f);

  // Each program takes this camera's values when it is first used under it.
  ++cameraStamp_;
  cameraUniforms_ = {vp, eye, forward, ld, Color(lc.r * li, lc.g * li, lc.b * li), rs.ambientColor,
                     rs.fog, rs.fogColor, Vec2{-fogK, rs.fogEndDistance * fogK}};
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // tube walls are seen from inside and obstacles from all sides

  const auto& items = cam.DrawItems();
  glBindSampler(0, meshSampler_);
  glBindSampler(1, meshSampler_);
  for (const DrawBatch& b : cam.Batches()) {
    const Material* m = b.material ? b.material : &RenderWorld::Get().DefaultMaterial();
    const Color c = m->GetColor();
    const int kind = (m->Unlit() ? kUnlitProgram : 0) | (m->Overlay() ? kOverlayProgram : 0);
    const Vec2 tiling = m->OverlayTiling();
    const MeshProgram* p = nullptr;
    auto use = [&](int index) {
      if (p == &meshPrograms_[index]) return;
      if ((p = UseMeshProgram(index))) {
        glUniform4f(p->u.color, c.r, c.g, c.b, c.a);
        if (index & kOverlayProgram) glUniform2f(p->u.overlayTiling, tiling.x, tiling.y);
      }
    };
    if (m->Overlay()) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, textures_.Get(*m->Overlay()));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m->Texture() ? textures_.Get(*m->Texture()) : textures_.White());
    bool blend = m->Transparent() || m->SortsBackToFront();
    if (blend) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    for (std::uint32_t i = b.first; i < b.first + b.count && i < items.size(); ++i) {
      const DrawItem& it = items[i];
      if (!it.mesh || it.mesh->indices.empty()) continue;
      const GpuMesh& g = Upload(*it.mesh);
      use(kind | (g.colours ? kColourProgram : 0));
      if (!p) continue;
      glUniformMatrix4fv(p->u.model, 1, GL_FALSE, it.world.m);
      glBindVertexArray(g.vao);
      glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
      ++drawCalls_;
    }
  }
  glBindVertexArray(0);
  glBindSampler(0, 0);
  glBindSampler(1, 0);
  glDepthMask(GL_TRUE);
  DrawEffects(cam, vp);
  if (canvases_) drawCalls_ += canvases_->DrawWorldCanvases(engine, cam);
}

void WorldPainter::FlushEffects(const Mat4& vp, GLuint tex) {
  if (fxVerts_.empty()) return;
  glUseProgram(batch_.Program());
  glUniformMatrix4fv(batch_.MatrixUniform(), 1, GL_FALSE, vp.m);
  glUniform1i(batch_.TextureUniform(), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glBindVertexArray(fxVao_);
  glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fxVerts_.size() * sizeof(Vertex3D)), fxVerts_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(fxVerts_.size()));
  glBindVertexArray(0);
  fxVerts_.clear();
  ++drawCalls_;
}

void WorldPainter::DrawEffects(Camera& cam, const Mat4& vp) {
  const SceneObject* co = cam.Object();
  if (!co) return;
  const Vec3 right = co->Right(), up = co->Up(), eye = co->Position();
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  auto push = [&](Vec3 p, float u, float v, Color c) {
    fxVerts_.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
  };
  // Trails: ribbons facing the camera, widest and newest at the head.
  if (auto* trails = Engine::Get().FindSystem<TrailSystem>()) {
    for (TrailRenderer* t : trails->Active()) {
      if (!t->IsActiveAndEnabled() || !LayerVisible(cam, t->Object())) continue;
      const auto& pts = t->Points();
      const size_t n = pts.size();
      if (n == 0) continue;
      auto pointAt = [&](size_t i) { return i < n ? pts[i].position : t->Head(); };
      for (size_t i = 0; i < n; ++i) {
        Vec3 a = pointAt(i), b = pointAt(i + 1);
        Vec3 d = b - a;
        Vec3 view = eye - a;
        Vec3 side = Vec3::Cross(d, view);
        float sl = side.Length();
        if (sl < 1e-5f) continue;
        side = side * (1.f / sl);
        float fa = 1.f - static_cast<float>(i) / static_cast<float>(n);      // 1 at the tail... 0 at the head
        float fb = 1.f - static_cast<float>(i + 1) / static_cast<float>(n);
        float wa = t->WidthAt(fa) * 0.5f, wb = t->WidthAt(fb) * 0.5f;
        Color ca = t->ColorAt(fa), cb = t->ColorAt(fb);
        Vec3 a0 = a - side * wa, a1 = a + side * wa, b0 = b - side * wb, b1 = b + side * wb;
        push(a0, 0.5f, 0.5f, ca), push(a1, 0.5f, 0.5f, ca), push(b1, 0.5f, 0.5f, cb);
        push(a0, 0.5f, 0.5f, ca), push(b1, 0.5f, 0.5f, cb), push(b0, 0.5f, 0.5f, cb);
      }
    }
    FlushEffects(vp, textures_.White());
  }
  // Particles: camera-facing quads with a soft round edge.
  if (auto* sim = Engine::Get().FindSystem<ParticleSimulation>()) {
    for (ParticleSystem* ps : sim->Active()) {
      if (!ps->IsActiveAndEnabled() || !LayerVisible(cam, ps->Object())) continue;
      for (const Particle& p : ps->Particles()) {
        Vec3 c = ps->WorldPosition(p);
        float h = p.size * 0.5f;
        Vec3 r = right * h, u = up * h;
        Vec3 p0 = c - r - u, p1 = c + r - u, p2 = c + r + u, p3 = c - r + u;
        push(p0, 0, 0, p.color), push(p1, 1, 0, p.color), push(p2, 1, 1, p.color);
        push(p0, 0, 0, p.color), push(p2, 1, 1, p.color), push(p3, 0, 1, p.color);
        if (fxVerts_.size() > 6 * 8192) FlushEffects(vp, disc_);
      }
    }
    FlushEffects(vp, disc_);
  }
  glDepthMask(GL_TRUE);
}

void WorldPainter::DrawScreenOverlay(Engine& engine, int width, int height) {
  if (canvases_) drawCalls_ += canvases_->DrawScreenCanvases(engine, width, height);
}

}  // namespace engine::gl
