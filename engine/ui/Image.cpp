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
  if (type == ImageType::Simple) return true;
  float f = fillAmount_;
  if (type == ImageType::Sliced && (f >= 1 || fillMethod == FillMethod::Radial360)) return true;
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
  // The frame in texture pixels, no wider or taller than the sprite itself; none without a picture.
  const bool framed = sprite && sprite->Width() > 0 && sprite->Height() > 0;
  const float tw = framed ? sprite->Width() : 1.f, th = framed ? sprite->Height() : 1.f;
  SliceFrame s = framed ? sprite->slice : SliceFrame{};
  s.left = std::max(s.left, 0.f), s.right = std::max(s.right, 0.f);
  s.bottom = std::max(s.bottom, 0.f), s.top = std::max(s.top, 0.f);
  if (float k = s.left + s.right; k > tw) s.left *= tw / k, s.right *= tw / k;
  if (float k = s.bottom + s.top; k > th) s.bottom *= th / k, s.top *= th / k;
  // In canvas units; a rectangle smaller than its frame shrinks the whole frame alike, so corners stay round.
  const float unit = 1.f / (framed && sprite->texelsPerUnit > 0 ? sprite->texelsPerUnit : 1.f);
  float fit = 1;
  if (float k = (s.left + s.right) * unit; k > r.width) fit = std::min(fit, k > 0 ? std::max(r.width, 0.f) / k : 1.f);
  if (float k = (s.bottom + s.top) * unit; k > r.height) fit = std::min(fit, k > 0 ? std::max(r.height, 0.f) / k : 1.f);
  const float xs[4] = {r.x, r.x + s.left * unit * fit, r.x + r.width - s.right * unit * fit, r.x + r.width};
  const float ys[4] = {r.y, r.y + s.bottom * unit * fit, r.y + r.height - s.top * unit * fit, r.y + r.height};
  const float us[4] = {0, s.left / tw, 1 - s.right / tw, 1};
  const float vs[4] = {0, s.bottom / th, 1 - s.top / th, 1};
  // A linear fill keeps the part of the rectangle between lo and hi along its axis.
  const float f = fillAmount_;
  if (f <= 0 && fillMethod != FillMethod::Radial360) return;
  const bool clip = f < 1 && fillMethod != FillMethod::Radial360;
  const bool alongX = fillMethod == FillMethod::Horizontal;
  const float lo = clip && fillOrigin == 1 ? 1 - f : 0, hi = clip && fillOrigin != 1 ? f : 1;
  const float* ps = alongX ? xs : ys;
  const float* ts = alongX ? us : vs;
  const float origin = alongX ? r.x : r.y, span = alongX ? r.width : r.height;
  const float from = origin + lo * span, to = origin + hi * span;
  // Nine cells, leaving out those of no width or height (a frame without a side, a fully rounded end) and
  // cutting those the fill ends in, their texture coordinates cut alike.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      float x0 = xs[i], x1 = xs[i + 1], y0 = ys[j], y1 = ys[j + 1];
      float u0 = us[i], u1 = us[i + 1], v0 = vs[j], v1 = vs[j + 1];
      if (clip) {
        const int k = alongX ? i : j;
        float& p0 = alongX ? x0 : y0;
        float& p1 = alongX ? x1 : y1;
        float& t0 = alongX ? u0 : v0;
        float& t1 = alongX ? u1 : v1;
        const float a = std::max(ps[k], from), b = std::min(ps[k + 1], to), w = ps[k + 1] - ps[k];
        if (w > 0) {
          t0 = ts[k] + (ts[k + 1] - ts[k]) * (a - ps[k]) / w;
          t1 = ts[k] + (ts[k + 1] - ts[k]) * (b - ps[k]) / w;
        }
        p0 = a, p1 = b;
      }
      if (x1 <= x0 || y1 <= y0) continue;
      const auto base = static_cast<std::uint16_t>(out.vertices.size());
      out.vertices.push_back({{x0, y0}, {u0, v0}});
      out.vertices.push_back({{x0, y1}, {u0, v1}});
      out.vertices.push_back({{x1, y1}, {u1, v1}});
      out.vertices.push_back({{x1, y0}, {u1, v0}});
      out.indices.insert(out.indices.end(), {base, static_cast<std::uint16_t>(base + 1),
                                             static_cast<std::uint16_t>(base + 2), base,
                                             static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
    }
}

}  // namespace engine
