// Images: the fill test and the geometry of simple, sliced, linear and radial fills.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The direction the radial fill starts from, in normalised space.
Vec2 RadialStart(int origin) {
  switch (origin & 3) {
    case 0: return {0, -1};
    case 1: return {1, 0};
    case 2: return {0, 1};
    default: return {-1, 0};
  }
}

// The angle in degrees [0, 360) from the start direction to v, measured in the fill's direction.
float SweepAngle(Vec2 start, Vec2 v, bool clockwise) {
  float ccw = std::atan2(start.x * v.y - start.y * v.x, Vec2::Dot(start, v)) * kRad2Deg;
  float a = clockwise ? -ccw : ccw;
  if (a < 0) a += 360.f;
  if (a >= 360.f) a -= 360.f;
  return a;
}

Vec2 Rotate(Vec2 v, float deg) {
  float r = deg * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Where the ray from the centre in direction d leaves the unit square.
Vec2 SquareEdge(Vec2 d) {
  float m = std::max(std::fabs(d.x), std::fabs(d.y));
  return m > 0 ? Vec2{0.5f, 0.5f} + d * (0.5f / m) : Vec2{0.5f, 0.5f};
}
}  // namespace

void Image::SetFillAmount(float f) { fillAmount_ = std::isfinite(f) ? mathf::Clamp01(f) : 0.f; }

void Image::SetNativeSize() {
  if (!sprite) return;
  if (UIRect* r = Rect()) r->SetSize({sprite->Width(), sprite->Height()});
}

bool Image::IsDrawnAt(Vec2 n) const {
  if (n.x < 0 || n.y < 0 || n.x > 1 || n.y > 1) return false;
  if (type != ImageType::Filled) return true;
  float f = fillAmount_;
  if (f <= 0) return false;
  if (f >= 1) return true;
  switch (fillMethod) {
    case FillMethod::Horizontal: return fillOrigin == 1 ? n.x >= 1 - f : n.x <= f;
    case FillMethod::Vertical: return fillOrigin == 1 ? n.y >= 1 - f : n.y <= f;
    case FillMethod::Radial360: {
      Vec2 v = n - Vec2{0.5f, 0.5f};
      if (v.SqrLength() < 1e-12f) return true;
      return SweepAngle(RadialStart(fillOrigin), v, fillClockwise) <= f * 360.f;
    }
  }
  return true;
}

void Image::BuildGeometry(UIMesh& out) const {
  out.Clear();
  UIRect* rect = Rect();
  Rect2 r = rect ? rect->LocalRect() : Rect2{};
  auto vert = [&](Vec2 n) {
    out.vertices.push_back({{r.x + n.x * r.width, r.y + n.y * r.height}, n});
    return static_cast<std::uint16_t>(out.vertices.size() - 1);
  };
  auto quad = [&](Vec2 mn, Vec2 mx) {
    auto a = vert(mn), b = vert({mn.x, mx.y}), c = vert(mx), d = vert({mx.x, mn.y});
    out.indices.insert(out.indices.end(), {a, b, c, a, c, d});
  };
  if (type == ImageType::Sliced) {
    BuildSliced(out, r);
    return;
  }
  float f = type == ImageType::Filled ? fillAmount_ : 1.f;
  if (f <= 0) return;
  if (type != ImageType::Filled || f >= 1) {
    quad({0, 0}, {1, 1});
    return;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1) quad({1 - f, 0}, {1, 1});
      else quad({0, 0}, {f, 1});
      return;
    case FillMethod::Vertical:
      if (fillOrigin == 1) quad({0, 1 - f}, {1, 1});
      else quad({0, 0}, {1, f});
      return;
    case FillMethod::Radial360: {
      // A fan from the centre: the start edge point, every square corner inside the sweep, the end point.
      Vec2 start = RadialStart(fillOrigin);
      float sweep = f * 360.f;
      float sign = fillClockwise ? -1.f : 1.f;
      auto centre = vert({0.5f, 0.5f});
      std::uint16_t prev = vert(SquareEdge(start));
      const Vec2 corners[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
      float cornerAngles[4];
      for (int i = 0; i < 4; ++i) cornerAngles[i] = SweepAngle(start, corners[i], fillClockwise);
      // Corners in sweep order.
      int order[4] = {0, 1, 2, 3};
      std::sort(order, order + 4, [&](int a, int b) { return cornerAngles[a] < cornerAngles[b]; });
      for (int k = 0; k < 4; ++k) {
        float a = cornerAngles[order[k]];
        if (a <= 0 || a >= sweep) continue;
        std::uint16_t cur = vert(Vec2{0.5f, 0.5f} + corners[order[k]] * 0.5f);
        out.indices.insert(out.indices.end(), {centre, prev, cur});
        prev = cur;
      }
      std::uint16_t last = vert(SquareEdge(Rotate(start, sign * sweep)));
      out.indices.insert(out.indices.end(), {centre, prev, last});
      return;
    }
  }
}

void Image::BuildSliced(UIMesh& out, const Rect2& r) const {
  const float tw = sprite ? sprite->Width() : 0.f, th = sprite ? sprite->Height() : 0.f;
  if (!sprite || tw <= 0 || th <= 0 || sprite->slice.Empty()) {
    out.vertices = {{{r.x, r.y}, {0, 0}}, {{r.x, r.y + r.height}, {0, 1}}, {{r.x + r.width, r.y + r.height}, {1, 1}},
                    {{r.x + r.width, r.y}, {1, 0}}};
    out.indices = {0, 1, 2, 0, 2, 3};
    return;
  }
  // The frame in texture pixels, no wider or taller than the sprite itself.
  SliceFrame s = sprite->slice;
  s.left = std::max(s.left, 0.f), s.right = std::max(s.right, 0.f);
  s.bottom = std::max(s.bottom, 0.f), s.top = std::max(s.top, 0.f);
  if (float k = s.left + s.right; k > tw) s.left *= tw / k, s.right *= tw / k;
  if (float k = s.bottom + s.top; k > th) s.bottom *= th / k, s.top *= th / k;
  // In canvas units; a rectangle smaller than its frame shrinks the whole frame alike, so corners stay round.
  const float unit = 1.f / (sprite->texelsPerUnit > 0 ? sprite->texelsPerUnit : 1.f);
  float fit = 1;
  if (float k = (s.left + s.right) * unit; k > r.width) fit = std::min(fit, k > 0 ? std::max(r.width, 0.f) / k : 1.f);
  if (float k = (s.bottom + s.top) * unit; k > r.height) fit = std::min(fit, k > 0 ? std::max(r.height, 0.f) / k : 1.f);
  const float xs[4] = {r.x, r.x + s.left * unit * fit, r.x + r.width - s.right * unit * fit, r.x + r.width};
  const float ys[4] = {r.y, r.y + s.bottom * unit * fit, r.y + r.height - s.top * unit * fit, r.y + r.height};
  const float us[4] = {0, s.left / tw, 1 - s.right / tw, 1};
  const float vs[4] = {0, s.bottom / th, 1 - s.top / th, 1};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) out.vertices.push_back({{xs[i], ys[j]}, {us[i], vs[j]}});
  // Nine cells, leaving out those of no width or height (a frame without a side, a fully rounded end).
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const auto a = static_cast<std::uint16_t>(j * 4 + i), b = static_cast<std::uint16_t>(a + 4);
      out.indices.insert(out.indices.end(), {a, b, static_cast<std::uint16_t>(b + 1), a,
                                             static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(a + 1)});
    }
}

}  // namespace engine
