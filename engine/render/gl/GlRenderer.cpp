// The OpenGL renderer's frame: world, colour correction, interface and dialogs, drawn straight into the
// window's back buffer. Only a camera's colour correction copies pixels: its part of the frame goes through a
// scratch texture and back, desaturated.
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/gl/WorldPainter.h"

namespace engine::gl {

namespace {
// A single triangle covers the viewport without any vertex buffer: ids 0, 1 and 2 give p = (0,0),
// (2,0) and (0,2), so the corners land at (-1,-1), (3,-1) and (-1,3), and vUv runs from 0 to 1
// across the visible part.
const char* kPostVs = R"(#version 330 core
out vec2 vUv;
void main(){ vec2 p=vec2((gl_VertexID<<1)&2, gl_VertexID&2); vUv=p; gl_Position=vec4(p*2.0-1.0,0.0,1.0); })";
const char* kPostFs = R"(#version 330 core
in vec2 vUv; uniform sampler2D uSrc; uniform float uSat; out vec4 oColor;
void main(){ vec4 c=texture(uSrc,vUv); float l=dot(c.rgb,vec3(0.299,0.587,0.114));
  oColor=vec4(mix(vec3(l),c.rgb,uSat),1.0); })";

// A white rounded rectangle with soft edges, stretched as nine slices would be (good enough for panels).
GLuint MakeRoundedTexture() {
  const int n = 64;
  std::vector<std::uint8_t> px(n * n * 4, 255);
  const float r = 20.f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The pixel centre is clamped into the inner square from 20 to 44, and the distance to that
      // point gives the alpha. At (0,0) the distance is about 27.6, so alpha is 0; at (0,32) it is
      // 19.5, so alpha is a half; inside, the distance is small and alpha is 1.
      float cx = std::clamp(static_cast<float>(x) + 0.5f, r, n - r);
      float cy = std::clamp(static_cast<float>(y) + 0.5f, r, n - r);
      float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      float a = std::clamp(r - d, 0.f, 1.f);
      px[(y * n + x) * 4 + 3] = static_cast<std::uint8_t>(a * 255.f);
    }
  return MakeClampedTexture(n, n, px.data());
}
}  // namespace

GlRenderer::GlRenderer(TextRasterizer& text, DriverLookup lookup)
    : lookup_(lookup), text_(text), programs_(Device::CacheDir()) {}

// Defined here because the header only forward-declares WorldPainter, whose full type the
// unique_ptr needs to delete it. The OpenGL context must still be current, as names are deleted
// here and by the members.
GlRenderer::~GlRenderer() {
  world_.reset();
  if (postProgram_) glDeleteProgram(postProgram_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (rounded_) glDeleteTextures(1, &rounded_);
}

bool GlRenderer::Init(std::string& error) {
  // Must come first: the steps below call OpenGL through the functions found here.
  if (!LoadEntryPoints(lookup_, error)) return false;
  if (!batch_.Init(programs_, error)) return false;
  glGenVertexArrays(1, &emptyVao_);
  rounded_ = MakeRoundedTexture();
  world_ = std::make_unique<WorldPainter>(textures_, text_, batch_, programs_);
  if (!world_->Init(error)) return false;
  // Lets the world painter correct one rectangle in the middle of its pass, while the scratch
  // texture and the program stay here. It captures this, so the renderer must outlive the painter
  // and stay at one address.
  world_->desaturate = [this](int x, int y, int w, int h, float sat) { Desaturate(x, y, w, h, sat); };
  // What the reports say of the graphics: OpenGL does not tell its memory; the level is the 3.3 core profile's.
  const GLubyte* vendor = glGetString(GL_VENDOR);
  Device::SetGraphicsInfo(vendor ? reinterpret_cast<const char*>(vendor) : "", "OpenGL 3.3 core", 0, 35);
  return true;
}

std::string GlRenderer::DeviceDescription() const {
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Tests against the layout stored by the last DrawDialogs, so x and y must be in that layout's
// coordinates. Where buttons overlap the lowest index wins; -1 means no button or no dialog.
int GlRenderer::DialogButtonAt(float x, float y) const {
  if (!hasDialog_) return -1;
  for (size_t i = 0; i < dialog_.buttons.size(); ++i)
    if (dialog_.buttons[i].Contains(x, y)) return static_cast<int>(i);
  return -1;
}

// Whether a camera clears colour and depth over the whole drawable: whatever was drawn before it is gone, so
// the frame needs no clear of its own.
static bool CameraClearsAll(int width, int height) {
  // The casts cut towards zero: a left edge at 0.4 still counts as 0, while a width of 1919.6 in a
  // window of 1920 becomes 1919 and the frame gets its own clear.
  for (Camera* c : Camera::AllCameras())
    if (c->IsActiveAndEnabled() && c->GetClearMode() == Camera::ClearMode::ColourAndDepth &&
        static_cast<int>(c->PixelX()) <= 0 && static_cast<int>(c->PixelY()) <= 0 &&
        static_cast<int>(c->PixelWidth()) >= width && static_cast<int>(c->PixelHeight()) >= height)
      return true;
  return false;
}

void GlRenderer::Draw(Engine& engine, int width, int height) {
  width_ = width;
  height_ = height;
  // Reset before the world is drawn, because a correction made during that pass already adds to
  // the count through Saturate.
  drawCalls_ = 0;
  drawn_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // The scissor test limits glClear as well, so a rectangle left enabled would leave part of the
  // window uncleared.
  glDisable(GL_SCISSOR_TEST);
  if (!CameraClearsAll(width, height)) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const float saturation = world_->DrawWorld(engine, width, height);
  // Done before the overlay, notice and dialogs, so those keep their full colours.
  if (saturation < 1.f) Desaturate(0, 0, width, height, saturation);
  world_->DrawScreenOverlay(engine, width, height);
  DrawNotice(engine);
  DrawDialogs(engine);
  drawCalls_ += world_->DrawCalls();
  // Copied last, so the kept picture includes the overlay, notice and dialogs.
  if (keepLastFrame_) {
    kept_.Resize(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, kept_.Fbo());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  textures_.EndFrame();
  text_.EndFrame();
  // The scratch copy is kept while corrections go on (a crash fades over many frames), then given back.
  if (++framesSinceCorrection_ > 120) temp_.Release();
}

// Draws the source over the current viewport and scissor rectangle. If the program does not link,
// the picture stays uncorrected and the next correction tries again.
void GlRenderer::Saturate(GLuint source, float saturation) {
  if (!postProgram_) {
    // Built on first use: most runs never correct a colour.
    std::string error;
    postProgram_ = programs_.Link(kPostVs, kPostFs, error);
    if (!postProgram_) return;
    uSat_ = glGetUniformLocation(postProgram_, "uSat");
    uSrc_ = glGetUniformLocation(postProgram_, "uSrc");
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(postProgram_);
  // Outside 0 to 1, mix would extrapolate: 0 gives pure grey and 1 leaves the colour unchanged.
  glUniform1f(uSat_, std::clamp(saturation, 0.f, 1.f));
  glUniform1i(uSrc_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  // The core profile refuses to draw without a bound vertex array, even when the shader reads no
  // attributes.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++drawCalls_;
}

void GlRenderer::Desaturate(int x, int y, int w, int h, float saturation) {
  // Draw counts up from here at the end of each frame: after a correction in frame N, the scratch
  // texture is released at the end of frame N + 120 if no other correction comes. Resize builds it
  // again when needed.
  framesSinceCorrection_ = 0;
  // The scissor test also clips blits, so a leftover rectangle would cut the copy short.
  glDisable(GL_SCISSOR_TEST);
  temp_.Resize(width_, height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, temp_.Fbo());
  glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The viewport stays the whole window and only the scissor narrows the draw. As the scratch
  // texture has the window's size, each pixel then reads the texel at its own position.
  glViewport(0, 0, width_, height_);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  Saturate(temp_.ColorTexture(), saturation);
  glDisable(GL_SCISSOR_TEST);
}

// The newest notice, as a dark strip across the top of the window with its text wrapped inside.
void GlRenderer::DrawNotice(Engine& engine) {
  const auto& notices = engine.Notices();
  if (notices.empty()) return;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  // Sizes follow the narrower of the width and 9/16 of the height. At 1920 by 1080 the unit is
  // 607.5, so px is 21, pad 12.15 and lineH 27.3; two lines make a strip 78.9 high.
  const float unit = std::min(w, h * 0.5625f);
  const int px = std::max(10, static_cast<int>(unit * 0.036f));
  const float pad = unit * 0.02f, lineH = static_cast<float>(px) * 1.3f;
  const auto lines = WrapText(notices.back().text, px, w - 2 * pad, text_);
  const float stripH = 2 * pad + lineH * static_cast<float>(lines.size());
  glDisable(GL_DEPTH_TEST);
  batch_.Begin(width_, height_);
  batch_.Rect(textures_.White(), 0, h - stripH, w, stripH, {0.55f, 0.08f, 0.08f, 0.92f});
  // The centre of the first line. y grows upwards, so later lines subtract lineH, and a line
  // without an image still takes its height.
  float y = h - pad - lineH / 2;
  for (const auto& line : lines) {
    if (const TextImage* t = text_.Get(line, px)) {
      // The image may have been rasterised at another size, so it is scaled to px; the max keeps a
      // pixelSize of 0 from dividing by zero.
      const float k = static_cast<float>(px) / static_cast<float>(std::max(1, t->pixelSize));
      const float tw = static_cast<float>(t->width) * k, th = static_cast<float>(t->height) * k;
      batch_.Rect(t->texture, std::round((w - tw) / 2), std::round(y - th / 2), tw, th, Color::White(), true);
    }
    y -= lineH;
  }
  batch_.Flush();
  drawCalls_ += 2;
}

void GlRenderer::DrawDialogs(Engine& engine) {
  const auto& open = engine.Dialog().OpenDialogs();
  hasDialog_ = !open.empty();
  if (!hasDialog_) return;
  // Only the last dialog in the list is drawn and takes button hits; the others stay hidden until
  // it is gone.
  const auto& content = open.back().content;
  dialog_ = LayoutDialog(content, width_, height_, text_);
  glDisable(GL_DEPTH_TEST);
  batch_.Begin(width_, height_);
  batch_.Rect(textures_.White(), 0, 0, static_cast<float>(width_), static_cast<float>(height_), {0, 0, 0, 0.55f});
  const auto& P = dialog_.panel;
  batch_.Rect(rounded_, P.x, P.y, P.w, P.h, {0.98f, 0.98f, 1.0f, 1});
  auto label = [&](const std::string& s, int px, float cx, float cy, Color c) {
    if (const TextImage* t = text_.Get(s, px)) {
      const float k = static_cast<float>(px) / static_cast<float>(std::max(1, t->pixelSize));
      float w = static_cast<float>(t->width) * k, h = static_cast<float>(t->height) * k;
      batch_.Rect(t->texture, std::round(cx - w / 2), std::round(cy - h / 2), w, h, c, true);
    }
  };
  label(content.title, dialog_.titleSize, P.x + P.w / 2, dialog_.titleY, {0.1f, 0.12f, 0.2f, 1});
  for (size_t i = 0; i < dialog_.lines.size(); ++i)
    label(dialog_.lines[i], dialog_.messageSize, P.x + P.w / 2, dialog_.lineY[i], {0.25f, 0.27f, 0.35f, 1});
  for (size_t i = 0; i < dialog_.buttons.size(); ++i) {
    const auto& B = dialog_.buttons[i];
    Color fill = i == 0 ? Color{0.20f, 0.55f, 1.0f, 1} : Color{0.85f, 0.87f, 0.92f, 1};
    batch_.Rect(rounded_, B.x, B.y, B.w, B.h, fill);
    // The layout may hold more buttons than the content names; those read "OK".
    std::string text = i < content.buttons.size() ? content.buttons[i] : "OK";
    label(text, dialog_.buttonSize, B.x + B.w / 2, B.y + B.h / 2, i == 0 ? Color::White() : Color{0.15f, 0.17f, 0.25f, 1});
  }
  batch_.Flush();
  drawCalls_ += 3;
}

bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!drawn_ || width_ <= 0) return false;
  width = width_;
  height = height_;
  std::vector<std::uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // A kept copy outlives the frame being shown; without one, only the frame just drawn (before it is shown).
  const bool kept = keepLastFrame_ && kept_.Fbo();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, kept ? kept_.Fbo() : 0);
  if (!kept) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // The output starts at the top: with a height of 1080, output row 0 comes from raw row 1079.
  for (int y = 0; y < height; ++y)  // GL rows start at the bottom
    std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row, rgba.data() + static_cast<size_t>(y) * row);
  // Blending can leave any alpha in the back buffer, so the picture is made opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

std::unique_ptr<RenderDevice> MakeGlRenderDevice(TextRasterizer& text, DriverLookup lookup) {
  return std::make_unique<GlRenderer>(text, lookup);
}

}  // namespace engine::gl
