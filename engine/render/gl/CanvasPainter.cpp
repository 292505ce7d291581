// Interface drawing: images with their fills and sprites, text labels, clipping by rectangle masks.
#include "engine/render/gl/CanvasPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace engine::gl {

namespace {
// Draws canvases by turning each item's graphic into triangles for the shared batch, in the item's
// local space first and then through Map onto its four projected corners. DrawScreenCanvases and
// DrawWorldCanvases differ in where those corners come from; both go through DrawItem, which sets
// the clip and picks DrawImage or DrawText. CoveredRows reads the same draw lists without drawing.
// The batch, the mesh scratch buffer and the current clip are shared by these steps, so queued
// triangles must be flushed before the scissor changes. This pointer lets the plain measuring
// function reach the painter's text cache.
TextCache* gMeasure = nullptr;

// Passed to SetTextMeasure as a plain function, so it can hold no state of its own; without an
// open cache it falls back to the approximate measure.
Vec2 FontMeasure(std::string_view utf8, const Font* font, float fontSize) {
  if (!gMeasure || !gMeasure->IsOpen()) return ApproximateTextMeasure(utf8, font, fontSize);
  // Whole-line measures at the size asked; several lines stack at 1.2 sizes.
  float w = 0;
  // Empty text still counts as one line, and a trailing newline adds another: "a\n" at size 20 is
  // 2 lines, 48 high.
  int lines = 0;
  size_t start = 0;
  const std::string s(utf8);
  while (true) {
    size_t nl = s.find('\n', start);
    std::string line = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    w = std::max(w, static_cast<float>(gMeasure->Measure(line, std::max(1, static_cast<int>(std::lround(fontSize)))).first));
    ++lines;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return {w, fontSize * 1.2f * static_cast<float>(lines)};
}

// Places a local point by its fractions along the bottom and left edges, so a rotated or slanted
// rectangle works too. With local.x -50 and width 100, x 0 gives u 0.5, the middle of the bottom
// edge. A side of zero length gives fraction 0 rather than a division by zero.
Vec2 Map(const Vec2 c[4], const Rect2& local, Vec2 p) {
  float u = local.width != 0 ? (p.x - local.x) / local.width : 0;
  float v = local.height != 0 ? (p.y - local.y) / local.height : 0;
  // c: bottom-left, top-left, top-right, bottom-right
  return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v;
}
}  // namespace

CanvasPainter::CanvasPainter(TextureCache& textures, TextCache& text, Batch2D& batch)
    : textures_(textures), text_(text), batch_(batch) {
  // The painter built last supplies the measure. The cache is held by reference and must outlive
  // the painter.
  gMeasure = &text_;
  SetTextMeasure(&FontMeasure);
}

CanvasPainter::~CanvasPainter() {
  // Unhooks only its own cache, so a painter built later with another cache keeps its measure.
  if (gMeasure == &text_) {
    gMeasure = nullptr;
    SetTextMeasure(nullptr);
  }
}

void CanvasPainter::SetClip(const UISystem::DrawItem& item, const std::vector<UISystem::DrawItem>& list) {
  if (item.clip == clip_) return;
  // Triangles already queued belong to the old clip and must be drawn before the scissor moves.
  batch_.Flush();
  clip_ = item.clip;
  if (item.clip < 0 || static_cast<size_t>(item.clip) >= list.size()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const auto& m = list[static_cast<size_t>(item.clip)];
  // A scissor is upright, so a rotated mask clips to the bounding box of its corners.
  float x0 = m.screen[0].x, x1 = x0, y0 = m.screen[0].y, y1 = y0;
  for (const Vec2& p : m.screen) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1 - x0)),
            static_cast<int>(std::ceil(y1 - y0)));
}

void CanvasPainter::DrawImage(const UISystem::DrawItem& item, const Vec2 corners[4]) {
  auto* img = dynamic_cast<Image*>(item.graphic);
  if (!img || !item.rect) return;
  mesh_.Clear();
  img->BuildGeometry(mesh_);
  if (mesh_.indices.empty()) return;
  const Rect2 local = item.rect->LocalRect();
  GLuint tex = textures_.White();
  float su0 = 0, sv0 = 0, su1 = 1, sv1 = 1;  // the sprite's part of its texture (v from the top row)
  if (img->sprite && img->sprite->texture && img->sprite->texture->width > 0) {
    const Sprite& sp = *img->sprite;
    const float tw = static_cast<float>(sp.texture->width), th = static_cast<float>(sp.texture->height);
    tex = textures_.Get(*sp.texture);
    // Pixels to texture fractions: a sprite at x 32, 64 wide, in a texture 256 wide spans 0.125 to
    // 0.375.
    su0 = sp.x / tw;
    su1 = (sp.x + sp.Width()) / tw;
    sv0 = sp.y / th;
    sv1 = (sp.y + sp.Height()) / th;
  }
  const Color c = img->color;
  auto vert = [&](const UIVertex& v) {
    Vec2 p = Map(corners, local, v.position);
    float u = su0 + (su1 - su0) * v.uv.x;
    // Mesh v grows upwards while the sprite's rows count from the top, so v is turned over: mesh v
    // 1 lands on sv0, the sprite's top row.
    float t = sv0 + (sv1 - sv0) * (1.f - v.uv.y);
    return Vertex2D{p.x, p.y, u, t, c.r, c.g, c.b, c.a};
  };
  for (size_t i = 0; i + 2 < mesh_.indices.size(); i += 3)
    batch_.Triangle(tex, vert(mesh_.vertices[mesh_.indices[i]]), vert(mesh_.vertices[mesh_.indices[i + 1]]),
                    vert(mesh_.vertices[mesh_.indices[i + 2]]));
}

void CanvasPainter::DrawText(const UISystem::DrawItem& item, const Vec2 corners[4]) {
  auto* label = dynamic_cast<Text*>(item.graphic);
  if (!label || !item.rect || label->text.empty()) return;
  const Rect2 local = item.rect->LocalRect();
  // Screen pixels per canvas unit along the rectangle's width.
  const float across = (corners[3] - corners[0]).Length();
  const float scale = local.width > 0 ? across / local.width : 1.f;
  // Glyphs are asked for at their size on screen, not in canvas units: font size 20 at scale 1.5
  // asks for 30 pixels.
  const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(label->fontSize) * scale)));
  const Rect2 block = label->TextBlockRect();
  // Must stay the same 1.2 as in FontMeasure, or the drawn lines will not fill the measured block.
  const float lineH = static_cast<float>(label->fontSize) * 1.2f;
  const float h = label->HorizontalAlignment();
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = label->text.find('\n', start);
    lines.push_back(label->text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  const Color c = label->color;
  float top = block.y + block.height;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextImage* t = text_.Get(lines[i], px);
    // Worked out from the line's index, so a line without an image still keeps its space.
    float lineTop = top - lineH * static_cast<float>(i);
    if (!t) continue;
    // Makes up for an image made at another size than asked: 30 wanted and 15 received gives 2.
    const float k = static_cast<float>(px) / static_cast<float>(std::max(1, t->pixelSize));
    // Divided by scale to return to local units, because Map applies the scale again through the
    // corners.
    const float wUnits = static_cast<float>(t->width) * k / scale, hUnits = static_cast<float>(t->height) * k / scale;
    // The alignment shares out the spare width: 0 starts at the block's left edge, 0.5 centres, 1
    // ends at its right edge.
    float x = block.x + (block.width - wUnits) * h;
    float cy = lineTop - lineH * 0.5f;
    Vec2 bl = Map(corners, local, {x, cy - hUnits * 0.5f});
    Vec2 br = Map(corners, local, {x + wUnits, cy - hUnits * 0.5f});
    Vec2 tr = Map(corners, local, {x + wUnits, cy + hUnits * 0.5f});
    Vec2 tl = Map(corners, local, {x, cy + hUnits * 0.5f});
    // Snap an upright label drawn at its own size to whole pixels so the glyphs stay crisp.
    if (std::fabs(bl.y - br.y) < 0.01f && t->pixelSize == px) {
      // One shift, taken from the bottom-left corner, moves all four, so the label keeps its exact
      // size.
      Vec2 d{std::round(bl.x) - bl.x, std::round(bl.y) - bl.y};
      bl = bl + d, br = br + d, tr = tr + d, tl = tl + d;
    }
    batch_.Quad(t->texture, bl, br, tr, tl, c, {0, 1}, {1, 1}, {1, 0}, {0, 0});
  }
}

void CanvasPainter::DrawItem(const UISystem::DrawItem& item, const Vec2 corners[4],
                             const std::vector<UISystem::DrawItem>& list) {
  if (!item.graphic || !item.graphic->IsActiveAndEnabled() || item.mask) return;
  // Tested before SetClip, so an invisible item costs no flush.
  if (item.graphic->color.a <= 0.001f) return;
  SetClip(item, list);
  if (dynamic_cast<Text*>(item.graphic))
    DrawText(item, corners);
  else
    DrawImage(item, corners);
}

// Remembers the answer per texture and version, since the scan reads every texel; a changed
// version is scanned anew. The weak pointer keeps no texture alive, and a new texture at a reused
// address cannot match an old entry.
bool CanvasPainter::OpaqueTexture(const std::shared_ptr<Texture>& t) {
  for (Opacity& o : opacity_)
    if (o.texture.lock() == t && o.version == t->version) return o.opaque;
  // Every texel: a sprite's part of a texture is sampled with its neighbours, and its mipmaps with all of them.
  const std::vector<std::uint8_t>& px = t->Pixels();
  bool opaque = !px.empty() && px.size() == static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4;
  for (size_t i = 3; opaque && i < px.size(); i += 4) opaque = px[i] == 255;
  std::erase_if(opacity_, [](const Opacity& o) { return o.texture.expired(); });
  opacity_.push_back({t, t->version, opaque});
  return opaque;
}

// Errs towards reporting too few rows, because a row wrongly reported would show a hole where the
// world was not drawn.
void CanvasPainter::CoveredRows(Engine& engine, int width, int height, int& bottom, int& top) {
  bottom = top = 0;
  auto* ui = engine.FindSystem<UISystem>();
  if (!ui) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  for (Canvas* c : ui->CanvasesInDrawOrder()) {
    if (!c->IsScreenSpace() || !c->IsActiveAndEnabled()) continue;
    for (const auto& item : ui->DrawList(c)) {
      // Only a plain picture drawn whole, upright, unclipped and without any see-through texel counts; a mode
      // that leaves part of its rectangle clear (a fill, a rounded or sliced look) must not pass.
      auto* img = dynamic_cast<Image*>(item.graphic);
      if (!img || !item.projected || item.mask || item.clip >= 0 || !img->IsActiveAndEnabled()) continue;
      // The limit is about 0.998, which times 255 is 254.5, so what passes rounds to a full 255 in
      // an 8-bit target.
      if (img->type != ImageType::Simple || img->color.a < 1.f - 1.f / 512.f) continue;
      const Vec2* q = item.screen;
      if (std::fabs(q[0].x - q[1].x) > 0.01f || std::fabs(q[2].x - q[3].x) > 0.01f ||
          std::fabs(q[0].y - q[3].y) > 0.01f || std::fabs(q[1].y - q[2].y) > 0.01f)
        continue;
      const float x0 = std::min(q[0].x, q[3].x), x1 = std::max(q[0].x, q[3].x);
      const float y0 = std::min(q[0].y, q[1].y), y1 = std::max(q[0].y, q[1].y);
      if (x0 > 0 || x1 < w || y1 - y0 < 2) continue;
      // A picture touching neither the top nor the bottom edge leaves world visible on both sides,
      // and the two counts cannot describe it.
      if (y0 > 0 && y1 < h) continue;
      if (img->sprite && img->sprite->texture && !OpaqueTexture(img->sprite->texture)) continue;
      mesh_.Clear();
      img->BuildGeometry(mesh_);
      if (mesh_.vertices.size() != 4) continue;
      float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
      for (const UIVertex& v : mesh_.vertices)
        u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x), v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
      if (u0 > 0 || v0 > 0 || u1 < 1 || v1 < 1) continue;
      // A row short at the inner edge, whatever the rasteriser does with the rectangle's fractional edge.
      if (y0 <= 0) bottom = std::max(bottom, static_cast<int>(std::floor(y1)) - 1);
      // At height 1080 a lower edge at 980.3 gives 1080 - 981 - 1 = 98 rows. A picture over the
      // full height raises both counts to 1079, so they may overlap.
      if (y1 >= h) top = std::max(top, height - static_cast<int>(std::ceil(y0)) - 1);
    }
  }
}

int CanvasPainter::DrawScreenCanvases(Engine& engine, int width, int height) {
  auto* ui = engine.FindSystem<UISystem>();
  if (!ui) return 0;
  width_ = width;
  height_ = height;
  calls_ = 0;
  // Left off on return, so a later pass that needs depth must enable it itself.
  glDisable(GL_DEPTH_TEST);
  glViewport(0, 0, width, height);
  for (Canvas* c : ui->CanvasesInDrawOrder()) {
    if (!c->IsScreenSpace() || !c->IsActiveAndEnabled()) continue;
    const auto& list = ui->DrawList(c);
    batch_.Begin(width, height);
    // Clip numbers index one canvas's list, so the same number means another mask on the next
    // canvas; -2 is no valid index and forces a fresh scissor.
    clip_ = -2;
    for (const auto& item : list)
      if (item.projected) DrawItem(item, item.screen, list);
    // Flushed while the last item's scissor still holds, and only then is the scissor switched
    // off.
    batch_.Flush();
    glDisable(GL_SCISSOR_TEST);
    ++calls_;
  }
  return calls_;
}

int CanvasPainter::DrawWorldCanvases(Engine& engine, Camera& cam) {
  auto* ui = engine.FindSystem<UISystem>();
  if (!ui) return 0;
  int calls = 0;
  glDisable(GL_DEPTH_TEST);
  const int vw = static_cast<int>(cam.PixelWidth()), vh = static_cast<int>(cam.PixelHeight());
  const int vx = static_cast<int>(cam.PixelX()), vy = static_cast<int>(cam.PixelY());
  for (Canvas* c : ui->CanvasesInDrawOrder()) {
    if (c->IsScreenSpace() || !c->IsActiveAndEnabled() || !c->Object()) continue;
    // Layer 5 tests bit 32 of the mask.
    if ((cam.CullingMask() & (1u << static_cast<unsigned>(c->Object()->Layer()))) == 0) continue;
    const auto& list = ui->DrawList(c);
    // Pixels relative to the camera's viewport, which the viewport transform below maps back.
    glViewport(vx, vy, vw, vh);
    batch_.Begin(vw, vh);
    clip_ = -2;
    for (const auto& item : list) {
      if (!item.rect) continue;
      Vec3 wc[4];
      item.rect->GetWorldCorners(wc);
      Vec2 sc[4];
      bool visible = true;
      for (int i = 0; i < 4; ++i) {
        Vec3 s = cam.WorldToScreenPoint(wc[i]);
        // A corner at or behind the camera has no usable projection, so one such corner drops the
        // whole item.
        if (s.z <= 0) visible = false;
        sc[i] = {s.x - static_cast<float>(vx), s.y - static_cast<float>(vy)};
      }
      if (!visible) continue;
      if (item.clip >= 0) continue;  // masks on world canvases are not supported: draw unclipped items only
      DrawItem(item, sc, list);
    }
    batch_.Flush();
    glDisable(GL_SCISSOR_TEST);
    ++calls;
  }
  return calls;
}

}  // namespace engine::gl
